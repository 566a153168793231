#pragma once
#include <cstdint>
#include <string>

namespace engine {

// The countdown of a full-screen ad: how long the player has watched, and what the screen says.
// Kept in whole microseconds so that a 5 s ad ends on the frame the clock passes 5 s.
class AdCountdown {
public:
    explicit AdCountdown(float lengthSeconds = 5.0f);
    // Adds watched time; true on the one call where the countdown runs out.
    bool advance(int64_t micros);
    float remaining() const;
    bool finished() const { return watched_ >= length_; }
    // Whole seconds left as shown, rounded up (4.2 s left shows 5).
    int shownSeconds() const;
    // "Reward in 3…" / "Close in 3", then "Reward earned" / "Close".
    std::string label(bool rewarded) const;

private:
    int64_t length_;
    int64_t watched_ = 0;
};

}  // namespace engine
