#pragma once

// The progress bar both start screens fill: pure arithmetic of one frame.
struct ProgressBarState {
    float fill = 0;    // 0..1 (may pass 1 on the last frame)
    float value = 0;   // 0..100-ish
    int percentage = 0;
};

// Advances the bar by one frame of dt seconds while it is below 1; true when it is full now.
inline bool advanceProgressBar(ProgressBarState& s, float dt) {
    if (s.fill < 1.0f) {
        s.fill += dt * 0.3f;
        s.value += dt * 30.0f;
        s.percentage = static_cast<int>(s.value);
    }
    return s.fill >= 1.0f;
}
