/*
 * Holds the tweens started from code in one list and moves them along once per frame. A public
 * call builds a Tween with make(), sets its goal and hands it to start(), which retires a rival on
 * the same channel and queues the new one. begin() runs once per tween, from start() or, after a
 * delay, from step(); apply() then writes each eased value. Callbacks may start or stop tweens
 * during a walk, so ending a tween only sets its dead flag, and stepAll() erases it at the end.
 */
#include "platform/anim/Motion.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/anim/AnimSystem.h"
#include "platform/anim/TweenProgress.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"

namespace engine::Motion {
namespace {

enum class Kind { MoveTo, MoveBy, ScaleTo, ScaleBy, RotateTo, Value };

// Which tweens of one object replace one another.
int channel(Kind k) {
    switch (k) {
        case Kind::MoveTo:
        case Kind::MoveBy: return 0;
        case Kind::ScaleTo:
        case Kind::ScaleBy: return 1;
        case Kind::RotateTo: return 2;
        // Not used for replacement, as start() leaves value tweens out of that search.
        case Kind::Value: return 3;
    }
    return 3;
}

struct Tween {
    Kind kind;
    Ref<SceneObject> target;
    Ref<Component> owner;  // value tweens
    // Compared by address; only start() reads through it, while the caller's reference is still
    // good.
    const SceneObject* targetKey = nullptr;  // for stop() and count() while alive
    MotionArgs args;
    Vec3 goal{};                 // target position, delta, target scale or scale factor
    Quat goalRotation{};
    float fromValue = 0, toValue = 0;
    std::function<void(float)> onUpdate;

    bool begun = false, dead = false;
    Vec3 a{}, b{};
    Quat qa{}, qb{};
    // wait, cycle and elapsed are in microseconds. elapsed includes the wait; cycle is the length
    // of one pass.
    int64_t wait = 0, cycle = 0, elapsed = 0, bornFrame = 0;
};

struct State {
    // Held by pointer, so a Tween& stays valid when a callback adds tweens and the vector
    // reallocates.
    std::vector<std::unique_ptr<Tween>> tweens;
    bool mode2D = false;
};

State& st() {
    static State s;
    return s;
}

bool alive(const Tween& t) {
    if (t.kind == Kind::Value) {
        Component* c = t.owner.get();
        return c && c->isActiveAndEnabled();
    }
    SceneObject* o = t.target.get();
    return o && o->activeInHierarchy();
}

Vec3 readPosition(const Tween& t) {
    Transform& tr = t.target->transform;
    return t.args.isLocal ? tr.localPosition : tr.position();
}

Quat readRotation(const Tween& t) {
    Transform& tr = t.target->transform;
    return t.args.isLocal ? tr.localRotation : tr.rotation();
}

// Start and end values, and the time from a speed, read when the tween begins.
void begin(Tween& t) {
    t.begun = true;
    float distance = 0;
    switch (t.kind) {
        case Kind::MoveTo:
        case Kind::MoveBy: {
            t.a = readPosition(t);
            t.b = t.kind == Kind::MoveTo ? t.goal : t.a + t.goal;
            // Done before the distance is taken, so that a z change which never happens doesn't
            // lengthen a tween timed by speed.
            if (st().mode2D) t.b.z = t.a.z;
            distance = Vec3::distance(t.a, t.b);
            break;
        }
        case Kind::ScaleTo:
        case Kind::ScaleBy:
            t.a = t.target->transform.localScale;
            t.b = t.kind == Kind::ScaleTo ? t.goal : Vec3::scale(t.a, t.goal);
            distance = Vec3::distance(t.a, t.b);
            break;
        case Kind::RotateTo:
            t.qa = readRotation(t);
            t.qb = t.goalRotation;
            distance = Quat::angle(t.qa, t.qb);
            break;
        case Kind::Value: distance = std::fabs(t.toValue - t.fromValue); break;
    }
    // A speed above 0 wins over time: 500 units at 200 per second take 2.5 seconds.
    float seconds = t.args.speed > 0 ? distance / t.args.speed : t.args.time;
    t.cycle = toMicros(seconds);
}

void apply(Tween& t, float p) {
    float e = ease(t.args.ease, p);
    switch (t.kind) {
        case Kind::MoveTo:
        case Kind::MoveBy: {
            // Unclamped, so that curves which leave 0..1 can carry the object past its goal and
            // back.
            Vec3 v = Vec3::lerpUnclamped(t.a, t.b, e);
            Transform& tr = t.target->transform;
            if (t.args.isLocal) tr.localPosition = v;
            else tr.setPosition(v);
            break;
        }
        case Kind::ScaleTo:
        case Kind::ScaleBy: t.target->transform.localScale = Vec3::lerpUnclamped(t.a, t.b, e); break;
        case Kind::RotateTo: {
            Quat q = Quat::slerpUnclamped(t.qa, t.qb, e).normalized();
            Transform& tr = t.target->transform;
            if (t.args.isLocal) tr.localRotation = q;
            else tr.setRotation(q);
            break;
        }
        case Kind::Value:
            if (t.onUpdate) t.onUpdate(t.fromValue + (t.toValue - t.fromValue) * e);
            break;
    }
}

void start(std::unique_ptr<Tween> t) {
    AnimSystem::ensure();
    MotionArgs& a = t->args;
    if (a.time < 0 || a.speed < 0 || a.delay < 0) {
        Log::warn("motion tween '" + a.name + "' on '" + t->targetKey->name +
                  "': negative time, speed or delay taken as 0");
        a.time = std::max(a.time, 0.0f);
        a.speed = std::max(a.speed, 0.0f);
        a.delay = std::max(a.delay, 0.0f);
    }
    // The old tween ends at this call even if the new one has a delay; it no longer moves the
    // object while the new one waits.
    if (t->kind != Kind::Value)
        for (auto& o : st().tweens)
            if (!o->dead && o->targetKey == t->targetKey && channel(o->kind) == channel(t->kind)) o->dead = true;
    t->wait = toMicros(a.delay);
    t->bornFrame = Time::frameCount();
    // Without a delay the start value is read now, so a move that replaces another goes on from
    // where the object is, without a jump.
    if (t->wait == 0) begin(*t);
    st().tweens.push_back(std::move(t));
}

std::unique_ptr<Tween> make(Kind k, SceneObject& o, MotionArgs&& args) {
    auto t = std::make_unique<Tween>();
    t->kind = k;
    t->target = &o;
    t->targetKey = &o;
    t->args = std::move(args);
    return t;
}

// True only on the step that finishes the tween. One whose target is gone or inactive is marked
// dead but gives false, so its completion isn't called.
bool step(Tween& t, int64_t scaled, int64_t unscaled) {
    if (!alive(t)) {
        t.dead = true;
        return false;
    }
    if (t.bornFrame == Time::frameCount()) return false;
    t.elapsed += t.args.ignoreTimeScale ? unscaled : scaled;
    if (t.elapsed < t.wait) return false;
    if (!t.begun) begin(t);
    bool loops = t.args.loop != LoopType::None;
    // Time beyond the delay counts towards the first pass: with a wait of 500000, an elapsed of
    // 512000 is 12000 into it. Looping tweens pass -1 as their number of passes.
    TweenProgress p = tweenProgress(t.elapsed - t.wait, t.cycle, loops ? -1 : 1, t.args.loop == LoopType::PingPong);
    apply(t, p.t);
    if (!p.finished) return false;
    // Set before the completion runs, so a count() made there no longer includes this tween.
    t.dead = true;
    return true;
}

}  // namespace

void moveTo(SceneObject& o, Vec3 target, MotionArgs args) {
    auto t = make(Kind::MoveTo, o, std::move(args));
    t->goal = target;
    start(std::move(t));
}

void moveBy(SceneObject& o, Vec3 delta, MotionArgs args) {
    auto t = make(Kind::MoveBy, o, std::move(args));
    t->goal = delta;
    start(std::move(t));
}

void scaleTo(SceneObject& o, Vec3 target, MotionArgs args) {
    auto t = make(Kind::ScaleTo, o, std::move(args));
    t->goal = target;
    start(std::move(t));
}

void scaleTo(SceneObject& o, float uniform, MotionArgs args) { scaleTo(o, Vec3{uniform, uniform, uniform}, std::move(args)); }

void scaleBy(SceneObject& o, Vec3 factor, MotionArgs args) {
    auto t = make(Kind::ScaleBy, o, std::move(args));
    t->goal = factor;
    start(std::move(t));
}

void rotateTo(SceneObject& o, Vec3 eulerDegrees, MotionArgs args) {
    auto t = make(Kind::RotateTo, o, std::move(args));
    // Only the final orientation is kept, so whole turns are lost: 450 degrees about one axis ends
    // up as 90.
    t->goalRotation = Quat::euler(eulerDegrees);
    start(std::move(t));
}

void valueTo(Component& owner, float from, float to, MotionArgs args, std::function<void(float)> onUpdate) {
    // Filed under the owner's object, so stop() on that object ends value tweens too, while
    // alive() watches the owner component itself.
    auto t = make(Kind::Value, owner.object(), std::move(args));
    t->owner = &owner;
    t->fromValue = from;
    t->toValue = to;
    t->onUpdate = std::move(onUpdate);
    start(std::move(t));
}

void stop(const SceneObject& o) {
    // Marked, not erased, as a callback may call this while stepAll() walks the list; the walk
    // passes over dead entries without completing them.
    for (auto& t : st().tweens)
        if (t->targetKey == &o) t->dead = true;
}

void stop(const SceneObject& o, const std::string& name) {
    for (auto& t : st().tweens)
        if (t->targetKey == &o && t->args.name == name) t->dead = true;
}

int count(const SceneObject& o) {
    int n = 0;
    // target is tested as well: the entry of a destroyed object stays listed until the next sweep,
    // and a new object could get the same address.
    for (auto& t : st().tweens)
        if (t->targetKey == &o && !t->dead && t->target) ++n;
    return n;
}

void setMode2D(bool on) { st().mode2D = on; }
bool mode2D() { return st().mode2D; }

void stepAll(int64_t scaledMicros, int64_t unscaledMicros) {
    auto& list = st().tweens;
    // Tweens started by a completion join behind and begin stepping next frame.
    size_t n = list.size();
    // The second bound matters when a callback leads to clearAll(), which empties the list under
    // the walk.
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Tween& t = *list[i];
        if (t.dead || !step(t, scaledMicros, unscaledMicros) || !t.args.onComplete) continue;
        // Moved out first: the callback may lead to clearAll(), which destroys the Tween, and the
        // function must outlive its own call.
        auto done = std::move(t.args.onComplete);
        done();
    }
    std::erase_if(st().tweens, [](const std::unique_ptr<Tween>& t) { return t->dead; });
}

// Completions still pending are dropped without being called.
void clearAll() { st() = State{}; }

}  // namespace engine::Motion
