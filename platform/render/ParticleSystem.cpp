/*
 * Runs particle bursts for scene objects. play() puts the system on a shared list and marks an
 * emission; stepAll(), hooked into the world's Late phase, steps the listed systems, where step()
 * either throws the marked burst or moves the one in flight, and then takes finished systems off.
 * draw() projects the particles to the screen and builds their triangles in the caller's buffers.
 * run_.listed mirrors membership of the list, so play() and stop() change both together.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace engine {

namespace {

std::vector<ParticleSystem*>& playing() {
    // Bare pointers, not owned.
    static auto* l = new std::vector<ParticleSystem*>();  // outlives every system
    return *l;
}

// Canvas units per world unit at a view depth.
float pixelsPerUnit(const CameraView& cam, float viewZ) {
    // The projected w changes with depth unless m[2][3] is 0. The picture is 2 units high after
    // the division by w, hence half the viewport: height 1000, m[1][1] = 2 and w = 10 give 100
    // pixels a unit. A w near zero has no scale, and draw() takes the 0 as nothing to show.
    const Mat4& p = cam.projection;
    float w = p.m[2][3] * viewZ + p.m[3][3];
    return std::fabs(w) < 1e-9f ? 0.0f : 0.5f * cam.viewport.y * p.m[1][1] / w;
}

}  // namespace

void ParticleSystem::ensure() {
    // A static's initialiser runs once, so however many systems are made, one phase callback is
    // added and stepAll() runs once a phase.
    static bool once = [] {
        World::get().addPhase(World::Phase::Late, [] { stepAll(Time::deltaTime()); });
        World::get().onReset.add([] { playing().clear(); });
        return true;
    }();
    (void)once;
}

ParticleSystem::ParticleSystem() { ensure(); }

ParticleSystem::~ParticleSystem() {
    // A system left on the list would be stepped after its death.
    if (run_.listed) std::erase(playing(), this);
}

void ParticleSystem::onEnable() {
    Renderer::onEnable();
    if (playOnEnable) play();
}

void ParticleSystem::onDisable() {
    Renderer::onDisable();
    stop();
}

void ParticleSystem::play() {
    if (!isActiveAndEnabled()) return;
    // Seeded at the first play and not again: clear() leaves the generator state alone, so a
    // replay continues the random sequence instead of repeating the burst.
    if (!run_.seeded) {
        run_.burst = ParticleBurst(seed);
        run_.seeded = true;
    }
    run_.burst.clear();
    run_.playing = true;
    if (!run_.listed) {
        run_.listed = true;
        playing().push_back(this);
    }
    // Thrown in the Late phase, once whoever played it (or spawned it) has put it in place.
    run_.pendingEmit = true;
}

void ParticleSystem::stop() {
    run_.burst.clear();
    run_.pendingEmit = false;
    run_.playing = false;
    if (run_.listed) {
        run_.listed = false;
        std::erase(playing(), this);
    }
}

void ParticleSystem::emit() {
    Vec3 at = transform().position();
    run_.origin = at;
    run_.sinceEmit = 0;
    ParticleSettings s;
    s.kind = kind;
    s.count = count;
    // The burst works in x and y; the depth stays in run_.origin, where draw() picks it up.
    s.origin = {at.x, at.y};
    s.directionDeg = directionDeg;
    s.spreadDeg = spreadDeg;
    s.speedMax = std::max(0.0f, speed);
    s.speedMin = s.speedMax * 0.5f;
    s.gravity = gravity;
    s.sizeMax = std::max(0.0f, size);
    s.sizeMin = s.sizeMax * 0.6f;
    s.lifeMax = std::max(0.01f, lifetime);
    s.lifeMin = s.lifeMax * 0.7f;
    s.colors = colors;
    run_.burst.emit(s);
}

void ParticleSystem::step(float dt) {
    if (run_.pendingEmit) {
        run_.pendingEmit = false;
        emit();
        // No update in this pass, so a new burst is first drawn at age 0, at its origin.
        return;
    }
    run_.burst.update(dt);
    run_.sinceEmit += dt;
    // The floor matches the one on lifeMax in emit(), so a zero lifetime still waits 0.01 seconds
    // between bursts.
    if (loop && run_.sinceEmit >= std::max(0.01f, lifetime)) emit();
    if (!loop && !run_.burst.alive()) run_.playing = false;
}

void ParticleSystem::stepAll(float dt) {
    auto& l = playing();
    for (size_t i = 0; i < l.size(); ++i) l[i]->step(dt);
    // Taken off after the loop, since erasing inside it would shift the next system into an index
    // already passed.
    std::erase_if(l, [](ParticleSystem* p) {
        if (p->run_.playing) return false;
        p->run_.listed = false;
        return true;
    });
}

bool ParticleSystem::draw(RenderDevice& device, const CameraView& camera, std::vector<Vertex2D>& verts,
                          std::vector<int>& indices) const {
    const auto& ps = run_.burst.particles();
    if (ps.empty()) return false;
    const Material& mat = drawMaterial();
    const Color tint = mat.hasProperty("_TintColor") ? mat.getColor("_TintColor") : mat.getColor();
    const float z = run_.origin.z;
    // One scale for the whole burst, taken at the depth of its origin.
    const float k = pixelsPerUnit(camera, camera.view.transformPoint(run_.origin).z);
    if (k <= 0) return false;
    verts.clear();
    indices.clear();
    for (const Particle& p : ps) {
        Vec3 sp = worldToScreen(camera, {p.pos.x, p.pos.y, z});
        if (sp.z < camera.nearClip || sp.z > camera.farClip) continue;
        const Vec2 c{sp.x, sp.y};
        const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        Color col = p.color * tint;
        const int base = static_cast<int>(verts.size());
        if (p.kind == ParticleKind::Burst) {
            // A small disc that shrinks and fades out.
            col.a *= 1.0f - t * t;
            float r = p.size * k * 0.5f * (1.0f - 0.6f * t);
            constexpr int kSides = 8;
            verts.push_back({c, col, {}});
            for (int i = 0; i < kSides; ++i) {
                float a = 2 * kPi * i / kSides;
                verts.push_back({c + Vec2{std::cos(a), std::sin(a)} * r, col, {}});
            }
            for (int i = 0; i < kSides; ++i)
                indices.insert(indices.end(), {base, base + 1 + (i + 1) % kSides, base + 1 + i});
        } else {
            // A paper strip tumbling: its width follows its flutter, its back is darker.
            float fl = std::cos(p.flutter);
            col.a *= t > 0.7f ? 1.0f - (t - 0.7f) / 0.3f : 1.0f;
            if (fl < 0) col = Color{col.r * 0.7f, col.g * 0.7f, col.b * 0.7f, col.a};
            float hw = p.size * k * 0.5f * std::max(0.15f, std::fabs(fl)), hh = p.size * k * 0.3f;
            float a = p.rotation * kDeg2Rad;
            Vec2 ux{std::cos(a), std::sin(a)}, uy{-std::sin(a), std::cos(a)};
            verts.push_back({c - ux * hw - uy * hh, col, {}});
            verts.push_back({c + ux * hw - uy * hh, col, {}});
            verts.push_back({c + ux * hw + uy * hh, col, {}});
            verts.push_back({c - ux * hw + uy * hh, col, {}});
            indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
    // Particles may exist and still all lie outside the clip range, which counts as nothing drawn.
    if (indices.empty()) return false;
    device.drawTriangles(verts, indices, nullptr);
    return true;
}

}  // namespace engine
