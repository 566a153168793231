/*
 * Maps tween progress to the factor that callers use to blend between a start and an end value.
 * ease() clamps its input and picks a formula; bounce and elastic are written once as out curves,
 * and their in and in-out forms are mirrored from those. Nothing is stored between calls.
 */
#include "platform/anim/Easing.h"

#include <cmath>

#include "platform/math/Vector.h"

namespace engine {
namespace {

// With this value OutBack peaks near t = 0.58 at about 1.1, a tenth past the target.
constexpr float kBack = 1.70158f;
// The in-out form halves its curve, so it needs a larger constant to overshoot by about the same
// tenth.
constexpr float kBackInOut = kBack * 1.525f;

float outBounce(float t) {
    // Four parabolas with n = d * d. They meet at the value 1, at t = 1/d, 2/d and 2.5/d, and the
    // last one ends there; in between, the value dips to 0.75, 0.9375 and 0.984375.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float outElastic(float t) {
    // At t = 1 the formula alone would give about 1.0005, so the ends are returned as they are.
    if (t <= 0 || t >= 1) return t;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

float inOutHalves(float (*out)(float), float t) {
    // The in curve is the out curve mirrored; in-out runs in for the first half, out for the second.
    return t < 0.5f ? (1 - out(1 - 2 * t)) * 0.5f : (1 + out(2 * t - 1)) * 0.5f;
}

}  // namespace

float ease(EaseType type, float t) {
    t = clamp01(t);
    switch (type) {
        case EaseType::Linear: return t;
        case EaseType::InQuad: return t * t;
        case EaseType::OutQuad: return t * (2 - t);
        case EaseType::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case EaseType::InCubic: return t * t * t;
        case EaseType::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
        case EaseType::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case EaseType::InSine: return 1 - std::cos(t * kPi / 2);
        case EaseType::OutSine: return std::sin(t * kPi / 2);
        case EaseType::InOutSine: return (1 - std::cos(t * kPi)) / 2;
        // The power at t = 0 is about 0.001, not 0, hence the guard; the other two Expo curves
        // need theirs for the same reason.
        case EaseType::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case EaseType::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case EaseType::InOutExpo:
            if (t <= 0 || t >= 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case EaseType::InBack: return t * t * ((kBack + 1) * t - kBack);
        case EaseType::OutBack: { float u = t - 1; return 1 + u * u * ((kBack + 1) * u + kBack); }
        case EaseType::InOutBack: {
            if (t < 0.5f) { float u = 2 * t; return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2; }
            float u = 2 * t - 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        case EaseType::InElastic: return 1 - outElastic(1 - t);
        case EaseType::OutElastic: return outElastic(t);
        case EaseType::InOutElastic: return inOutHalves(outElastic, t);
        case EaseType::InBounce: return 1 - outBounce(1 - t);
        case EaseType::OutBounce: return outBounce(t);
        case EaseType::InOutBounce: return inOutHalves(outBounce, t);
        case EaseType::Spring: {
            // Overshoots, then settles with a quickening wobble that dies out at the end.
            float u = 1 - t;
            return 1 - std::cos(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(u, 2.2f) * (1 + 1.2f * t);
        }
        case EaseType::Punch: {
            // A quick kick past the target and a damped wobble back to the start.
            float u = 1 - t;
            // At t = 0.375 this is about -0.51: the value swings half the distance to the other
            // side of its start.
            return 1.3f * u * u * std::sin(4 * kPi * t);
        }
    }
    return t;
}

}  // namespace engine
