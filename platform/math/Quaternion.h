/*
 * Builds, combines, applies and blends rotations. euler() composes three angleAxis() turns with
 * the quaternion product and eulerAngles() solves that same product for its angles, so a change of
 * order in one must be matched in the other. Applying, inverting and comparing rotations assume
 * unit length, which normalized() restores after rounding.
 */
#pragma once
#include "platform/math/Vector.h"

namespace engine {

// Rotation as a unit quaternion. Left-handed, y up, z forward: Euler angles in degrees apply
// z first, then x, then y.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {}; }
    // Half the angle goes into the sine and cosine: 90 degrees about y gives about (0, 0.707, 0,
    // 0.707), which turns forward into right.
    static Quat angleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.normalized();
        float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    static Quat euler(float xDeg, float yDeg, float zDeg) {
        return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) * angleAxis(zDeg, Vec3::forward());
    }
    static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
    // The right operand acts first: for unit quaternions (a * b) * v equals a * (b * v).
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::cross(u, v) * 2.0f;
        return v + t * w + Vec3::cross(u, t);
    }
    // The conjugate, which undoes the rotation only while the length is one.
    constexpr Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-9f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    static constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle between two rotations in degrees.
    static float angle(Quat a, Quat b) {
        // q and -q are the same rotation, so the sign is dropped.
        float d = std::fabs(dot(a, b));
        return d >= 1.0f - 1e-7f ? 0.0f : 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
    }
    static Quat slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, clamp01(t)); }
    static Quat slerpUnclamped(Quat a, Quat b, float t) {
        float d = dot(a, b);
        // Flipping b keeps its rotation but makes the blend take the shorter way round.
        if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
        // At small angles sin(th) nears zero and the division below would lose precision, so blend
        // linearly and renormalise.
        if (d > 0.9995f) {
            return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                        a.w + (b.w - a.w) * t}.normalized();
        }
        float th = std::acos(d), s = std::sin(th);
        float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
        return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }
    // Turns from `from` towards `to` by at most maxDegrees.
    static Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
        float a = angle(from, to);
        // The zero test also guards the division when maxDegrees is negative. With 90 degrees to
        // go and a limit of 30, t is 1/3.
        if (a <= maxDegrees || a == 0) return to;
        return slerpUnclamped(from, to, maxDegrees / a);
    }
    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
};

inline bool approx(Quat a, Quat b, float degrees = 0.01f) { return Quat::angle(a, b) <= degrees; }

inline Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): R = Ry * Rx * Rz.
    float sx = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past one, where asin gives NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float ex, ey, ez;
    // With x near +90 or -90 degrees, y and z turn about the same line, so z is set to zero and y
    // carries the whole turn.
    if (std::fabs(sx) > 0.99999f) {
        ex = std::asin(sx);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    } else {
        ex = std::asin(sx);
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    // fmod keeps the sign, so -90 becomes 270. A tiny negative angle would round up to 360 itself,
    // hence the final snap to zero.
    auto wrap = [](float deg) { deg = std::fmod(deg, 360.0f); if (deg < 0) deg += 360.0f; return deg >= 359.9999f ? 0.0f : deg; };
    return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

}  // namespace engine
