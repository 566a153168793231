#pragma once
#include <functional>

namespace engine {

// Runs `work` on a thread of its own below the frame's priority, so that on a busy core the frame
// goes first and the work takes what is left. The thread is detached: `work` must own everything
// it touches.
//
// Work a screen may soon wait for runs at a high niceness, so that a frame that does wait for it
// is not held up by every other program on the core. Work only ahead of need (`idle`) runs in the
// idle class, beside the frame's own off-frame pictures, which it must not hold up either.
void runInBackground(std::function<void()> work, bool idle = false);

// Lowers the calling thread as runInBackground does.
void lowerThisThread(bool idle = false);

}  // namespace engine
