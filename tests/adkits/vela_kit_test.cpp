/*
 * Exercises the Vela kit, which answers through listener interfaces by placement id instead of
 * through ad objects. A load is answered after the latency, and a show either opens the ad screen
 * or reports a failure in a later frame. The listeners write what they hear into the shared
 * g_heard, so a test can compare whole sequences. Showing uses a placement up, so a further show
 * needs a new load. The kit does not keep its listeners alive, and answers to one that is gone are
 * dropped.
 */
#include "adkit_fixture.h"

#include <memory>

#include "platform/adkits/AdScreen.h"
#include "platform/adkits/VelaKit.h"

using namespace engine;

namespace {
// Kept outside the listeners so that it can still be read after they are destroyed. SetUp()
// empties it, since it would otherwise carry entries from one test to the next.
std::vector<std::string> g_heard;

// Stands for the game's manager: a component that listens to both loads and shows.
struct Listener : Component, VelaLoadListener, VelaShowListener {
    ENGINE_COMPONENT(Listener)
    void OnVelaAdsAdLoaded(const std::string& id) override { g_heard.push_back("loaded " + id); }
    void OnVelaAdsFailedToLoad(const std::string& id, int error, const std::string& message) override {
        g_heard.push_back("failed to load " + id + " " + std::to_string(error) + " " + message);
    }
    void OnVelaAdsShowFailure(const std::string& id, int error, const std::string& message) override {
        g_heard.push_back("show failure " + id + " " + std::to_string(error) + " " + message);
    }
    void OnVelaAdsShowStart(const std::string& id) override { g_heard.push_back("start " + id); }
    void OnVelaAdsShowClick(const std::string& id) override { g_heard.push_back("click " + id); }
    // The state tells how the show ended: the tests expect 0 for an ad closed early and 1 for one
    // watched to its end.
    void OnVelaAdsShowComplete(const std::string& id, int state) override {
        g_heard.push_back("complete " + id + " " + std::to_string(state));
    }
};

// A listener that is no component, held by the game through a shared_ptr.
struct PlainListener : VelaLoadListener {
    void OnVelaAdsAdLoaded(const std::string& id) override { g_heard.push_back("plain loaded " + id); }
    void OnVelaAdsFailedToLoad(const std::string& id, int, const std::string&) override {
        g_heard.push_back("plain failed " + id);
    }
};

struct VelaTest : AdKitTest {
    Listener* listener = nullptr;
    void SetUp() override {
        AdKitTest::SetUp();
        g_heard.clear();
        listener = World::get().create("Manager")->addComponent<Listener>();
    }
    // Waits exactly the latency now in force. The answer also lands in g_heard, so a test that
    // wants only later entries has to clear the list afterwards.
    void loadNow(const std::string& id) {
        VelaKit::load(id, listener);
        frames(framesFor(VelaKit::config().latencySeconds));
    }
    using V = std::vector<std::string>;
};
}  // namespace

TEST_F(VelaTest, LoadsAfterTheLatencyAndInitialisationLoadsNothing) {
    Settings::set("ads.vela.latency_s", "0.25");
    VelaKit::initialize("game-1", true);
    EXPECT_TRUE(VelaKit::isInitialized());
    EXPECT_TRUE(VelaKit::testMode());
    frames(60);
    EXPECT_FALSE(VelaKit::isLoaded("Rewarded_Android"));

    VelaKit::load("Rewarded_Android", listener);
    frames(framesFor(0.25) - 1);
    EXPECT_TRUE(g_heard.empty());
    EXPECT_FALSE(VelaKit::isLoaded("Rewarded_Android"));
    frames(1);
    EXPECT_EQ(g_heard, V{"loaded Rewarded_Android"});
    EXPECT_TRUE(VelaKit::isLoaded("Rewarded_Android"));
    EXPECT_EQ(VelaKit::log(), (V{"initialize game-1 test", "load Rewarded_Android"}));
}

TEST_F(VelaTest, LoadFailuresCarryTheirReason) {
    VelaKit::load("Interstitial_Android", listener);  // before initialize
    frames(1);
    // An empty game id is refused and the kit stays uninitialised, so a second call with a real id
    // has to follow before loads can work.
    VelaKit::initialize("", false);
    EXPECT_FALSE(VelaKit::isInitialized());
    EXPECT_TRUE(Log::contains("empty game id"));

    Settings::set("ads.vela.fill", "never");
    VelaKit::initialize("game-1", false);
    loadNow("Interstitial_Android");
    EXPECT_EQ(g_heard, (V{"failed to load Interstitial_Android 0 Vela kit is not initialised",
                          "failed to load Interstitial_Android 3 No fill"}));
    EXPECT_FALSE(VelaKit::isLoaded("Interstitial_Android"));
}

TEST_F(VelaTest, ShowOfAnUnloadedPlacementFailsThenALoadedOneShowsOnce) {
    VelaKit::initialize("game-1", false);
    VelaKit::show("Interstitial_Android", listener);
    EXPECT_TRUE(g_heard.empty());
    // A failure known straight away is still reported in a later frame, here with error 1; the
    // listener is not called inside show().
    frames(1);
    EXPECT_EQ(AdScreen::current(), nullptr);
    EXPECT_EQ(g_heard, V{"show failure Interstitial_Android 1 Placement Interstitial_Android is not ready"});

    g_heard.clear();
    loadNow("Interstitial_Android");
    VelaKit::show("Interstitial_Android", listener);
    ASSERT_NE(AdScreen::current(), nullptr);
    EXPECT_FALSE(AdScreen::current()->rewarded());
    EXPECT_EQ(AdScreen::current()->network(), "Vela");
    EXPECT_FALSE(VelaKit::isLoaded("Interstitial_Android")) << "a shown placement is used up";
    frames(1);
    AdScreen::current()->click();
    AdScreen::current()->close();  // skipped: closed before the countdown ran out
    frames(1);
    EXPECT_EQ(g_heard, (V{"loaded Interstitial_Android", "start Interstitial_Android", "click Interstitial_Android",
                          "complete Interstitial_Android 0"}));

    g_heard.clear();
    VelaKit::show("Interstitial_Android", listener);
    frames(1);
    EXPECT_EQ(g_heard, V{"show failure Interstitial_Android 1 Placement Interstitial_Android is not ready"});
}

TEST_F(VelaTest, RewardedPlacementWatchedToTheEndCompletes) {
    Settings::set("ads.ad_length_s", "1");
    VelaKit::initialize("game-1", false);
    loadNow("Rewarded_Android");
    g_heard.clear();
    VelaKit::show("Rewarded_Android", listener);
    ASSERT_NE(AdScreen::current(), nullptr);
    EXPECT_TRUE(AdScreen::current()->rewarded());
    // The frames cover the full ad length of 1 second, so closing afterwards gives state 1 instead
    // of 0.
    frames(framesFor(1.0));
    AdScreen::current()->close();
    frames(1);
    EXPECT_EQ(g_heard, (V{"start Rewarded_Android", "complete Rewarded_Android 1"}));
}

TEST_F(VelaTest, ShowFailSettingFailsEveryShow) {
    Settings::set("ads.vela.show_fail", "yes");
    VelaKit::initialize("game-1", false);
    loadNow("Rewarded_Android");
    g_heard.clear();
    VelaKit::show("Rewarded_Android", listener);
    frames(1);
    EXPECT_EQ(AdScreen::current(), nullptr);
    EXPECT_EQ(g_heard, V{"show failure Rewarded_Android 2 The video could not be played"});
}

TEST_F(VelaTest, ADestroyedListenerHearsNothing) {
    VelaKit::initialize("game-1", false);
    loadNow("Rewarded_Android");
    g_heard.clear();

    VelaKit::load("Interstitial_Android", listener);
    VelaKit::show("Rewarded_Android", listener);
    // A load and an open show are both pending for this listener when its object is destroyed, so
    // the kit has to notice that it is gone before answering. The listener pointer must not be
    // used from here on.
    World::get().destroy(&listener->object());
    AdScreen::current()->close();
    frames(framesFor(1.0) + 1);
    EXPECT_TRUE(g_heard.empty());
    EXPECT_TRUE(VelaKit::isLoaded("Interstitial_Android")) << "the placement loads whoever listens";

    // Listeners held by shared_ptr work the same way.
    auto held = std::make_shared<PlainListener>();
    VelaKit::load("Rewarded_Android", std::weak_ptr<VelaLoadListener>(held));
    // Loading the same placement twice gives two answers; the requests are not merged.
    VelaKit::load("Rewarded_Android", std::weak_ptr<VelaLoadListener>(held));
    frames(framesFor(1.0));
    EXPECT_EQ(g_heard, (V{"plain loaded Rewarded_Android", "plain loaded Rewarded_Android"}));
    VelaKit::load("Rewarded_Android", std::weak_ptr<VelaLoadListener>(held));
    // The load is already under way when its listener goes, so the count has to stay at the two
    // earlier entries.
    held.reset();
    frames(framesFor(1.0));
    EXPECT_EQ(g_heard.size(), 2u);
}

TEST_F(VelaTest, ConsentMetadataIsRecordedAndWorldResetForgetsTheKit) {
    // Consent is accepted before initialisation and stored under category and key joined by a dot.
    // The entry with an empty category adds nothing.
    VelaKit::setConsentMetadata("gdpr", "consent", "true");
    VelaKit::setConsentMetadata("", "consent", "true");
    EXPECT_EQ(VelaKit::consent(), (std::map<std::string, std::string>{{"gdpr.consent", "true"}}));
    EXPECT_TRUE(Log::contains("needs a category and a key"));
    VelaKit::initialize("game-1", false);
    // Leaves an unanswered load behind, which the reset has to drop for pending() to read 0.
    VelaKit::load("Rewarded_Android", listener);

    World::reset();
    EXPECT_TRUE(VelaKit::consent().empty());
    EXPECT_FALSE(VelaKit::isInitialized());
    EXPECT_EQ(AdKits::pending(), 0u);
}
