#pragma once
#include "platform/anim/TweenAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/input/PointerEvent.h"
#include "platform/math/Vector.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

// A loose piece of the puzzle: dragged on the plane of its screen depth; released over the slot of
// its number it glides onto `point` and stays; released anywhere else it glides home.
class PP_ObjectDragging : public engine::Component {
    ENGINE_COMPONENT(PP_ObjectDragging)
public:
    int ID = 0;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::SceneObject> point;
    bool detection = false;
    bool moveToPoint = false;
    engine::Ref<engine::SpriteRenderer> _sprite;
    engine::Vec3 defaultPosition;
    engine::Ref<engine::TweenAnimation> objectAnim;
    bool complete = false;
    bool oneTime = false;
    bool back = false;
    float zPosition = 0;
    engine::Vec3 offSet;
    bool dragging = false;

    static constexpr float kGlide = 10;  // of the remaining way, a second
    // Drawn over the other pieces while held (their order otherwise).
    static constexpr int kHeldOrder = 20;
    int restingOrder = 0;

    // The slot tag of a piece number, or null for a number without a slot.
    static const char* slotTag(int id);

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    unsigned pointerEvents() const override { return engine::kPointerDown | engine::kPointerUp; }
    void onPointerDown(const engine::PointerEvent&) override;
    void onPointerUp(const engine::PointerEvent&) override;
    void onTriggerBegin(engine::Collider& other) override;
    void onTriggerEnd(engine::Collider& other) override;

    void beginDrag();
    void endDrag() { dragging = false; }

private:
    bool matches(const engine::Collider& other) const;
    void lift(bool up);
    engine::Routine placement();
};
