#include "platform/core/BackgroundWork.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace engine {

void lowerThisThread() { setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10); }

void runInBackground(std::function<void()> work) {
    std::thread([w = std::move(work)] {
        lowerThisThread();
        w();
    }).detach();
}

}  // namespace engine
