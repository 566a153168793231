#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;
using RoutineId = uint64_t;

// A step routine: a C++20 coroutine owned by a component. Take parameters by value, and never make
// a capturing lambda a routine (its captures die with the lambda object).
// GCC 12 destroys a temporary that lives across a co_await twice: a capturing lambda written inside
// `co_await until(...)` is such a temporary. Name it first:
//     auto ready = [req] { return req->done(); };
//     co_await until(ready);
class Routine {
public:
    enum class Wait { None, Scaled, Unscaled, Frame, Until, Child };
    struct promise_type {
        Wait wait = Wait::None;
        int64_t resumeAt = 0;      // micros, for Scaled / Unscaled
        int64_t frame = 0;         // frame the wait started, for Frame
        std::function<bool()> pred;
        RoutineId child = 0;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { destroy(); h_ = o.h_; o.h_ = {}; }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { destroy(); }
    Handle release() { Handle h = h_; h_ = {}; return h; }
    bool valid() const { return static_cast<bool>(h_); }

private:
    void destroy() { if (h_) { h_.destroy(); h_ = {}; } }
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    Routine::Wait kind;
    int64_t micros = 0;
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits, for co_await inside a routine.
detail::WaitAwaiter seconds(float s);          // scaled game time
detail::WaitAwaiter secondsRealtime(float s);  // unscaled time
detail::WaitAwaiter nextFrame();
detail::WaitAwaiter until(std::function<bool()> pred);  // checked once a frame
// Runs another routine of the same component to its end.
inline detail::ChildAwaiter operator co_await(Routine&& r) { return {std::move(r)}; }

// Runs every routine of every component; owned by the world.
class RoutineScheduler {
public:
    RoutineId start(Component* owner, Routine r);
    void stop(RoutineId id);
    void stopAll(const Component* owner);
    void step();  // resumes routines whose wait has ended, in start order
    size_t count() const;
    void clear();
    ~RoutineScheduler() { clear(); }

private:
    struct Entry {
        RoutineId id;
        Component* owner;
        Routine::Handle h;
        RoutineId parent = 0;  // a parent waits for this child
        bool cancelled = false;
        bool running = false;
    };
    bool ready(Entry& e);
    void resume(size_t index);
    void finish(size_t index);
    Entry* find(RoutineId id);
    friend struct detail::ChildAwaiter;
    std::vector<Entry> entries_;
    RoutineId next_ = 1;
    RoutineId current_ = 0;  // the routine being resumed
};

}  // namespace engine
