/*
 * Forwards ad and review requests to registered callbacks and drops a request whose callback is
 * empty. Register replaces the whole set at once, so a field left empty in a later call switches
 * that hook off.
 */
#include "shell/AdHooks.h"

namespace AdHooks {
namespace {
Hooks& hooks() {
    static Hooks h;
    return h;
}
}  // namespace
void Register(Hooks h) { hooks() = std::move(h); }
void Interstitial() {
    if (hooks().interstitial) hooks().interstitial();
}
void RewardVideo(const std::string& reward) {
    if (hooks().rewardVideo) hooks().rewardVideo(reward);
}
void ShowInterstitialAd() {
    if (hooks().showInterstitialAd) hooks().showInterstitialAd();
}
void ShowBannerAd() {
    if (hooks().showBannerAd) hooks().showBannerAd();
}
void CloseBannerAd() {
    if (hooks().closeBannerAd) hooks().closeBannerAd();
}
void RequestReview() {
    if (hooks().requestReview) hooks().requestReview();
}
}  // namespace AdHooks
