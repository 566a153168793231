/*
 * Drives the level maker with taps and drags, then compares the text it holds with the working
 * copy on disk. Tapping a grid cell clears it: the cells left over make the board text, and on a
 * finished board the cleared cells become pieces. The piece test therefore generates the positions
 * first and cuts afterwards. Reopening the scene builds a new controller from the working copy,
 * which is how the tests show that a step was saved.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "tile_fixture.h"
#include "tilepuzzle/MakeLevelController.h"
#include "tilepuzzle/TilePuzzleScenes.h"
#include "tilepuzzle/TileRegion2.h"
#include "tilepuzzle/Utils.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The level maker on world 1, level 5, with a grid of 3 columns and 2 rows; working copies in a
// fresh folder.
struct Maker : TileSceneTest {
    fs::path dir;
    MakeLevelController* mc = nullptr;
    void SetUp() override {
        TileSceneTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("popit-maker-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        MakeLevelController::folder = dir.string();
        TilePuzzleScenes::SetMakerLevel(1, 5);
        openMaker();
    }
    void TearDown() override {
        MakeLevelController::folder.clear();
        fs::remove_all(dir);
        TileSceneTest::TearDown();
    }
    void openMaker() {
        Scenes::load(SceneNames::kLevelMaker);
        frames(1);  // assembled; its first frame is next
        // The size is given rows first while cell names are column first, so {2, 3} yields "Grid
        // 0,0" to "Grid 2,1". It has to be set before the scene's first frame.
        TileRegion2::instance->size = {2, 3};
        frames(2);
        // Fetched again after each load, because a reload replaces the controller. The assertion
        // below leaves only this helper, not the calling test.
        mc = MakeLevelController::instance.get();
        ASSERT_NE(mc, nullptr);
    }
    // A missing file gives an empty string, so a search for expected text fails instead of
    // crashing.
    std::string workingCopy() const {
        std::ifstream in(dir / "MakeLevels/World_1/Level_5.txt");
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void clear(const std::string& cells) {
        std::istringstream in(cells);
        std::string c;
        while (in >> c) tap("Grid " + c);
    }
    static int count(const std::string& prefix) {
        int n = 0;
        for (int c = 0; c < 17; ++c)
            for (int r = 0; r < 7; ++r) n += World::get().find(prefix + std::to_string(c) + "," + std::to_string(r)) != nullptr;
        return n;
    }
};

TEST_F(Maker, FullGridBecomesTheBoardText) {
    EXPECT_TRUE(Utils::IsMakingLevel());
    EXPECT_EQ(count("Grid "), 6);
    EXPECT_EQ(count("Bottom "), 17 * 7);
    tap("GeneratePositions");
    // Cells run column by column, and each one, the last included, ends in a bar.
    EXPECT_EQ(mc->gameLevel.positions, "0,0|0,1|1,0|1,1|2,0|2,1|");
    EXPECT_TRUE(Log::contains("0,0|0,1|1,0|1,1|2,0|2,1|"));
    EXPECT_NE(workingCopy().find("positions 0,0|0,1|1,0|1,1|2,0|2,1|\n"), std::string::npos);

    // A cleared cell is left out.
    clear("1,1");
    tap("GeneratePositions");
    EXPECT_EQ(mc->gameLevel.positions, "0,0|0,1|1,0|2,0|2,1|");
}

TEST_F(Maker, CutPiecesDecoyAndRestingCells) {
    tap("GeneratePositions");
    openMaker();  // reopened: only the board's cells
    EXPECT_EQ(static_cast<int>(mc->listSlots.size()), 6);

    clear("0,0 0,1");
    tap("GeneratePieces");
    EXPECT_EQ(mc->pieces.size(), 1u);
    // A piece lists its board cells and then, as the last pair, the cell it rests on.
    EXPECT_TRUE(Log::contains("0,0-0,1-0,0|"));
    tap("GeneratePieces");  // nothing newly cleared: nothing changes
    EXPECT_EQ(mc->pieces.size(), 1u);
    EXPECT_EQ(mc->totalTiles, 2);
    // The level's piece text stays empty while only 2 of the 6 cells are cut.
    EXPECT_EQ(mc->gameLevel.pieces, "");

    clear("1,0 1,1");
    tap("GetRedundant");
    EXPECT_EQ(mc->redundantPiece, "1,0-1,1-0,0-r|");
    clear("2,0 2,1");
    tap("GeneratePieces");
    // The decoy does not use up its cells: 1,0 and 1,1 also belong to the second piece, so 2 + 4
    // cells cover the board. The decoy, marked "-r", goes last although it was made earlier.
    EXPECT_EQ(mc->gameLevel.pieces, "0,0-0,1-0,0|1,0-1,1-2,0-2,1-0,0|1,0-1,1-0,0-r|");
    frames(2);
    ASSERT_NE(World::get().find("Piece 2"), nullptr);
    EXPECT_NE(workingCopy().find("pieces 0,0-0,1-0,0|1,0-1,1-2,0-2,1-0,0|1,0-1,1-0,0-r|\n"), std::string::npos);

    // All rest at (0,0), the last one on top: it is dragged onto the bottom grid's cell (5,1), then
    // the resting cells are written.
    Vec2 from = find("Piece 2")->canvasRect().center();
    Vec2 to = find("Bottom 5,1")->canvasRect().center();
    Input::pushPointer(from, true);
    frames(2);
    // Four steps of a quarter each, with a frame between them, make this a drag; the last step
    // lands exactly on the target.
    for (int i = 1; i <= 4; ++i) {
        Input::pushPointer(from + (to - from) * (static_cast<float>(i) / 4), true);
        frames(1);
    }
    Input::pushPointer(to, false);
    frames(1);
    seconds(1.0f);
    tap("AdjustPieces");
    EXPECT_EQ(mc->gameLevel.pieces, "0,0-0,1-0,0|1,0-1,1-2,0-2,1-0,0|1,0-1,1-5,1-r|");
    tap("CheckLevel");
    EXPECT_EQ(find("Status")->getComponent<Text>()->text, "The level passes the game's check");

    // Reopened, the working copy comes back with its pieces where they rest.
    openMaker();
    EXPECT_EQ(mc->gameLevel.pieces, "0,0-0,1-0,0|1,0-1,1-2,0-2,1-0,0|1,0-1,1-5,1-r|");
    EXPECT_NE(World::get().find("Piece 2"), nullptr);
    tap("ShowHint");
    EXPECT_NE(World::get().find("Hint 0"), nullptr);
}

TEST_F(Maker, DamagedWorkingCopyStartsAFreshGridAndIsKept) {
    fs::create_directories(dir / "MakeLevels/World_1");
    { std::ofstream(dir / "MakeLevels/World_1/Level_5.txt") << "positions 0,0|x,1|\npieces \n"; }
    // The stream above is a temporary, closed at the end of its statement, so the whole text is on
    // disk before the maker reads it.
    openMaker();
    EXPECT_EQ(count("Grid "), 6);
    EXPECT_TRUE(Log::contains("Level maker"));
    EXPECT_NE(workingCopy().find("x,1"), std::string::npos);  // nothing written until the designer does
}

}  // namespace
