/*
 * Tests the game's ad manager, AdCalls, against both simulated kits. Start-up comes first: the
 * saved switch, the device and the remote configuration decide which kits are initialised and
 * which ads are loaded. The later tests call the manager as the game would, run frames so that the
 * kits can answer, and then read the kits' logs, the log text and the current ad screen. An
 * interstitial or rewarded video may come from either network, and with no ad ready the manager
 * asks for new loads. Whatever start-up depends on must be set before the first frames are run.
 */
#include "ads_fixture.h"

#include <algorithm>
#include <vector>

#include "ads/AdRules.h"
#include "platform/adkits/AdScreen.h"
#include "platform/adkits/OrlaBannerView.h"
#include "platform/adkits/OrlaInterstitial.h"
#include "platform/adkits/OrlaKit.h"
#include "platform/adkits/OrlaRewardedAd.h"
#include "platform/adkits/VelaKit.h"
#include "shell/Keys.h"

using namespace engine;

namespace {
size_t kitCalls(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

// What start-up asked of the kits, once the Orla completion and the loads have come back.
struct Started {
    // Values are filled in by position, both in the table and in the test. A new or moved field
    // must be changed in both places, or results would be compared under the wrong name.
    bool vela, orla, rewarded, interstitial, banner1, banner2;
    bool operator==(const Started&) const = default;
};
void PrintTo(const Started& s, std::ostream* os) {
    *os << "{vela " << s.vela << ", orla " << s.orla << ", rewarded " << s.rewarded << ", interstitial "
        << s.interstitial << ", banner1 " << s.banner1 << ", banner2 " << s.banner2 << "}";
}

// One start-up situation. The defaults describe a device on which all ads but the second banner
// start, so a case lists only what it changes. Designated initialisers must keep the order in
// which the fields are declared.
struct StartCase {
    const char* name;
    const char* os = "Android OS 12 / API-31";
    // Below 1024 Vela is left out while Orla still starts; an 8.1.0 release under 2048 gets no ads
    // at all.
    int memoryMB = 4096;
    // 1 switches the ads off; the case with 2 shows that another non-zero value leaves them on.
    int removeads = 0;
    bool remote = false;  // a remote configuration manager exists
    // With this off the remote values are ignored: version 9 against 1.0 and an empty banner
    // status still give the full set.
    bool backend = true;
    const char* appVersion = "2.4";
    // The version gate passes while the app is older than this: 2.4 against 2.5 passes. Equal
    // versions lose the interstitial and the banner but keep the rewarded ad.
    float adsVersion = 2.5f;
    // Of the spellings tried, "True" and "true" are accepted; "TRUE", a leading space or an empty
    // text drops the banner alone.
    const char* bannerStatus = "true";
    bool twoBanners = false;
    Started want;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

struct AdStartup : AdsTest, ::testing::WithParamInterface<StartCase> {};
}  // namespace

TEST_P(AdStartup, AsksTheKitsForWhatTheDeviceAndGatesAllow) {
    const StartCase& c = GetParam();
    Settings::set("device.os", c.os);
    Settings::set("device.memory_mb", std::to_string(c.memoryMB));
    if (c.removeads) Prefs::store().setInt(Keys::removeads, c.removeads);
    if (c.remote) addRemote(c.backend, c.appVersion, c.adsVersion, c.bannerStatus);
    AdCalls* ads = addManager(c.twoBanners);
    frames(10);

    const auto& orla = OrlaKit::log();
    // The counts are compared with exactly 1, so where a load is expected, asking for it twice
    // fails just like not asking.
    Started got{VelaKit::isInitialized(),
                OrlaKit::isInitialized(),
                kitCalls(orla, "load rewarded sample-rewarded") == 1,
                kitCalls(orla, "load interstitial sample-interstitial") == 1,
                static_cast<bool>(ads->bannerView1),
                static_cast<bool>(ads->bannerView2)};
    EXPECT_EQ(got, c.want);
    // Nothing answers before the kits do: no Vela placement is loaded at start.
    EXPECT_EQ(kitCalls(VelaKit::log(), "load Interstitial_Android"), 0u);
    if (c.want.banner1) {
        EXPECT_TRUE(ads->bannerView1->onScreen());
    }
}

// vela, orla, rewarded, interstitial, banner1, banner2
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, AdStartup,
    ::testing::Values(
        StartCase{.name = "SwitchedOffAtStart", .removeads = 1, .want = {false, false, false, false, false, false}},
        StartCase{.name = "OtherSwitchValueLeavesAdsOn", .removeads = 2, .want = {true, true, true, true, true, false}},
        StartCase{.name = "OldReleaseWith2047MB", .os = "Android OS 8.1.0 / API-27 (OPM1)", .memoryMB = 2047,
                  .want = {false, false, false, false, false, false}},
        StartCase{.name = "OldReleaseWith2048MB", .os = "Android OS 8.1.0 / API-27 (OPM1)", .memoryMB = 2048,
                  .want = {true, true, true, true, true, false}},
        StartCase{.name = "ShortDescription", .os = "Android OS 8.1", .memoryMB = 1500,
                  .want = {true, true, true, true, true, false}},
        StartCase{.name = "Memory1023MB", .memoryMB = 1023, .want = {false, true, true, true, true, false}},
        StartCase{.name = "Memory1024MB", .memoryMB = 1024, .want = {true, true, true, true, true, false}},
        StartCase{.name = "RemoteGateEqualVersions", .remote = true, .appVersion = "2.5", .adsVersion = 2.5f,
                  .want = {true, true, true, false, false, false}},
        StartCase{.name = "RemoteGateOlderApp", .remote = true, .appVersion = "2.4", .adsVersion = 2.5f,
                  .want = {true, true, true, true, true, false}},
        StartCase{.name = "BannerTrueCapital", .remote = true, .bannerStatus = "True",
                  .want = {true, true, true, true, true, false}},
        StartCase{.name = "BannerTrueLower", .remote = true, .bannerStatus = "true",
                  .want = {true, true, true, true, true, false}},
        StartCase{.name = "BannerTrueUpper", .remote = true, .bannerStatus = "TRUE",
                  .want = {true, true, true, true, false, false}},
        StartCase{.name = "BannerLeadingSpace", .remote = true, .bannerStatus = " true",
                  .want = {true, true, true, true, false, false}},
        StartCase{.name = "BannerEmpty", .remote = true, .bannerStatus = "", .want = {true, true, true, true, false, false}},
        StartCase{.name = "RemoteSwitchesOff", .remote = true, .backend = false, .appVersion = "9", .adsVersion = 1.0f,
                  .bannerStatus = "", .want = {true, true, true, true, true, false}},
        StartCase{.name = "NoRemoteManager", .want = {true, true, true, true, true, false}},
        StartCase{.name = "TwoBanners", .twoBanners = true, .want = {true, true, true, true, true, true}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST(AdRules, DeviceAndGateArithmetic) {
    EXPECT_FALSE(AdRules::validSdk("Android OS 8.1.0 / API-27", 2047));
    EXPECT_TRUE(AdRules::validSdk("Android OS 8.1.0 / API-27", 2048));
    // The memory limit does not reach other releases: 8.1.1 passes with 512 MB, and an empty
    // description passes with 0.
    EXPECT_TRUE(AdRules::validSdk("Android OS 8.1.1 / API-27", 512));
    EXPECT_TRUE(AdRules::validSdk("", 0));
    EXPECT_FALSE(AdRules::versionAllowsAds(2.5f, 2.5f));
    EXPECT_TRUE(AdRules::versionAllowsAds(2.4f, 2.5f));
    for (const char* off : {"TRUE", "1", "", " true", "true\n", "yes"}) EXPECT_FALSE(AdRules::bannerStatusAllows(off)) << off;
}

TEST_F(AdsTest, SwitchedOffAtStartStopsInterstitialsAfterTheirTagAndGrantsNothing) {
    Prefs::store().setInt(Keys::removeads, 1);
    AdCalls* ads = addManager();
    int granted = 0;
    AdCalls::OnRewardCompleted.add([&](std::string) { ++granted; });
    frames(5);
    ads->Orla_Vela();
    ads->Vela_Orla();
    ads->CallOrla();
    ads->VelaInterstitial();
    for (const char* tag : {"ORLA-VELA", "VELA-ORLA", "CALLORLA", "INTERSTITIAL"}) EXPECT_TRUE(Log::contains(tag)) << tag;
    EXPECT_FALSE(Log::contains("ISADENALBLE"));
    ads->RewardVideo("unlockFidget");
    frames(5);
    // Switched-off ads must not hand out the reward, in contrast to the unsupported device in the
    // next test, where it is granted without an ad.
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(Log::contains(AdCalls::kNoRewardedAd));
    EXPECT_EQ(AdScreen::current(), nullptr);
    EXPECT_TRUE(ads->_adUnitIdInterstitial.empty()) << "no placement ids when switched off";
}

TEST_F(AdsTest, OldReleaseOnSmallMemoryGrantsTheRewardAtOnce) {
    Settings::set("device.os", "Android OS 8.1.0 / API-27");
    Settings::set("device.memory_mb", "2047");
    AdCalls* ads = addManager();
    std::vector<std::string> granted;
    int unlocked = 0;
    AdCalls::OnRewardCompleted.add([&](std::string r) { granted.push_back(r); });
    RewardHandlers::Set("unlockFidget", [&] { ++unlocked; });
    frames(5);
    ads->RewardVideo("unlockFidget");
    // No frame runs between the call and this check, so the grant has to happen inside
    // RewardVideo(). It reaches both the event and the handler registered under the reward's name.
    EXPECT_EQ(granted, std::vector<std::string>{"unlockFidget"});
    EXPECT_EQ(unlocked, 1);
    ads->Orla_Vela();
    frames(5);
    EXPECT_EQ(AdScreen::current(), nullptr);
    EXPECT_TRUE(OrlaKit::log().empty());
}

TEST_F(AdsTest, VelaRewardOnlyForACompletedShow) {
    AdCalls* ads = addManager();
    std::vector<std::string> granted;
    AdCalls::OnRewardCompleted.add([&](std::string r) { granted.push_back(r); });
    frames(5);
    // RewardVideo() is not used here, so the pending reward is set by hand and the kit's answers
    // are fed straight to the manager.
    ads->reward = "coins";
    const size_t loads = kitCalls(VelaKit::log(), "load Rewarded_Android");
    ads->OnVelaAdsShowComplete("Rewarded_Android", kVelaShowSkipped);
    ads->OnVelaAdsShowComplete("Rewarded_Android", kVelaShowUnknown);
    ads->OnVelaAdsShowComplete("Interstitial_Android", kVelaShowCompleted);
    EXPECT_TRUE(granted.empty());
    EXPECT_EQ(kitCalls(VelaKit::log(), "load Rewarded_Android"), loads);
    ads->OnVelaAdsShowComplete("Rewarded_Android", kVelaShowCompleted);
    EXPECT_EQ(granted, std::vector<std::string>{"coins"});
    // One more than the count taken before: a completed rewarded show pays and loads its placement
    // again, while the three calls above did neither.
    EXPECT_EQ(kitCalls(VelaKit::log(), "load Rewarded_Android"), loads + 1);
}

TEST_F(AdsTest, RemoveBannerDestroysTheBannersThatExist) {
    AdCalls* one = addManager(false);
    frames(10);
    ASSERT_TRUE(one->bannerView1);
    EXPECT_FALSE(one->bannerView2);
    // bannerView2 is empty here, so removal has to cope with a view that was never created.
    one->RemoveBanner();
    EXPECT_TRUE(one->bannerView1->destroyed());
    EXPECT_FALSE(one->bannerView1->onScreen());
    EXPECT_EQ(kitCalls(OrlaKit::log(), "destroy banner sample-banner"), 1u);
    EXPECT_TRUE(one->bannerView1) << "the field keeps its destroyed view";
}

TEST_F(AdsTest, SecondManagerRemovesItselfAndRequestsNothing) {
    AdCalls* first = addManager();
    frames(10);
    // These are copies, so they keep the state from before the second manager even if the kits log
    // more later.
    const auto orla = OrlaKit::log();
    const auto vela = VelaKit::log();
    SceneObject* secondObject = addManager()->object().root();
    // A Ref turns false once its object is gone, where the plain pointer would be left dangling.
    Ref<SceneObject> second = secondObject;
    frames(10);
    EXPECT_FALSE(second);
    EXPECT_EQ(AdCalls::instance.get(), first);
    EXPECT_TRUE(first->object().persistent());
    EXPECT_EQ(OrlaKit::log(), orla);
    EXPECT_EQ(VelaKit::log(), vela);
}

TEST_F(AdsTest, CallsOnAdsThatDoNotExistYetAreLoggedNotFollowed) {
    AdCalls* ads = addManager();
    // The flag is changed after the manager is added but still takes effect, because start-up
    // waits for the frames below.
    ads->TestAds = false;  // no Orla units: the Orla kit never starts, so no Orla ad object exists
    frames(5);
    ASSERT_FALSE(OrlaKit::isInitialized());
    ads->Orla_Vela();
    EXPECT_EQ(Log::count(AdCalls::kNoInterstitial), 0u) << "this one stays silent";
    ads->CallOrla();
    EXPECT_EQ(Log::count(AdCalls::kNoInterstitial), 1u);
    // Vela has nothing loaded, so this falls through to the missing Orla interstitial and logs
    // once more.
    ads->Vela_Orla();
    EXPECT_EQ(Log::count(AdCalls::kNoInterstitial), 2u);
    ads->RewardVideo("coins");
    EXPECT_EQ(Log::count(AdCalls::kNoRewardedAd), 1u);
    EXPECT_FALSE(ads->interstitial);
    ads->VelaInterstitial();  // from 1024 MB the Vela placement alone: no Orla object needed
    EXPECT_EQ(Log::count(AdCalls::kNoInterstitial), 2u);
    EXPECT_EQ(kitCalls(VelaKit::log(), "show Interstitial_Android"), 1u);
    // The memory is read again at the time of the call: below 1024 MB the same method needs the
    // Orla object, and the count goes from 2 to 3.
    Settings::set("device.memory_mb", "1023");
    ads->VelaInterstitial();
    EXPECT_EQ(Log::count(AdCalls::kNoInterstitial), 3u);
    frames(5);
    EXPECT_EQ(AdScreen::current(), nullptr);
}

TEST_F(AdsTest, OrlaInterstitialShowsAndIsRequestedAgainWhenClosed) {
    AdCalls* ads = addManager();
    frames(10);
    ASSERT_TRUE(ads->interstitial && ads->interstitial->isLoaded());
    ads->Orla_Vela();
    ASSERT_NE(AdScreen::current(), nullptr);
    EXPECT_EQ(AdScreen::current()->network(), "Orla");
    EXPECT_EQ(kitCalls(VelaKit::log(), "show Interstitial_Android"), 0u);
    AdScreen::current()->close();
    frames(10);
    EXPECT_EQ(AdScreen::current(), nullptr);
    EXPECT_EQ(kitCalls(OrlaKit::log(), "load interstitial sample-interstitial"), 2u);
    EXPECT_TRUE(ads->interstitial->isLoaded());
}

TEST_F(AdsTest, UnfilledOrlaFallsBackToVelaAfterOneFailedShow) {
    Settings::set("ads.orla.fill", "never");
    AdCalls* ads = addManager();
    frames(10);
    ads->Orla_Vela();  // Orla not loaded: asked again, and Vela asked to show a placement it has not loaded
    EXPECT_EQ(kitCalls(OrlaKit::log(), "load interstitial sample-interstitial"), 2u);
    frames(10);
    EXPECT_EQ(AdScreen::current(), nullptr);
    // Start-up loads no Vela placement, so the flag comes from a load that followed the call
    // above.
    EXPECT_TRUE(ads->velainterstitialLoaded);
    EXPECT_TRUE(Log::contains("Inters Vela Loaded True"));
    ads->Orla_Vela();
    ASSERT_NE(AdScreen::current(), nullptr);
    EXPECT_EQ(AdScreen::current()->network(), "Vela");
    AdScreen::current()->close();
    frames(5);
    // The flag is not cleared by a show: Vela first goes once through the failed show and the reload.
    EXPECT_TRUE(ads->velainterstitialLoaded);
    // The flag still says loaded, but the placement was used up. This show fails and brings a
    // reload, after which the next call opens a screen.
    ads->Vela_Orla();
    frames(10);
    EXPECT_EQ(AdScreen::current(), nullptr);
    ads->Vela_Orla();
    EXPECT_NE(AdScreen::current(), nullptr);
}

TEST_F(AdsTest, RewardedVideoWatchedToTheEndUnlocksAndReloads) {
    AdCalls* ads = addManager();
    int unlocked = 0;
    RewardHandlers::Set("unlockFidget", [&] { ++unlocked; });
    frames(10);
    ads->RewardVideo("unlockFidget");
    ASSERT_NE(AdScreen::current(), nullptr);
    EXPECT_TRUE(AdScreen::current()->rewarded());
    // These frames have to outlast the ad length, otherwise the close would count as early and
    // unlock nothing.
    frames(45);
    AdScreen::current()->close();
    frames(10);
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(kitCalls(OrlaKit::log(), "load rewarded sample-rewarded"), 2u);

    // Closed early: no reward.
    ads->RewardVideo("unlockFidget");
    ASSERT_NE(AdScreen::current(), nullptr);
    AdScreen::current()->close();
    frames(10);
    EXPECT_EQ(unlocked, 1);
}

TEST_F(AdsTest, RewardedVideoFromVelaWhenOrlaHasNone) {
    Settings::set("ads.orla.fill", "never");
    AdCalls* ads = addManager();
    std::vector<std::string> granted;
    AdCalls::OnRewardCompleted.add([&](std::string r) { granted.push_back(r); });
    frames(10);
    ads->RewardVideo("coins");  // nothing ready: Vela's placement is loaded and Orla's asked again
    EXPECT_EQ(AdScreen::current(), nullptr);
    frames(10);
    EXPECT_TRUE(ads->velarewardedloaded);
    EXPECT_TRUE(Log::contains("Rewarded Vela Loaded True"));
    EXPECT_TRUE(granted.empty());
    ads->RewardVideo("coins");
    ASSERT_NE(AdScreen::current(), nullptr);
    EXPECT_EQ(AdScreen::current()->network(), "Vela");
    frames(45);
    AdScreen::current()->close();
    frames(5);
    // The name given to RewardVideo() comes back in the grant, and it arrives once even though
    // RewardVideo() was called twice.
    EXPECT_EQ(granted, std::vector<std::string>{"coins"});
}
