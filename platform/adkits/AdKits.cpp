/*
 * Holds one queue for the whole process and ties it to the world's frame loop. Posting stamps a
 * callback with its due time and current frame; the Late phase drains those that are ready, and a
 * world reset drops the rest along with the kits' state.
 */
#include "platform/adkits/AdKits.h"

#include <cmath>

#include "platform/adkits/AdCallbackQueue.h"
#include "platform/adkits/OrlaKit.h"
#include "platform/adkits/ReviewService.h"
#include "platform/adkits/VelaKit.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace engine::AdKits {
namespace {
AdCallbackQueue& queue() {
    static AdCallbackQueue q;
    return q;
}
bool g_initialized = false;
}  // namespace

void init() {
    if (g_initialized) return;
    g_initialized = true;
    World::get().addPhase(World::Phase::Late, [] { queue().drain(Time::unscaledMicros(), Time::frameCount()); });
    World::get().onReset.add([] {
        queue().clear();
        OrlaKit::reset();
        VelaKit::reset();
        ReviewService::clearLog();
    });
}

bool initialized() { return g_initialized; }

void post(std::function<void()> fn, float delaySeconds) {
    // The error is logged once, but the callback is still queued, so a later init() would let it
    // be delivered.
    if (!g_initialized) {
        static bool warned = false;
        if (!warned) Log::error("AdKits: init() was not called; ad callbacks will not be delivered");
        warned = true;
    }
    const double d = delaySeconds > 0.0f ? static_cast<double>(delaySeconds) : 0.0;
    const int64_t due = Time::unscaledMicros() + static_cast<int64_t>(std::llround(d * 1e6));
    queue().post(due, Time::frameCount(), std::move(fn));
}

size_t pending() { return queue().size(); }

}  // namespace engine::AdKits
