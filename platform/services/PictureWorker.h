#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/HttpResult.h"

namespace engine {

// Finishes downloaded pictures on a thread of its own: decoding and whatever a caller asks done
// to the pixels (scaling, framing), so a frame only ever receives a finished picture.
class PictureWorker {
public:
    using Prepare = std::function<void(Picture&)>;  // runs on the worker thread, after decoding
    struct Job {
        uint64_t id = 0;
        std::string bytes;
        int maxSide = 0;
        Prepare prepare;
        // Filled in by the worker:
        HttpResult::Status status = HttpResult::Status::Pending;
        std::string error;
        Picture picture;
    };

    PictureWorker();
    ~PictureWorker();  // waits for the job in hand; jobs not started are dropped
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;

    void submit(Job job);
    std::vector<Job> takeFinished();  // never waits for a job in progress
    size_t unfinished() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace engine
