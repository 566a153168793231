#pragma once
#include <cstdint>

namespace engine {

// Clocks kept in integer microseconds so that waits end on the exact frame.
namespace Time {
float deltaTime();             // scaled seconds of this frame
float unscaledDeltaTime();
float time();                  // scaled seconds since start
float unscaledTime();
float realtimeSinceStartup();  // same as unscaledTime
int64_t timeMicros();          // scaled
int64_t unscaledMicros();
int64_t frameCount();
float timeScale();
void setTimeScale(float s);
void setTargetFrameRate(int fps);
int targetFrameRate();
constexpr int64_t kFixedStep60 = 16667;  // 1/60 s rounded up: 60 steps make at least one second
// Engine side.
void advance(int64_t unscaledMicros);
void reset();
}  // namespace Time

}  // namespace engine
