/*
 * Follows one pointer from press to release and calls the matching hooks on the components under
 * it. A press fixes the down, click and drag targets; moves update the hover targets and may start
 * a drag; a release or cancel sends the closing events and forgets the targets. Targets are held
 * in Ref, so one destroyed by a handler reads as null and send() skips it. Physics::mayHaveMoved()
 * is called at the start of each sample and after each handler, which is what lets the hit tests
 * here pass trusted as true.
 */
#include "platform/input/PointerDispatcher.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/UiHitTest.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace engine {

namespace {
bool insideCanvas(Vec2 p) { return p.x >= 0 && p.x <= kCanvasWidth && p.y >= 0 && p.y <= kCanvasHeight; }
}  // namespace

// The world point is optional. A UI hit without a main camera gives the canvas point at z 0, and a
// miss gives the zero vector.
SceneObject* PointerDispatcher::hitTest(Vec2 p, Vec3* world, bool trusted) {
    Camera* cam = Camera::main();
    if (SceneObject* ui = UiHitTest::hit(p)) {
        if (world) {
            *world = cam ? cam->screenToWorldPoint({p, cam->worldToScreenPoint(ui->transform.position()).z})
                         : Vec3{p, 0};
        }
        return ui;
    }
    if (world) *world = {};
    if (!cam) return nullptr;
    RaycastHit h;
    Ray ray = cam->screenPointToRay(p);
    float reach = cam->farClipPlane - cam->nearClipPlane;
    bool got = trusted ? Physics::raycastTrusted(ray, reach, Physics::kAllLayers, &h)
                       : Physics::raycast(ray, reach, Physics::kAllLayers, &h);
    if (!got) return nullptr;
    if (world) *world = h.point;
    return &h.collider->object();
}

// The kind is tested as a bit mask, and different kinds can resolve to different objects: a child
// may take the click while its parent takes the drag.
SceneObject* PointerDispatcher::targetFor(SceneObject* hit, unsigned kind) {
    if (!hit || !hit->activeInHierarchy()) return nullptr;
    for (SceneObject* o = hit; o; o = o->parent())
        for (const auto& c : o->components())
            if ((c->pointerEvents() & kind) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

void PointerDispatcher::send(SceneObject* o, unsigned kind, Hook hook) {
    if (!o) return;
    event_.position = position_;
    event_.pressPosition = pressPosition_;
    event_.delta = delta_;
    event_.pressTarget = down_.get();
    event_.worldPosition = world_;
    event_.clickCount = kind == kPointerClick ? clickCount_ : 0;
    const auto& comps = o->components();
    // By index: a handler may add components.
    for (size_t i = 0; i < comps.size(); ++i) {
        // Checked before each component, since the previous handler may have destroyed or
        // deactivated the object.
        if (o->destroyed() || !o->activeInHierarchy()) return;
        Component* c = comps[i].get();
        if ((c->pointerEvents() & kind) && c->isActiveAndEnabled()) {
            (c->*hook)(event_);
            Physics::mayHaveMoved();  // the handler may have moved colliders
        }
    }
}

// Exit and enter targets are tracked apart because they may be different objects. Exit goes out
// before enter, and each Ref is updated before its handler runs, so staying on the same target
// sends nothing more.
void PointerDispatcher::hover(SceneObject* hit) {
    SceneObject* exitNow = targetFor(hit, kPointerExit);
    if (exit_.get() != exitNow) {
        SceneObject* old = exit_.get();
        exit_ = exitNow;
        send(old, kPointerExit, &Component::onPointerExit);
    }
    SceneObject* enterNow = targetFor(hit, kPointerEnter);
    if (enter_.get() != enterNow) {
        enter_ = enterNow;
        send(enterNow, kPointerEnter, &Component::onPointerEnter);
    }
}

void PointerDispatcher::sample(Vec2 p, bool down) {
    Physics::mayHaveMoved();  // game code ran since the last sample
    bool inside = insideCanvas(p);
    if (!held_) {
        if (!inside) return;  // letterbox bars
        position_ = p;
        if (down) press(p);
        return;
    }
    // The move comes before the release, so a release at a new point first walks there and can
    // still begin a drag, which rules out the click.
    if (inside) moveTo(p);
    if (!down) release(false);
}

void PointerDispatcher::cancel() {
    Physics::mayHaveMoved();
    if (held_) release(true);
}

void PointerDispatcher::press(Vec2 p) {
    held_ = pressed_ = true;
    dragging_ = false;
    clickEligible_ = true;
    position_ = pressPosition_ = last_ = p;
    delta_ = {};
    SceneObject* hit = hitTest(p, &world_, true);
    // All three targets are settled before any handler runs, so an enter or down handler that
    // moves objects does not change what was pressed.
    down_ = targetFor(hit, kPointerDown);
    click_ = targetFor(hit, kPointerClick);
    drag_ = targetFor(hit, kPointerDrag);
    hover(hit);
    send(down_.get(), kPointerDown, &Component::onPointerDown);
}

void PointerDispatcher::moveTo(Vec2 p) {
    Vec2 from = last_, d = p - from;
    float len = d.length();
    if (len <= 0) return;
    // A 20-unit move gives ceil(20 / 8) = 3 steps of about 6.7 units. The last step uses p itself,
    // so rounding does not build up.
    int steps = std::max(1, static_cast<int>(std::ceil(len / kPathStep)));
    Vec2 prev = from;
    for (int i = 1; i <= steps; ++i) {
        Vec2 q = i == steps ? p : from + d * (static_cast<float>(i) / static_cast<float>(steps));
        position_ = q;
        delta_ = q - prev;
        prev = q;
        hover(hitTest(q, &world_, true));
    }
    last_ = p;
    // During the walk delta_ held one step; the drag hooks get the whole move of this sample.
    delta_ = d;
    if (!dragging_ && drag_ && (p - pressPosition_).length() > kDragThreshold) {
        dragging_ = true;
        clickEligible_ = false;
        if (down_ && down_.get() != drag_.get()) {
            SceneObject* pressed = down_.get();
            // The up is sent while down_ is still set, so the event names it as pressTarget; the
            // reset after it keeps release() from sending a second up.
            send(pressed, kPointerUp, &Component::onPointerUp);
            down_.reset();
        }
        send(drag_.get(), kPointerDrag, &Component::onBeginDrag);
    }
    if (dragging_) send(drag_.get(), kPointerDrag, &Component::onDrag);
}

void PointerDispatcher::release(bool cancelled) {
    held_ = false;
    released_ = true;
    delta_ = {};
    // Found before the up handler runs, so objects moved by that handler do not change which
    // object was hit.
    SceneObject* hit = cancelled ? nullptr : hitTest(position_, &world_, true);
    send(down_.get(), kPointerUp, &Component::onPointerUp);
    if (!cancelled && clickEligible_ && click_ && targetFor(hit, kPointerClick) == click_.get()) {
        int64_t now = Time::unscaledMicros();
        // Each click is measured from the previous one, so clicks at 0, 250 and 500 ms count 1, 2
        // and 3, though the first and third are more than 300 ms apart.
        bool again = lastClick_.get() == click_.get() && now - lastClickMicros_ <= kMultiClickMicros;
        clickCount_ = again ? clickCount_ + 1 : 1;
        lastClick_ = click_;
        lastClickMicros_ = now;
        send(click_.get(), kPointerClick, &Component::onClick);
    }
    if (dragging_) send(drag_.get(), kPointerDrag, &Component::onEndDrag);
    hover(nullptr);
    down_.reset();
    click_.reset();
    drag_.reset();
    enter_.reset();
    exit_.reset();
    dragging_ = false;
}

// Drops a press in progress without sending up or exit, and forgets the last click, so the next
// one counts as 1.
void PointerDispatcher::reset() { *this = PointerDispatcher(); }

}  // namespace engine
