/*
 * Turns the time a looping tween has run into a progress value and an end flag, in integer
 * microseconds until the final division.
 */
#include "platform/anim/TweenProgress.h"

#include <cmath>

namespace engine {

TweenProgress tweenProgress(int64_t elapsed, int64_t cycle, int loops, bool alternate) {
    if (loops == 0) loops = 1;
    bool forever = loops < 0;
    if (elapsed < 0) elapsed = 0;
    if (cycle <= 0) {
        // A zero-length cycle is over at once; looping it for ever just holds the end.
        bool backAtStart = !forever && alternate && loops % 2 == 0;
        return {backAtStart ? 0.0f : 1.0f, !forever};
    }
    int64_t n = elapsed / cycle;
    if (!forever && n >= loops) return {alternate && loops % 2 == 0 ? 0.0f : 1.0f, true};
    // With a cycle of 500000 and 600000 elapsed, n is 1 and t is 0.2; an alternating tween runs
    // that cycle backwards and gets 0.8.
    float t = static_cast<float>(static_cast<double>(elapsed - n * cycle) / static_cast<double>(cycle));
    if (alternate && n % 2 == 1) t = 1 - t;
    return {t, false};
}

int64_t toMicros(float seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<int64_t>(std::llround(static_cast<double>(seconds) * 1e6));
}

}  // namespace engine
