#pragma once
#include <functional>

namespace engine {

// Runs `work` on a thread of its own below the frame's priority, so that on a busy core the frame
// goes first and the work takes what is left. The thread is detached: `work` must own everything
// it touches.
void runInBackground(std::function<void()> work);

// Lowers the calling thread below the frame's priority, as runInBackground does: a high niceness
// rather than the idle class, so that a frame that does wait for the work (a scene that needs its
// pictures at once) is not held up by every other program on the core.
void lowerThisThread();

}  // namespace engine
