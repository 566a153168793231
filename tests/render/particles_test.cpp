/*
 * Runs particle bursts on fixed 1/60 s steps with set seeds, so motion and lifetimes can be
 * checked without a clock or a window. One test compares bursts by seed, the other counts draw
 * calls on a null device while the particles live and after they die.
 */
#include <gtest/gtest.h>

#include "platform/render/NullDevice.h"
#include "platform/render/ParticleBurst.h"

using namespace engine;

namespace {
ParticleSettings settings(ParticleKind kind) {
    ParticleSettings s;
    s.kind = kind;
    s.count = 40;
    s.origin = {540, 960};
    s.colors = {Color::rgb(0xff4060), Color::rgb(0x40c0ff), Color::rgb(0xffe040)};
    return s;
}
}  // namespace

TEST(ParticleBurst, SameSeedSameBurstAndGravityPullsDown) {
    for (ParticleKind kind : {ParticleKind::Burst, ParticleKind::Confetti}) {
        ParticleBurst a(7), b(7), c(8);
        for (ParticleBurst* p : {&a, &b, &c}) p->emit(settings(kind));
        for (int i = 0; i < 20; ++i) { a.update(1 / 60.0f); b.update(1 / 60.0f); c.update(1 / 60.0f); }
        ASSERT_EQ(a.particles().size(), 40u);
        bool differs = false;
        float meanVy = 0;
        for (size_t i = 0; i < 40; ++i) {
            EXPECT_EQ(a.particles()[i].pos, b.particles()[i].pos);
            // One differing particle is enough, since two seeds may still place some particles
            // alike.
            differs = differs || !(a.particles()[i].pos == c.particles()[i].pos);
            meanVy += a.particles()[i].vel.y / 40;
        }
        EXPECT_TRUE(differs);
        EXPECT_LT(meanVy, 0);  // emitted all round, now falling on average
    }
}

TEST(ParticleBurst, DrawsInOneCallAndDiesAfterItsLife) {
    NullDevice d;
    ParticleBurst p(3);
    p.emit(settings(ParticleKind::Burst));
    p.emit(settings(ParticleKind::Confetti));
    d.beginFrame(Color::black());
    p.draw(d);
    EXPECT_EQ(d.drawCalls(), 1);
    // 27 steps make 0.45 s, so both emissions of 40 are still whole; 28 more make about 0.917 s.
    for (int i = 0; i < 27; ++i) p.update(1 / 60.0f);  // lifeMin 0.5 s is not over yet
    EXPECT_EQ(p.particles().size(), 80u);
    for (int i = 0; i < 28; ++i) p.update(1 / 60.0f);  // past lifeMax 0.9 s
    EXPECT_FALSE(p.alive());
    p.draw(d);
    // Still 1 from the earlier draw: a dead burst adds no call.
    EXPECT_EQ(d.drawCalls(), 1);
}
