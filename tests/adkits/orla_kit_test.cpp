/*
 * Puts the Orla kit through its paces: settings are written, the kit is initialised, ads are
 * created, and frames are run by hand until the kit answers. Calls such as load(), show() and
 * close() return before their events arrive, so a test has to run at least one frame before it
 * looks for an event. Events collects these in order as strings, and loaded() brings an ad to the
 * ready state for tests about showing.
 */
#include "adkit_fixture.h"

#include <memory>

#include "platform/adkits/AdBannerStrip.h"
#include "platform/adkits/AdScreen.h"
#include "platform/adkits/OrlaBannerView.h"
#include "platform/adkits/OrlaInterstitial.h"
#include "platform/adkits/OrlaKit.h"
#include "platform/adkits/OrlaRewardedAd.h"

using namespace engine;

namespace {
// Everything an Orla ad told the game, in order.
struct Events {
    std::vector<std::string> seen;
    // The handlers capture this, so an Events must stay where it is and outlive whatever the ad
    // can still deliver to it. Only events raised after the call are recorded: an ad that went
    // through loaded() first gives no "loaded" entry.
    void watch(OrlaAd& ad) {
        ad.onAdLoaded.add([this] { seen.push_back("loaded"); });
        ad.onAdFailedToLoad.add([this](std::string m) { seen.push_back("failed to load: " + m); });
        ad.onAdOpening.add([this] { seen.push_back("opening"); });
        ad.onAdClosed.add([this] { seen.push_back("closed"); });
        ad.onAdFailedToShow.add([this](std::string m) { seen.push_back("failed to show: " + m); });
    }
    void watch(OrlaRewardedAd& ad) {
        // The cast selects the overload for the base class. Without it the call would pick this
        // same overload again and recurse without end.
        watch(static_cast<OrlaAd&>(ad));
        ad.onUserEarnedReward.add([this](std::string type, double amount) {
            // An amount of 1.0 is written as "1", where std::to_string on the double would give
            // "1.000000". A fraction would be cut off.
            seen.push_back("reward " + type + " " + std::to_string(static_cast<int>(amount)));
        });
    }
};

struct OrlaTest : AdKitTest {
    // The completion writes to a local variable, so the frame that delivers it has to run before
    // this returns. Settings the kit should use must be written before the call.
    void initKit() {
        bool done = false;
        OrlaKit::initialize([&] { done = true; });
        EXPECT_FALSE(done) << "completion must wait for a later frame";
        frames(1);
        EXPECT_TRUE(done);
    }
    template <class Ad>
    std::shared_ptr<Ad> loaded(std::shared_ptr<Ad> ad) {
        ad->load();
        frames(framesFor(OrlaKit::config().latencySeconds) + 1);
        EXPECT_TRUE(ad->isLoaded());
        return ad;
    }
};
}  // namespace

TEST_F(OrlaTest, LoadAnswersAfterTheLatencyInALaterFrame) {
    Settings::set("ads.orla.latency_s", "0.5");
    initKit();
    auto ad = OrlaKit::createInterstitial("unit-i");
    Events ev;
    ev.watch(*ad);
    ad->load();
    EXPECT_TRUE(ev.seen.empty());
    // The answer is due on frame framesFor(0.5) exactly. One frame less must still show nothing,
    // and the single frame after it must bring both the loaded state and the event.
    frames(framesFor(0.5) - 1);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_TRUE(ev.seen.empty());
    frames(1);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(ev.seen, std::vector<std::string>{"loaded"});
    EXPECT_EQ(OrlaKit::log(), (std::vector<std::string>{"initialize", "load interstitial unit-i"}));

    // No latency still means a later frame, never inside load().
    Settings::set("ads.orla.latency_s", "0");
    OrlaKit::initialize(nullptr);
    auto quick = OrlaKit::createRewardedAd("unit-r");
    quick->load();
    EXPECT_FALSE(quick->isLoaded());
    frames(1);
    EXPECT_TRUE(quick->isLoaded());
}

TEST_F(OrlaTest, FillNeverFailsTheLoadAndAnUninitialisedKitFailsToo) {
    auto early = OrlaKit::createInterstitial("early");
    Events earlyEv;
    earlyEv.watch(*early);
    early->load();
    frames(1);
    EXPECT_EQ(earlyEv.seen, std::vector<std::string>{"failed to load: Orla kit is not initialised"});

    Settings::set("ads.orla.fill", "never");
    initKit();
    auto ad = OrlaKit::createRewardedAd("unit-r");
    Events ev;
    ev.watch(*ad);
    ad->load();
    frames(framesFor(1.0));
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(ev.seen, std::vector<std::string>{"failed to load: No fill"});
}

TEST_F(OrlaTest, ProbabilityFillIsDeterministicUnderASeedAndSureFillsLeaveTheStreamAlone) {
    Settings::set("ads.orla.latency_s", "0");
    Settings::set("ads.orla.fill", "0.5");
    initKit();
    // Restarts the random stream and writes one digit per load, '1' for filled. With zero latency
    // one frame settles each load.
    auto outcomes = [this](uint32_t seed) {
        Random::seed(seed);
        std::string out;
        for (int i = 0; i < 24; ++i) {
            auto ad = OrlaKit::createInterstitial("u");
            ad->load();
            frames(1);
            out += ad->isLoaded() ? '1' : '0';
        }
        return out;
    };
    const std::string a = outcomes(7);
    EXPECT_EQ(a, outcomes(7));
    // Both digits must occur, which shows that 0.5 is used as a chance. Fair draws would give 24
    // equal results only about once in 8.4 million runs (2 in 2^24), and the fixed seed makes the
    // outcome repeatable.
    EXPECT_NE(a.find('1'), std::string::npos);
    EXPECT_NE(a.find('0'), std::string::npos);

    Settings::set("ads.orla.fill", "always");
    OrlaKit::initialize(nullptr);
    Random::seed(3);
    const float expected = Random::value();
    // The first value after seed 3 has been noted; now the stream is restarted and a load is made
    // before drawing again. Getting the same value means the load took no number from the stream.
    Random::seed(3);
    OrlaKit::createInterstitial("u")->load();
    EXPECT_EQ(Random::value(), expected);
}

TEST_F(OrlaTest, BadSettingsAreLoggedAndGiveTheDefaults) {
    Settings::set("ads.orla.fill", "sometimes");
    Settings::set("ads.orla.latency_s", "-2");
    initKit();
    EXPECT_EQ(OrlaKit::config().fill, 1.0f);
    EXPECT_EQ(OrlaKit::config().latencySeconds, 1.0f);
    EXPECT_TRUE(Log::contains("ads.orla.fill"));
    EXPECT_TRUE(Log::contains("ads.orla.latency_s"));
}

// Infinite, nan or huge waits once overflowed the microsecond clock and became "at once".
TEST(AdNetworkConfig, NonFiniteAndAbsurdSecondsGiveTheDefaults) {
    // 3601 lies just past the limit and -0.5 below zero. Both stores are cleared on each turn so
    // that a message logged for an earlier value cannot satisfy the check for this one.
    for (const char* bad : {"inf", "-inf", "nan", "1e13", "3601", "-0.5"}) {
        Settings::clear();
        Log::clear();
        Settings::set("ads.orla.latency_s", bad);
        Settings::set("ads.ad_length_s", bad);
        const AdNetworkConfig c = readAdNetworkConfig("orla");
        EXPECT_EQ(c.latencySeconds, 1.0f) << bad;
        EXPECT_EQ(c.adLengthSeconds, 5.0f) << bad;
        EXPECT_TRUE(Log::contains("ads.orla.latency_s must be 0 to 3600 seconds")) << bad;
        EXPECT_TRUE(Log::contains("ads.ad_length_s must be 0 to 3600 seconds")) << bad;
    }
    Settings::set("ads.orla.latency_s", "3600");
    EXPECT_EQ(readAdNetworkConfig("orla").latencySeconds, 3600.0f);
    // A plain TEST has no fixture to tidy up, so the settings are cleared by hand before the next
    // test.
    Settings::clear();
}

// A rewarded ad with an endless countdown never pays out by itself.
TEST_F(OrlaTest, InfiniteAdLengthDoesNotPayAtOnce) {
    Settings::set("ads.orla.latency_s", "0");
    Settings::set("ads.ad_length_s", "inf");
    initKit();
    auto ad = loaded(OrlaKit::createRewardedAd("unit-r"));
    Events ev;
    ev.watch(*ad);
    ad->show();
    frames(3);
    for (const auto& e : ev.seen) EXPECT_EQ(e.find("reward"), std::string::npos) << e;
}

TEST_F(OrlaTest, ShowFailSettingFailsTheShowWithoutAScreen) {
    Settings::set("ads.orla.show_fail", "true");
    initKit();
    auto ad = loaded(OrlaKit::createInterstitial("unit-i"));
    Events ev;
    ev.watch(*ad);
    ad->show();
    frames(1);
    EXPECT_EQ(AdScreen::current(), nullptr);
    // The ad is used up although no screen ever appeared. That differs from a show refused because
    // another ad is up, which leaves the ad loaded.
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_EQ(ev.seen, std::vector<std::string>{"failed to show: The ad could not be shown"});
}

TEST_F(OrlaTest, InterstitialClosesAtOnceAndItsScreenSurvivesASceneLoad) {
    Scenes::add("game", [] { World::get().create("GameThing"); });
    Scenes::add("other", [] { World::get().create("OtherThing"); });
    Scenes::load(0);
    initKit();
    auto ad = loaded(OrlaKit::createInterstitial("unit-i"));
    Events ev;
    ev.watch(*ad);
    ad->show();
    AdScreen* screen = AdScreen::current();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->rewarded());
    EXPECT_EQ(screen->network(), "Orla");
    EXPECT_EQ(screen->countdownText(), "Close in 5");
    EXPECT_FALSE(ad->isLoaded()) << "a shown interstitial is used up";

    Scenes::load("other");
    frames(2);
    EXPECT_EQ(AdScreen::current(), screen);
    EXPECT_NE(World::get().find("OtherThing"), nullptr);
    EXPECT_EQ(ev.seen, std::vector<std::string>{"opening"});

    // A second ad cannot go over the first.
    auto other = loaded(OrlaKit::createRewardedAd("unit-r"));
    Events otherEv;
    otherEv.watch(*other);
    other->show();
    frames(1);
    EXPECT_EQ(otherEv.seen, std::vector<std::string>{"failed to show: Another ad is showing"});
    EXPECT_TRUE(other->isLoaded());

    AdScreen::current()->close();  // before the countdown: interstitials close at once
    EXPECT_EQ(ev.seen.size(), 1u) << "closed is delivered in a later frame";
    frames(1);
    EXPECT_EQ(AdScreen::current(), nullptr);
    EXPECT_EQ(World::get().find("AdScreen"), nullptr);
    EXPECT_EQ(ev.seen, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_EQ(OrlaKit::log().back(), "show rewarded unit-r");
}

TEST_F(OrlaTest, RewardedVideoGrantsOnlyWhenWatchedToTheEndAndOnlyOnce) {
    Settings::set("ads.ad_length_s", "2");
    initKit();

    auto early = loaded(OrlaKit::createRewardedAd("unit-r"));
    Events earlyEv;
    earlyEv.watch(*early);
    early->show();
    ASSERT_NE(AdScreen::current(), nullptr);
    EXPECT_EQ(AdScreen::current()->countdownText(), "Reward in 2\u2026");
    // One frame short of the two seconds the text still reads 1, since the remaining time is
    // rounded up. Closing here counts as leaving early, and the three further seconds show that no
    // late reward follows.
    frames(framesFor(2.0) - 1);
    EXPECT_EQ(AdScreen::current()->countdownText(), "Reward in 1\u2026");
    AdScreen::current()->close();
    frames(framesFor(3.0));
    EXPECT_EQ(earlyEv.seen, (std::vector<std::string>{"opening", "closed"}));

    auto full = loaded(OrlaKit::createRewardedAd("unit-r"));
    Events ev;
    ev.watch(*full);
    full->show();
    // The text changes on the frame in which the countdown ends, while the reward event is looked
    // for one frame later. Staying for another two seconds must not grant a second reward.
    frames(framesFor(2.0));
    EXPECT_EQ(AdScreen::current()->countdownText(), "Reward earned");
    frames(1);
    EXPECT_EQ(ev.seen, (std::vector<std::string>{"opening", "reward Reward 1"}));
    frames(framesFor(2.0));
    AdScreen::current()->close();
    frames(1);
    EXPECT_EQ(ev.seen, (std::vector<std::string>{"opening", "reward Reward 1", "closed"}));
}

TEST_F(OrlaTest, ReleasedOrDestroyedAdsGetNoEvents) {
    initKit();
    Events ev;
    auto released = OrlaKit::createInterstitial("gone");
    ev.watch(*released);
    released->load();
    // Dropping the last shared_ptr while the load is pending silences the ad, since the kit does
    // not keep it alive. destroy() must do the same for an ad that is still held.
    released.reset();
    auto destroyed = OrlaKit::createInterstitial("destroyed");
    ev.watch(*destroyed);
    destroyed->load();
    destroyed->destroy();
    frames(framesFor(1.0) + 1);
    EXPECT_TRUE(ev.seen.empty());
    EXPECT_FALSE(destroyed->isLoaded());

    // Closing the screen of an ad nobody holds any more is safe and silent.
    auto shown = loaded(OrlaKit::createInterstitial("shown"));
    ev.watch(*shown);
    shown->show();
    // Released before any frame has run, the ad loses even its opening event, while the screen
    // stays up and can still be closed.
    shown.reset();
    AdScreen::current()->close();
    frames(1);
    EXPECT_TRUE(ev.seen.empty());
}

TEST_F(OrlaTest, BannerShowsItsStripOnceLoadedAndDestroyRemovesIt) {
    initKit();
    auto smart = OrlaKit::createBannerView("unit-b1", OrlaAdSize::SmartBanner, OrlaAdPosition::Top);
    auto standard = OrlaKit::createBannerView("unit-b2", OrlaAdSize::Banner, OrlaAdPosition::BottomRight);
    smart->load();
    standard->load();
    EXPECT_FALSE(smart->onScreen());
    frames(framesFor(1.0));
    ASSERT_TRUE(smart->onScreen());
    ASSERT_TRUE(standard->onScreen());
    EXPECT_EQ(World::get().findObjectsOfType<AdBannerStrip>().size(), 2u);
    // The rectangles are x, y, width and height, with y running upwards. Top ends at 1770 + 150 =
    // 1920 across the full 1080; BottomRight rests on y 0 and ends at 120 + 960 = 1080, the right
    // edge.
    EXPECT_EQ(smart->strip()->findChild("AdBannerStrip")->canvasRect(), (Rect{0, 1770, 1080, 150}));
    EXPECT_EQ(standard->strip()->findChild("AdBannerStrip")->canvasRect(), (Rect{120, 0, 960, 150}));

    smart->destroy();
    EXPECT_FALSE(smart->onScreen());
    frames(1);
    EXPECT_EQ(World::get().findObjectsOfType<AdBannerStrip>().size(), 1u);
    smart->show();  // a destroyed banner stays down
    frames(1);
    EXPECT_EQ(World::get().findObjectsOfType<AdBannerStrip>().size(), 1u);
    EXPECT_EQ(OrlaKit::log().back(), "show banner unit-b1");
}

TEST_F(OrlaTest, BannerWithAnUnknownPositionIsLoggedAndGoesToTheBottom) {
    auto b = OrlaKit::createBannerView("unit-b", OrlaAdSize::Banner, static_cast<OrlaAdPosition>(9));
    EXPECT_EQ(b->position(), OrlaAdPosition::Bottom);
    EXPECT_TRUE(Log::contains("unknown position 9"));
}
