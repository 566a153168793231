/*
 * Supplies the scalar helpers and the two- and three-component vectors that the rotation, bounds
 * and collision code computes with. Vectors are plain values: the binary operators return new ones
 * and the compound assignments change their left side. Functions that divide by a length or a
 * range check for zero first, and the clamped blends pass their factor through clamp01.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kEpsilon = 1e-5f;
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// The tolerance grows with the larger magnitude but never drops below eps: 1000 and 1000.005 match
// because 0.01 is allowed, while near zero the values must lie within 0.00001.
inline bool approx(float a, float b, float eps = kEpsilon) {
    return std::fabs(a - b) <= eps * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
}
// A NaN fails both comparisons and comes back unchanged.
inline float clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
// Clamped linear interpolation.
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
// t outside 0..1 extrapolates: from 0 to 10, t = 1.5 gives 15.
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float moveTowards(float cur, float target, float maxDelta) {
    // Returning target itself avoids overshoot and makes the arrival exact: with a step of 3
    // towards 10, 0 goes to 3 and 9 goes to 10.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// Equal ends would divide by zero, so they give 0. A reversed range works too: a = 10, b = 0, v =
// 2.5 gives 0.75.
inline float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Does not check s; normalized() and moveTowards() test the length before dividing by it.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison of components; use approx() for computed values.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrLength() const { return x * x + y * y; }
    // A vector too short to have a reliable direction becomes zero instead of being blown up by
    // the division.
    Vec2 normalized() const { float l = length(); return l > 1e-9f ? *this / l : Vec2{}; }
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
    static Vec2 lerp(Vec2 a, Vec2 b, float t) { t = clamp01(t); return a + (b - a) * t; }
    static Vec2 moveTowards(Vec2 cur, Vec2 target, float maxDelta) {
        Vec2 d = target - cur; float l = d.length();
        // The zero test matters when maxDelta is negative: the first test then fails even at the
        // target, and d / l would be 0 / 0.
        return (l <= maxDelta || l == 0) ? target : cur + d / l * maxDelta;
    }
};
inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected and lands on z = 0.
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root where only a comparison is needed; the other side must then be squared
    // as well.
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    Vec3 normalized() const { float l = length(); return l > 1e-9f ? *this / l : Vec3{}; }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: cross(right, up) is forward, cross(up, right) is
    // its opposite.
    static constexpr Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static Vec3 lerp(Vec3 a, Vec3 b, float t) { t = clamp01(t); return a + (b - a) * t; }
    static Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 moveTowards(Vec3 cur, Vec3 target, float maxDelta) {
        Vec3 d = target - cur; float l = d.length();
        // Steps along the straight line to target, so the limit applies to the distance and not to
        // each component.
        return (l <= maxDelta || l == 0) ? target : cur + d / l * maxDelta;
    }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
};
inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// Here eps is an absolute distance between the points; unlike the scalar version it does not grow
// with the coordinates.
inline bool approx(Vec2 a, Vec2 b, float eps = 1e-4f) { return (a - b).length() <= eps; }
inline bool approx(Vec3 a, Vec3 b, float eps = 1e-4f) { return (a - b).length() <= eps; }

}  // namespace engine
