#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/RenderDevice.h"

namespace engine {

enum class ParticleKind { Burst, Confetti };

// What one emit() throws out. Units are canvas units and seconds; angles in degrees (0 = right,
// 90 = up); gravity is signed (negative pulls down).
struct ParticleSettings {
    ParticleKind kind = ParticleKind::Burst;
    int count = 24;
    Vec2 origin;
    float directionDeg = 90, spreadDeg = 360;
    float speedMin = 300, speedMax = 900;
    float gravity = -1600;
    float drag = 1.5f;  // share of speed lost per second
    float sizeMin = 10, sizeMax = 22;
    float lifeMin = 0.5f, lifeMax = 0.9f;
    float spinMin = -540, spinMax = 540;  // degrees per second
    std::vector<Color> colors{Color::white()};
};

struct Particle {
    Vec2 pos, vel;
    Color color;
    float size = 0, life = 1, age = 0;
    float rotation = 0, spin = 0;  // degrees, degrees per second
    float flutter = 0;             // phase of a confetti piece's tumble
    float gravity = 0, drag = 0;
    ParticleKind kind = ParticleKind::Burst;
};

// A plain simulation of short-lived particles, repeatable from its seed. Burst particles are round
// and shrink as they fade; confetti are tumbling paper strips. All of them draw in one call.
class ParticleBurst {
public:
    explicit ParticleBurst(uint32_t seed = 1);

    void emit(const ParticleSettings& settings);
    void update(float dt);
    void draw(RenderDevice& device);
    bool alive() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    void clear() { particles_.clear(); }

private:
    float random01();
    float range(float a, float b) { return a + (b - a) * random01(); }

    uint32_t state_;
    std::vector<Particle> particles_;
    std::vector<Vertex2D> verts_;
    std::vector<int> indices_;
};

}  // namespace engine
