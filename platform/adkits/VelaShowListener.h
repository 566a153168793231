#pragma once
#include <string>

namespace engine {

// Answers to VelaKit::show.
class VelaShowListener {
public:
    virtual ~VelaShowListener() = default;
    virtual void OnVelaAdsShowFailure(const std::string& placementId, int error, const std::string& message) = 0;
    virtual void OnVelaAdsShowStart(const std::string& placementId) = 0;
    virtual void OnVelaAdsShowClick(const std::string& placementId) = 0;
    virtual void OnVelaAdsShowComplete(const std::string& placementId, int state) = 0;
};

// Error codes of a failed show.
enum VelaShowError {
    kVelaShowNotInitialized = 0, kVelaShowNotReady = 1, kVelaShowVideoPlayer = 2, kVelaShowInvalidArgument = 3,
    kVelaShowAlreadyShowing = 4,
};
// How a shown ad ended.
enum VelaShowState { kVelaShowSkipped = 0, kVelaShowCompleted = 1, kVelaShowUnknown = 2 };

}  // namespace engine
