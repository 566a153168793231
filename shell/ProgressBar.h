#pragma once
#include <string>

// The progress bar both start screens fill: pure arithmetic of one frame.
struct ProgressBarState {
    float fill = 0;    // 0..1 (may pass 1 on the last frame)
    float value = 0;   // 0..100-ish
    int percentage = 0;
};

// One frame of a bar on screen: fills the image, writes "N%" and says, once, when to finish.
// Shared by the opening screen and the loading overlay, which behave alike.
template <class Image, class Text>
bool stepProgressBar(Image* fillBar, Text* label, float& value, int& percentage, bool& onetime, float dt);

// Advances the bar by one frame of dt seconds while it is below 1; true when it is full now.
inline bool advanceProgressBar(ProgressBarState& s, float dt) {
    if (s.fill < 1.0f) {
        s.fill += dt * 0.3f;
        s.value += dt * 30.0f;
        s.percentage = static_cast<int>(s.value);
    }
    return s.fill >= 1.0f;
}

template <class Image, class Text>
bool stepProgressBar(Image* fillBar, Text* label, float& value, int& percentage, bool& onetime, float dt) {
    if (!fillBar) return false;
    ProgressBarState s{fillBar->fillAmount, value, percentage};
    bool full = advanceProgressBar(s, dt);
    fillBar->fillAmount = s.fill;
    value = s.value;
    percentage = s.percentage;
    if (label) label->text = std::to_string(percentage) + "%";
    if (!full || onetime) return false;
    onetime = true;
    return true;
}
