#pragma once
#include <string_view>

// The ad manager's device and gate rules, as plain arithmetic.
namespace AdRules {
constexpr int kMinMemoryForVelaMB = 1024;
constexpr int kMinMemoryOnOldReleaseMB = 2048;
constexpr std::string_view kOldRelease = "Android OS 8.1.0";

// One release gets no ads on small-memory devices; it is told by the first 16 characters.
bool validSdk(std::string_view operatingSystem, int memoryMB);
// Both networks from 1024 MB on; below, only Orla.
bool bothNetworks(int memoryMB);
// Remote interstitial gate: on while the app's version is below the remote ads version.
bool versionAllowsAds(float versionID, float adsVersionID);
// Remote banner gate: exactly "true" or "True".
bool bannerStatusAllows(std::string_view status);
}  // namespace AdRules
