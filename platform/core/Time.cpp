/*
 * Holds the scaled and unscaled clocks as integer microsecond totals that move only in advance, so
 * reads within one frame agree. Seconds are derived on reading and never fed back into the totals.
 */
#include "platform/core/Time.h"

#include <cmath>

namespace engine::Time {
namespace {
int64_t g_scaled = 0, g_unscaled = 0, g_dScaled = 0, g_dUnscaled = 0, g_frames = 0;
float g_scale = 1.0f;
int g_target = 60;
}  // namespace
float deltaTime() { return static_cast<float>(g_dScaled) / 1e6f; }
float unscaledDeltaTime() { return static_cast<float>(g_dUnscaled) / 1e6f; }
float time() { return static_cast<float>(static_cast<double>(g_scaled) / 1e6); }
float unscaledTime() { return static_cast<float>(static_cast<double>(g_unscaled) / 1e6); }
float realtimeSinceStartup() { return unscaledTime(); }
int64_t timeMicros() { return g_scaled; }
int64_t unscaledMicros() { return g_unscaled; }
int64_t frameCount() { return g_frames; }
float timeScale() { return g_scale; }
// A negative scale becomes 0, which freezes the scaled clock while the unscaled one goes on.
void setTimeScale(float s) { g_scale = s < 0 ? 0 : s; }
void setTargetFrameRate(int fps) { g_target = fps; }
int targetFrameRate() { return g_target; }
void advance(int64_t us) {
    g_dUnscaled = us;
    // Rounded to whole microseconds each frame: 16667 at scale 0.5 is 8333.5 and counts as 8334.
    g_dScaled = static_cast<int64_t>(std::llround(static_cast<double>(us) * g_scale));
    g_unscaled += g_dUnscaled;
    g_scaled += g_dScaled;
    ++g_frames;
}
void reset() {
    g_scaled = g_unscaled = g_dScaled = g_dUnscaled = g_frames = 0;
    g_scale = 1.0f;
    g_target = 60;
}
}  // namespace engine::Time
