/*
 * Builds view and projection matrices for both kinds of camera and converts points between world
 * and canvas with them. Matrix elements are indexed column first, so m[3][2] is an offset on z and
 * m[2][3] carries view z into w. The depth worldToScreen returns is plain view z, which
 * screenToWorld takes back unchanged.
 */
#include "platform/render/CameraView.h"

namespace engine {

namespace {

Mat4 viewOf(Vec3 pos, Quat rot) { return Mat4::rotate(rot.normalized().inverse()) * Mat4::translate(-pos); }

// Depth along the view axis of a view-space point and its clip w.
float clipW(const Mat4& p, float viewZ) { return p.m[2][3] * viewZ + p.m[3][3]; }

}  // namespace

CameraView CameraView::orthographic(Vec3 pos, Quat rot, float halfHeight, float aspect, float nearClip, float farClip) {
    CameraView c;
    c.isOrthographic = true;
    c.nearClip = nearClip;
    c.farClip = farClip;
    c.view = viewOf(pos, rot);
    float hh = std::max(halfHeight, 1e-6f), hw = hh * std::max(aspect, 1e-6f), depth = farClip - nearClip;
    Mat4 p;
    p.m[0][0] = 1 / hw;
    p.m[1][1] = 1 / hh;
    p.m[2][2] = 1 / depth;
    // Near 1 and far 11 give z / 10 - 0.1: 0 at the near plane, 1 at the far one.
    p.m[3][2] = -nearClip / depth;
    c.projection = p;
    return c;
}

CameraView CameraView::perspective(Vec3 pos, Quat rot, float fovYDeg, float aspect, float nearClip, float farClip) {
    CameraView c;
    c.isOrthographic = false;
    c.nearClip = nearClip;
    c.farClip = farClip;
    c.view = viewOf(pos, rot);
    float f = 1.0f / std::tan(std::clamp(fovYDeg, 0.01f, 179.0f) * kDeg2Rad * 0.5f), depth = farClip - nearClip;
    Mat4 p;
    p.m[0][0] = f / std::max(aspect, 1e-6f);
    p.m[1][1] = f;
    p.m[2][2] = farClip / depth;
    // Near 1 and far 11 give 1.1 z - 1.1, which after the divide by w = z is 0 at z = 1 and 1 at z
    // = 11.
    p.m[3][2] = -nearClip * farClip / depth;
    p.m[2][3] = 1;
    p.m[3][3] = 0;
    c.projection = p;
    return c;
}

Vec3 CameraView::position() const { return view.inverse().transformPoint({0, 0, 0}); }
Vec3 CameraView::forward() const { return view.inverse().transformVector({0, 0, 1}).normalized(); }

Vec3 worldToScreen(const CameraView& cam, Vec3 world) {
    Vec3 v = cam.view.transformPoint(world);
    Vec4 c = cam.projection * Vec4{v.x, v.y, v.z, 1};
    // Keeps a point in the camera's own plane from dividing by zero. Behind a perspective camera w
    // stays negative, so x and y come out mirrored and only the negative z tells.
    float w = std::fabs(c.w) < 1e-12f ? 1e-12f : c.w;
    return {(c.x / w + 1) * 0.5f * cam.viewport.x, (c.y / w + 1) * 0.5f * cam.viewport.y, v.z};
}

Vec3 screenToWorld(const CameraView& cam, Vec3 s) {
    float nx = s.x / cam.viewport.x * 2 - 1, ny = s.y / cam.viewport.y * 2 - 1;
    // Rebuild the clip vector at that depth, then undo the projection and the view.
    const Mat4& p = cam.projection;
    // Multiplying by w undoes the perspective divide: at depth 5, nx = 0.5 becomes clip x 2.5.
    float w = clipW(p, s.z);
    Vec4 clip{nx * w, ny * w, p.m[2][2] * s.z + p.m[3][2], w};
    Vec4 v = p.inverse() * clip;
    return cam.view.inverse().transformPoint({v.x, v.y, s.z});
}

Ray screenRay(const CameraView& cam, Vec2 screen) {
    Vec3 a = screenToWorld(cam, {screen.x, screen.y, cam.nearClip});
    // A second point one unit deeper gives the direction for both projections: parallel rays when
    // orthographic, spreading ones in perspective.
    Vec3 b = screenToWorld(cam, {screen.x, screen.y, cam.nearClip + 1});
    return {a, (b - a).normalized()};
}

}  // namespace engine
