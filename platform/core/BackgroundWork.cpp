#include "platform/core/BackgroundWork.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace engine {

void lowerThisThread() {
    sched_param none{};
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
}

void runInBackground(std::function<void()> work) {
    std::thread([w = std::move(work)] {
        lowerThisThread();
        w();
    }).detach();
}

}  // namespace engine
