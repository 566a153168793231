/*
 * Hands large blocks to a low-priority thread to free, so that the caller does not pay for it, and
 * routes SDL's memory through the same path. release() queues a block and wakes the thread;
 * waitIdle() blocks until nothing is left.
 */
#include "platform/core/BigFrees.h"

#include <SDL.h>
#include <malloc.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/BackgroundWork.h"

namespace engine::BigFrees {

namespace {
// Started on the first big block and never stopped; its state is never freed (it may be
// mid-block when the game exits).
struct Freer {
    std::mutex m;
    std::condition_variable wake, idle;
    std::vector<void*> blocks;
    bool started = false, busy = false;

    void run() {
        lowerThisThread(true);
        std::unique_lock lock(m);
        std::vector<void*> batch;
        for (;;) {
            wake.wait(lock, [&] { return !blocks.empty(); });
            // Takes the whole queue at once, so the lock is not held during the slow frees and
            // release() can go on adding blocks.
            batch.swap(blocks);
            busy = true;
            lock.unlock();
            for (void* b : batch) std::free(b);
            batch.clear();
            lock.lock();
            busy = false;
            if (blocks.empty()) idle.notify_all();
        }
    }
};

Freer& freer() {
    static Freer* f = new Freer;
    return *f;
}

void* SDLCALL sdlMalloc(size_t n) { return std::malloc(n); }
void* SDLCALL sdlCalloc(size_t n, size_t size) { return std::calloc(n, size); }
void* SDLCALL sdlRealloc(void* p, size_t n) { return std::realloc(p, n); }
void SDLCALL sdlFree(void* p) { release(p); }
}  // namespace

void install() {
    static const bool done = SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree) == 0;
    (void)done;
}

void release(void* block) {
    if (!block) return;
    // Asks the allocator for the block's size, since free() is given only a pointer.
    if (malloc_usable_size(block) < kBigBlock) {
        std::free(block);
        return;
    }
    Freer& f = freer();
    std::lock_guard lock(f.m);
    f.blocks.push_back(block);
    if (!f.started) {
        f.started = true;
        std::thread([&f] { f.run(); }).detach();
    }
    f.wake.notify_one();
}

void waitIdle() {
    Freer& f = freer();
    std::unique_lock lock(f.m);
    // An empty queue is not enough: the thread may still be freeing the batch it took, which
    // `busy` shows.
    f.idle.wait(lock, [&] { return f.blocks.empty() && !f.busy; });
}

}  // namespace engine::BigFrees
