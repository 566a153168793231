/*
 * Plays a tween set up on a component: the first play, restart or rewind captures its start and
 * end, step() turns elapsed time into progress, and apply() writes the eased blend to the object.
 * Position, scale, Euler angles and alpha all pass through read() and write() as one Vec3, with
 * alpha in x. Pausing or disabling keeps the elapsed time, so the tween can go on from there.
 */
#include "platform/anim/TweenAnimation.h"

#include "platform/anim/AnimSystem.h"
#include "platform/anim/Fadeable.h"
#include "platform/anim/TweenProgress.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace engine {

void TweenAnimation::onEnable() { AnimSystem::add(this); }
void TweenAnimation::onDisable() { AnimSystem::remove(this); }

void TweenAnimation::onFirstFrame() {
    // A tween that a script has already played, even if paused since, is left as it is.
    if (autoplay && !everPlayed_) play();
}

void TweenAnimation::play() {
    // A finished tween needs restart() or rewind() before it can play again.
    if (complete_) return;
    if (!captured_) capture();
    // Shows the start value at once, even if a delay follows; a tween resumed part way keeps its
    // present value.
    if (elapsed_ == 0) apply(0);
    playing_ = everPlayed_ = true;
    heldFrame_ = Time::frameCount();
}

void TweenAnimation::restart() {
    if (!captured_) capture();
    complete_ = false;
    elapsed_ = 0;
    apply(0);
    playing_ = everPlayed_ = true;
    heldFrame_ = Time::frameCount();
}

void TweenAnimation::pause() { playing_ = false; }

void TweenAnimation::rewind() {
    if (!captured_) capture();
    complete_ = false;
    playing_ = false;
    elapsed_ = 0;
    apply(0);
}

void TweenAnimation::step(int64_t scaledMicros, int64_t unscaledMicros) {
    if (!playing_ || complete_ || Time::frameCount() == heldFrame_) return;
    elapsed_ += ignoreTimeScale ? unscaledMicros : scaledMicros;
    int64_t wait = toMicros(delay);
    if (elapsed_ < wait) return;
    TweenProgress p = tweenProgress(elapsed_ - wait, toMicros(duration), loops, loopType == LoopType::Yoyo);
    apply(p.t);
    if (!p.finished) return;
    // Both flags are set before the listeners run, so a restart() made by one of them isn't undone
    // here.
    complete_ = true;
    playing_ = false;
    onComplete.invoke();
}

void TweenAnimation::capture() {
    captured_ = true;
    if (kind == Kind::Fade && !object().getComponent<Fadeable>())
        Log::warn("tween animation '" + id + "' on '" + object().name + "' fades, but nothing there has an alpha");
    // Read before the first apply(0) overwrites it. With base 10, from -5 and to 20, the tween
    // runs from 5 to 30 if relative and from -5 to 20 if not; without useFrom it starts at 10.
    Vec3 base = read();
    start_ = useFrom ? (relative ? base + from : from) : base;
    end_ = relative ? base + to : to;
}

// Blended per component, so a rotation from 0 to 360 degrees makes a full turn.
void TweenAnimation::apply(float t) { write(Vec3::lerpUnclamped(start_, end_, engine::ease(ease, t))); }

Vec3 TweenAnimation::read() const {
    Transform& tr = transform();
    switch (kind) {
        case Kind::Move: return isLocal ? tr.localPosition : tr.position();
        case Kind::Scale: return tr.localScale;
        case Kind::Rotate: return isLocal ? tr.localEulerAngles() : tr.eulerAngles();
        case Kind::Fade: {
            Fadeable* f = object().getComponent<Fadeable>();
            return {f ? f->alpha() : 1.0f, 0, 0};
        }
    }
    return {};
}

void TweenAnimation::write(Vec3 v) {
    Transform& tr = transform();
    switch (kind) {
        case Kind::Move:
            if (isLocal) tr.localPosition = v;
            else tr.setPosition(v);
            break;
        case Kind::Scale: tr.localScale = v; break;
        case Kind::Rotate:
            if (isLocal) tr.setLocalEulerAngles(v);
            else tr.setEulerAngles(v);
            break;
        case Kind::Fade:
            // Eases that overshoot can hand setAlpha() a value outside 0..1.
            if (Fadeable* f = object().getComponent<Fadeable>()) f->setAlpha(v.x);
            break;
    }
}

}  // namespace engine
