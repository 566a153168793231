/*
 * Covers choosing a world and a level, in two layers. The PageSnap tests check the plain
 * arithmetic for pages, progress and calendar days without a scene. The Selection tests then open
 * the real scenes, tap or drag, step frames and read back the objects, the preferences and the
 * active scene. The day comes from a clock the fixture controls, and the time zone is set where a
 * test depends on midnight.
 */
#include <cstdlib>
#include <ctime>

#include "platform/input/PointerEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "shell/DialogController.h"
#include "shell/Keys.h"
#include "tile_fixture.h"
#include "tilepuzzle/ButtonLevel.h"
#include "tilepuzzle/DayAction.h"
#include "tilepuzzle/GiftDialog.h"
#include "tilepuzzle/LevelController.h"
#include "tilepuzzle/PageSnap.h"
#include "tilepuzzle/SnapScrollRect.h"

using namespace engine;

TEST(PageSnap, PointsAndSwipes) {
    // Pages are spread evenly from 0 to 1, so three pages are 0.5 apart; a single page has just
    // the point 0.
    EXPECT_EQ(PageSnap::InitPoints(3), (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(PageSnap::InitPoints(1), (std::vector<float>{0}));
    const std::vector<float> three{0, 0.5f, 1};
    // A slow drag settles on the nearest page, the first on a tie.
    EXPECT_EQ(PageSnap::FindNearest_SlowSwipe(0.3f, three), 1);
    // 0.25 is exactly as far from 0 as from 0.5, and both are exact in binary, so this is a true
    // tie.
    EXPECT_EQ(PageSnap::FindNearest_SlowSwipe(0.25f, three), 0);
    EXPECT_EQ(PageSnap::FindNearest_SlowSwipe(1.4f, three), 2);
    // f is the position at the end of the swipe, index the page it began on, and direction 1 for
    // onward or -1 for back.
    struct Fast {
        float f;
        int index, direction, page;
    };
    for (Fast c : {Fast{0.05f, 0, 1, 0},    // still inside page 0's zone of 0.1: back to it
                   Fast{0.15f, 0, 1, 1},    // out of it: on to page 1
                   Fast{0.0f, 0, -1, 0},    // back from the first page stays there
                   Fast{0.3f, 0, -1, 0},
                   Fast{0.6f, 1, 1, 2},     // on from page 1, past its zone
                   Fast{0.45f, 1, 1, 1},    // within the zone
                   Fast{0.7f, 2, -1, 1},    // back from the last page
                   Fast{1.2f, 2, 1, 2}}) {  // off the end: the last page
        SCOPED_TRACE(testing::Message() << c.f << " from " << c.index << " dir " << c.direction);
        EXPECT_EQ(PageSnap::FindNearest_FastSwipe(c.f, three, c.index, c.direction), c.page);
    }
    EXPECT_EQ(PageSnap::FindNearest_FastSwipe(0.5f, {0}, 0, 1), 0);  // one page: nothing to turn to
}

TEST(PageSnap, PagesFacesAndProgress) {
    struct Row {
        int unlock, page;
        std::string progress;
    };
    // Twenty levels make a page, and the level being played is not yet counted as done: 21 gives
    // page 1 and 20 finished. 61 means all 60 are finished; it would fall on a fourth page, so it
    // is held to the last.
    for (Row r : {Row{1, 0, "0/60"}, Row{20, 0, "19/60"}, Row{21, 1, "20/60"}, Row{41, 2, "40/60"}, Row{61, 2, "60/60"}}) {
        SCOPED_TRACE(r.unlock);
        EXPECT_EQ(PageSnap::PageOfUnlockLevel(r.unlock, 3), r.page);
        EXPECT_EQ(PageSnap::ProgressText(r.unlock), r.progress);
    }
    EXPECT_EQ(PageSnap::PageOfUnlockLevel(0, 3), 0);
    EXPECT_EQ(PageSnap::LevelFace(4, 5), PageSnap::Face::Pass);
    EXPECT_EQ(PageSnap::LevelFace(5, 5), PageSnap::Face::Current);
    EXPECT_EQ(PageSnap::LevelFace(6, 5), PageSnap::Face::Locked);
}

TEST(PageSnap, DaysOnTheLocalCalendar) {
    EXPECT_EQ(PageSnap::DaysFromCivil(1970, 1, 1), 0);
    // 30 years of 365 days plus 7 leap days make 10957, and January and February of 2000 add 31 +
    // 29, giving 11017.
    EXPECT_EQ(PageSnap::DaysFromCivil(2000, 3, 1), 11017);
    EXPECT_EQ(PageSnap::DaysFromCivil(1969, 12, 31), -1);
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv; afterwards the pointer is only
    // tested for null.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    EXPECT_EQ(PageSnap::LocalDayNumber(86399), 0);
    EXPECT_EQ(PageSnap::LocalDayNumber(86400), 1);
    // POSIX zone strings count the hours to add to local time to reach UTC, hence the minus sign
    // for a zone that is ahead.
    setenv("TZ", "EAST-10", 1);  // ten hours ahead of UTC: the local day turns at 14:00 UTC
    tzset();
    EXPECT_EQ(PageSnap::LocalDayNumber(14 * 3600 - 1), 0);
    EXPECT_EQ(PageSnap::LocalDayNumber(14 * 3600), 1);
    // The zone belongs to the process, so later tests would inherit it. A variable that was not
    // set is removed again, not left empty.
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

namespace {

struct Selection : TileSceneTest {
    // Static so that the lambda given to DayAction, which captures nothing, reads the current
    // value each time; a test can move the time by assigning it.
    static inline std::time_t clock = 0;
    void SetUp() override {
        TileSceneTest::SetUp();
        // Noon UTC on day 20000, well away from midnight.
        clock = 20000 * 86400 + 12 * 3600;
        DayAction::now = [] { return clock; };
    }
    void TearDown() override {
        DayAction::now = nullptr;
        TileSceneTest::TearDown();
    }
    static std::string text(const std::string& name) {
        SceneObject* o = find(name);
        auto* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    static SnapScrollRect* snap() { return find("Levels")->getComponent<SnapScrollRect>(); }
    static float position() { return find("Levels")->getComponent<ScrollView>()->normalizedPosition().x; }
    static void settle() {
        // The limit of 300 frames, five seconds, stops a scroll that never settles from hanging
        // the test.
        for (int i = 0; i < 300 && snap()->lerp; ++i) frames(1);
    }
};

TEST_F(Selection, WorldButtonsShowProgressAndOpenTheirWorld) {
    LevelController::SetUnlockLevel(2, 61);
    LevelController::SetUnlockLevel(3, 13);
    // Storing today's number marks the gift as already given, so its dialog does not open over the
    // world buttons.
    CPlayerPrefs::SetInt(Keys::day_action("daily_gift"), PageSnap::LocalDayNumber(clock));  // no gift today
    open(SceneNames::kWorlds);
    EXPECT_EQ(text("Progress 1"), "0/60");
    EXPECT_EQ(text("Progress 2"), "60/60");
    EXPECT_EQ(text("Progress 3"), "12/60");
    EXPECT_EQ(text("Progress 4"), "0/60");
    tap("World 3");
    seconds(0.6f);
    EXPECT_EQ(GameState::chosenWorld, 3);
    EXPECT_EQ(Scenes::activeIndex(), SceneNames::kLevelList);
    EXPECT_EQ(text("Title"), "Master");
}

TEST_F(Selection, LevelListOpensOnThePageOfTheCurrentLevel) {
    struct Row {
        int unlock, page;
    };
    for (Row r : {Row{1, 0}, Row{21, 1}, Row{61, 2}}) {
        SCOPED_TRACE(r.unlock);
        // Run again for each row to get a fresh world and store. It also puts the chosen world
        // back to 1, so the world is chosen after it.
        SetUp();
        GameState::chosenWorld = 2;
        LevelController::SetUnlockLevel(2, r.unlock);
        open(SceneNames::kLevelList);
        EXPECT_EQ(snap()->index, r.page);
        EXPECT_FLOAT_EQ(position(), 0.5f * static_cast<float>(r.page));
        EXPECT_EQ(text("Title"), "Advanced");
        EXPECT_EQ(text("PageText"), "Page " + std::to_string(r.page + 1));
        // Asks the world directly, because the fixture's find would record a failure for the two
        // markers that should be absent.
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(World::get().find("Current " + std::to_string(p)) != nullptr, p == r.page + 1);
        for (int level = 1; level <= 60; ++level) {
            SceneObject* b = World::get().find("Level " + std::to_string(level));
            ASSERT_NE(b, nullptr) << level;
            auto* bl = b->getComponent<ButtonLevel>();
            EXPECT_EQ(bl->level, level);
            const auto& face = b->getComponent<Image>()->sprite;
            EXPECT_EQ(face, level < r.unlock ? bl->pass : level == r.unlock ? bl->current : bl->locked) << level;
            const bool open = level <= r.unlock;
            EXPECT_EQ(b->getComponent<Button>()->interactable, open) << level;
            // A locked level hides its number as well as refusing presses.
            EXPECT_EQ(bl->levelText->object().activeInHierarchy(), open) << level;
        }
    }
}

TEST_F(Selection, LevelButtonOpensItsLevelLockedOnesDoNothing) {
    open(SceneNames::kLevelList);
    // On a fresh store only level 1 is unlocked, so this press must neither change the scene nor
    // record an ad time.
    tap("Level 2");
    seconds(0.6f);
    EXPECT_EQ(Scenes::activeIndex(), SceneNames::kLevelList);
    EXPECT_FALSE(CPlayerPrefs::HasKey(Keys::action_time(Keys::show_ads)));
    tap("Level 1");
    EXPECT_EQ(played("click"), 1);
    EXPECT_TRUE(CPlayerPrefs::HasKey(Keys::action_time(Keys::show_ads)));  // the template's ad hook ran
    seconds(0.6f);
    EXPECT_EQ(GameState::chosenLevel, 1);
    EXPECT_EQ(Scenes::activeIndex(), SceneNames::kLevel);
}

TEST_F(Selection, PageButtonsAndDragsSettleOnPages) {
    open(SceneNames::kLevelList);
    SnapScrollRect* s = snap();
    tap("PreviousPage");  // already on the first page
    settle();
    EXPECT_EQ(s->index, 0);
    tap("NextPage");
    tap("NextPage");
    // From page 0 two presses reach the last page and the third has nowhere to go. It still
    // clicks, as did the press on the previous button, which makes four.
    tap("NextPage");
    EXPECT_EQ(played("click"), 4);
    settle();
    EXPECT_EQ(s->index, 2);
    EXPECT_FLOAT_EQ(position(), 1.0f);
    EXPECT_EQ(text("PageText"), "Page 3");

    // A slow drag that ends at 0.3 settles on page 1.
    PointerEvent e;
    s->onBeginDrag(e);
    find("Levels")->getComponent<ScrollView>()->setNormalizedPosition({0.3f, 0});
    // Half a second between begin and end makes the drag slow. 0.3 is 0.2 from page 1 and 0.3 from
    // page 0, so page 1 is nearer.
    seconds(0.5f);
    s->onEndDrag(e);
    EXPECT_EQ(s->index, 1);
    settle();
    EXPECT_FLOAT_EQ(position(), 0.5f);

    // A quick swipe to the left from page 1 turns on to page 2 a tenth of a second later.
    s->onBeginDrag(e);
    find("Levels")->getComponent<ScrollView>()->setNormalizedPosition({0.56f, 0});
    find("Levels")->getComponent<ScrollView>()->velocity = {-900, 0};
    // Two frames, about 0.03 s, count as a quick swipe.
    frames(2);
    s->onEndDrag(e);
    EXPECT_EQ(s->direction, 1);
    // The page is not chosen at release: the index is still 1 here, and the nine frames below take
    // it past the tenth of a second.
    EXPECT_EQ(s->index, 1);
    seconds(0.15f);
    EXPECT_EQ(s->index, 2);
    settle();
    EXPECT_FLOAT_EQ(position(), 1.0f);
}

TEST_F(Selection, DailyGiftOncePerCalendarDay) {
    struct Visit {
        std::time_t at;
        bool gift;
    };
    // The second and third visits are only 61 minutes apart, yet the third gets a gift because
    // midnight lies between them. The rule is the calendar day, not 24 hours.
    const std::time_t day = 20000 * 86400;
    setenv("TZ", "UTC0", 1);
    tzset();
    // A new device gets it at once; a second visit the same day does not; the next day does.
    for (Visit v : {Visit{day + 8 * 3600, true}, Visit{day + 23 * 3600, false}, Visit{day + 86400 + 60, true},
                    Visit{day + 86400 + 7200, false}}) {
        SCOPED_TRACE(v.at);
        clock = v.at;
        open(SceneNames::kWorlds);
        seconds(0.6f);
        EXPECT_EQ(DialogController::instance->IsDialogShowing(DialogType::DailyGift), v.gift);
        // The stored day is the visit's own either way: written with a gift, already there without
        // one.
        EXPECT_EQ(CPlayerPrefs::GetInt(Keys::day_action("daily_gift"), -1), PageSnap::LocalDayNumber(v.at));
    }
    unsetenv("TZ");
    tzset();
}

TEST_F(Selection, GiftBoxOpensOnceAndGivesItsHints) {
    struct Row {
        int minHint, maxHint;
    };
    // Equal limits fix the outcome to one or to two hints; the last row leaves it to chance, so
    // the checks below follow what was received.
    for (Row r : {Row{1, 1}, Row{2, 2}, Row{1, 2}}) {
        SCOPED_TRACE(r.maxHint);
        // A fresh store makes the gift due again and puts the hint count back to 5.
        SetUp();
        open(SceneNames::kWorlds);
        seconds(0.6f);
        auto* gift = dynamic_cast<GiftDialog*>(DialogController::instance->current.get());
        ASSERT_NE(gift, nullptr);
        gift->minHint = r.minHint;
        gift->maxHint = r.maxHint;
        tap("OpenBox");
        tap("OpenBox");  // a second press while it opens changes nothing
        EXPECT_EQ(gift->boxAnimator->currentStateName(), "Open");
        // The hints arrive about a second after the box starts to open: not yet after these 54
        // frames, but within the next 12.
        seconds(0.9f);
        EXPECT_EQ(GameState::hint.GetValue(), 5);
        seconds(0.2f);
        const int got = GameState::hint.GetValue() - 5;
        EXPECT_GE(got, r.minHint);
        EXPECT_LE(got, r.maxHint);
        EXPECT_EQ(text("HintCount"), std::to_string(5 + got));
        EXPECT_FALSE(gift->before->activeInHierarchy());
        EXPECT_EQ(gift->oneHint->activeInHierarchy(), got == 1);
        EXPECT_EQ(gift->multipleHints->activeInHierarchy(), got >= 2);
        if (got >= 2) {
            EXPECT_EQ(gift->multipleHintText->text, "Congratulations! You got " + std::to_string(got) + " hints");
            EXPECT_EQ(gift->multipleHintNumberText->text, std::to_string(got) + " x");
        }
        tap("Ok");
        seconds(0.5f);
        EXPECT_FALSE(DialogController::instance->IsDialogShowing());
        // Closing the dialog adds nothing more.
        EXPECT_EQ(GameState::hint.GetValue(), 5 + got);
    }
}

}  // namespace
