#include "popit/BubbleShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace BubbleShapes {

int stepFor(float h, float full) {
    if (!(full > 0) || !std::isfinite(h)) return kSteps;
    float s = std::clamp(h / full, -1.0f, 1.0f);
    return static_cast<int>(std::lround(s * kSteps));
}

float profile(float rho, float* slope) {
    // A parabolic top out to the shoulder, then a cubic that leaves it at the same slope and lands
    // on the sheet level: the fillet of a moulded bubble.
    constexpr float kShoulder = 0.72f, kCurve = 1.2f;
    constexpr float kTop = 1 - kCurve * kShoulder * kShoulder, kSide = -2 * kCurve * kShoulder;
    rho = std::clamp(rho, 0.0f, 1.0f);
    if (rho <= kShoulder) {
        if (slope) *slope = -2 * kCurve * rho;
        return 1 - kCurve * rho * rho;
    }
    constexpr float span = 1 - kShoulder;
    const float t = (rho - kShoulder) / span, m = kSide * span;
    if (slope) *slope = ((6 * t * t - 6 * t) * kTop + (3 * t * t - 4 * t + 1) * m) / span;
    return (2 * t * t * t - 3 * t * t + 1) * kTop + (t * t * t - 2 * t * t + t) * m;
}

engine::Mesh makeShell(float height, const std::vector<float>& rings, int segments) {
    using engine::Vec2;
    using engine::Vec3;
    engine::Mesh m;
    segments = std::max(3, segments);
    char id[48];
    std::snprintf(id, sizeof id, "bubble-shell:%g:%zu:%d", static_cast<double>(height), rings.size(), segments);
    m.id = id;
    // Raised, the normal leans outwards down the side; pressed in, inwards.
    auto add = [&](float rho, float theta) {
        float slope = 0;
        float z = -height * profile(rho, &slope);
        Vec2 dir{std::cos(theta), std::sin(theta)};
        Vec3 p(dir * rho, rho >= 1 ? 0.0f : z);
        m.positions.push_back(p);
        m.normals.push_back(Vec3(dir * (-height * slope), -1).normalized());
        m.uvs.push_back({0.5f + p.x * 0.5f, 0.5f + p.y * 0.5f});
    };
    add(0, 0);
    for (float rho : rings)
        for (int j = 0; j < segments; ++j) add(rho, 2 * engine::kPi * static_cast<float>(j) / static_cast<float>(segments));
    auto at = [&](size_t k, int j) { return 1 + static_cast<int>(k) * segments + (j % segments); };
    auto tri = [&](int a, int b, int c) {
        // Front faces wind so that cross(b - a, c - a) points along the normals.
        Vec3 face = Vec3::cross(m.positions[static_cast<size_t>(b)] - m.positions[static_cast<size_t>(a)],
                                m.positions[static_cast<size_t>(c)] - m.positions[static_cast<size_t>(a)]);
        Vec3 n = m.normals[static_cast<size_t>(a)] + m.normals[static_cast<size_t>(b)] + m.normals[static_cast<size_t>(c)];
        if (Vec3::dot(face, n) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    };
    if (rings.empty()) return m;
    for (int j = 0; j < segments; ++j) tri(0, at(0, j), at(0, j + 1));
    for (size_t k = 0; k + 1 < rings.size(); ++k)
        for (int j = 0; j < segments; ++j) {
            tri(at(k, j), at(k + 1, j), at(k + 1, j + 1));
            tri(at(k, j), at(k + 1, j + 1), at(k, j + 1));
        }
    return m;
}

namespace {
using Set = std::array<std::shared_ptr<engine::Mesh>, 2 * kSteps + 1>;
Set makeSet(const std::vector<float>& rings, int segments) {
    Set m;
    for (int i = -kSteps; i <= kSteps; ++i) {
        float h = kHeight * static_cast<float>(i) / kSteps;
        m[static_cast<size_t>(i + kSteps)] = std::make_shared<engine::Mesh>(makeShell(h, rings, segments));
    }
    return m;
}
}  // namespace

const std::shared_ptr<engine::Mesh>& dome(int step, bool coarse) {
    // Rings crowd where the side bends (the shoulder and the fillet), so the light follows it.
    static const Set fine = makeSet({0.25f, 0.45f, 0.6f, 0.72f, 0.8f, 0.87f, 0.93f, 1.0f}, 24),
                     rough = makeSet({0.66f, 1.0f}, 16);
    step = std::clamp(step, -kSteps, kSteps);
    return (coarse ? rough : fine)[static_cast<size_t>(step + kSteps)];
}

}  // namespace BubbleShapes
