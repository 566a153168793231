#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace engine {

namespace {

// Camera maths as plain functions: view space is x right, y up, z forward.
Mat4 viewOf(Vec3 pos, Quat rot) { return Mat4::rotate(rot.normalized().inverse()) * Mat4::translate(-pos); }

Mat4 orthographicProjection(float halfHeight, float aspect, float n, float f) {
    float hh = std::max(halfHeight, 1e-6f), hw = hh * aspect, d = f - n;
    Mat4 p;
    p.m[0][0] = 1 / hw;
    p.m[1][1] = 1 / hh;
    p.m[2][2] = 1 / d;
    p.m[3][2] = -n / d;
    return p;
}

Mat4 perspectiveProjection(float fovYDeg, float aspect, float n, float f) {
    float k = 1.0f / std::tan(std::clamp(fovYDeg, 0.01f, 179.0f) * kDeg2Rad * 0.5f), d = f - n;
    Mat4 p;
    p.m[0][0] = k / aspect;
    p.m[1][1] = k;
    p.m[2][2] = f / d;
    p.m[3][2] = -n * f / d;
    p.m[2][3] = 1;
    p.m[3][3] = 0;
    return p;
}

// Half the view's width and height at distance z in front of the camera.
Vec2 halfExtentAt(bool ortho, float halfHeight, float fovYDeg, float aspect, float z) {
    float hh = ortho ? halfHeight : std::tan(std::clamp(fovYDeg, 0.01f, 179.0f) * kDeg2Rad * 0.5f) * z;
    return {hh * aspect, hh};
}

std::vector<Camera*>& list() {
    static auto* l = new std::vector<Camera*>();  // outlives every camera
    return *l;
}

}  // namespace

Camera::Slot::Slot() {
    static uint64_t n = 0;
    serial = ++n;
}

Camera::~Camera() { std::erase(list(), this); }

void Camera::onEnable() {
    if (slot_.listed) return;
    slot_.listed = true;
    auto& l = list();
    // Kept in creation order.
    auto at = std::find_if(l.begin(), l.end(), [this](Camera* c) { return c->slot_.serial > slot_.serial; });
    l.insert(at, this);
}

void Camera::onDisable() {
    slot_.listed = false;
    std::erase(list(), this);
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : list()) {
        if (!c->alive()) continue;
        if (c->object().tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    for (Camera* c : list())
        if (c->alive()) out.push_back(c);
}

Mat4 Camera::viewMatrix() const { return viewOf(transform().position(), transform().rotation()); }

Mat4 Camera::projectionMatrix() const {
    return orthographic ? orthographicProjection(orthographicSize, kAspect, nearClipPlane, farClipPlane)
                        : perspectiveProjection(fieldOfView, kAspect, nearClipPlane, farClipPlane);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 v = viewMatrix().transformPoint(world);
    Vec2 h = halfExtentAt(orthographic, orthographicSize, fieldOfView, kAspect, v.z);
    float nx = std::fabs(h.x) < 1e-12f ? 0 : v.x / h.x, ny = std::fabs(h.y) < 1e-12f ? 0 : v.y / h.y;
    return {(nx + 1) * 0.5f * kCanvasWidth, (ny + 1) * 0.5f * kCanvasHeight, v.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
    Vec2 h = halfExtentAt(orthographic, orthographicSize, fieldOfView, kAspect, s.z);
    Vec3 v{(s.x / kCanvasWidth * 2 - 1) * h.x, (s.y / kCanvasHeight * 2 - 1) * h.y, s.z};
    return transform().position() + transform().rotation().normalized() * v;
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    Vec3 origin = screenToWorldPoint({screen.x, screen.y, nearClipPlane});
    Vec3 dir = orthographic ? transform().forward() : origin - transform().position();
    return {origin, dir.normalized()};
}

}  // namespace engine
