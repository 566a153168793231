/*
 * Runs painting jobs on one low-priority thread and hands their results back. submit() puts a job
 * in one of three queues, run() takes them in order of need, paints without the lock and moves the
 * result to done_, and takeDone() collects it. One mutex guards the queues, inFlight_,
 * wantedInHand_, done_ and stop_. A key stays in inFlight_ until its job has finished or drop()
 * removes it, which keeps duplicates out and is what waitIdle() waits on.
 */
#include "platform/render/PicturePainter.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace engine {

uint64_t nextPictureGeneration() {
    // Starts at 1, which leaves 0 as the default in Painted for no generation given.
    static std::atomic<uint64_t> next{1};
    return next++;
}

namespace {
std::atomic<uint32_t> g_sceneLoads{0};
}  // namespace

uint32_t pictureSceneLoads() { return g_sceneLoads.load(std::memory_order_relaxed); }
void countPictureSceneLoad() { g_sceneLoads.fetch_add(1, std::memory_order_relaxed); }

// thread_ is the last member declared, so the mutex, queues and flags that run() uses exist before
// it starts.
PicturePainter::PicturePainter() : thread_([this] { run(); }) {}

PicturePainter::~PicturePainter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so run() can't miss it between testing its condition and falling
        // asleep.
        stop_ = true;
        queue_.clear();
        aheadQueue_.clear();
        lastQueue_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void PicturePainter::submit(const std::string& key, Job job, bool ahead, uint64_t owner, bool last) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto& into = last ? lastQueue_ : ahead ? aheadQueue_ : queue_;
        // A failed insert means the key is queued or in hand: the new job is discarded and the
        // earlier entry keeps its own job, owner and load count.
        if (!inFlight_.insert(key).second) {
            // Asked for sooner than it was queued: it moves up (a job in hand stays as it is).
            const int rank = last ? 2 : ahead ? 1 : 0;
            std::deque<Entry>* lower[] = {&aheadQueue_, &lastQueue_};
            // The search starts at the first queue below the requested one: rank 0 looks through
            // both, rank 1 through lastQueue_, rank 2 through none. So `into` and `from` differ,
            // and the push leaves `it` valid for the erase.
            for (int q = rank; q < 2; ++q) {
                auto& from = *lower[q];
                auto it = std::find_if(from.begin(), from.end(), [&](const Entry& e) { return e.key == key; });
                if (it == from.end()) continue;
                into.push_back(std::move(*it));
                from.erase(it);
                break;
            }
            return;
        }
        into.push_back({key, std::move(job), owner, pictureSceneLoads()});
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

bool PicturePainter::wanting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // wantedInHand_ covers the time when the job is in neither the queue nor done_.
    if (!queue_.empty() || wantedInHand_ > 0) return true;
    for (const Painted& p : done_)
        if (p.wanted) return true;
    return false;
}

std::vector<PicturePainter::Painted> PicturePainter::takeDone() {
    std::vector<Painted> out;
    std::lock_guard<std::mutex> lock(mutex_);
    out.swap(done_);
    return out;
}

std::vector<PicturePainter::Painted> PicturePainter::takeDone(uint64_t owner) {
    std::vector<Painted> out, rest;
    std::lock_guard<std::mutex> lock(mutex_);
    for (Painted& p : done_) (p.owner == owner ? out : rest).push_back(std::move(p));
    done_.swap(rest);
    return out;
}

void PicturePainter::drop(uint64_t owner) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto* q : {&queue_, &aheadQueue_, &lastQueue_})
        q->erase(std::remove_if(q->begin(), q->end(),
                                [&](const Entry& e) {
                                    if (e.owner != owner) return false;
                                    // With its key gone the picture can be asked for again; a job
                                    // in hand is in no queue, so its key stays.
                                    inFlight_.erase(e.key);
                                    return true;
                                }),
                 q->end());
    done_.erase(std::remove_if(done_.begin(), done_.end(), [&](const Painted& p) { return p.owner == owner; }), done_.end());
    if (inFlight_.empty()) idle_.notify_all();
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
        wake_.wait(lock, [this] { return stop_ || !queue_.empty() || !aheadQueue_.empty() || !lastQueue_.empty(); });
        if (stop_) return;
        // The newest wanted picture first: after a few quick changes of look, the one on show now.
        Entry next;
        // Read off the queue and not the first request, so a job that submit() moved up counts as
        // wanted.
        const bool wanted = !queue_.empty();
        if (wanted) {
            next = std::move(queue_.back());
            queue_.pop_back();
        } else if (!aheadQueue_.empty()) {
            next = std::move(aheadQueue_.front());
            aheadQueue_.pop_front();
        } else {
            next = std::move(lastQueue_.front());
            lastQueue_.pop_front();
        }
        wantedInHand_ = wanted ? 1 : 0;
        // The job runs unlocked, so submit() and takeDone() don't wait for a painting.
        lock.unlock();
        Painted p = next.job();
        p.key = next.key;
        p.owner = next.owner;
        p.wanted = wanted;
        p.loads = next.loads;
        lock.lock();
        wantedInHand_ = 0;
        // The key leaves and the picture arrives under one lock, so busy() sees no gap between
        // them.
        inFlight_.erase(next.key);
        done_.push_back(std::move(p));
        if (inFlight_.empty()) idle_.notify_all();
    }
}

}  // namespace engine
