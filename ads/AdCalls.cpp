/*
 * Serves ads from two networks through one component that outlives scene loads. At start-up it
 * settles the ids, starts the kits, and makes the first Orla requests only when that kit reports
 * ready. Each show method checks its gates, then picks a network by memory, kit state and what is
 * loaded. Closing a full-screen Orla ad requests the next one. For videos, the reward's name is
 * stored first and handed out by RewardUser when either network reports the video earned, so both
 * networks share that one field.
 */
#include "ads/AdCalls.h"

#include "ads/AdRules.h"
#include "ads/cpManager.h"
#include "platform/adkits/OrlaBannerView.h"
#include "platform/adkits/OrlaInterstitial.h"
#include "platform/adkits/OrlaKit.h"
#include "platform/adkits/OrlaRewardedAd.h"
#include "platform/adkits/VelaKit.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/PrefStore.h"
#include "shell/Keys.h"
#include "shell/RewardHandlers.h"

namespace Log = engine::Log;

engine::Signal<std::string> AdCalls::OnRewardCompleted;
engine::Ref<AdCalls> AdCalls::instance;

namespace {
constexpr const char* kVelaInterstitial = "Interstitial_Android";
constexpr const char* kVelaRewarded = "Rewarded_Android";
constexpr const char* kUnlockFidget = "unlockFidget";  // the fidget selection's reward
}  // namespace

// Read from the store on each call, so a newly set flag counts from the next request; a missing
// key means ads are still on.
bool AdCalls::adsRemoved() { return engine::Prefs::store().getInt(Keys::removeads, 0) == 1; }

// Enough memory is not sufficient: until the kit is up this is false, and callers fall back to
// Orla.
bool AdCalls::useVela() const {
    return AdRules::bothNetworks(engine::DeviceInfo::systemMemoryMB()) && engine::VelaKit::isInitialized();
}

// This component goes along as the listener, so the outcome comes back through the OnVelaAds
// methods below.
void AdCalls::showVela(const std::string& placement) { engine::VelaKit::show(placement, engine::Ref<engine::Component>(this)); }
void AdCalls::loadVela(const std::string& placement) { engine::VelaKit::load(placement, engine::Ref<engine::Component>(this)); }

void AdCalls::onFirstFrame() {
    // A second copy destroys its own object and returns at once, so the first keeps its ads and
    // the kits are not started twice.
    if (instance && instance.get() != this) {
        engine::World::get().destroy(&object());
        return;
    }
    instance = this;
    engine::World::get().keepAcrossLoads(&object());
    // The sample ids must go in before the emptiness check below and before any request reads
    // them; both banners share one.
    if (TestAds) {
        Orla_Interstitial_Android = sampleInterstitialId;
        Orla_Banner_Android1 = sampleBannerId;
        Orla_Banner_Android2 = sampleBannerId;
        Orla_Rewarded_Android = sampleRewardedId;
    }
    // With ads removed, neither kit is started, so no first request is made for videos either.
    if (adsRemoved()) return;
    _adUnitIdInterstitial = kVelaInterstitial;
    _adUnitIdRewarded = kVelaRewarded;
    if (!IsValidSDK()) return;
    // A network with no ids set stays off: the game then runs without its ads.
    if (AdRules::bothNetworks(engine::DeviceInfo::systemMemoryMB())) {
        if (VelaIdAndroid.empty()) Log::info("AdCalls: no Vela game id set; the Vela network stays off");
        else engine::VelaKit::initialize(VelaIdAndroid, TestAds);
    }
    // One id is enough to start the kit, since each request checks its own: with only the rewarded
    // id set, interstitial and banners are skipped with a log line.
    if (Orla_Interstitial_Android.empty() && Orla_Banner_Android1.empty() && Orla_Banner_Android2.empty() &&
        Orla_Rewarded_Android.empty()) {
        Log::info("AdCalls: no Orla unit ids set; the Orla network stays off");
        return;
    }
    // The kit may answer after this component is gone, so the callback tests its reference before
    // using it.
    engine::Ref<AdCalls> self = this;
    engine::OrlaKit::initialize([self] {
        if (self) self->OrlaInitialized();
    });
}

// The rewarded ad is requested ahead of the gates, as they concern only interstitials and banners.
// The removal flag is read again because it may have changed while the kit was starting. A closed
// interstitial gate also stops the banners.
void AdCalls::OrlaInitialized() {
    CreateAndLoadRewardedAd();
    if (adsRemoved()) return;
    if (cpManager::instance) {
        if (!IsAdEnabled()) return;
        RequestInterstitial();
        if (!IsBannerEnabled()) return;
    } else {
        RequestInterstitial();
    }
    RequestBanner1();
    if (TwoBanners) RequestBanner2();
}

bool AdCalls::anyNetworkSet() const {
    return !VelaIdAndroid.empty() || !Orla_Interstitial_Android.empty() || !Orla_Banner_Android1.empty() ||
           !Orla_Banner_Android2.empty() || !Orla_Rewarded_Android.empty();
}

bool AdCalls::IsValidSDK() {
    return AdRules::validSdk(engine::DeviceInfo::operatingSystem(), engine::DeviceInfo::systemMemoryMB());
}

bool AdCalls::IsValidDevice() { return engine::DeviceInfo::systemMemoryMB() >= AdRules::kMinMemoryForVelaMB; }

bool AdCalls::IsAdEnabled() {
    Log::info("ISADENALBLE");
    cpManager* m = cpManager::instance.get();
    if (!m || !m->isAdBackendCall) return true;
    return AdRules::versionAllowsAds(m->versionID, m->AdsVersionID);
}

bool AdCalls::IsBannerEnabled() {
    Log::info("ISBANNERENABLE");
    cpManager* m = cpManager::instance.get();
    if (!m || !m->isAdBackendCall) return true;
    // Under remote control an empty status counts as a refusal.
    return AdRules::bannerStatusAllows(m->getBannerStatus);
}

void AdCalls::RequestInterstitial() {
    if (!IsValidSDK()) return;
    if (Orla_Interstitial_Android.empty()) {
        Log::info("AdCalls: no Orla interstitial unit id set; not requested");
        return;
    }
    // The new object takes the place of the old one; an unset id has already returned, leaving the
    // current one untouched.
    interstitial = engine::OrlaKit::createInterstitial(Orla_Interstitial_Android);
    interstitial->load();
    engine::Ref<AdCalls> self = this;
    interstitial->onAdFailedToLoad.add([self](std::string) {
        if (self) self->HandleOnAdFailedToLoad();
    });
    interstitial->onAdClosed.add([self] {
        if (self) self->HandleOnAdClosed();
    });
}

void AdCalls::CreateAndLoadRewardedAd() {
    if (!IsValidSDK()) return;
    if (Orla_Rewarded_Android.empty()) {
        Log::info("AdCalls: no Orla rewarded unit id set; not requested");
        return;
    }
    rewardedAd = engine::OrlaKit::createRewardedAd(Orla_Rewarded_Android);
    engine::Ref<AdCalls> self = this;
    rewardedAd->onAdFailedToLoad.add([self](std::string) {
        if (self) self->HandleRewardedAdFailedToLoad();
    });
    rewardedAd->onUserEarnedReward.add([self](std::string, double) {
        if (self) self->HandleUserEarnedReward();
    });
    rewardedAd->onAdClosed.add([self] {
        if (self) self->HandleRewardedAdClosed();
    });
    // Loading comes last, so even an answer given during this call finds the handlers attached.
    rewardedAd->load();
}

namespace {
std::shared_ptr<engine::OrlaBannerView> requestBanner(const std::string& unitId, AdSizes type,
                                                      engine::OrlaAdPosition position) {
    if (unitId.empty()) {
        Log::info("AdCalls: no Orla banner unit id set; not requested");
        return nullptr;
    }
    // Any type other than Banner gives the full-width size.
    const auto size = type != AdSizes::Banner ? engine::OrlaAdSize::SmartBanner : engine::OrlaAdSize::Banner;
    auto view = engine::OrlaKit::createBannerView(unitId, size, position);
    view->load();
    return view;
}
}  // namespace

void AdCalls::RequestBanner1() {
    if (!IsValidSDK()) return;
    Log::info("Banner Ad 1 Req");
    // Assigned only when a view was made, so an unset id does not wipe out an earlier banner.
    if (auto view = requestBanner(Orla_Banner_Android1, _bannerType, _bannerPosition1)) bannerView1 = view;
}

void AdCalls::RequestBanner2() {
    if (!IsValidSDK()) return;
    Log::info("Banner Ad 2 Req");
    if (auto view = requestBanner(Orla_Banner_Android2, _bannerType, _bannerPosition2)) bannerView2 = view;
}

// True means an interstitial object existed, not that an ad appeared: one that is not loaded is
// replaced by a fresh request and still gives true.
bool AdCalls::orlaShowOrReload() {
    if (!interstitial) return false;
    if (interstitial->isLoaded()) interstitial->show();
    else RequestInterstitial();
    return true;
}

void AdCalls::Orla_Vela() {
    Log::info("ORLA-VELA");
    if (!IsValidSDK() || adsRemoved()) return;
    if (!IsAdEnabled()) return;
    // With no interstitial yet the call fails here; this operation keeps that silent.
    if (!interstitial) return;
    if (!useVela()) {
        orlaShowOrReload();
        return;
    }
    // A loaded Orla ad wins. Otherwise Orla is asked again for next time and Vela fills this turn;
    // should Vela report a failed show, OnVelaAdsShowFailure loads its placement.
    if (interstitial->isLoaded()) {
        interstitial->show();
    } else {
        RequestInterstitial();
        showVela(_adUnitIdInterstitial);
    }
}

void AdCalls::Vela_Orla() {
    Log::info("VELA-ORLA");
    if (!IsValidSDK() || adsRemoved()) return;
    if (!IsAdEnabled()) return;
    // Vela goes first only after its load callback has set the flag; in all other cases Orla gets
    // the turn.
    if (useVela() && velainterstitialLoaded) {
        showVela(_adUnitIdInterstitial);
        return;
    }
    if (!orlaShowOrReload()) Log::info(kNoInterstitial);
}

void AdCalls::CallOrla() {
    Log::info("CALLORLA");
    if (!IsValidSDK() || adsRemoved()) return;
    if (!IsAdEnabled()) return;
    if (!orlaShowOrReload()) Log::info(kNoInterstitial);
}

// Prefers Vela without consulting its loaded flag, unlike Vela_Orla; Orla serves only when useVela
// says no.
void AdCalls::VelaInterstitial() {
    Log::info("INTERSTITIAL");
    if (!IsValidSDK() || adsRemoved()) return;
    if (useVela()) {
        showVela(_adUnitIdInterstitial);
        return;
    }
    if (!orlaShowOrReload()) Log::info(kNoInterstitial);
}

void AdCalls::RewardVideo(const std::string& rewardName) {
    // Stored before anything else, because RewardUser reads it later, when a callback arrives
    // without the name.
    reward = rewardName;
    // A device barred from ads gets its reward at once, without a video.
    if (!IsValidSDK()) {
        RewardUser();
        return;
    }
    if (!rewardedAd) {
        Log::info(kNoRewardedAd);
        return;
    }
    if (rewardedAd->isLoaded()) {
        rewardedAd->show();
        return;
    }
    // Orla has nothing loaded here. Without Vela this call only requests a new ad, so the player
    // must ask again; with Vela, its video is shown or loaded, and Orla is requested as well.
    if (!useVela()) {
        CreateAndLoadRewardedAd();
        return;
    }
    if (velarewardedloaded) showVela(_adUnitIdRewarded);
    else loadVela(_adUnitIdRewarded);
    CreateAndLoadRewardedAd();
}

void AdCalls::RemoveBanner() {
    if (!IsValidSDK()) return;
    // Either view may be null, for instance the second when TwoBanners is off.
    if (bannerView1) bannerView1->destroy();
    if (bannerView2) bannerView2->destroy();
}

// Reached from Orla's earned callback, Vela's completed show and the barred-device path in
// RewardVideo. Listeners get any reward name, ahead of the screen.
void AdCalls::RewardUser() {
    if (OnRewardCompleted.hasListeners()) OnRewardCompleted.invoke(reward);
    // Only the fidget selection's reward reaches a screen, and only while that screen is there.
    if (reward == kUnlockFidget) RewardHandlers::Deliver(reward);
}

void AdCalls::HandleUserEarnedReward() { RewardUser(); }
void AdCalls::HandleRewardedAdClosed() { CreateAndLoadRewardedAd(); }
void AdCalls::HandleRewardedAdFailedToLoad() {}
// A failed load is not retried here; the next show call finds the ad not loaded and requests
// another.
void AdCalls::HandleOnAdFailedToLoad() {}
void AdCalls::HandleOnAdClosed() { RequestInterstitial(); }

// The flags set here steer Vela_Orla and RewardVideo; other placement ids are ignored.
void AdCalls::OnVelaAdsAdLoaded(const std::string& placementId) {
    if (placementId == _adUnitIdRewarded) {
        velarewardedloaded = true;
        Log::info("Rewarded Vela Loaded True");
    }
    if (placementId == _adUnitIdInterstitial) {
        velainterstitialLoaded = true;
        Log::info("Inters Vela Loaded True");
    }
}

void AdCalls::OnVelaAdsFailedToLoad(const std::string& placementId, int, const std::string&) {
    if (placementId == _adUnitIdRewarded) {
        velarewardedloaded = false;
        Log::info("Rewarded Vela failed to Load False");
    }
    if (placementId == _adUnitIdInterstitial) {
        velainterstitialLoaded = false;
        Log::info("Inters Vela Loaded False");
    }
}

// Loads the same placement again, so a later call can find it ready.
void AdCalls::OnVelaAdsShowFailure(const std::string& placementId, int, const std::string&) {
    if (placementId == _adUnitIdRewarded) loadVela(_adUnitIdRewarded);
    if (placementId == _adUnitIdInterstitial) loadVela(_adUnitIdInterstitial);
}

void AdCalls::OnVelaAdsShowStart(const std::string&) {}
void AdCalls::OnVelaAdsShowClick(const std::string&) {}

void AdCalls::OnVelaAdsShowComplete(const std::string& adUnitId, int showCompletionState) {
    // Only a show that ended in the completed state earns the reward; any other ending gives
    // nothing.
    if (adUnitId == _adUnitIdRewarded && showCompletionState == engine::kVelaShowCompleted) {
        RewardUser();
        loadVela(_adUnitIdRewarded);
    }
}
