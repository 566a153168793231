/*
 * Runs picture jobs one at a time on a single thread. submit() queues a job and wakes the thread,
 * which decodes and prepares it and moves it to the finished list, where takeFinished() collects
 * it. One mutex guards the queues, the count and the stop flag.
 */
#include "platform/services/PictureWorker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/services/PictureDecoder.h"

namespace engine {

struct PictureWorker::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> waiting;
    std::vector<Job> finished;
    size_t inHand = 0;
    bool stopping = false;
    std::thread thread;

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !waiting.empty(); });
            // Tested before the queue, so stopping wins over jobs still waiting.
            if (stopping) return;
            Job job = std::move(waiting.front());
            waiting.pop_front();
            ++inHand;
            // Decoding and prepare run unlocked, so submit() and takeFinished() need not wait for
            // them.
            lock.unlock();
            job.status = PictureDecoder::decode(job.bytes, job.maxSide, job.picture, job.error);
            job.bytes = {};
            if (job.status == HttpResult::Status::Ok && job.prepare) job.prepare(job.picture);
            job.prepare = nullptr;  // the caller's state is released here, not on the main thread's watch
            lock.lock();
            --inHand;
            finished.push_back(std::move(job));
        }
    }
};

PictureWorker::PictureWorker() : shared_(std::make_shared<Shared>()) {
    // The raw pointer stays valid because the destructor joins the thread before shared_ is
    // released.
    shared_->thread = std::thread([s = shared_.get()] { s->run(); });
}

PictureWorker::~PictureWorker() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
    }
    shared_->wake.notify_all();
    shared_->thread.join();
}

void PictureWorker::submit(Job job) {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->waiting.push_back(std::move(job));
    }
    shared_->wake.notify_one();
}

std::vector<PictureWorker::Job> PictureWorker::takeFinished() {
    // If the lock is taken, this returns nothing and the finished jobs stay for a later call.
    std::unique_lock lock(shared_->mutex, std::try_to_lock);
    if (!lock.owns_lock() || shared_->finished.empty()) return {};
    return std::exchange(shared_->finished, std::vector<Job>{});
}

size_t PictureWorker::unfinished() const {
    std::lock_guard lock(shared_->mutex);
    // Finished jobs not yet collected are not counted.
    return shared_->waiting.size() + shared_->inHand;
}

}  // namespace engine
