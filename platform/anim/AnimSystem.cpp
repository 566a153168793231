/*
 * Keeps the lists of enabled animators and tween animations and turns two clocks, game time and
 * real time, into one pair of deltas in microseconds per frame. add() hooks step() into the world
 * before it fills a list; step() then hands the deltas to the lists and to Motion. A component
 * removed during a walk leaves a hole, which compact() closes once the walk is over.
 */
#include "platform/anim/AnimSystem.h"

#include <algorithm>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/Motion.h"
#include "platform/anim/TweenAnimation.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace engine {
namespace {

struct Registry {
    std::vector<Ref<Animator>> animators;
    std::vector<Ref<TweenAnimation>> tweens;
    int64_t lastScaled = 0, lastUnscaled = 0;
};

Registry& reg() {
    static Registry r;
    return r;
}

template <class T>
void removeFrom(std::vector<Ref<T>>& list, T* p) {
    // Emptied, not erased: the list may be walking right now.
    for (auto& r : list)
        if (r.get() == p) r.reset();
}

template <class T>
void compact(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

}  // namespace

void AnimSystem::ensure() {
    static bool once = [] {
        // Joining mid-run: the first step must not count the time before it.
        reg().lastScaled = Time::timeMicros();
        reg().lastUnscaled = Time::unscaledMicros();
        World::get().addPhase(World::Phase::Late, [] { step(); });
        World::get().onReset.add([] {
            reg() = Registry{};
            Motion::clearAll();
        });
        return true;
    }();
    (void)once;
}

void AnimSystem::add(Animator* a) {
    ensure();
    reg().animators.emplace_back(a);
}
void AnimSystem::remove(Animator* a) { removeFrom(reg().animators, a); }
void AnimSystem::add(TweenAnimation* t) {
    ensure();
    reg().tweens.emplace_back(t);
}
void AnimSystem::remove(TweenAnimation* t) { removeFrom(reg().tweens, t); }

void AnimSystem::step() {
    Registry& r = reg();
    int64_t scaled = Time::timeMicros(), unscaled = Time::unscaledMicros();
    // A clock that went back gives 0, not a negative step: from 500000 to 480000 the delta is 0,
    // and counting goes on from 480000.
    int64_t dScaled = std::max<int64_t>(0, scaled - r.lastScaled);
    int64_t dUnscaled = std::max<int64_t>(0, unscaled - r.lastUnscaled);
    r.lastScaled = scaled;
    r.lastUnscaled = unscaled;

    // Components enabled during this walk join the list behind it and start next frame.
    size_t n = r.tweens.size();
    // Walked by index, as an add() may reallocate the vector; the second bound ends the walk if a
    // world reset empties it midway.
    for (size_t i = 0; i < n && i < r.tweens.size(); ++i)
        if (TweenAnimation* t = r.tweens[i].get()) t->step(dScaled, dUnscaled);
    compact(r.tweens);

    Motion::stepAll(dScaled, dUnscaled);

    // Animators come last, so a trigger set by a tween's completion can fire in the same frame.
    n = r.animators.size();
    for (size_t i = 0; i < n && i < r.animators.size(); ++i)
        if (Animator* a = r.animators[i].get()) a->step(dScaled, dUnscaled);
    compact(r.animators);
}

}  // namespace engine
