/*
 * Tests puzzle levels as data: the rules a level must meet, the text its pieces are stored in, and
 * the loading of whole levels. Most tests start from squareLevel(), a small valid level, and
 * damage a copy, so that a refusal can be traced to one change. validateLevel() runs before
 * checkCoverage(), and a level may pass the first and fail the second. The last test sends the
 * same square through two files on disk, where shapes and pieces are joined by level index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>

#include "platform/core/Log.h"
#include "popitpuzzle/PuzzleColors.h"
#include "popitpuzzle/PuzzleData.h"
#include "popitpuzzle/Puzzles.h"

using engine::Vec2;
using popitpuzzle::PieceDef;
using popitpuzzle::PuzzleLevel;

namespace {

// A 4 x 4 square with one bubble in each quarter, cut into a left half and two right quarters.
PuzzleLevel squareLevel() {
    PuzzleLevel l;
    l.index = 0;
    l.shape.id = 0;
    l.shape.name = "Test";
    l.shape.bodyColor = engine::Color::rgb(0xff8fb8);
    l.shape.bubbleRadius = 0.6f;
    l.shape.outline = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    for (Vec2 c : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) l.shape.bubbles.push_back({c, 0.6f, 0, 0});
    l.totalBubbles = 4;
    // The cells reach out to 3 while the body ends at 2, so a cell may overhang the outline.
    // Corners run counter-clockwise; the checker refuses the reverse order. The left cell holds
    // the two bubbles at x = -1, the others one each.
    l.pieces = {{1, {{-3, -3}, {0, -3}, {0, 3}, {-3, 3}}},
                {2, {{0, 0}, {3, 0}, {3, 3}, {0, 3}}},
                {3, {{0, -3}, {3, -3}, {3, 0}, {0, 0}}}};
    return l;
}

}  // namespace

TEST(PuzzleData, TheCheckerAcceptsATilingAndNamesWhatIsWrongWithOthers) {
    std::string why;
    ASSERT_TRUE(popitpuzzle::validateLevel(squareLevel(), &why)) << why;
    ASSERT_TRUE(popitpuzzle::checkCoverage(squareLevel(), &why)) << why;

    // Each row spoils a fresh square in one way. In the gap row piece 2 starts at x = 0.5, so the
    // strip from 0 to 0.5 in the upper half belongs to no piece; in the overlap row it starts at
    // -1 and shares a strip one unit wide with piece 1.
    struct Case {
        const char* what;
        void (*spoil)(PuzzleLevel&);
        bool cheap;  // caught by the check the game makes, not only by the coverage check
        const char* message;
    } cases[] = {
        {"two pieces", [](PuzzleLevel& l) { l.pieces.pop_back(); }, true, "2 pieces"},
        {"id 0", [](PuzzleLevel& l) { l.pieces[0].id = 0; }, true, "piece id 0"},
        {"id 8", [](PuzzleLevel& l) { l.pieces[2].id = 8; }, true, "piece id 8"},
        {"an id twice", [](PuzzleLevel& l) { l.pieces[2].id = 2; }, true, "twice"},
        {"clockwise cell", [](PuzzleLevel& l) { std::reverse(l.pieces[0].cell.begin(), l.pieces[0].cell.end()); }, true, "convex"},
        {"bubble count", [](PuzzleLevel& l) { l.totalBubbles = 5; }, true, "total bubbles 5"},
        {"a gap", [](PuzzleLevel& l) { l.pieces[1].cell = {{0.5f, 0}, {3, 0}, {3, 3}, {0.5f, 3}}; }, false, "in 0 pieces"},
        {"an overlap", [](PuzzleLevel& l) { l.pieces[1].cell = {{-1, 0}, {3, 0}, {3, 3}, {-1, 3}}; }, false, "in 2 pieces"},
        {"a sliver", [](PuzzleLevel& l) {
             // The body begins at x = -2, so this cell keeps a strip 0.1 wide and 4 high, 0.4 of
             // the body's 16 square units. The other two cells move to -1.9 as well, which leaves
             // no gap that could be reported instead.
             l.pieces[0].cell = {{-3, -3}, {-1.9f, -3}, {-1.9f, 3}, {-3, 3}};
             l.pieces[1].cell = {{-1.9f, 0}, {3, 0}, {3, 3}, {-1.9f, 3}};
             l.pieces[2].cell = {{-1.9f, -3}, {3, -3}, {3, 0}, {-1.9f, 0}};
         }, false, "almost nothing"},
    };
    for (const auto& c : cases) {
        PuzzleLevel l = squareLevel();
        c.spoil(l);
        std::string error;
        // The && stops at the first refusal, so error holds the message of the check that failed.
        bool ok = popitpuzzle::validateLevel(l, &error) && popitpuzzle::checkCoverage(l, &error);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        if (c.cheap) {
            // A null error pointer is allowed: the level is refused without a message.
            EXPECT_FALSE(popitpuzzle::validateLevel(l, nullptr)) << c.what;
        }
    }
}

TEST(PuzzleData, APieceInTwoPartsIsRefused) {
    // A U-shaped body whose upper cell holds both arms but not the bottom joining them.
    PuzzleLevel l = squareLevel();
    l.shape.outline = {{-2, -2}, {2, -2}, {2, 2}, {1, 2}, {1, -1}, {-1, -1}, {-1, 2}, {-2, 2}};
    l.shape.bubbles = {{{-1.5f, 0.5f}, 0.35f, 0, 0}, {{1.5f, 0.5f}, 0.35f, 0, 0}, {{0, -1.5f}, 0.35f, 0, 0}};
    l.shape.bubbleRadius = 0.35f;
    l.totalBubbles = 3;
    // Piece 1 starts at y = -0.5, above the joining bar, whose top is at y = -1. Inside the body
    // it is therefore two strips, x from -2 to -1 and from 1 to 2. The cell itself is a plain
    // rectangle, so validateLevel() has nothing to object to.
    l.pieces = {{1, {{-3, -0.5f}, {3, -0.5f}, {3, 3}, {-3, 3}}},
                {2, {{-3, -3}, {0, -3}, {0, -0.5f}, {-3, -0.5f}}},
                {3, {{0, -3}, {3, -3}, {3, -0.5f}, {0, -0.5f}}}};
    std::string why;
    ASSERT_TRUE(popitpuzzle::validateLevel(l, &why)) << why;
    EXPECT_FALSE(popitpuzzle::checkCoverage(l, &why));
    EXPECT_NE(why.find("piece 1 falls apart"), std::string::npos) << why;
}

TEST(PuzzleData, PiecesTextRoundTripsAndMalformedLinesAreRefusedWithTheirLine) {
    popitpuzzle::PiecesRecord r{3, 4, squareLevel().pieces, 0};
    const std::string text = popitpuzzle::formatPieces({r});
    // The comment and the blank line put in front must be skipped without upsetting the records
    // after them.
    auto back = popitpuzzle::parsePieces("# comment\n\n" + text, nullptr);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ((*back)[0].index, 3);
    EXPECT_EQ((*back)[0].totalBubbles, 4);
    ASSERT_EQ((*back)[0].pieces.size(), 3u);
    EXPECT_EQ((*back)[0].pieces[1].cell[2].x, 3);

    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"level 0 4\npiece 1 3\nv 0 0\nv 1 x\n", "line 4: expected \"v <x> <y>\""},
        {"piece 1 3\n", "line 1: piece outside a level"},
        {"level 0 4\nlevel 1 4\n", "line 2: level inside a level"},
        {"level 0 4\npiece 1 2\n", "line 2: a cell has 3 to"},
        {"level 0 4\npiece 1 3\nv 0 0\n", "ends inside a cell"},
        {"level 0 4\n", "ends inside a level"},
        {"level 0 4\nslot 1\n", "unknown record \"slot\""},
        {"level 0 nan\n", "line 1: expected \"level <index> <bubbles>\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(popitpuzzle::parsePieces(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(PuzzleData, EveryAuthoredLevelLoadsWithThreeToSevenPiecesAndTheColoursAreComplete) {
    engine::Log::setQuiet(true);
    for (int i = 0; i < popitpuzzle::kLevelCount; ++i) {
        const PuzzleLevel* l = Puzzles::get(i);
        ASSERT_NE(l, nullptr) << "level " << i;
        EXPECT_EQ(l->index, i);
        EXPECT_GE(l->pieces.size(), 3u);
        EXPECT_LE(l->pieces.size(), 7u);
        EXPECT_EQ(l->totalBubbles, l->shape.totalBubbles());
    }
    // Level 45 is the last, so 46 and -1 are the nearest indices outside the range, and both give
    // null.
    EXPECT_EQ(Puzzles::get(46), nullptr);
    EXPECT_EQ(Puzzles::get(-1), nullptr);
    EXPECT_EQ(Puzzles::get(0)->pieces.size(), 3u);  // the first level is the easiest
    EXPECT_EQ(Puzzles::get(45)->pieces.size(), 7u);
    EXPECT_GE(PuzzleColors::all().size(), 6u);
    for (size_t i = 0; i < PuzzleColors::all().size(); ++i) {
        auto px = Puzzles::colorPixels(static_cast<int>(i));
        ASSERT_TRUE(px);
        EXPECT_EQ(px->width, PuzzleColors::kTextureSize);
    }
}

TEST(PuzzleData, ADamagedLevelIsLeftOutWithALogLine) {
    const std::string dir = ::testing::TempDir();
    const std::string shapes = dir + "/puzzle_shapes.txt", pieces = dir + "/puzzle_pieces.txt";
    popit::BoardDef shape = squareLevel().shape;
    std::FILE* f = std::fopen(shapes.c_str(), "wb");
    std::string text = popit::formatBoards({shape});
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    // The shapes file holds only shape 0, so the record for level 1 has nothing to join.
    popitpuzzle::PiecesRecord good{0, 4, squareLevel().pieces, 0}, noShape{1, 4, squareLevel().pieces, 0};
    popitpuzzle::PiecesRecord bad = good;
    bad.pieces[2].id = 9;
    // The first round shows that a level without a shape does not take its good neighbour down
    // with it; the second that a bad piece id drops level 0 itself.
    for (auto [records, present, message] :
         {std::tuple{std::vector{good, noShape}, true, "level 1 has no shape"}, std::tuple{std::vector{bad}, false, "piece id 9"}}) {
        f = std::fopen(pieces.c_str(), "wb");
        text = popitpuzzle::formatPieces(records);
        std::fwrite(text.data(), 1, text.size(), f);
        // Closing flushes the buffered text, so it must come before loadLevels() reads the file.
        std::fclose(f);
        // Emptied each round, so that a message found below comes from this load.
        engine::Log::clear();
        auto levels = popitpuzzle::loadLevels(shapes, pieces);
        // The list keeps its full length and a refused level leaves an empty slot, so positions
        // still match level indices.
        ASSERT_EQ(levels.size(), 46u);
        EXPECT_EQ(levels[0].has_value(), present);
        EXPECT_FALSE(levels[1].has_value());
        EXPECT_TRUE(engine::Log::contains(message)) << message;
    }
}
