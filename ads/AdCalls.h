#pragma once
#include <memory>
#include <string>

#include "ads/AdSizes.h"
#include "platform/adkits/BannerLayout.h"
#include "platform/adkits/VelaLoadListener.h"
#include "platform/adkits/VelaShowListener.h"
#include "platform/core/Component.h"
#include "platform/core/Signal.h"

namespace engine {
class OrlaInterstitial;
class OrlaRewardedAd;
class OrlaBannerView;
}  // namespace engine

// The one long-lived ad manager over the Orla and Vela networks: keeps Orla's interstitial,
// rewarded and banner ads loaded, tracks Vela's two placements, and shows what screens ask for.
class AdCalls : public engine::Component, public engine::VelaLoadListener, public engine::VelaShowListener {
    ENGINE_COMPONENT(AdCalls)
public:
    std::string reward;
    static engine::Signal<std::string> OnRewardCompleted;
    static engine::Ref<AdCalls> instance;
    std::shared_ptr<engine::OrlaInterstitial> interstitial;
    std::shared_ptr<engine::OrlaBannerView> bannerView1, bannerView2;
    std::shared_ptr<engine::OrlaRewardedAd> rewardedAd;
    std::string VelaIdAndroid;
    std::string _adUnitIdInterstitial;
    std::string _adUnitIdRewarded;
    bool velarewardedloaded = false;
    bool velainterstitialLoaded = false;
    std::string Orla_Interstitial_Android;
    std::string Orla_Banner_Android1;
    std::string Orla_Banner_Android2;
    std::string Orla_Rewarded_Android;
    AdSizes _bannerType = AdSizes::Banner;
    engine::OrlaAdPosition _bannerPosition1 = engine::OrlaAdPosition::Bottom;
    engine::OrlaAdPosition _bannerPosition2 = engine::OrlaAdPosition::Top;
    bool TestAds = false;
    bool TwoBanners = false;
    // The Orla network's sample units, used in test mode.
    std::string sampleInterstitialId, sampleBannerId, sampleRewardedId;

    // What a call on an ad object that is not there yet writes.
    static constexpr const char* kNoInterstitial = "No Orla interstitial exists yet";
    static constexpr const char* kNoRewardedAd = "No Orla rewarded ad exists yet";

    void onFirstFrame() override;

    // Interstitials.
    void Orla_Vela();
    void Vela_Orla();
    void CallOrla();
    void VelaInterstitial();
    void RewardVideo(const std::string& reward);
    void RemoveBanner();

    static bool IsAdEnabled();
    static bool IsBannerEnabled();
    static bool IsValidSDK();
    bool anyNetworkSet() const;  // a Vela game id or an Orla unit id: this run can show ads
    static bool IsValidDevice();

    void RequestInterstitial();
    void CreateAndLoadRewardedAd();
    void RequestBanner1();
    void RequestBanner2();
    void RewardUser();

    // Orla callbacks.
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();
    void HandleRewardedAdFailedToLoad();
    void HandleOnAdFailedToLoad();
    void HandleOnAdClosed();

    // Vela callbacks.
    void OnVelaAdsAdLoaded(const std::string& placementId) override;
    void OnVelaAdsFailedToLoad(const std::string& placementId, int error, const std::string& message) override;
    void OnVelaAdsShowFailure(const std::string& placementId, int error, const std::string& message) override;
    void OnVelaAdsShowStart(const std::string& placementId) override;
    void OnVelaAdsShowClick(const std::string& placementId) override;
    void OnVelaAdsShowComplete(const std::string& adUnitId, int showCompletionState) override;

private:
    void OrlaInitialized();
    // Orla show-or-reload; false when there is no interstitial to ask.
    bool orlaShowOrReload();
    bool useVela() const;  // from 1024 MB, once the Vela kit is up
    void showVela(const std::string& placement);
    void loadVela(const std::string& placement);
    static bool adsRemoved();
};
