/*
 * Checks which touches the ad and review overlays take and which reach the game beneath. A
 * full-screen game button counts the clicks that get through, while the listener records ad
 * callbacks as strings in a shared list. Each test opens an overlay, taps chosen points and
 * compares the count, and for the full-screen ads the list as well. A frame is run after an
 * overlay closes and before its closing callback is checked.
 */
#include "adkit_fixture.h"

#include "platform/adkits/AdScreen.h"
#include "platform/adkits/OrlaBannerView.h"
#include "platform/adkits/OrlaInterstitial.h"
#include "platform/adkits/OrlaKit.h"
#include "platform/adkits/ReviewService.h"
#include "platform/adkits/ReviewSheet.h"
#include "platform/adkits/VelaKit.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

using namespace engine;

namespace {
// Outlives each test, so SetUp clears it to keep one test's entries out of the next.
std::vector<std::string> g_heard;

struct ShowListener : Component, VelaLoadListener, VelaShowListener {
    ENGINE_COMPONENT(ShowListener)
    void OnVelaAdsAdLoaded(const std::string&) override {}
    void OnVelaAdsFailedToLoad(const std::string&, int, const std::string&) override {}
    void OnVelaAdsShowFailure(const std::string&, int, const std::string& m) override { g_heard.push_back("failure " + m); }
    void OnVelaAdsShowStart(const std::string&) override { g_heard.push_back("start"); }
    void OnVelaAdsShowClick(const std::string&) override { g_heard.push_back("click"); }
    void OnVelaAdsShowComplete(const std::string&, int state) override {
        g_heard.push_back("complete " + std::to_string(state));
    }
};

// The game below: one button over the whole screen that counts its clicks.
struct AdInputTest : AdKitTest {
    int gameClicks = 0;
    void SetUp() override {
        // Must come first: it resets the world, which would discard a canvas made earlier.
        AdKitTest::SetUp();
        g_heard.clear();
        Input::init();
        SceneObject* canvas = makeCanvas("GameCanvas");
        makeButton(canvas, "GameButton", "Play", UiPlace::fill(), Color::white(), [this] { ++gameClicks; });
    }
    static void tap(Vec2 p) {
        // Press and release are both pushed before the one frame that handles them.
        Input::pushPointer(p, true);
        Input::pushPointer(p, false);
        frames(1);
    }
    static Vec2 centreOf(const std::string& name) {
        SceneObject* o = World::get().find(name);
        EXPECT_NE(o, nullptr) << name;
        // A missing object fails the test but still yields a point, so the null pointer is not
        // followed.
        return o ? o->canvasRect().center() : Vec2{};
    }
};
}  // namespace

TEST_F(AdInputTest, AdScreenTakesEveryTouchAndAdCloseClosesIt) {
    auto* listener = World::get().create("Manager")->addComponent<ShowListener>();
    VelaKit::initialize("game-1", false);
    VelaKit::load("Interstitial_Android", listener);
    // Gives the load time to finish before the ad is shown.
    frames(framesFor(1.0));
    VelaKit::show("Interstitial_Android", listener);
    ASSERT_NE(AdScreen::current(), nullptr);

    tap({540, 100});               // the backdrop, below the panel
    tap(centreOf("AdPanel"));      // the ad itself
    EXPECT_EQ(gameClicks, 0);
    tap(centreOf("AdClose"));
    EXPECT_EQ(AdScreen::current(), nullptr);
    frames(1);
    // The two taps before the close gave one click, and closing during the countdown completes
    // with state 0.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"start", "click", "complete 0"}));

    // The point that the backdrop took before now reaches the game button.
    tap({540, 100});
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(AdInputTest, TheBigCloseLabelClosesOnceTheCountdownEnds) {
    auto* listener = World::get().create("Manager")->addComponent<ShowListener>();
    VelaKit::initialize("game-1", false);
    VelaKit::load("Interstitial_Android", listener);
    frames(framesFor(1.0));
    VelaKit::show("Interstitial_Android", listener);
    AdScreen* screen = AdScreen::current();
    ASSERT_NE(screen, nullptr);
    tap(centreOf("AdCountdown"));  // "Close in 5": part of the ad
    EXPECT_EQ(AdScreen::current(), screen);
    // The extra 0.1 s carries the clock past the end of the countdown instead of just onto it.
    frames(framesFor(screen->remainingSeconds() + 0.1));
    EXPECT_EQ(World::get().find("AdCountdown")->getComponentInChildren<Text>()->text, "Close");
    tap(centreOf("AdCountdown"));
    EXPECT_EQ(AdScreen::current(), nullptr);
    frames(1);
    // The one click comes from the tap during the countdown; the second tap on the same label
    // closes the ad and adds none.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"start", "click", "complete 1"}));  // 1: watched to the end
    EXPECT_EQ(gameClicks, 0);
}

TEST_F(AdInputTest, BannerTakesTouchesOnlyOnItsStrip) {
    OrlaKit::initialize(nullptr);
    auto banner = OrlaKit::createBannerView("unit-b", OrlaAdSize::Banner, OrlaAdPosition::Bottom);
    banner->load();
    frames(framesFor(1.0));
    ASSERT_TRUE(banner->onScreen());
    tap({540, 75});
    EXPECT_EQ(gameClicks, 0);
    tap({540, 160});
    tap({30, 75});  // beside the standard banner
    // Both taps miss the strip: (540, 160) lies above it and (30, 75) to its left.
    EXPECT_EQ(gameClicks, 2);
    banner->destroy();
    frames(1);
    // The banner took this same point earlier; once destroyed, it lets the touch through.
    tap({540, 75});
    EXPECT_EQ(gameClicks, 3);
}

TEST_F(AdInputTest, ReviewSheetClosesThroughReviewCloseAndAStarRates) {
    ReviewInfo info;
    ReviewService().requestReviewFlow([&](int, ReviewInfo i) { info = i; });
    // Lets the request's callback fill info before the launch uses it.
    frames(1);
    int done = 0;
    ReviewService().launchReviewFlow(info, [&] { ++done; });
    ASSERT_NE(ReviewSheet::current(), nullptr);
    tap({540, 1500});  // the dim part above the sheet
    EXPECT_EQ(gameClicks, 0);
    // A tap outside the sheet is taken but does not dismiss it.
    EXPECT_NE(ReviewSheet::current(), nullptr);
    tap(centreOf("ReviewClose"));
    EXPECT_EQ(ReviewSheet::current(), nullptr);
    frames(1);
    // Closing without a rating still counts as done.
    EXPECT_EQ(done, 1);

    ReviewService().launchReviewFlow(info, [&] { ++done; });
    tap(centreOf("ReviewStar5"));
    frames(1);
    EXPECT_EQ(done, 2);
    // The done callback carries no rating, so it is read from the service's log.
    EXPECT_EQ(ReviewService::log().back(), "rated 5");
}
