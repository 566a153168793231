#pragma once
#include "platform/math/Matrix.h"
#include "platform/physics/Ray.h"

namespace engine {

// A camera as matrices. It looks along its own +z with y up. The projection maps view space to
// x, y in [-1, 1] and depth in [0, 1] (near to far); the viewport is the canvas, y up.
struct CameraView {
    Mat4 view;        // world to view
    Mat4 projection;  // view to clip
    bool isOrthographic = false;
    float nearClip = 0.3f, farClip = 1000;
    Vec2 viewport{1080, 1920};

    static CameraView orthographic(Vec3 pos, Quat rot, float halfHeight, float aspect, float nearClip, float farClip);
    static CameraView perspective(Vec3 pos, Quat rot, float fovYDeg, float aspect, float nearClip, float farClip);

    Vec3 position() const;  // in the world
    Vec3 forward() const;
};

// Screen points are in canvas units (origin bottom-left, y up) with z = depth in world units
// along the camera's forward axis, as a camera reports them for a world point.
Vec3 worldToScreen(const CameraView& cam, Vec3 world);
Vec3 screenToWorld(const CameraView& cam, Vec3 screenWithDepth);
// The ray through a screen point, starting on the near plane.
Ray screenRay(const CameraView& cam, Vec2 screen);

}  // namespace engine
