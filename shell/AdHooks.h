#pragma once
#include <functional>
#include <string>

// How shell screens reach the ad manager without knowing it: the ads code registers here at start.
// With nothing registered every call is skipped.
namespace AdHooks {
struct Hooks {
    std::function<void()> interstitial;                          // Orla_Vela() when a manager exists
    std::function<void(const std::string& reward)> rewardVideo;  // RewardVideo(name)
    std::function<void()> showInterstitialAd, showBannerAd, closeBannerAd;  // template hooks
    std::function<void()> requestReview;                         // the store's in-app review
};
void Register(Hooks hooks);
void Interstitial();
void RewardVideo(const std::string& reward);
void ShowInterstitialAd();
void ShowBannerAd();
void CloseBannerAd();
void RequestReview();
}  // namespace AdHooks
