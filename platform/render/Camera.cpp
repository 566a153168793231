/*
 * Keeps the enabled cameras in one shared list and answers view queries from the transform and
 * public fields. Enabling adds a camera, disabling or destroying removes it, and the lookups skip
 * listed cameras that are not alive. Matrices and point conversions build a fresh view on each
 * call, so a changed field counts at once.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace engine {

namespace {
std::vector<Camera*>& list() {
    static auto* l = new std::vector<Camera*>();  // outlives every camera
    return *l;
}
}  // namespace

Camera::Slot::Slot() {
    static uint64_t n = 0;
    serial = ++n;
}

// Erasing an absent pointer does nothing, so this works whether or not onDisable ran before.
Camera::~Camera() { std::erase(list(), this); }

void Camera::onEnable() {
    if (slot_.listed) return;
    slot_.listed = true;
    auto& l = list();
    // Kept in creation order.
    auto at = std::find_if(l.begin(), l.end(), [this](Camera* c) { return c->slot_.serial > slot_.serial; });
    // With serials 1 and 4 listed, 3 goes in before 4; a camera enabled again returns to its old
    // place.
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

// Appends to out without clearing it.
void Camera::allCameras(std::vector<Camera*>& out) {
    for (Camera* c : list())
        if (c->alive()) out.push_back(c);
}

CameraView Camera::view() const {
    Vec3 pos = transform().position();
    Quat rot = transform().rotation();
    return orthographic ? CameraView::orthographic(pos, rot, orthographicSize, kAspect, nearClipPlane, farClipPlane)
                        : CameraView::perspective(pos, rot, fieldOfView, kAspect, nearClipPlane, farClipPlane);
}

Mat4 Camera::viewMatrix() const { return view().view; }
Mat4 Camera::projectionMatrix() const { return view().projection; }
Vec3 Camera::worldToScreenPoint(Vec3 world) const { return worldToScreen(view(), world); }
Vec3 Camera::screenToWorldPoint(Vec3 s) const { return screenToWorld(view(), s); }

Ray Camera::screenPointToRay(Vec2 screen) const { return screenRay(view(), screen); }

}  // namespace engine
