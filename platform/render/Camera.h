#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/UiRect.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix.h"
#include "platform/physics/Ray.h"
#include "platform/render/CameraView.h"

namespace engine {

// Looks along its object's +z (left-handed, y up) onto the 1080 x 1920 canvas (origin lower-left,
// y up). Screen points are in canvas units with z = distance in front of the camera along its
// forward axis. The object's scale is ignored.
class Camera final : public Component {
    ENGINE_COMPONENT(Camera)
public:
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;             // cameras draw in increasing depth
    Color backgroundColor = Color::rgb(0x314d79);

    static constexpr float kAspect = kCanvasWidth / kCanvasHeight;

    // The active camera whose object is tagged "MainCamera", else the first active camera
    // (creation order); null when there is none.
    static Camera* main();
    // Enabled cameras of active objects, in creation order.
    static void allCameras(std::vector<Camera*>& out);

    // The camera as plain matrices (the conversions below go through it).
    CameraView view() const;
    Mat4 viewMatrix() const;        // world to view: x right, y up, z forward
    // View to clip; after the divide by w, x and y are in [-1, 1] and z in [0, 1] (near to far).
    Mat4 projectionMatrix() const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screenXYAndDepth) const;
    // Starts on the near plane.
    Ray screenPointToRay(Vec2 screen) const;

    void onEnable() override;
    void onDisable() override;
    ~Camera() override;

private:
    // Creation order and list membership; a copy gets its own.
    struct Slot {
        uint64_t serial;
        bool listed = false;
        Slot();
        Slot(const Slot&) : Slot() {}
        Slot& operator=(const Slot&) { return *this; }
    };
    Slot slot_;
};

}  // namespace engine
