#pragma once
#include <cstdint>

namespace engine {

class Animator;
class TweenAnimation;

// Drives everything in anim/ once per frame in the world's Late phase (after routines): authored
// tweens first, then motion tweens, then animators. It hooks itself into the world the first time
// an animator or tween animation is enabled or a motion tween starts, and forgets everything on
// World::onReset. Call ensure() at start-up when another Late-phase system may be the first to
// start an animation (the world's phase list must not grow while it runs).
class AnimSystem {
public:
    static void ensure();

    // Active and enabled components (their onEnable / onDisable keep this up to date).
    static void add(Animator* a);
    static void remove(Animator* a);
    static void add(TweenAnimation* t);
    static void remove(TweenAnimation* t);

private:
    static void step();
};

}  // namespace engine
