/*
 * Computes the shapes of partly filled widgets and the arithmetic of scrolling, without keeping
 * any state of its own. Radial fills are laid out on the border of a square that is then stretched
 * onto the rect, with angles counter-clockwise from the right and y up. The scroll functions first
 * grow short content to the size of the view, so they agree on where its ends lie. smoothDamp also
 * writes to the velocity it is given, which the caller has to keep from frame to frame.
 */
#include "platform/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Point where the ray from the centre of the square [-1, 1]^2 at angle deg leaves it.
Vec2 squareBoundary(float deg) {
    float a = deg * kDeg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    // Dividing by the larger component puts the point on the border: 30 degrees gives (0.866, 0.5)
    // / 0.866 = (1, 0.577).
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / m;
}

constexpr float kOriginAngle[4] = {270, 0, 90, 180};  // bottom, right, top, left

float wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 and has to be lifted to 270.
    return w < 0 ? w + 360.0f : w;
}

}  // namespace

std::vector<Vec2> fillPolygon(Rect r, FillMethod method, int origin, float amount, bool clockwise) {
    amount = clamp01(amount);
    if (amount <= 0 || r.w <= 0 || r.h <= 0) return {};
    switch (method) {
        case FillMethod::Horizontal: {
            float w = r.w * amount;
            float x0 = origin == kFillRight ? r.x + r.w - w : r.x;
            // The first point is the lower-left corner and the third the upper-right. UiRenderer
            // reads the filled rect from these two, so the order matters here and in the vertical
            // case.
            return {{x0, r.y}, {x0 + w, r.y}, {x0 + w, r.y + r.h}, {x0, r.y + r.h}};
        }
        case FillMethod::Vertical: {
            float h = r.h * amount;
            float y0 = origin == kFillTop ? r.y + r.h - h : r.y;
            return {{r.x, y0}, {r.x + r.w, y0}, {r.x + r.w, y0 + h}, {r.x, y0 + h}};
        }
        case FillMethod::Radial360: break;
    }
    // Angles are taken in the rect squashed to a square, so a quarter fill is a quadrant whatever
    // the aspect.
    float start = kOriginAngle[std::clamp(origin, 0, 3)];
    float sweep = amount * 360.0f;
    float dir = clockwise ? -1.0f : 1.0f;
    auto toRect = [&](Vec2 p) { return Vec2{r.x + (p.x + 1) * 0.5f * r.w, r.y + (p.y + 1) * 0.5f * r.h}; };

    std::vector<Vec2> poly;
    poly.reserve(8);
    poly.push_back(r.center());
    poly.push_back(toRect(squareBoundary(start)));
    float cornerDist[4];
    // How far the sweep travels from the start to each corner. Clockwise from the top (90), the
    // corner at 45 is 45 away and the one at 135 is 315 away.
    for (int i = 0; i < 4; ++i) cornerDist[i] = wrap360(dir * (45.0f + 90.0f * i - start));
    std::sort(cornerDist, cornerDist + 4);
    // Corners go in by sweep order, and only those passed before the end. A quarter from the top
    // gives the centre, the top, one corner and the right: four points.
    for (float d : cornerDist)
        if (d < sweep) poly.push_back(toRect(squareBoundary(start + dir * d)));
    poly.push_back(toRect(squareBoundary(start + dir * sweep)));
    return poly;
}

int radialOriginAfter(int origin, int quarters, bool clockwise) {
    float a = wrap360(kOriginAngle[std::clamp(origin, 0, 3)] + (clockwise ? -90.0f : 90.0f) * quarters);
    // Inverts kOriginAngle, whose angles rise by 90 from 270 at index 0: 270 gives 3 + 1 = 4,
    // which wraps to 0.
    return (static_cast<int>(std::lround(a / 90.0f)) + 1) % 4;
}

Rect radialQuadrant(Rect r, int origin, bool clockwise) {
    // The middle of the first quarter turn points into its quadrant: clockwise from the top that
    // is 90 - 45 = 45 degrees, the upper right.
    float bisector = (kOriginAngle[std::clamp(origin, 0, 3)] + (clockwise ? -45.0f : 45.0f)) * kDeg2Rad;
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    return {std::cos(bisector) > 0 ? r.x + hw : r.x, std::sin(bisector) > 0 ? r.y + hh : r.y, hw, hh};
}

float polygonArea(const std::vector<Vec2>& poly) {
    float a = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) * 0.5f;
}

Rect fitAspect(Rect r, float aspect) {
    if (aspect <= 0 || r.w <= 0 || r.h <= 0) return r;
    // The rect is too wide, so the height decides: 200 x 100 at aspect 1 gives a width of 100,
    // moved in by 50.
    if (r.w / r.h > aspect) {
        float w = r.h * aspect;
        return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
    }
    float h = r.w / aspect;
    return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}

namespace {
// The content's extent grown to at least the view's size around its pivot.
void effectiveExtent(const ScrollAxis& a, float& lo, float& hi) {
    lo = a.contentMin;
    hi = a.contentMax;
    // With a view of 0..100 and content at 60..100 with pivot 1, the missing 60 all goes below,
    // giving 0..100 and so an offset of 0.
    float excess = (a.viewMax - a.viewMin) - (hi - lo);
    if (excess > 0) {
        lo -= excess * a.contentPivot;
        hi += excess * (1 - a.contentPivot);
    }
}
}  // namespace

float scrollOffset(const ScrollAxis& a) {
    float lo, hi;
    effectiveExtent(a, lo, hi);
    if (lo > a.viewMin) return a.viewMin - lo;
    if (hi < a.viewMax) return a.viewMax - hi;
    return 0;
}

float scrollNormalized(const ScrollAxis& a) {
    float lo, hi;
    effectiveExtent(a, lo, hi);
    float range = (hi - lo) - (a.viewMax - a.viewMin);
    if (range <= 1e-4f) return 0;
    return (a.viewMin - lo) / range;
}

float scrollMoveForNormalized(const ScrollAxis& a, float n) {
    float lo, hi;
    effectiveExtent(a, lo, hi);
    float range = (hi - lo) - (a.viewMax - a.viewMin);
    // Nothing to scroll: whatever n is, the content goes to its resting place.
    if (range <= 1e-4f) return scrollOffset(a);
    // Solves scrollNormalized for the move: in a view of 0..100 with content 300 long, n = 0.5
    // needs the min edge at -100.
    return (a.viewMin - n * range) - lo;
}

float rubberBand(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // Approaches viewSize but does not reach it: in a view of 100, an overshoot of 100 shows 35.5
    // and one of 1000 shows 84.6.
    float shown = (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize;
    return over < 0 ? -shown : shown;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1, so a long frame cannot make the spring blow
    // up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

float clampCornerRadius(Rect r, float radius) {
    // The inner max is needed because std::clamp requires an upper bound no lower than the lower
    // one, which a negative width would break.
    return std::clamp(radius, 0.0f, std::max(0.0f, std::min(r.w, r.h) * 0.5f));
}

}  // namespace engine
