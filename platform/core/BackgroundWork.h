#pragma once
#include <functional>

namespace engine {

// Runs `work` on a thread of its own below the frame's priority (the idle class where the system
// allows it, else the lowest niceness), so that on a busy core the frame goes first and the work
// takes what is left. The thread is detached: `work` must own everything it touches.
void runInBackground(std::function<void()> work);

// Lowers the calling thread below the frame's priority, as runInBackground does.
void lowerThisThread();

}  // namespace engine
