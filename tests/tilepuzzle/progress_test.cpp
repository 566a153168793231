/*
 * Checks how tile puzzle progress is stored: the defaults on an empty store, the literal keys that
 * values are written under, and the text form of a cell. Values go in through the game's helpers
 * and are read back through CPlayerPrefs, so a renamed key fails here before it loses players'
 * progress.
 */
#include <gtest/gtest.h>

#include "platform/services/PrefStore.h"
#include "shell/CPlayerPrefs.h"
#include "tilepuzzle/GameLevel.h"
#include "tilepuzzle/GameState.h"
#include "tilepuzzle/LevelController.h"
#include "tilepuzzle/Utils.h"

using engine::Vec2;

namespace {
// Preferences are shared by the whole process, so they are reset before each test; the default
// checks depend on that.
struct Progress : ::testing::Test {
    void SetUp() override {
        engine::Prefs::setStore(nullptr);
        CPlayerPrefs::resetForTests();
    }
};
}  // namespace

TEST_F(Progress, KeysAndDefaults) {
    EXPECT_EQ(GameLevel::ResourcePath(2, 17), "Levels/World_2/Level_17");
    EXPECT_EQ(LevelController::GetUnlockLevel(2), 1);
    EXPECT_EQ(Utils::GetNumMoves(1, 3), 0);
    EXPECT_FALSE(Utils::IsGiftReceived(1, 3));
    EXPECT_EQ(Utils::GetLevelData(1, 3), "");
    EXPECT_EQ(Utils::GetNumHint(), 5);
    EXPECT_EQ(GameState::hint.GetValue(), 5);
    EXPECT_EQ(LevelController::GetCurrentLevel(), 1);
    EXPECT_EQ(LevelController::GetMovedLevel(), 1);
    // The second argument is the default, returned because level 4 has no stars stored.
    EXPECT_EQ(LevelController::GetNumStar(4, 7), 7);

    Utils::IncreaseNumMoves(1, 3);
    Utils::IncreaseNumMoves(1, 3);
    Utils::ReceiveGift(1, 3);
    LevelController::SetUnlockLevel(2, 61);
    Utils::SetLevelData(1, 3, "0-4,2");
    // Written through the secure store under the literal keys.
    EXPECT_EQ(CPlayerPrefs::GetInt("num_move_1_3", 0), 2);
    EXPECT_TRUE(CPlayerPrefs::GetBool("received_gift_1_3", false));
    EXPECT_EQ(CPlayerPrefs::GetInt("unlocked_level_world_2", 0), 61);
    EXPECT_EQ(CPlayerPrefs::GetString("level_data_1_3", ""), "0-4,2");
    // Keys name the world before the level; this would exist if the two were swapped.
    EXPECT_FALSE(CPlayerPrefs::HasKey("num_move_3_1"));
}

TEST_F(Progress, StarsAreNeverLowered) {
    LevelController::SetNumStar(5, 3);
    LevelController::SetNumStar(5, 2);
    EXPECT_EQ(CPlayerPrefs::GetInt("num_star_level_5", 0), 3);
}

TEST_F(Progress, HintCountNotifiesItsListener) {
    int calls = 0;
    GameState::hint.onValueChanged = [&] { ++calls; };
    GameState::hint.ChangeValue(-1);
    // The listener captures a local by reference and the hint count outlives the test, so it must
    // be removed before returning.
    GameState::hint.onValueChanged = nullptr;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CPlayerPrefs::GetInt("hint", 0), 4);
}

TEST(CellText, RoundTripAndLenientReading) {
    EXPECT_EQ(Utils::ConvertToString({4, 2}), "4,2");
    EXPECT_EQ(Utils::ConvertToVector2("4,2"), Vec2(4, 2));
    EXPECT_EQ(Utils::ConvertToVector2("4,2,9"), Vec2(4, 2));
    // Text without two numbers reads as (0,0), and above, a third number is dropped.
    EXPECT_EQ(Utils::ConvertToVector2("x"), Vec2(0, 0));
    EXPECT_EQ(Utils::ConvertToVector2(""), Vec2(0, 0));
}
