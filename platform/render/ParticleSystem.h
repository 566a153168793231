#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/CameraView.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"

namespace engine {

// A burst of particles thrown from its object's world position, in world units: they fly in the
// world's x-y plane through that point and fall along world -y. Simulated in the world's Late
// phase in scaled time; drawn through the main camera like any renderer. The material's
// "_TintColor" (or else its "_Color") tints every colour.
//
// play() throws one burst (stopping the one in flight) from where the object is in that frame's
// Late phase; with `loop` another follows every `lifetime` seconds until stop(). Deactivating the object stops it; with playOnEnable, each
// activation plays it again.
class ParticleSystem final : public Renderer {
    ENGINE_COMPONENT(ParticleSystem)
public:
    ParticleKind kind = ParticleKind::Burst;
    int count = 24;
    std::vector<Color> colors{Color::white()};
    float speed = 6;        // world units a second, the fastest (the slowest go at half)
    float lifetime = 0.8f;  // seconds, the longest (the shortest last 70% of it)
    float gravity = -14;    // world units a second squared; negative pulls down
    float size = 0.22f;     // world units, the largest (the smallest are 60% of it)
    float directionDeg = 90, spreadDeg = 360;  // 0 = world +x, 90 = up
    bool playOnEnable = true;
    bool loop = false;
    uint32_t seed = 1;

    void play();
    void stop();  // the particles in flight vanish too
    bool isPlaying() const { return run_.playing; }
    int particleCount() const { return static_cast<int>(run_.burst.particles().size()); }

    Kind renderKind() const override { return Kind::Particles; }
    void onEnable() override;
    void onDisable() override;
    ParticleSystem();
    ParticleSystem(const ParticleSystem&) = default;
    ~ParticleSystem() override;

    // Engine side.
    static void stepAll(float dt);  // the Late phase
    Vec3 origin() const { return run_.origin; }  // of the burst in flight
    static void ensure();  // hooks the Late phase in (done by the first particle system made)
    // Draws through the camera; verts and indices are scratch. False when there was nothing.
    bool draw(RenderDevice& device, const CameraView& camera, std::vector<Vertex2D>& verts,
              std::vector<int>& indices) const;

private:
    void emit();
    void step(float dt);

    // What is in flight; a copy starts with nothing.
    struct Run {
        ParticleBurst burst;
        bool playing = false, listed = false;
        bool seeded = false, pendingEmit = false;
        float sinceEmit = 0;
        Vec3 origin;
        Run() = default;
        Run(const Run&) {}
        Run& operator=(const Run&) { return *this; }
    };
    Run run_;
};

}  // namespace engine
