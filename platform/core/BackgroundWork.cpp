/*
 * Starts detached threads that lower their own priority before they touch the work.
 */
#include "platform/core/BackgroundWork.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace engine {

void lowerThisThread(bool idle) {
    sched_param none{};
    if (idle && pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) == 0) return;
    // Also the fallback when the idle class is refused. Linux applies the niceness to the single
    // thread whose id is given.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), idle ? 19 : 10);
}

void runInBackground(std::function<void()> work, bool idle) {
    std::thread([w = std::move(work), idle] {
        lowerThisThread(idle);
        w();
    }).detach();
}

}  // namespace engine
