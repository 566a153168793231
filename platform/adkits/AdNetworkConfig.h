#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// How a simulated ad network behaves, read from the settings when its kit initialises:
//   ads.<network>.latency_s  seconds a load takes (1.0)
//   ads.<network>.fill       "always", "never" or the chance 0..1 that a load fills ("always")
//   ads.<network>.show_fail  every show fails (false)
//   ads.ad_length_s          countdown of a full-screen ad (5)
// The longest load latency or ad countdown a setting may ask for, in seconds.
constexpr float kMaxAdSeconds = 3600.0f;

struct AdNetworkConfig {
    float latencySeconds = 1.0f;
    float fill = 1.0f;
    bool showFail = false;
    float adLengthSeconds = 5.0f;
};

// "always" → 1, "never" → 0, a number in [0, 1] → itself; anything else → none.
std::optional<float> parseFill(std::string_view text);
// Whether a load fills, given a uniform draw in [0, 1]. 1 always fills, 0 never does.
bool fillSucceeds(float fill, float draw);
// A fill strictly between never and always needs a random draw; the others leave the stream alone.
bool fillNeedsDraw(float fill);

// Reads the settings of `network` ("orla" or "vela"); bad values are logged and give the default.
AdNetworkConfig readAdNetworkConfig(const std::string& network);

}  // namespace engine
