#include <string>
#include <vector>

#include "platform/core/Scenes.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "popit/Boards.h"
#include "popit/BoardData.h"
#include "popit/MainMenu.h"
#include "popit_fixture.h"
#include "shell/RewardHandlers.h"

using namespace engine;

namespace {

struct MenuTest : PopitTest {
    std::vector<std::string> rewards;  // rewarded videos asked for
    int interstitials = 0;

    void SetUp() override {
        PopitTest::SetUp();
        rewards.clear();
        interstitials = 0;
        AdHooks::Hooks h;
        h.rewardVideo = [this](const std::string& name) { rewards.push_back(name); };
        h.interstitial = [this] { ++interstitials; };
        AdHooks::Register(h);
        open(SceneNames::MainMenu);
    }
    // Scrolls the board list until the card is in view, then taps it.
    void tapCard(int id) {
        const std::string name = "Fidget " + std::to_string(id);
        auto* view = find("Boards")->getComponent<ScrollView>();
        Rect port = view->viewport();
        for (float y = 1; y >= 0; y -= 0.02f) {
            view->setNormalizedPosition({0, y});
            Vec2 c = find(name)->canvasRect().center();
            if (c.y > port.y + 200 && c.y < port.y + port.h - 200) break;
        }
        view->velocity = {};
        frames(1);
        tap(name);
    }
    bool loadingShown() { return World::get().find("Loading") != nullptr; }
    static int stored(const std::string& key) { return Prefs::store().getInt(key, -1); }
};

// A lock badge lies wholly inside its card, clear of the board picture, so the scroll area that
// clips the cards never cuts it and it never hides the board; every card has its name and pill.
TEST_F(MenuTest, LockBadgesSitInsideTheirCardsClearOfThePicture) {
    auto inside = [](const Rect& in, const Rect& out) {
        return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
    };
    auto overlaps = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    int locked = 0;
    for (int id = 0; id < popit::kBoardCount; ++id) {
        SceneObject* card = find("Fidget " + std::to_string(id));
        ASSERT_NE(card, nullptr);
        const Rect c = card->canvasRect(), pic = card->findChild("Picture")->canvasRect();
        for (const std::string& part : {std::string("Name"), "Open " + std::to_string(id)}) {
            SceneObject* o = card->findChild(part);
            ASSERT_NE(o, nullptr) << id << " " << part;
            EXPECT_TRUE(inside(o->canvasRect(), c)) << id << " " << part;
        }
        SceneObject* badge = card->findChild("Lock " + std::to_string(id));
        if (!badge) continue;
        ++locked;
        EXPECT_TRUE(inside(badge->canvasRect(), c)) << id;
        EXPECT_FALSE(overlaps(badge->canvasRect(), pic)) << id;
        EXPECT_NE(badge->findChild("Word"), nullptr) << id;
    }
    EXPECT_EQ(locked, popit::kBoardCount - 4);
}

// The cards on the selection's first screen show their pictures in its first frame (painted on
// the mode selection); the others, painted once the selection shows, fade in as they come.
TEST_F(MenuTest, CardsBelowTheFirstScreenFadeInOncePainted) {
    Boards::waitWarm();  // the set-up's selection; leaving the pop-it scenes lets go of it all
    open(SceneNames::ModeSelection);
    Boards::waitWarm();
    Scenes::load(SceneNames::MainMenu);
    frames(1);
    auto picture = [&](int id) { return find("Fidget " + std::to_string(id))->findChild("Picture")->getComponent<Image>(); };
    for (int id = 0; id < 12; ++id) {
        EXPECT_NE(picture(id)->sprite, nullptr) << id;
        EXPECT_FLOAT_EQ(picture(id)->color.a, 1) << id;
    }
    EXPECT_EQ(picture(12)->sprite, nullptr);
    EXPECT_FLOAT_EQ(picture(popit::kBoardCount - 1)->color.a, 0);
    frames(1);  // the selection shows: the rest start painting
    Boards::waitWarm();
    seconds(0.3f);
    for (int id = 0; id < popit::kBoardCount; ++id) {
        EXPECT_NE(picture(id)->sprite, nullptr) << id;
        EXPECT_FLOAT_EQ(picture(id)->color.a, 1) << id;
    }
    EXPECT_EQ(Boards::heldBytes(), static_cast<size_t>(popit::kBoardCount) * Boards::kPictureSize * Boards::kPictureSize * 4);
}

// A tap on the pop-it card before the first screen's pictures are painted does not hold the
// selection's load until they are (the painting runs below every other program): those cards fade
// in as well once they come.
TEST_F(MenuTest, TheFirstScreenDoesNotWaitForPicturesStillBeingPainted) {
    Boards::waitWarm();
    open(SceneNames::ModeSelection);
    Scenes::load(SceneNames::MainMenu);
    frames(1);
    auto picture = [&](int id) { return find("Fidget " + std::to_string(id))->findChild("Picture")->getComponent<Image>(); };
    EXPECT_EQ(picture(11)->sprite, nullptr);  // the last of the first screen's batch
    EXPECT_FLOAT_EQ(picture(11)->color.a, 0);
    Boards::waitWarm();
    seconds(0.3f);
    for (int id = 0; id < 12; ++id) {
        EXPECT_NE(picture(id)->sprite, nullptr) << id;
        EXPECT_FLOAT_EQ(picture(id)->color.a, 1) << id;
    }
}

// While a board is up the selection holds none of its pictures. Back on it the load frame neither
// paints them nor waits for them: they are painted again and fade in, the first screen first.
TEST_F(MenuTest, OnTheBoardNoPictureStaysAndAllComeBackPaintedAgain) {
    auto picture = [&](int id) { return find("Fidget " + std::to_string(id))->findChild("Picture")->getComponent<Image>(); };
    Boards::waitWarm();
    seconds(0.3f);
    for (int id = 0; id < popit::kBoardCount; ++id) ASSERT_NE(picture(id)->sprite, nullptr) << id;

    Prefs::store().setInt(Keys::Fidget, 0);
    open(SceneNames::Board);
    const size_t onBoard = Boards::heldBytes();  // the board's meshes
    for (int id = 0; id < popit::kBoardCount; ++id) EXPECT_EQ(Boards::readyPicture(id), nullptr) << id;

    Scenes::load(SceneNames::MainMenu);
    frames(1);
    EXPECT_LT(picture(0)->color.a, 1);  // not painted in the load frame
    frames(1);  // the selection shows: the rest start painting
    Boards::waitWarm();
    seconds(0.3f);
    for (int id = 0; id < popit::kBoardCount; ++id) {
        ASSERT_NE(picture(id)->sprite, nullptr) << id;
        EXPECT_FLOAT_EQ(picture(id)->color.a, 1) << id;
    }
    EXPECT_EQ(Boards::heldBytes(), onBoard + size_t{popit::kBoardCount} * Boards::kPictureSize * Boards::kPictureSize * 4);
}

// The board's world pictures go with the board, at the selection's load: its first frame never
// holds both screens' pictures.
TEST_F(MenuTest, TheBoardsPicturesGoAtTheSelectionsLoad) {
    Prefs::store().setInt(Keys::Fidget, 0);
    open(SceneNames::Board);
    SceneRenderer::draw(device());
    ASSERT_GT(SceneRenderer::pictureBytes(), 0u);
    Scenes::load(SceneNames::MainMenu);
    frames(1);
    EXPECT_EQ(Scenes::activeName(), SceneNames::MainMenu);
    EXPECT_EQ(SceneRenderer::pictureBytes(), 0u);
}

// Leaving the pop-it scenes while the selection's pictures are still being painted keeps none of
// them: the painting stops at its next picture.
TEST_F(MenuTest, LeavingWhileThePicturesArePaintedKeepsNoneOfThem) {
    Boards::waitWarm();
    Boards::release();
    Boards::warmPictures();
    Boards::release();
    Boards::waitWarm();
    EXPECT_EQ(Boards::heldBytes(), 0u);
}

// Once painted, the first screen's pictures become textures over the mode selection's frames,
// so that the selection's load frame finds them made.
TEST_F(MenuTest, TheModeSelectionUploadsTheFirstScreenAhead) {
    Boards::waitWarm();
    open(SceneNames::ModeSelection);
    Boards::waitWarm();
    frames(8);
    EXPECT_FALSE(Boards::uploadAhead());  // none painted is left waiting
    for (int id = 0; id < 12; ++id) EXPECT_NE(Boards::readyPicture(id), nullptr) << id;
}

TEST_F(MenuTest, FreeBoardsOpenAtOnceOthersAskForAVideo) {
    struct Row {
        int id;
        bool free;
    };
    for (Row r : {Row{0, true}, Row{1, true}, Row{30, true}, Row{31, true}, Row{2, false}, Row{32, false}, Row{45, false}}) {
        SCOPED_TRACE(r.id);
        SetUp();
        EXPECT_EQ(World::get().find("Lock " + std::to_string(r.id)) != nullptr, !r.free);
        tapCard(r.id);
        EXPECT_EQ(loadingShown(), r.free);
        EXPECT_EQ(stored(Keys::Fidget), r.free ? r.id : -1);
        EXPECT_EQ(rewards, r.free ? std::vector<std::string>{} : std::vector<std::string>{"unlockFidget"});
        EXPECT_EQ(stored(Keys::lock(r.id)), -1);  // free boards never use the lock key
    }
    // Outside the mask's 32 bits (a shift that far would be undefined).
    EXPECT_FALSE(MainMenu::isFree(-1));
    EXPECT_FALSE(MainMenu::isFree(64));
}

TEST_F(MenuTest, AFinishedVideoUnlocksTheBoardForGood) {
    tapCard(7);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_FALSE(loadingShown());
    ASSERT_TRUE(RewardHandlers::Deliver("unlockFidget"));
    EXPECT_EQ(stored(Keys::lock(7)), 2);
    EXPECT_EQ(stored(Keys::Fidget), 7);
    EXPECT_TRUE(loadingShown());
    // The overlay opens the board.
    seconds(3.4f + 0.5f);
    frames(3);
    EXPECT_EQ(Scenes::activeName(), SceneNames::Board);
    EXPECT_FALSE(RewardHandlers::Deliver("unlockFidget"));  // no selection to deliver to

    // Next visit: no badge, no video.
    open(SceneNames::MainMenu);
    EXPECT_EQ(World::get().find("Lock 7"), nullptr);
    EXPECT_NE(World::get().find("Lock 8"), nullptr);
    tapCard(7);
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_TRUE(loadingShown());
}

TEST_F(MenuTest, TheVideoUnlocksTheBoardChosenLast) {
    tapCard(5);
    tapCard(9);
    EXPECT_EQ(rewards.size(), 2u);
    ASSERT_TRUE(RewardHandlers::Deliver("unlockFidget"));
    EXPECT_EQ(stored(Keys::lock(9)), 2);
    EXPECT_EQ(stored(Keys::lock(5)), -1);
    EXPECT_EQ(stored(Keys::Fidget), 9);
}

TEST_F(MenuTest, WithoutAnAdManagerALockedBoardOnlyClicks) {
    AdHooks::Register({});
    AudioDevice::clearPlayLog();
    tapCard(12);
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(stored(Keys::Fidget), -1);
    EXPECT_EQ(AudioDevice::playLog(), std::vector<std::string>{"click"});
}

TEST_F(MenuTest, HomeAsksForAnInterstitialAndLeavesAtOnce) {
    EXPECT_EQ(stored(Keys::Sound), 1);  // a menu: music on
    tap("goHome");
    EXPECT_EQ(interstitials, 1);
    frames(2);
    EXPECT_EQ(Scenes::activeName(), SceneNames::Home);
}

}  // namespace
