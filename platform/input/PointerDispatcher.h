#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerEvent.h"

namespace engine {

class SceneObject;

// Turns the pointer's samples into pointer events, one sample at a time.
//  - Hit test: the UI first (UiHitTest); if it gives nothing, the nearest collider on the main
//    camera's ray through the point. The target of each kind of event is the nearest object from
//    the hit one up through its parents with an active, enabled component taking that kind.
//  - Enter / exit only while held: enter when the held pointer lands on or slides onto a target,
//    exit when it leaves it or is released. A sample far from the previous one is walked in steps
//    of at most kPathStep, so every target on the way is entered, in path order, once per crossing.
//  - Down on press; up to the object that took the down; click on release when the click target
//    under the pointer is the one under the press and no drag began.
//  - Drag begins once the held pointer is more than kDragThreshold from the press point (for the
//    drag target under the press); if that is not the object that took the down, that object
//    gets its up at once. Drag on every move after that, end drag on release.
//  - Samples outside the canvas are ignored; a release outside counts at the last inside point.
//  - Release order: up, click, end drag, exit. A cancel does the same without the click.
//  - Nothing is sent to an object that is destroyed or inactive.
class PointerDispatcher {
public:
    static constexpr float kDragThreshold = 10;
    static constexpr float kPathStep = 8;
    static constexpr int64_t kMultiClickMicros = 300000;

    void beginFrame() { pressed_ = released_ = false; }
    // A platform sample: down while held is a move, up while held a release, up while not held
    // a hover (position only).
    void sample(Vec2 canvasPos, bool down);
    void cancel();
    void reset();

    Vec2 position() const { return position_; }
    bool held() const { return held_; }
    bool pressedThisFrame() const { return pressed_; }
    bool releasedThisFrame() const { return released_; }

    // trusted: no game code ran since the last Physics::mayHaveMoved() (see Physics.h).
    static SceneObject* hitTest(Vec2 canvasPoint, Vec3* worldPosition = nullptr, bool trusted = false);
    static SceneObject* targetFor(SceneObject* hit, unsigned kind);

private:
    using Hook = void (Component::*)(const PointerEvent&);
    void press(Vec2 p);
    void moveTo(Vec2 p);
    void release(bool cancelled);
    void hover(SceneObject* hit);
    void send(SceneObject* target, unsigned kind, Hook hook);

    bool held_ = false, pressed_ = false, released_ = false;
    bool dragging_ = false, clickEligible_ = false;
    Vec2 position_, pressPosition_, last_, delta_;
    Vec3 world_;
    Ref<SceneObject> down_, click_, drag_, enter_, exit_;
    Ref<SceneObject> lastClick_;
    int64_t lastClickMicros_ = 0;
    int clickCount_ = 0;
    PointerEvent event_;
};

}  // namespace engine
