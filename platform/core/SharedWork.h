#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

#include "platform/core/BackgroundWork.h"

namespace engine {

// Work made below the frame that the frame may come to need before it is done. On a busy core the
// low thread waits behind every other program for as long as they keep the core, so the frame
// never waits for it for long: work the low thread has not begun is made on the asking thread
// (the low thread then skips it), and work begun but not done within `kPatience` is made there too,
// the first copy finished being the one kept.
template <class T>
class SharedWork {
public:
    using Result = std::shared_ptr<T>;
    using Runner = std::function<void(std::function<void()>, bool idle)>;
    static constexpr std::chrono::milliseconds kPatience{8};

    SharedWork() = default;

    static SharedWork made(Result r) {
        SharedWork w;
        w.job_ = std::make_shared<Job>();
        w.job_->claimed = true;
        w.job_->give(std::move(r));
        return w;
    }

    // `idle` as for runInBackground; `run` starts the low thread's copy (tests hold it back).
    static SharedWork start(std::function<Result()> make, bool idle = false, const Runner& run = {}) {
        SharedWork w;
        w.job_ = std::make_shared<Job>();
        w.job_->make = std::move(make);
        auto task = [job = w.job_] {
            if (job->claimed.exchange(true)) return;  // the frame took it
            job->give(job->make());
        };
        if (run) run(std::move(task), idle);
        else runInBackground(std::move(task), idle);
        return w;
    }

    bool valid() const { return job_ != nullptr; }
    bool finished() const { return job_ && job_->future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

    // The result, made here if the low thread has not given it.
    const Result& get() const {
        Job& j = *job_;
        if (j.future.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
            (!j.claimed.exchange(true) || j.future.wait_for(kPatience) != std::future_status::ready))
            j.give(j.make());
        return j.future.get();
    }

private:
    struct Job {
        std::function<Result()> make;  // called on either thread, or both at once
        std::atomic<bool> claimed{false};
        std::mutex m;
        bool given = false;
        std::promise<Result> promise;
        std::shared_future<Result> future = promise.get_future().share();
        void give(Result r) {
            std::lock_guard lock(m);
            if (given) return;
            given = true;
            promise.set_value(std::move(r));
        }
    };
    std::shared_ptr<Job> job_;
};

}  // namespace engine
