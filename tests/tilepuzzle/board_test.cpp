/*
 * Checks how a hexagonal board is built from level text, how pieces snap, land, go home and get
 * hinted, and when the board reports completion. Two plain tests call HexGrid's arithmetic
 * directly; the others load a board through the BoardTest fixture, then either question the region
 * with matchAt or act out a touch with press, slideAnchorTo and release. Loading comes before any
 * slot or piece lookup, and frames or seconds must pass before a scale or glide is checked,
 * because both run over time. Results are read from the slots, the pieces' status and the host's
 * counters.
 */
#include "tests/tilepuzzle/board_fixture.h"

#include <cmath>

#include "tilepuzzle/HexGrid.h"

using engine::Vec2;
using engine::Vec3;
using Status = Piece::Status;

namespace {
// Columns 0-3, rows 0-2, covered by two three-cell pieces and two more; a decoy rests aside.
const char* kBoard = "0,0|0,1|0,2|1,0|1,1|1,2|2,0|2,1|2,2|3,0|3,1|3,2|";
// The last column,row pair of an entry is the resting cell, the pairs before it are the solution
// cells with the anchor first, and a final r marks a decoy. So 0,2-1,1-1,2-5,1 covers (0,2), (1,1)
// and (1,2) and rests at (5,1), while 0,0-3,4-r is a one-cell decoy resting at (3,4).
const char* kPieces = "0,0-0,1-1,0-1,1|0,2-1,1-1,2-5,1|2,0-2,1-3,0-9,1|2,2-3,1-3,2-13,1|0,0-3,4-r|";

// Puts the piece's anchor cell at a world point (as a drag would), then asks the board.
bool matchAt(TileRegion& region, Piece& p, Vec3 anchorWorld) {
    // Parent and scale are settled first, so the world position set last is the one CheckMatch
    // sees. A resting piece is scaled to 0.53, which would draw its cells closer together than the
    // slots.
    p.object().setParent(MonoUtils::instance->dragRegion.get(), true);
    p.transform().localScale = Vec3::one();
    p.transform().setPosition(anchorWorld);
    return region.CheckMatch(p);
}
Vec3 world(const Tile& t) { return t.transform().position(); }
}  // namespace

// Columns are 63 apart starting at 42, rows are 72.744 apart, and an odd column is shifted by half
// a row, 36.372. Cell (2,1) is therefore at x = 42 + 2 x 63 = 168 and y = 36.372 + 72.744 =
// 109.116.
TEST(HexGrid, CellCentres) {
    EXPECT_TRUE(engine::approx(HexGrid::CellPosition(0, 0), Vec2(42, 36.372f)));
    EXPECT_TRUE(engine::approx(HexGrid::CellPosition(1, 0), Vec2(105, 72.744f)));
    EXPECT_TRUE(engine::approx(HexGrid::CellPosition(2, 1), Vec2(168, 109.116f)));
}

// Moving a piece by an odd number of columns swaps which of its columns carry the half-row shift,
// so cells an odd number of columns from the anchor need a row correction to keep the shape. From
// column 2 to (3,5), offset (1,0) becomes (4,6) rather than (4,5): both there and at the solution
// place the cell then lies 36.372 above its anchor in y.
TEST(HexGrid, OddMovesSwapTheHalfCellShift) {
    const std::vector<Vec2> offsets{{0, 0}, {0, 1}, {1, 0}};
    struct Case {
        float solutionCol;
        Vec2 at;
        std::vector<Vec2> covers;
    } cases[] = {
        {2, {3, 5}, {{3, 5}, {3, 6}, {4, 6}}},  // odd move to an odd column: +1
        {2, {4, 5}, {{4, 5}, {4, 6}, {5, 5}}},  // even move: unchanged
        {3, {4, 5}, {{4, 5}, {4, 6}, {5, 4}}},  // odd move to an even column: -1
        {3, {3, 5}, {{3, 5}, {3, 6}, {4, 5}}},  // at its own place
    };
    // The same vector serves every case, so MatchPositions has to replace its contents; appended
    // cells would fail the comparison from the second case on.
    std::vector<Vec2> out;
    for (const Case& c : cases) {
        HexGrid::MatchPositions(offsets, c.solutionCol, c.at, out);
        EXPECT_EQ(out, c.covers) << "from column " << c.solutionCol << " to " << c.at.x;
    }
}

TEST_F(BoardTest, LoadBuildsSlotsStonesPiecesAndSizesTheBoard) {
    load("0,0|0,1|0,2|0,3|1,0,1|", "0,0-0,1-1,1|0,2-0,3-3,1|");
    EXPECT_EQ(region->slots.size(), 4u);
    EXPECT_EQ(region->slots.entries().front().first, Vec2(0, 0));
    EXPECT_EQ(slot(1, 0), nullptr);  // a stone is no slot
    EXPECT_NE(engine::World::get().find("Stone 1,0"), nullptr);
    EXPECT_NE(engine::World::get().find("Slot 0,3"), nullptr);
    // The top value is 200 above the cell that last raised it (row 3), not above the highest cell.
    const float top = 72.744f * 3.5f + 200, minY = 36.372f;
    // Worked out, the width is 147 and the height 254.604 + 200 + 36.372 = 490.976, so the
    // region's local y is about -245.488.
    const Vec2 size = region->object().rectSize();
    EXPECT_NEAR(size.x, 105 - 42 + 84, 1e-3);  // the stone at column 1 counts
    EXPECT_NEAR(size.y, top + minY, 1e-3);
    EXPECT_NEAR(region->transform().localPosition.y, -size.y / 2, 1e-3);
    ASSERT_EQ(region->pieces.size(), 2u);
    Piece* p = piece(1);
    EXPECT_EQ(p->object().name, "Piece 1");
    EXPECT_EQ(p->status, Status::OnBottom);
    EXPECT_NEAR(p->transform().localScale.x, 0.53f, 1e-6);
    EXPECT_EQ(p->object().parent(), mono->piecesBottomTransform.get());
    // Tile positions are offsets from the anchor, not board cells: (0,2) and (0,3) become (0,0)
    // and (0,1).
    EXPECT_EQ(p->tilePositions, (std::vector<Vec2>{{0, 0}, {0, 1}}));
    // Its resting outline is left in the bottom area.
    EXPECT_NE(engine::World::get().find("Rest 3,1"), nullptr);
    // Outline cells are the resting cell plus each offset, here (3,1) + (0,1) = (3,2).
    EXPECT_NE(engine::World::get().find("Rest 3,2"), nullptr);
    EXPECT_TRUE(engine::approx(p->transform().position(), region->GetBotPosition({3, 1})));
}

TEST_F(BoardTest, SnapsOnlyWithinReachOfTheNearestFreeSlot) {
    load(kBoard, kPieces);
    Piece& p = *piece(0);
    const Vec3 s = world(*slot(0, 0));
    // Together with the miss at 0.41 below, this pins the snapping reach between 0.39 and 0.41
    // world units along x.
    EXPECT_TRUE(matchAt(*region, p, s + Vec3(0.39f, 0, 0)));
    ASSERT_EQ(p.matches.size(), 3u);
    EXPECT_EQ(p.matches[0].get(), slot(0, 0));
    EXPECT_EQ(p.matches[2].get(), slot(1, 0));
    // Highlights follow the match and are given back on the next one.
    auto lit = [&] {
        int n = 0;
        for (auto& c : mono->highlightsTransform->children()) n += c->activeSelf();
        return n;
    };
    EXPECT_EQ(lit(), 3);
    EXPECT_FALSE(matchAt(*region, p, s + Vec3(-0.41f, 0, 0)));  // out of reach of (0,0), farther from all others
    EXPECT_TRUE(p.matches.empty());
    EXPECT_EQ(lit(), 0);
}

// With two slots at exactly the same distance, the one listed first in the board text wins. The
// second text lists (0,1) before (0,0), so the expected winner changes while the geometry stays
// the same.
TEST_F(BoardTest, EquallyNearSlotsGoByBoardTextOrder) {
    for (const char* board : {"0,0|0,1|1,0|1,1|", "0,1|0,0|1,0|1,1|"}) {
        // Each board text needs a fresh scene; otherwise the second round would start from the
        // first round's state.
        SetUp();
        load(board, "0,0-0,3|");
        // The point halfway, nudged until both distances are the same float, as the board measures them.
        const engine::Mat4 m = mono->backgroundTilesTransform->transform.worldMatrix();
        const Vec3 a = m.transformPoint(slot(0, 0)->transform().localPosition);
        const Vec3 b = m.transformPoint(slot(0, 1)->transform().localPosition);
        Piece& p = *piece(0);
        Vec3 mid = (a + b) * 0.5f;
        // Halving a + b in floats need not give equal distances once the piece's transforms are
        // applied, so the loop measures the anchor tile where it really ends up and stops at an
        // exact tie.
        for (int i = 0; i < 64; ++i) {
            matchAt(*region, p, mid);
            Vec3 q = world(*p.tileCenter());
            float da = Vec3::distance(a, q), db = Vec3::distance(b, q);
            if (da == db) break;
            // Both slots are in column 0, so moving y is enough. One float step is taken towards
            // the slot that is currently farther away.
            mid.y = std::nextafter(mid.y, da < db ? b.y : a.y);
        }
        EXPECT_TRUE(matchAt(*region, p, mid));
        ASSERT_EQ(p.matches.size(), 1u);
        EXPECT_EQ(p.matches[0]->position, region->slots.entries().front().first) << board;
    }
}

TEST_F(BoardTest, CellsOffTheBoardOrCoveredRefuseTheFit) {
    load(kBoard, kPieces);
    Piece& p = *piece(0);  // (0,0) (0,1) (1,0)
    // At (0,2) its second cell would be (0,3), off the board: only the anchor slot was found.
    EXPECT_FALSE(matchAt(*region, p, world(*slot(0, 2))));
    // The search stops at the first cell that fails: the third cell would land on the free slot
    // (1,2), yet it is not added. A refused fit can thus leave a partial list, and only
    // CheckMatch's result tells whether the piece fits.
    ASSERT_EQ(p.matches.size(), 1u);
    EXPECT_EQ(p.matches[0].get(), slot(0, 2));
    // At (2,0) its third cell (3,0) is covered.
    slot(3, 0)->hasCover = true;
    EXPECT_FALSE(matchAt(*region, p, world(*slot(2, 0))));
    EXPECT_EQ(p.matches.size(), 2u);
}

TEST_F(BoardTest, DraggedOntoItsPlaceItLandsAndCounts) {
    load(kBoard, kPieces);
    Piece& p = *piece(0);
    // A press changes status, parent and sound at once, while the growth to full size takes a few
    // frames; the slide waits for it so that the anchor is moved at its final scale.
    press(p);
    EXPECT_EQ(p.status, Status::Dragging);
    EXPECT_EQ(p.object().parent(), mono->dragRegion.get());
    EXPECT_EQ(played("Select"), 1);
    frames(6);
    EXPECT_NEAR(p.transform().localScale.x, 1, 1e-4);
    slideAnchorTo(p, at(*slot(0, 0)));
    EXPECT_EQ(p.matches.size(), 3u);
    release();
    // The release only starts the glide. Status, parent and slot covers are checked after it has
    // ended.
    EXPECT_EQ(p.status, Status::OnTween);
    EXPECT_EQ(played("OnBoard"), 1);
    seconds(1);
    EXPECT_EQ(p.status, Status::OnBoard);
    EXPECT_EQ(p.object().parent(), mono->piecesTransform.get());
    EXPECT_TRUE(slot(0, 0)->hasCover && slot(0, 1)->hasCover && slot(1, 0)->hasCover);
    EXPECT_FALSE(slot(1, 1)->hasCover);
    EXPECT_EQ(p.boardPositions, (std::vector<Vec2>{{0, 0}, {0, 1}, {1, 0}}));
    EXPECT_EQ(p.tiles[2]->boardPosition, Vec2(1, 0));
    EXPECT_EQ(Utils::GetNumMoves(1, 1), 1);
    EXPECT_EQ(played("OnBottom"), 0);
    EXPECT_EQ(host->completions, 0);
}

TEST_F(BoardTest, APartialFitGoesHome) {
    load(kBoard, kPieces);
    Piece& p = *piece(0);
    // Over (0,2): only the anchor slot is free under it.
    press(p);
    frames(6);
    slideAnchorTo(p, at(*slot(0, 2)));
    EXPECT_EQ(p.matches.size(), 1u);
    release();
    EXPECT_EQ(p.status, Status::OnTween);
    seconds(1.5f);
    EXPECT_EQ(p.status, Status::OnBottom);
    EXPECT_EQ(played("OnBoard"), 0);
    EXPECT_EQ(played("OnBottom"), 1);
    EXPECT_TRUE(engine::approx(p.transform().position(), region->GetBotPosition(p.bottomPosition)));
    EXPECT_NEAR(p.transform().localScale.x, 0.53f, 1e-4);
    EXPECT_TRUE(p.shadows->activeSelf());
    // A move is counted for a landing, not for an attempt, so a piece that goes home leaves the
    // count at 0.
    EXPECT_EQ(Utils::GetNumMoves(1, 1), 0);
    for (const auto& [c, s] : region->slots.entries()) EXPECT_FALSE(s->hasCover);
}

TEST_F(BoardTest, TouchesWhileGlidingOrAfterTheEndDoNothing) {
    load(kBoard, kPieces);
    Piece& p = *piece(0);
    press(p);
    frames(6);
    slideAnchorTo(p, at(*slot(0, 0)));
    release();
    ASSERT_EQ(p.status, Status::OnTween);
    // A press during the glide must neither restart the drag nor stop the landing; the Select
    // count staying at 1 shows that it was ignored.
    press(p);
    release();
    EXPECT_EQ(played("Select"), 1);
    seconds(1);
    EXPECT_EQ(p.status, Status::OnBoard);

    // With play switched off, a press must not lift the piece, which would also uncover its slots.
    GameState::canPlay = false;
    press(p);
    EXPECT_EQ(p.status, Status::OnBoard);
    EXPECT_TRUE(slot(0, 0)->hasCover);
    release();
    EXPECT_EQ(played("Select"), 1);
}

TEST_F(BoardTest, PickingUpFromTheBoardUncoversAtOnce) {
    load(kBoard, kPieces);
    Piece& p = *piece(0);
    dropOn(p, at(*slot(0, 0)));
    ASSERT_EQ(p.status, Status::OnBoard);
    press(p);
    EXPECT_EQ(p.status, Status::Dragging);
    EXPECT_FALSE(slot(0, 0)->hasCover || slot(0, 1)->hasCover || slot(1, 0)->hasCover);
    EXPECT_TRUE(p.boardPositions.empty());
    // Letting go without any slide sends the piece home, even though the three slots it has just
    // left are free again.
    release();
    seconds(1.5f);
    EXPECT_EQ(p.status, Status::OnBottom);
}

TEST_F(BoardTest, TheLastLandingCompletesBeforeItsMoveIsCounted) {
    load(kBoard, kPieces);
    const Vec2 places[4] = {{0, 0}, {0, 2}, {2, 0}, {2, 2}};
    for (int i = 0; i < 4; ++i) dropOn(*piece(i), at(*slot(static_cast<int>(places[i].x), static_cast<int>(places[i].y))));
    ASSERT_EQ(host->completions, 1);
    // The host is told of completion before the fourth landing is added to the move count, so it
    // sees 3 and the stored count reaches 4 only afterwards. Swapping the two steps would change
    // what the host reads.
    EXPECT_EQ(host->movesAtCompletion, 3);
    EXPECT_EQ(Utils::GetNumMoves(1, 1), 4);
    // The decoy stays home; the completion counts the cells on the board.
    EXPECT_EQ(piece(4)->status, Status::OnBottom);
    // Four pieces of three cells make 12; the decoy's cell is left out, and so is its entry in the
    // stored pieces.
    EXPECT_EQ(host->completedTiles, 12);
    ASSERT_EQ(region->levelPrefs->piecesPrefs.size(), 4u);
    EXPECT_EQ(region->levelPrefs->piecesPrefs[1].boardPosition, "0,2");
    EXPECT_EQ(region->levelPrefs, host->levelPrefs);
    EXPECT_FALSE(GameState::canPlay);
}

TEST_F(BoardTest, ReplaySendsBoardPiecesHomeAtSpeed20Silently) {
    load(kBoard, kPieces);
    const Vec2 places[4] = {{0, 0}, {0, 2}, {2, 0}, {2, 2}};
    for (int i = 0; i < 4; ++i) dropOn(*piece(i), at(*slot(static_cast<int>(places[i].x), static_cast<int>(places[i].y))));
    ASSERT_EQ(host->completions, 1);
    // Clears the sounds of the four drops, so that anything logged later comes from the return
    // home.
    engine::AudioDevice::clearPlayLog();
    Piece& p = *piece(3);
    // Speed is distance over time, so the glide lasts the distance divided by 20 seconds. The
    // checks 0.05 s before and after that moment bracket the arrival.
    const float glide = Vec3::distance(p.transform().position(), region->GetBotPosition(p.bottomPosition)) / 20;
    // Completion has switched play off, yet MoveToBottom still works. Calling it on the decoy,
    // which is already at the bottom, starts no glide.
    for (int i = 0; i < 5; ++i) piece(i)->MoveToBottom();
    EXPECT_EQ(p.status, Status::OnTween);
    EXPECT_EQ(piece(4)->status, Status::OnBottom);
    EXPECT_FALSE(slot(3, 2)->hasCover);
    seconds(glide - 0.05f);
    EXPECT_EQ(p.status, Status::OnTween);
    seconds(0.1f);
    EXPECT_EQ(p.status, Status::OnBottom);
    EXPECT_TRUE(engine::AudioDevice::playLog().empty());
    // The board can be filled again.
    GameState::canPlay = true;
    for (int i = 0; i < 4; ++i) dropOn(*piece(i), at(*slot(static_cast<int>(places[i].x), static_cast<int>(places[i].y))));
    EXPECT_EQ(host->completions, 2);
}

TEST_F(BoardTest, HintsPointAtAFreeSolutionPlaceOfTheSameShape) {
    // Two same-shaped pieces: 0 belongs on column 0, 1 on column 1.
    load("0,0|0,1|1,0|1,1|", "0,0-0,1-2,1|1,0-1,1-6,1|");
    // Piece 1 lies on piece 0's place: that is right for its shape; piece 0 is hinted to column 1.
    dropOn(*piece(1), at(*slot(0, 0)));
    ASSERT_EQ(piece(1)->status, Status::OnBoard);
    ASSERT_TRUE(region->ShowHint());
    ASSERT_EQ(region->hintPieces.size(), 1u);
    Piece& hint = *region->hintPieces[0];
    // The hint carries piece 0's id but piece 1's solution cells, because same-shaped pieces may
    // trade places and column 0 is already taken.
    EXPECT_EQ(hint.id, 0);
    EXPECT_EQ(hint.defaultPositions, piece(1)->defaultPositions);
    EXPECT_TRUE(engine::approx(hint.transform().localPosition, TileRegion::GetLocalPosition(1, 0)));
    seconds(0.5f);
    EXPECT_NEAR(hint.transform().localScale.x, 1, 1e-4);
    // Piece 0 has its hint and piece 1 lies right: nothing more to show.
    EXPECT_FALSE(region->ShowHint());
}

TEST_F(BoardTest, NoHintWhenEveryPieceLiesRight) {
    // The decoy is the third entry. It stays at the bottom throughout, so it neither holds up
    // completion nor earns a hint.
    load("0,0|0,1|1,0|1,1|", "0,0-0,1-2,1|1,0-1,1-6,1|1,0-9,1-r|");
    dropOn(*piece(0), at(*slot(0, 0)));
    EXPECT_EQ(host->completions, 0);
    dropOn(*piece(1), at(*slot(1, 0)));
    ASSERT_EQ(host->completions, 1);
    EXPECT_FALSE(region->ShowHint());
    EXPECT_TRUE(region->hintPieces.empty());
}

TEST_F(BoardTest, AStoredPlacementPutsPiecesOnTheBoard) {
    // The stored placement must be in the host before load, which applies it. Entries are matched
    // by piece id, not by their order: piece 1 comes first here.
    host->levelPrefs->piecesPrefs = {{1, "1,0"}, {0, "5,5"}};  // piece 0's place is off the board
    load("0,0|0,1|1,0|1,1|", "0,0-0,1-2,1|1,0-1,1-6,1|");
    EXPECT_EQ(piece(1)->status, Status::OnBoard);
    EXPECT_EQ(piece(1)->object().parent(), mono->piecesTransform.get());
    EXPECT_TRUE(slot(1, 0)->hasCover && slot(1, 1)->hasCover);
    EXPECT_EQ(piece(0)->status, Status::OnBottom);
    EXPECT_FALSE(slot(0, 0)->hasCover);
    EXPECT_TRUE(engine::Log::contains("does not fit the board"));
}
