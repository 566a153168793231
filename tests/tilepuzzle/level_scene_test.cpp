#include "tests/tilepuzzle/tile_fixture.h"

#include "platform/core/Log.h"
#include "tilepuzzle/Piece.h"
#include "tilepuzzle/TileRegion.h"

using Status = Piece::Status;

TEST_F(TileSceneTest, LevelSceneBuildsTheChosenLevel) {
    open(SceneNames::kLevel);
    ASSERT_TRUE(TileRegion::instance);
    TileRegion& region = *TileRegion::instance;
    EXPECT_EQ(region.slots.size(), 9u);  // world 1 level 1: three rows of three
    EXPECT_NE(find("Piece 2"), nullptr);
    EXPECT_NE(find("Slot 2,2"), nullptr);
    EXPECT_NE(find("BottomRegion"), nullptr);
    EXPECT_NE(find("goBack"), nullptr);
    EXPECT_EQ(CPlayerPrefs::GetInt("num_move_1_1", 0), 1);  // the start counts
    // A hint piece shows a place and cannot be taken: the press reaches no piece.
    ASSERT_TRUE(region.ShowHint());
    seconds(0.5f);
    Piece& hint = *region.hintPieces.front();
    engine::Input::pushPointer(hint.tileCenter()->object().canvasRect().center(), true);
    frames(2);
    EXPECT_EQ(hint.status, Status::OnBottom);
    EXPECT_EQ(played("Select"), 0);
    engine::Input::pushPointer(hint.tileCenter()->object().canvasRect().center(), false);
    frames(1);
}

TEST_F(TileSceneTest, MissingOrBrokenLevelGoesBackToTheList) {
    GameState::chosenLevel = 61;  // no such file
    open(SceneNames::kLevel);
    frames(2);
    seconds(0.5f);
    EXPECT_EQ(engine::Scenes::activeIndex(), SceneNames::kLevelList);
    EXPECT_TRUE(engine::Log::contains("Levels/World_1/Level_61"));
}
