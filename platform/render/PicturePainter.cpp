#include "platform/render/PicturePainter.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace engine {

PicturePainter::PicturePainter() : thread_([this] { run(); }) {}

PicturePainter::~PicturePainter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        queue_.clear();
        aheadQueue_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void PicturePainter::submit(const std::string& key, Job job, bool ahead) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!inFlight_.insert(key).second) return;
        (ahead ? aheadQueue_ : queue_).emplace_back(key, std::move(job));
    }
    wake_.notify_one();
}

bool PicturePainter::inFlight(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return inFlight_.count(key) != 0;
}

bool PicturePainter::busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !inFlight_.empty() || !done_.empty();
}

std::vector<PicturePainter::Painted> PicturePainter::takeDone() {
    std::vector<Painted> out;
    std::lock_guard<std::mutex> lock(mutex_);
    out.swap(done_);
    return out;
}

void PicturePainter::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return inFlight_.empty(); });
}

void PicturePainter::run() {
    // Below the frame: on a busy core the frame goes first, the pictures take what is left (the
    // idle class where the system allows it, else the lowest niceness).
    sched_param none{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty() || !aheadQueue_.empty(); });
        if (stop_) return;
        // The newest wanted picture first: after a few quick changes of look, the one on show now.
        std::pair<std::string, Job> next;
        if (!queue_.empty()) {
            next = std::move(queue_.back());
            queue_.pop_back();
        } else {
            next = std::move(aheadQueue_.front());
            aheadQueue_.pop_front();
        }
        auto& [key, job] = next;
        lock.unlock();
        Painted p = job();
        p.key = key;
        lock.lock();
        inFlight_.erase(key);
        done_.push_back(std::move(p));
        if (inFlight_.empty()) idle_.notify_all();
    }
}

}  // namespace engine
