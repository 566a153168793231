/*
 * Compares device and remote values with fixed limits, keeping no state.
 */
#include "ads/AdRules.h"

namespace AdRules {
bool validSdk(std::string_view operatingSystem, int memoryMB) {
    // On the matching release 2047 MB fails and 2048 passes; other systems pass regardless.
    if (operatingSystem.substr(0, 16) != kOldRelease) return true;
    return memoryMB >= kMinMemoryOnOldReleaseMB;
}
bool bothNetworks(int memoryMB) { return memoryMB >= kMinMemoryForVelaMB; }
bool versionAllowsAds(float versionID, float adsVersionID) { return versionID < adsVersionID; }
bool bannerStatusAllows(std::string_view status) { return status == "true" || status == "True"; }
}  // namespace AdRules
