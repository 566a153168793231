/*
 * Moves a content object behind a viewport by drag, fling and spring, treating x and y separately.
 * The drag handlers place the content relative to where it and the pointer stood when the drag
 * began; meanwhile onFrame measures the speed, and after release it spends that speed as a fling
 * or brings the content back into range. Each axis is reduced to a ScrollAxis of canvas extents,
 * and UiGeometry does the range arithmetic on it. Moves go through setContentPosition, which also
 * tells the listeners.
 */
#include "platform/ui/ScrollView.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/PointerEvent.h"

namespace engine {

namespace {
float& at(Vec2& v, int i) { return i == 0 ? v.x : v.y; }
float at(const Vec2& v, int i) { return i == 0 ? v.x : v.y; }
constexpr float kStopSpeed = 1.0f;  // canvas units a second
}  // namespace

Rect ScrollView::viewport() const { return object().canvasRect(); }

ScrollAxis ScrollView::axis(int i) const {
    ScrollAxis a;
    Rect v = viewport();
    a.viewMin = at(v.min(), i);
    a.viewMax = at(v.max(), i);
    if (SceneObject* c = content.get()) {
        Rect r = c->canvasRect();
        a.contentMin = at(r.min(), i);
        a.contentMax = at(r.max(), i);
        if (const UiRect* u = c->uiRect()) a.contentPivot = at(u->pivot, i);
    } else {
        // With no content the extents equal the view's, so both the offset and the normalized
        // position come out as 0.
        a.contentMin = a.viewMin;
        a.contentMax = a.viewMax;
    }
    return a;
}

Vec2 ScrollView::contentPosition() const {
    SceneObject* c = content.get();
    return c ? c->anchoredPosition() : Vec2{};
}

void ScrollView::setContentPosition(Vec2 p) {
    SceneObject* c = content.get();
    if (!c) return;
    if (p != c->anchoredPosition()) c->setAnchoredPosition(p);
    Vec2 n = normalizedPosition();
    // An axis whose content fits the view stays at 0, so pulling it past its end reports nothing.
    // The value is stored before the signal fires, so a listener that sets the same position again
    // does not start another round.
    if (n != lastNormalized_) {
        lastNormalized_ = n;
        onValueChanged.invoke(n);
    }
}

Vec2 ScrollView::normalizedPosition() const {
    return {scrollNormalized(axis(0)), scrollNormalized(axis(1))};
}

void ScrollView::setNormalizedPosition(Vec2 n) {
    Vec2 p = contentPosition();
    for (int i = 0; i < 2; ++i)
        if (enabledAxis(i)) at(p, i) += scrollMoveForNormalized(axis(i), at(n, i));
    velocity = {};
    setContentPosition(p);
    // Without this a jump made during a drag would be measured as finger speed in the next frame.
    previous_ = contentPosition();
}

void ScrollView::onBeginDrag(const PointerEvent& e) {
    if (!content) return;
    dragging_ = true;
    pointerStart_ = e.position;
    contentStart_ = contentPosition();
    velocity = {};
}

void ScrollView::onDrag(const PointerEvent& e) {
    if (!dragging_ || !content) return;
    Vec2 now = contentPosition();
    Vec2 moved = e.position - pointerStart_;
    Vec2 p = now;
    for (int i = 0; i < 2; ++i) {
        if (!enabledAxis(i)) continue;
        float raw = at(contentStart_, i) + at(moved, i);
        // Where the content would be if it followed the finger exactly...
        ScrollAxis a = axis(i);
        // The extents are measured with the content at its present place, so they are shifted by
        // the difference: from 30 to a raw 50, both ends move by 20.
        a.contentMin += raw - at(now, i);
        a.contentMax += raw - at(now, i);
        // ... but past an end it follows less and less.
        float offset = scrollOffset(a);
        float view = a.viewMax - a.viewMin;
        // raw + offset is the end itself; subtracting the rubber band puts back the part of the
        // overshoot that shows. In a view of 100, an offset of -100 leaves the content about 35.5
        // past its end.
        at(p, i) = raw + (offset == 0 ? 0 : elasticity > 0 ? offset - rubberBand(offset, view) : offset);
    }
    setContentPosition(p);
}

void ScrollView::onEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollView::onDisable() {
    dragging_ = false;
    havePrevious_ = false;
    velocity = {};
}

void ScrollView::onFrame() {
    if (!content) return;
    float dt = Time::unscaledDeltaTime();
    Vec2 p = contentPosition();
    if (!havePrevious_) {
        previous_ = p;
        havePrevious_ = true;
    }
    if (dragging_) {
        // Follow the finger's speed, smoothed over a few frames, for the fling on release.
        if (inertia && dt > 0) {
            Vec2 now = (p - previous_) / dt;
            // A frame of 0.016 s closes 16% of the gap to the measured speed; the cap keeps frames
            // longer than 0.1 s from overshooting it.
            velocity = velocity + (now - velocity) * std::min(1.0f, dt * 10);
        }
        previous_ = p;
        return;
    }
    if (dt <= 0) return;
    for (int i = 0; i < 2; ++i) {
        float& v = at(velocity, i);
        if (!enabledAxis(i)) {
            v = 0;
            continue;
        }
        float offset = scrollOffset(axis(i));
        float& x = at(p, i);
        // A remainder this small is closed at once, and any velocity left then goes on as a fling.
        if (std::fabs(offset) < 0.01f) {
            x += offset;
            offset = 0;
        }
        if (offset != 0 && elasticity > 0) {
            x = smoothDamp(x, x + offset, v, elasticity, dt);
            if (std::fabs(v) < kStopSpeed) v = 0;
        } else if (offset != 0) {
            x += offset;
            v = 0;
        } else if (inertia && v != 0) {
            // The power makes the decay independent of the frame rate: two frames of 0.5 s keep
            // the same part as one of 1 s.
            v *= std::pow(decelerationRate, dt);
            if (std::fabs(v) < kStopSpeed) v = 0;
            x += v * dt;
        } else {
            v = 0;
        }
    }
    setContentPosition(p);
    // Without a spring the content stops hard at an end.
    if (elasticity <= 0) {
        // The fling above may have carried the content past an end in this very frame, so the
        // offset is measured again after the move.
        Vec2 q = contentPosition();
        for (int i = 0; i < 2; ++i)
            if (enabledAxis(i)) at(q, i) += scrollOffset(axis(i));
        setContentPosition(q);
    }
    previous_ = contentPosition();
}

}  // namespace engine
