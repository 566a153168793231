#pragma once
#include <cstdint>

namespace engine {

// Where a looping tween is, from the time it has run (after its delay). Times are integer
// microseconds so that a 0.5 s tween at 60 frames a second ends on the 30th frame, not the 31st.
struct TweenProgress {
    float t = 0;            // progress of the current cycle before easing, direction applied
    bool finished = false;  // the last cycle has ended; t is then the resting point (0 or 1)
};

// loops: cycles to run, below 0 for ever, 0 counts as 1. alternate: every second cycle runs
// backwards (yoyo, ping-pong), so an even number of alternating cycles ends where it started.
TweenProgress tweenProgress(int64_t elapsedMicros, int64_t cycleMicros, int loops, bool alternate);

// Seconds to whole microseconds, negative times as 0.
int64_t toMicros(float seconds);

}  // namespace engine
