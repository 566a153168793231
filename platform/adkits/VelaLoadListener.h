#pragma once
#include <string>

namespace engine {

// Answers to VelaKit::load.
class VelaLoadListener {
public:
    virtual ~VelaLoadListener() = default;
    virtual void OnVelaAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnVelaAdsFailedToLoad(const std::string& placementId, int error, const std::string& message) = 0;
};

// Error codes of a failed load.
enum VelaLoadError { kVelaLoadInitializeFailed = 0, kVelaLoadInternal = 1, kVelaLoadInvalidArgument = 2, kVelaLoadNoFill = 3 };

}  // namespace engine
