/*
 * Keeps a pool of hidden panels and animates them as a burst. onCreate builds the pool, play gives
 * each bit a random start and restarts age_, and onFrame moves the bits until age_ reaches
 * lifetime. age_ starts huge, so nothing flies before the first play.
 */
#include "tilepuzzle/UiConfetti.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuild.h"

using namespace engine;

void UiConfetti::onCreate() {
    // The colour is picked modulo the list's size, which must not be zero.
    if (colors.empty()) colors = {Color::white()};
    bits_.clear();
    for (int i = 0; i < count; ++i) {
        const bool round = i % 3 == 0;
        const float w = round ? 26.0f : 22.0f + static_cast<float>(i % 4) * 4, h = round ? 26.0f : 36.0f;
        SceneObject* b = makePanel(&object(), "Bit", UiPlace::center({w, h}), colors[static_cast<size_t>(i) % colors.size()],
                                   round ? 13.0f : 5.0f);
        b->getComponent<Image>()->raycastTarget = false;
        b->setActive(false);
        bits_.push_back({b, {}, {}, 0, 0});
    }
}

void UiConfetti::play() {
    age_ = 0;
    for (Bit& b : bits_) {
        // Between 20 and 160 degrees, so every bit starts upwards.
        const float a = (90.0f + Random::range(-70.0f, 70.0f)) * 3.14159265f / 180.0f;
        const float s = speed * Random::range(0.45f, 1.0f);
        b.p = {Random::range(-60.0f, 60.0f), Random::range(-40.0f, 40.0f)};
        b.v = {std::cos(a) * s, std::sin(a) * s};
        b.spin = Random::range(-720.0f, 720.0f);
        b.angle = Random::range(0.0f, 360.0f);
        if (b.o) b.o->setActive(true);
    }
}

void UiConfetti::onFrame() {
    if (age_ >= lifetime) return;
    const float dt = Time::deltaTime();
    age_ += dt;
    // The frame that crosses lifetime still runs the loop once, to hide the bits.
    const bool done = age_ >= lifetime;
    for (Bit& b : bits_) {
        if (!b.o) continue;
        if (done) {
            b.o->setActive(false);
            continue;
        }
        b.v.y += gravity * dt;
        // Keeps 55% of the sideways speed per unit of time at any frame rate, as the powers of
        // successive steps multiply.
        b.v.x *= std::pow(0.55f, dt);  // air slows them sideways
        b.p = b.p + b.v * dt;
        b.angle += b.spin * dt;
        b.o->setAnchoredPosition(b.p);
        b.o->transform.localRotation = Quat::euler({0, 0, b.angle});
    }
}
