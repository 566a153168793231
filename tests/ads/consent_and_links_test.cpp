/*
 * Checks the consent panel, the link buttons, the ad switch-off and several small ad helpers by
 * what they leave behind: stored keys, opened addresses, log lines and active objects. HomeTest
 * loads the real home scene and taps its buttons through pointer input, so a tap travels the same
 * path as a player's. The AdsTest cases put single components into an empty world and step frames
 * by hand. The preference store outlives a world reset, which lets one test play two starts of the
 * app.
 */
#include "ads_fixture.h"

#include "ads/AdsScenes.h"
#include "ads/CrossPromotion.h"
#include "ads/DisableAdUi.h"
#include "ads/RemoteText.h"
#include "ads/Reveiwrequest.h"
#include "ads/callandremoveads.h"
#include "platform/adkits/OrlaBannerView.h"
#include "platform/adkits/OrlaInterstitial.h"
#include "platform/adkits/ReviewService.h"
#include "platform/adkits/VelaKit.h"
#include "platform/anim/AnimSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"
#include "shell/CUtils.h"
#include "shell/JobWorker.h"
#include "shell/Keys.h"
#include "shell/SceneNames.h"
#include "shell/ShellScenes.h"

using namespace engine;

namespace {
// The real home scene with the ads code in it; taps go through the pointer dispatch.
struct HomeTest : AdsTest {
    // The settings come after the base set-up because that clears them all. The link tests compare
    // opened addresses with these exact values, so a change here must be made there too.
    void SetUp() override {
        AdsTest::SetUp();
        Audio::init();
        UiSystem::init();
        Input::init();
        AnimSystem::ensure();
        // The quit request is global and a world reset is not relied on to clear it, so it is
        // reset on both sides of a test. Otherwise a Quit tap could still be seen by the next one.
        Application::resetQuit();
        Settings::set("app.package", "com.example.popit");
        Settings::set("links.privacy_policy_url", "https://example.com/privacy");
        Settings::set("links.more_games_url", "https://example.com/store/our-games");
        Settings::set("links.social_page_id", "1234567890");
    }
    void TearDown() override {
        AdsTest::TearDown();
        Application::resetQuit();
    }
    static void startHome() {
        World::reset();  // a new run of the app, with the same store
        // The base set-up empties the build list, so the scenes are registered before home is
        // loaded by name.
        ShellScenes::Register();
        AdsScenes::Register();
        Scenes::load(SceneNames::kHome);
        frames(1);
    }
    static bool shown(const std::string& name) { return World::get().find(name) != nullptr; }
    // Presses and releases at the centre of the object's rectangle, with a frame after each so
    // that both states are processed. A missing object ends this helper but not the calling test,
    // which goes on with its next line.
    static void tap(const std::string& name) {
        SceneObject* o = World::get().find(name);
        ASSERT_NE(o, nullptr) << name;
        const Vec2 p = o->canvasRect().center();
        Input::pushPointer(p, true);
        frames(1);
        Input::pushPointer(p, false);
        frames(1);
    }
};
}  // namespace

TEST_F(HomeTest, ConsentGuardsTheFirstStartAndIsPassedAgainAtTheNext) {
    startHome();
    EXPECT_TRUE(shown("PrivacyPolicy"));
    EXPECT_TRUE(shown("Continue"));
    EXPECT_FALSE(shown("ButtonPlay"));
    EXPECT_TRUE(VelaKit::consent().empty());
    frames(30);
    EXPECT_FALSE(shown("ButtonPlay")) << "the content waits for the answer";

    tap("Continue");
    EXPECT_TRUE(shown("ButtonPlay"));
    EXPECT_FALSE(shown("PrivacyPolicy"));
    EXPECT_EQ(Prefs::store().getInt(Keys::PolicyAgreed, 0), 1);
    EXPECT_EQ(VelaKit::consent().at("gdpr.consent"), "true");

    startHome();
    EXPECT_TRUE(shown("ButtonPlay")) << "shown at once, before the first frame of the scene";
    EXPECT_FALSE(shown("PrivacyPolicy"));
    EXPECT_EQ(VelaKit::consent().at("gdpr.consent"), "true");
}

// Looks for the key itself rather than its value: a stored 0 would also read as "not agreed", but
// quitting must write nothing.
TEST_F(HomeTest, QuitOnTheConsentPanelStoresNothing) {
    startHome();
    tap("Quit");
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_FALSE(Prefs::store().hasKey(Keys::PolicyAgreed));
    EXPECT_TRUE(VelaKit::consent().empty());
}

TEST_F(HomeTest, PrivacyButtonOpensThePolicyPage) {
    startHome();
    tap("Privacy");
    EXPECT_EQ(UrlOpener::opened(), std::vector<std::string>{"https://example.com/privacy"});
    EXPECT_TRUE(shown("PrivacyPolicy"));
}

TEST_F(HomeTest, StoreAndSocialButtons) {
    // With the agreement already stored, the home buttons are there without a tap on the panel
    // first.
    Prefs::store().setInt(Keys::PolicyAgreed, 1);
    startHome();
    frames(1);
    ASSERT_FALSE(JobWorker::instance) << "the rate button works with no hook hub in the scene";
    tap("ButtonRate");
    ASSERT_FALSE(NativeActivity::calls().empty());
    EXPECT_EQ(NativeActivity::calls().back().method, "linkGooglePlay");
    EXPECT_TRUE(CPlayerPrefs::GetBool(Keys::rate_game, false));
    tap("ButtonMoreGames");
    tap("SocialButton");
    // The list is in tap order. The market address is built from app.package and the social one
    // from links.social_page_id.
    EXPECT_EQ(UrlOpener::opened(), (std::vector<std::string>{"market://details?id=com.example.popit",
                                                             "https://example.com/store/our-games", "fb://page/1234567890"}));
    EXPECT_TRUE(CPlayerPrefs::GetBool(Keys::like_page("1234567890"), false));

    // With a hub whose store action is set, that runs first.
    int hub = 0;
    World::get().create("JobWorker")->addComponent<JobWorker>()->onLink2Store = [&] { ++hub; };
    CUtils::RateGame();
    EXPECT_EQ(hub, 1);
    // The hook adds to the store page and does not replace it: three addresses were open before,
    // and RateGame opens a fourth.
    EXPECT_EQ(UrlOpener::opened().size(), 4u);
}

// A link button whose address is not set is not there at all; the row left closes up, centred.
TEST_F(HomeTest, NothingSetMeansNoLinksAndNoCrossPromotion) {
    Settings::clear();
    startHome();
    EXPECT_TRUE(shown("Continue"));
    EXPECT_FALSE(shown("Privacy")) << "no privacy page to open";
    // With Privacy gone, Quit is alone in its row, so its own centre must be the row's centre at x
    // 540.
    EXPECT_NEAR(World::get().find("Quit")->canvasRect().center().x, 540, 1);
    tap("Continue");
    for (const char* link : {"ButtonRate", "ButtonMoreGames", "SocialButton", "LoadCp", "NoAds"})
        EXPECT_FALSE(shown(link)) << link;
    // Two buttons are left in this row, so the middle between them must be 540. Centres at 480 and
    // 600, for example, would give (480 + 600) / 2 = 540.
    float sound = World::get().find("ButtonSoundToggle")->canvasRect().center().x;
    float music = World::get().find("ButtonMusicToggle")->canvasRect().center().x;
    EXPECT_NEAR((sound + music) / 2, 540, 1);
    EXPECT_TRUE(UrlOpener::opened().empty());
}

TEST_F(AdsTest, TemplateInterstitialHookKeepsItsTimeForTwoMinutes) {
    const std::string key = Keys::action_time(Keys::show_ads);
    CUtils::ShowInterstitialAd();
    ASSERT_TRUE(CPlayerPrefs::HasKey(key));
    const double first = CUtils::GetActionTime(Keys::show_ads);
    EXPECT_NEAR(first, CUtils::GetCurrentTime(), 5.0);
    CUtils::ShowInterstitialAd();
    EXPECT_EQ(CUtils::GetActionTime(Keys::show_ads), first) << "a second call within 120 s changes nothing";

    // Half a second on either side of the limit leaves room for the time the calls take. An age of
    // 119.5 s counts as 119 and is too young; 120.5 s below counts as 120 and is enough.
    CPlayerPrefs::SetDouble(key, CUtils::GetCurrentTime() - 119.5);  // 119 whole seconds ago
    const double recent = CUtils::GetActionTime(Keys::show_ads);
    CUtils::ShowInterstitialAd();
    EXPECT_EQ(CUtils::GetActionTime(Keys::show_ads), recent);

    CPlayerPrefs::SetDouble(key, CUtils::GetCurrentTime() - 120.5);
    CUtils::ShowInterstitialAd();
    EXPECT_GT(CUtils::GetActionTime(Keys::show_ads), CUtils::GetCurrentTime() - 5.0) << "after 120 s it changes again";

    // A stored time of 1000 is far more than 120 s old, so the age alone would let the call
    // through and an unchanged time must come from the flag. The flag is cleared again so that the
    // second one is tested on its own.
    for (const std::string& flag : {Keys::remove_ads, Keys::buy_item}) {
        CPlayerPrefs::SetDouble(key, 1000.0);
        CPlayerPrefs::SetBool(flag, true);
        CUtils::ShowInterstitialAd();
        EXPECT_EQ(CUtils::GetActionTime(Keys::show_ads), 1000.0) << flag;
        CPlayerPrefs::SetBool(flag, false);
    }
}

// The last argument is the answer for an action with no stored time. With false the call says no
// and stores the present time, so the wait starts there; with true it says yes and stores nothing.
// A wait of 0 s is over at once.
TEST_F(AdsTest, ActionNotAvailableTheFirstTimeStartsItsClock) {
    EXPECT_FALSE(CUtils::IsActionAvailable("daily", 60, false));
    EXPECT_NEAR(CUtils::GetActionTime("daily"), CUtils::GetCurrentTime(), 5.0);
    EXPECT_FALSE(CUtils::IsActionAvailable("daily", 60, false));
    EXPECT_TRUE(CUtils::IsActionAvailable("daily", 0, false));
    EXPECT_TRUE(CUtils::IsActionAvailable("weekly", 60, true));
    EXPECT_FALSE(CPlayerPrefs::HasKey(Keys::action_time("weekly")));
}

// The switch-off is a stored key, so it works before any manager exists: one created later reads
// it and makes no banner.
TEST_F(AdsTest, SwitchOffWithoutAManagerKeepsLaterBannersAway) {
    callandremoveads::removeAds();
    EXPECT_EQ(Prefs::store().getInt(Keys::removeads, 0), 1);
    AdCalls* ads = addManager();
    frames(10);
    EXPECT_FALSE(ads->bannerView1);
    ads->Orla_Vela();
    EXPECT_FALSE(Log::contains("ISADENALBLE"));
}

TEST_F(AdsTest, SwitchOffTakesTheBannersDownAndStopsInterstitials) {
    AdCalls* ads = addManager(true);
    // Ten frames at 60 a second are about 0.17 s, well past the 0.05 s in which the fixture lets
    // ads answer.
    frames(10);
    ASSERT_TRUE(ads->bannerView1 && ads->bannerView1->onScreen());
    ASSERT_TRUE(ads->interstitial && ads->interstitial->isLoaded());
    callandremoveads::removeAds();
    EXPECT_TRUE(ads->bannerView1->destroyed());
    EXPECT_TRUE(ads->bannerView2->destroyed());
    ads->Orla_Vela();
    EXPECT_TRUE(ads->interstitial->isLoaded()) << "loaded ads stay, unshown";
}

// Adding the component shows nothing yet. The ad call comes with the next frame and is not
// repeated in the five after it.
TEST_F(AdsTest, AdOnSceneStart) {
    addManager();
    frames(10);
    World::get().create("callandremoveads")->addComponent<callandremoveads>();
    EXPECT_EQ(Log::count("ORLA-VELA"), 0u);
    frames(1);
    EXPECT_EQ(Log::count("ORLA-VELA"), 1u);
    frames(5);
    EXPECT_EQ(Log::count("ORLA-VELA"), 1u);
}

TEST_F(AdsTest, PanelHidesItselfEachTimeItIsShown) {
    SceneObject* panel = World::get().create("AdPanel");
    panel->addComponent<DisableAdUi>();
    // 50 frames are about 0.83 s and 60 are 1 s, so the panel must hide between the two.
    // Activating it again has to restart the wait in full, or the second round would end early.
    frames(50);
    EXPECT_TRUE(panel->activeSelf());
    frames(10);
    EXPECT_FALSE(panel->activeSelf());
    panel->setActive(true);
    frames(50);
    EXPECT_TRUE(panel->activeSelf());
    frames(10);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(AdsTest, ReviewRequestLaunchesOnlyAfterASuccessfulRequest) {
    auto* review = World::get().create("Reveiwrequest")->addComponent<Reveiwrequest>();
    // A Ref reads as empty once its object is destroyed, so the test can ask about the duplicate
    // after the frame that removes it. A plain pointer would dangle.
    Ref<SceneObject> second = World::get().create("Reveiwrequest 2");
    second->addComponent<Reveiwrequest>();
    frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(Reveiwrequest::instance.get(), review);

    review->RequestReview();
    frames(5);
    EXPECT_EQ(ReviewService::log(), (std::vector<std::string>{"request review flow", "launch review flow"}));
    // Without this the second comparison would also see the two lines of the successful request.
    ReviewService::clearLog();
    Settings::set("review.error", "3");
    review->RequestReview();
    frames(5);
    EXPECT_EQ(ReviewService::log(), std::vector<std::string>{"request review flow"});
}

TEST_F(AdsTest, CrossPromotionShowsTheFirstPanel) {
    auto* cp = World::get().create("CrossPromotion")->addComponent<CrossPromotion>();
    cp->CallCrossPromoAd();
    EXPECT_TRUE(Log::contains("no promotion panel"));
    SceneObject* first = World::get().create("Promo 0");
    SceneObject* other = World::get().create("Promo 1");
    // Both panels start inactive, so the one found active afterwards was switched on by the call.
    first->setActive(false);
    other->setActive(false);
    cp->AdsArray = {first, other};
    cp->CallCrossPromoAd();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(other->activeSelf());
}

TEST(RemoteText, DecimalNumbers) {
    struct Case {
        const char* text;
        std::optional<float> want;
    };
    // White space around the number, a sign, and a point with digits on just one side are
    // accepted. An exponent, a comma, a second point, a word or no digits at all gives an empty
    // optional rather than 0, so a caller can tell bad text from a real zero.
    for (const Case& c : {Case{"2.5", 2.5f}, Case{" 2.5\n", 2.5f}, Case{"-1", -1.0f}, Case{"+3", 3.0f}, Case{"10.", 10.0f},
                          Case{".5", 0.5f}, Case{"1.2.3", {}}, Case{"", {}}, Case{"abc", {}}, Case{"1e3", {}},
                          Case{"nan", {}}, Case{"2,5", {}}, Case{".", {}}, Case{"-", {}}})
        EXPECT_EQ(RemoteText::parseDecimal(c.text), c.want) << "'" << c.text << "'";
}
