/*
 * Plays level 1 through the level scene, from the start through drops, completion and popping
 * cells to the dialogs that replay or move on. SetUp reads the level's text and opens the scene;
 * the tests then act through pointer input and taps on named objects, or call the MainController
 * directly where only its rules matter. Cells can be popped only after solve has placed every
 * piece and the arming wave has passed. Progress is kept in GameState, the stored unlock level and
 * the controller's popIn and totalPops.
 */
#include <string>

#include "platform/input/PointerEvent.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Text.h"
#include "shell/DialogController.h"
#include "shell/Keys.h"
#include "tile_fixture.h"
#include "tilepuzzle/CompleteDialog.h"
#include "tilepuzzle/LevelText.h"
#include "tilepuzzle/LevelController.h"
#include "tilepuzzle/MainController.h"
#include "tilepuzzle/PopDown.h"
#include "tilepuzzle/Utils.h"

using namespace engine;

namespace {

// Level 1 of world 1, whatever its board: the test reads the level to know where each piece goes.
struct LevelFlow : TileSceneTest {
    MainController* mc = nullptr;
    LevelText::Level level;
    int cells = 0;  // cells of the pieces that solve it
    void SetUp() override {
        TileSceneTest::SetUp();
        // The level is read separately from the scene, so the expected cell count does not come
        // from the code under test. Decoys are excluded because solve drops every piece in the
        // list.
        LevelText::Result r = LevelText::LoadLevel(GameLevel::ResourcePath(1, 1));
        ASSERT_TRUE(r.ok()) << r.message();
        level = *r.level;
        cells = 0;
        for (const auto& p : level.pieces) {
            ASSERT_FALSE(p.isRedundant) << "level 1 is expected to have no decoys";
            cells += static_cast<int>(p.cells.size());
        }
        // Six is the least that lets the pop test see the hand go: it checks cells - 2 pops one by
        // one, and the hand is gone only from the fourth.
        ASSERT_GE(cells, 6);
        openLevel(1, 1);
    }
    // The parameter hides the member named level, which keeps the text of level 1. The controller
    // pointer is fetched again on each call, since opening the scene replaces the one held before.
    void openLevel(int world, int level) {
        GameState::chosenWorld = world;
        GameState::chosenLevel = level;
        open(SceneNames::kLevel);
        mc = MainController::instance.get();
        ASSERT_NE(mc, nullptr);
    }
    static Vec2 at(const std::string& name) { return find(name)->canvasRect().center(); }
    // Picks a piece up by its anchor, slides the anchor onto the slot and lets go.
    static void drop(int piece, const std::string& slot) {
        const std::string name = "Piece " + std::to_string(piece);
        Input::pushPointer(at(name), true);
        // Gives the piece time to settle under the finger before the first gap is measured.
        frames(8);
        Vec2 finger = Input::pointerPosition();
        // Each round measures the gap still left between piece and slot and moves the finger by
        // that much, so the offset between finger and piece need not be known.
        for (int i = 1; i <= 4; ++i) {
            Vec2 delta = at(slot) - at(name);
            Input::pushPointer(finger + delta, true);
            finger = finger + delta;
            frames(1);
        }
        Input::pushPointer(finger, false);
        frames(1);
        // Waits for the glide to end; a piece still gliding has not covered its slots yet.
        seconds(1.2f);
    }
    // Every piece onto its solution place.
    void solve() {
        for (size_t i = 0; i < level.pieces.size(); ++i)
            drop(static_cast<int>(i), "Slot " + Utils::ConvertToString(level.pieces[i].cells.front()));
        seconds(0.5f);  // the arming wave
    }
    // The board cells, in the order the test pops them.
    std::string cell(int i) const {
        // The counter advances only on cells that are not stones, so for a cell, a stone and a
        // cell, index 1 gives the third entry.
        int n = 0;
        for (const auto& c : level.cells)
            if (!c.stone && n++ == i) return "Cell " + std::to_string(c.col) + "," + std::to_string(c.row);
        return "no cell";
    }
    static bool completeShowing() { return DialogController::instance->IsDialogShowing(DialogType::Complete); }
    static bool particles() { return World::get().find("CompleteParticles") != nullptr; }
};

TEST_F(LevelFlow, StartShowsTheLevelCountsItAndStopsTheMusic) {
    EXPECT_EQ(find("LevelText")->getComponent<Text>()->text, "Level 1");
    EXPECT_EQ(mc->totalPops, cells);
    EXPECT_EQ(Utils::GetNumMoves(1, 1), 1);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Prefs::store().getInt(Keys::Sound, -1), 0);
    EXPECT_TRUE(GameState::canPlay);
    EXPECT_FALSE(find("NextLevel")->transform.localScale.x > 0);
}

// Levels whose number leaves 3 when divided by 4 carry a gift: 3, 7 and 59 do, 4 and 60 do not.
// The box opens between 0.4 and 0.6 s after the call, and the received mark keeps it closed on the
// second call.
TEST_F(LevelFlow, GiftBoxOnEveryFourthLevelOnce) {
    struct Row {
        int level;
        bool gift;
    };
    for (Row r : {Row{3, true}, Row{4, false}, Row{7, true}, Row{59, true}, Row{60, false}}) {
        SCOPED_TRACE(r.level);
        mc->level = r.level;
        mc->ProcessLevelGift();
        seconds(0.4f);
        EXPECT_FALSE(DialogController::instance->IsDialogShowing(DialogType::LevelGift));
        seconds(0.2f);
        EXPECT_EQ(DialogController::instance->IsDialogShowing(DialogType::LevelGift), r.gift);
        EXPECT_EQ(Utils::IsGiftReceived(1, r.level), r.gift);
        DialogController::instance->CloseCurrentDialog();
        seconds(0.5f);
        mc->ProcessLevelGift();  // the level opened again
        seconds(0.6f);
        EXPECT_FALSE(DialogController::instance->IsDialogShowing(DialogType::LevelGift));
    }
}

TEST_F(LevelFlow, LevelThreeOpensItsGiftOnlyTheFirstTime) {
    LevelController::SetUnlockLevel(1, 3);
    openLevel(1, 3);
    seconds(0.6f);
    EXPECT_TRUE(DialogController::instance->IsDialogShowing(DialogType::LevelGift));
    tap("OpenBox");
    seconds(1.1f);
    // The hint count starts at 5, so anything above that came from the box.
    EXPECT_GT(GameState::hint.GetValue(), 5);
    openLevel(1, 3);
    seconds(0.6f);
    EXPECT_FALSE(DialogController::instance->IsDialogShowing());
}

TEST_F(LevelFlow, CompletingTheCurrentLevelUnlocksTheNextOnce) {
    mc->level = 5;
    LevelController::SetUnlockLevel(1, 5);
    mc->OnComplete(30);
    EXPECT_FALSE(GameState::canPlay);
    EXPECT_EQ(LevelController::GetUnlockLevel(1), 6);
    EXPECT_EQ(played("Complete"), 1);
    // The next button grows in 0.7 + 0.03 x 30 = 1.6 s later.
    seconds(1.55f);
    EXPECT_EQ(find("NextLevel")->transform.localScale.x, 0.0f);
    seconds(0.1f);
    EXPECT_GT(find("NextLevel")->transform.localScale.x, 0.0f);
    // The unlock level is already 6, past the level being completed, so a second completion must
    // not push it to 7.
    mc->OnComplete(30);
    EXPECT_EQ(LevelController::GetUnlockLevel(1), 6);
    mc->level = 3;  // a level already passed
    mc->OnComplete(12);
    EXPECT_EQ(LevelController::GetUnlockLevel(1), 6);
}

TEST_F(LevelFlow, SolvedBoardPopsCellByCellAndOpensTheCompleteDialog) {
    solve();
    EXPECT_FALSE(GameState::canPlay);
    EXPECT_EQ(LevelController::GetUnlockLevel(1), 2);
    EXPECT_EQ(Utils::GetNumMoves(1, 1), 1 + static_cast<int>(level.pieces.size()));  // the start and each drop
    EXPECT_NE(World::get().find("Hand"), nullptr);
    for (int i = 0; i < cells - 2; ++i) {
        SCOPED_TRACE(cell(i));
        tap(cell(i));
        EXPECT_EQ(mc->popIn, i + 1);
        // The hand stays through the third pop and is gone at the fourth.
        EXPECT_EQ(World::get().find("Hand") != nullptr, i + 1 <= 3);
    }
    // Tapping a popped cell again must not raise popIn, which would bring the dialog early; the
    // sound and vibration counts below confirm that nothing happened.
    tap(cell(0));  // a popped cell stays popped
    EXPECT_EQ(mc->popIn, cells - 2);
    // Two short of the count counts too (ten of twelve): the dialog opens a second after that pop,
    // and again a second after the last.
    tap(cell(cells - 2));
    tap(cell(cells - 1));
    EXPECT_EQ(mc->popIn, cells);
    seconds(0.8f);
    EXPECT_FALSE(completeShowing());
    seconds(0.15f);
    EXPECT_TRUE(completeShowing());
    EXPECT_TRUE(particles());
    // Kept only to compare identities, since the second opening replaces this dialog.
    Dialog* first = DialogController::instance->current.get();
    seconds(0.15f);
    EXPECT_TRUE(completeShowing());
    EXPECT_NE(DialogController::instance->current.get(), first);  // the second replaced the first
    EXPECT_EQ(played("popitSound"), cells);
    EXPECT_EQ(static_cast<int>(Vibration::requests().size()), cells);
    seconds(1.1f);
    EXPECT_TRUE(completeShowing());
}

TEST_F(LevelFlow, DecoysLeftOutTheDialogOpensAtTheLastArmedCell) {
    solve();
    // Set after solving and before the first pop. With 12 armed cells and a count of 14, ten pops
    // are four short and open nothing, while the twelfth is two short and opens the dialog.
    mc->totalPops = cells + 2;  // a two-cell decoy left in the bottom area: 12 armed of 14
    for (int i = 0; i < cells - 2; ++i) tap(cell(i));
    seconds(1.2f);
    EXPECT_FALSE(completeShowing());
    tap(cell(cells - 2));
    tap(cell(cells - 1));
    seconds(1.05f);
    EXPECT_TRUE(completeShowing());
}

TEST_F(LevelFlow, CompleteDialogReplaysOrGoesOn) {
    solve();
    for (int i = 0; i < cells; ++i) tap(cell(i));
    seconds(1.2f);
    ASSERT_TRUE(completeShowing());
    tap("Replay");
    seconds(1.5f);
    EXPECT_TRUE(GameState::canPlay);
    EXPECT_EQ(played("Replay"), 1);
    for (const auto& p : TileRegion::instance->pieces) EXPECT_EQ(p->status, Piece::Status::OnBottom) << p->id;
    EXPECT_EQ(mc->popIn, cells);  // pops are not undone

    // Next: the level list with the next level chosen; after level 60 it goes home instead.
    struct Row {
        int level, scene, chosenAfter;
    };
    for (Row r : {Row{1, SceneNames::kLevelList, 2}, Row{60, SceneNames::kHome, 60}}) {
        SCOPED_TRACE(r.level);
        openLevel(1, 1);
        // Only the chosen level is changed; the board of level 1 stays open. The dialog's Next
        // button works from this value, so level 60 needs no board of its own here.
        GameState::chosenLevel = r.level;
        DialogController::instance->ShowDialog(DialogType::Complete, DialogShow::REPLACE_CURRENT);
        seconds(0.5f);
        tap("Next");
        seconds(0.8f);
        EXPECT_EQ(Scenes::activeIndex(), r.scene);
        EXPECT_EQ(GameState::chosenLevel, r.chosenAfter);
    }
}

TEST_F(LevelFlow, PauseDialogReplaySendsThePiecesHome) {
    drop(0, "Slot " + Utils::ConvertToString(level.pieces[0].cells.front()));
    // Makes sure a piece is really on the board, or the check after the replay would pass without
    // anything having moved.
    ASSERT_EQ(TileRegion::instance->pieces[0]->status, Piece::Status::OnBoard);
    tap("ButtonPause");
    seconds(0.5f);
    tap("Replay");
    seconds(1.5f);
    EXPECT_FALSE(DialogController::instance->IsDialogShowing());
    EXPECT_EQ(TileRegion::instance->pieces[0]->status, Piece::Status::OnBottom);
    EXPECT_EQ(played("Replay"), 1);
}

TEST_F(LevelFlow, HintsAreSpentOnlyWhenOneIsShown) {
    ASSERT_EQ(GameState::hint.GetValue(), 5);
    tap("HintButton");
    EXPECT_TRUE(mc->increamentDone);
    EXPECT_EQ(GameState::hint.GetValue(), 4);
    EXPECT_EQ(find("HintText")->getComponent<Text>()->text, "4");
    frames(2);
    EXPECT_EQ(mc->totalPops, cells);  // the hint piece's cells are not pops
    // The hint layer breathes between 0.2 and 0.65.
    auto* group = find("HintPieces")->getComponent<AlphaGroup>();
    // The limits start outside the expected range so that the first samples replace them. The
    // tolerance is there because alpha is sampled once a frame and may miss the exact turning
    // points.
    float lo = 1, hi = 0;
    for (int i = 0; i < 90; ++i) {
        frames(1);
        lo = std::min(lo, group->alpha);
        hi = std::max(hi, group->alpha);
    }
    EXPECT_NEAR(lo, 0.2f, 0.03f);
    EXPECT_NEAR(hi, 0.65f, 0.03f);

    // With no hints left, a tap must leave the count at 0 instead of taking it to -1.
    GameState::hint.SetValue(0);
    tap("HintButton");
    EXPECT_EQ(GameState::hint.GetValue(), 0);
}

}  // namespace
