/*
 * Throws out particles, moves them along and turns them into triangles. emit() appends to the
 * list, update() ages and moves what is there and erases what has outlived its life, and draw()
 * rebuilds vertices and indices from the survivors for one draw call. Chance comes from one
 * generator state, so the number and order of the random draws in emit() decide what a seed looks
 * like.
 */
#include "platform/render/ParticleBurst.h"

namespace engine {

// Xorshift maps zero to zero, so a zero seed would give nothing but zeros; a fixed non-zero one
// replaces it.
ParticleBurst::ParticleBurst(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}

float ParticleBurst::random01() {
    // xorshift32: the same seed gives the same burst everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1: at most 16777215 /
    // 16777216.
    return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleBurst::emit(const ParticleSettings& s) {
    int n = std::clamp(s.count, 0, 4096);
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.kind = s.kind;
        p.pos = s.origin;
        // Half the spread to either side: direction 90 with spread 60 gives angles from 60 to 120.
        float a = (s.directionDeg + range(-0.5f, 0.5f) * s.spreadDeg) * kDeg2Rad;
        float speed = range(s.speedMin, s.speedMax);
        p.vel = Vec2{std::cos(a), std::sin(a)} * speed;
        // With 3 colours a draw of 0.5 gives 1.5, so index 1; the remainder keeps the index in
        // range if the float product rounds up to the size. No colours means white, without a
        // random draw.
        p.color = s.colors.empty() ? Color::white() : s.colors[static_cast<size_t>(random01() * s.colors.size()) % s.colors.size()];
        p.size = range(s.sizeMin, s.sizeMax);
        p.life = std::max(0.01f, range(s.lifeMin, s.lifeMax));
        p.rotation = range(0, 360);
        p.spin = range(s.spinMin, s.spinMax);
        p.flutter = range(0, 2 * kPi);
        p.gravity = s.gravity;
        p.drag = std::max(0.0f, s.drag);
        particles_.push_back(p);
    }
}

void ParticleBurst::update(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.vel.y += p.gravity * dt;
        // Paper floats: confetti loses speed twice as fast and so falls more slowly.
        float keep = std::max(0.0f, 1.0f - p.drag * dt);
        // With drag 1.5 and dt 0.1 keep is 0.85 and confetti keeps 0.7225; the floor at 0 stops a
        // long step from turning the velocity round.
        p.vel *= p.kind == ParticleKind::Confetti ? keep * keep : keep;
        p.pos += p.vel * dt;
        p.rotation += p.spin * dt;
        p.flutter += dt * 9.0f;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleBurst::draw(RenderDevice& device) {
    if (particles_.empty()) return;
    verts_.clear();
    indices_.clear();
    for (const Particle& p : particles_) {
        float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        Color c = p.color;
        int base = static_cast<int>(verts_.size());
        if (p.kind == ParticleKind::Burst) {
            // A small disc that shrinks and fades out.
            c.a *= 1.0f - t * t;
            float r = p.size * 0.5f * (1.0f - 0.6f * t);
            constexpr int kSides = 8;
            verts_.push_back({p.pos, c, {0.5f, 0.5f}});
            for (int k = 0; k < kSides; ++k) {
                float a = 2 * kPi * k / kSides;
                verts_.push_back({p.pos + Vec2{std::cos(a), std::sin(a)} * r, c, {}});
            }
            // Clockwise corners (y up), like every other front face.
            for (int k = 0; k < kSides; ++k)
                indices_.insert(indices_.end(), {base, base + 1 + (k + 1) % kSides, base + 1 + k});
        } else {
            // A strip that tumbles: its width follows the cosine of its flutter, the back is darker.
            float fl = std::cos(p.flutter);
            // Full strength until 70% of the life, then down in a straight line: t = 0.85 gives
            // half.
            c.a *= t > 0.7f ? 1.0f - (t - 0.7f) / 0.3f : 1.0f;
            if (fl < 0) c = Color{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a};
            float hw = p.size * 0.5f * std::max(0.15f, std::fabs(fl)), hh = p.size * 0.3f;
            float a = p.rotation * kDeg2Rad;
            Vec2 ux{std::cos(a), std::sin(a)}, uy{-std::sin(a), std::cos(a)};
            verts_.push_back({p.pos - ux * hw - uy * hh, c, {}});
            verts_.push_back({p.pos + ux * hw - uy * hh, c, {}});
            verts_.push_back({p.pos + ux * hw + uy * hh, c, {}});
            verts_.push_back({p.pos - ux * hw + uy * hh, c, {}});
            indices_.insert(indices_.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
    device.drawTriangles(verts_, indices_, nullptr);
}

}  // namespace engine
