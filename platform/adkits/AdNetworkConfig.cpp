/*
 * Turns text settings into a network's load delay, fill chance, forced failure and ad length.
 * Reading starts from the struct's defaults and replaces a value only when the setting passes its
 * check. The fill helpers then decide a load from a draw the caller supplies.
 */
#include "platform/adkits/AdNetworkConfig.h"

#include <charconv>

#include "platform/core/Log.h"
#include "platform/services/Settings.h"

namespace engine {

std::optional<float> parseFill(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text == "always") return 1.0f;
    if (text == "never") return 0.0f;
    float v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed: "0.5" passes, while "0.5x" stops early and gives none.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Written as a negated range test so that nan, which fails both comparisons, is rejected too.
    if (!(v >= 0.0f && v <= 1.0f)) return std::nullopt;
    return v;
}

bool fillNeedsDraw(float fill) { return fill > 0.0f && fill < 1.0f; }

bool fillSucceeds(float fill, float draw) {
    if (fill >= 1.0f) return true;
    if (fill <= 0.0f) return false;
    // Strictly less: with fill 0.3, a draw of 0.29 fills and 0.3 does not.
    return draw < fill;
}

namespace {
// Waits are counted in whole microseconds: infinity, nan or a huge number would wrap to "at once".
float secondsSetting(const std::string& network, const std::string& key, float def) {
    const float v = Settings::getFloat(key, def);
    if (v >= 0.0f && v <= kMaxAdSeconds) return v;
    Log::warn("Ad kit " + network + ": " + key + " must be 0 to " + std::to_string(static_cast<int>(kMaxAdSeconds)) +
              " seconds; using " + std::to_string(def));
    return def;
}
}  // namespace

AdNetworkConfig readAdNetworkConfig(const std::string& network) {
    AdNetworkConfig c;
    const std::string prefix = "ads." + network + ".";
    c.latencySeconds = secondsSetting(network, prefix + "latency_s", c.latencySeconds);
    if (Settings::has(prefix + "fill")) {
        // A rejected text leaves c.fill at its default of 1.
        if (auto f = parseFill(Settings::get(prefix + "fill"))) c.fill = *f;
        else Log::warn("Ad kit " + network + ": " + prefix + "fill must be always, never or 0..1; using always");
    }
    c.showFail = Settings::getBool(prefix + "show_fail", c.showFail);
    // This key has no network prefix, so networks share one ad length.
    c.adLengthSeconds = secondsSetting(network, "ads.ad_length_s", c.adLengthSeconds);
    return c;
}

}  // namespace engine
