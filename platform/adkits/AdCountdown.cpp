/*
 * Measures watched time against a fixed length; the seconds, the label and the finished state all
 * derive from those two numbers, with nothing cached.
 */
#include "platform/adkits/AdCountdown.h"

#include <cmath>

namespace engine {

AdCountdown::AdCountdown(float lengthSeconds)
    : length_(lengthSeconds > 0 ? static_cast<int64_t>(std::llround(static_cast<double>(lengthSeconds) * 1e6)) : 0) {}

bool AdCountdown::advance(int64_t micros) {
    if (finished()) return false;
    // Zero or negative steps are dropped, so watched time never runs backwards.
    if (micros > 0) watched_ += micros;
    return finished();
}

float AdCountdown::remaining() const {
    return watched_ >= length_ ? 0.0f : static_cast<float>(static_cast<double>(length_ - watched_) / 1e6);
}

int AdCountdown::shownSeconds() const {
    const int64_t left = length_ - watched_;
    // Rounds up in integers: 4000000 left gives 4, 4000001 gives 5.
    return left <= 0 ? 0 : static_cast<int>((left + 999999) / 1000000);
}

std::string AdCountdown::label(bool rewarded) const {
    if (finished()) return rewarded ? "Reward earned" : "Close";
    const std::string n = std::to_string(shownSeconds());
    return rewarded ? "Reward in " + n + "\u2026" : "Close in " + n;
}

}  // namespace engine
