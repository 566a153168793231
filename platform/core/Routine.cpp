/*
 * Runs routines cooperatively. start() takes over the coroutine handle and resumes it to its first
 * wait; the awaiters record that wait in the promise, step() resumes those that ready() lets
 * through, and finish() drops the entry and frees the frame. A routine may start or stop others
 * while it runs, so entries are found again by id after a resume.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace engine {

// Once this returns, the coroutine stands at its final suspend and counts as done, so a failed
// routine is finished like one that ended, and a waiting parent goes on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::error("routine failed");
    }
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    p.pred = std::move(pred);
    // The wait becomes a deadline: 1.5 seconds asked for at 2000000 micros resumes at 3500000.
    if (kind == Routine::Wait::Scaled) p.resumeAt = Time::timeMicros() + micros;
    if (kind == Routine::Wait::Unscaled) p.resumeAt = Time::unscaledMicros() + micros;
    p.frame = Time::frameCount();
}

bool ChildAwaiter::await_suspend(Routine::Handle h) {
    auto& sched = World::get().routines();
    RoutineScheduler::Entry* me = sched.find(sched.current_);
    if (!me || me->h != h || !child.valid()) return false;  // not run by the scheduler: go on
    // Copied now because start() below can grow entries_ and leave me dangling.
    Component* owner = me->owner;
    h.promise().wait = Routine::Wait::Child;
    RoutineId cid = sched.start(owner, std::move(child));
    RoutineScheduler::Entry* c = sched.find(cid);
    if (!c) {  // finished at once
        h.promise().wait = Routine::Wait::None;
        return false;
    }
    // Linked after the child's first run: a child that ended at once had no parent to notify, and
    // returning false let the caller go straight on.
    c->parent = sched.current_;
    h.promise().child = cid;
    return true;
}
}  // namespace detail

// A zero or negative delay gives 0, but the routine still suspends, since await_ready() is false.
static int64_t toMicros(float s) { return s <= 0 ? 0 : static_cast<int64_t>(std::llround(static_cast<double>(s) * 1e6)); }
detail::WaitAwaiter seconds(float s) { return {Routine::Wait::Scaled, toMicros(s), {}}; }
detail::WaitAwaiter secondsRealtime(float s) { return {Routine::Wait::Unscaled, toMicros(s), {}}; }
detail::WaitAwaiter nextFrame() { return {Routine::Wait::Frame, 0, {}}; }
detail::WaitAwaiter until(std::function<bool()> pred) { return {Routine::Wait::Until, 0, std::move(pred)}; }

// Entries stay in start order, and ids grow: a binary search finds one.
RoutineScheduler::Entry* RoutineScheduler::find(RoutineId id) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const Entry& e, RoutineId v) { return e.id < v; });
    return (it != entries_.end() && it->id == id) ? &*it : nullptr;
}

// 0 means nothing was started, as ids begin at 1. The id of a routine that ended in its first run
// is still returned; stopping it does nothing.
RoutineId RoutineScheduler::start(Component* owner, Routine r) {
    if (!r.valid()) return 0;
    RoutineId id = next_++;
    entries_.push_back({id, owner, r.release()});
    resume(entries_.size() - 1);  // runs at once up to its first wait
    return id;
}

void RoutineScheduler::resume(size_t index) {
    Entry& e = entries_[index];
    RoutineId id = e.id, prev = current_;
    Routine::Handle h = e.h;
    e.running = true;
    // Starts can nest: when routine 3 starts routine 4, current_ goes 3, 4, then back to 3.
    current_ = id;
    h.promise().wait = Routine::Wait::None;
    h.resume();
    current_ = prev;
    // The vector may have grown while the routine ran.
    Entry* me = find(id);
    if (!me) return;
    me->running = false;
    // A routine stopped while running was just marked by stop(); now that it is suspended its
    // frame can be destroyed.
    if (me->cancelled || h.done()) finish(static_cast<size_t>(me - entries_.data()));
}

void RoutineScheduler::finish(size_t index) {
    // Copied and erased before the frame is destroyed, so destructors in the frame that call the
    // scheduler no longer find this entry.
    Entry e = entries_[index];
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    e.h.destroy();
    if (e.parent) {
        // A child that ended normally releases its parent. The parent has the lower id, so when
        // this happens in step() its turn has passed and it resumes in the next one. A cancelled
        // child stops its parent too, and so on up the chain.
        if (Entry* p = find(e.parent); p && p->h.promise().wait == Routine::Wait::Child && !e.cancelled)
            p->h.promise().child = 0;  // parent resumes at its next check
        else if (p && e.cancelled)
            stop(e.parent);
    }
}

bool RoutineScheduler::ready(Entry& e) {
    auto& p = e.h.promise();
    switch (p.wait) {
        case Routine::Wait::None: return true;
        case Routine::Wait::Scaled: return Time::timeMicros() >= p.resumeAt;
        case Routine::Wait::Unscaled: return Time::unscaledMicros() >= p.resumeAt;
        // Strictly later: a wait begun in frame 7 ends in frame 8.
        case Routine::Wait::Frame: return Time::frameCount() > p.frame;
        case Routine::Wait::Until: return !p.pred || p.pred();
        case Routine::Wait::Child: return p.child == 0;
    }
    return false;
}

void RoutineScheduler::step() {
    // Routines started during this step wait for the next one.
    std::vector<RoutineId> ids;
    ids.reserve(entries_.size());
    for (auto& e : entries_) ids.push_back(e.id);
    for (RoutineId id : ids) {
        // An earlier routine in this pass may have stopped this one or moved its entry.
        Entry* e = find(id);
        if (!e || e->cancelled || e->running) continue;
        if (!ready(*e)) continue;
        resume(static_cast<size_t>(e - entries_.data()));
    }
}

void RoutineScheduler::stop(RoutineId id) {
    Entry* e = find(id);
    if (!e) return;
    e->cancelled = true;
    if (!e->running) finish(static_cast<size_t>(e - entries_.data()));
}

void RoutineScheduler::stopAll(const Component* owner) {
    // Ids are gathered first because stop() erases entries, and may take a parent along; an id
    // already gone is ignored.
    std::vector<RoutineId> ids;
    for (auto& e : entries_)
        if (e.owner == owner) ids.push_back(e.id);
    for (RoutineId id : ids) stop(id);
}

size_t RoutineScheduler::count() const { return entries_.size(); }

void RoutineScheduler::clear() {
    // A coroutine may be destroyed only while suspended, so the frame of a running one is left
    // alone.
    for (auto& e : entries_)
        if (!e.running) e.h.destroy();
    entries_.clear();
}

}  // namespace engine
