/*
 * Checks the reading, validation and writing of level text, from single cells and pieces up to
 * whole files. The tests go from the small readers to ParseLevel, which reports a line and a
 * reason on failure, and end with Validate, which takes the two fields without a file around them.
 */
#include <gtest/gtest.h>

#include "tilepuzzle/LevelText.h"

using engine::Vec2;
using namespace LevelText;

// A bar ends an entry, so the last one may be left out and a lone bar gives no cells. A third
// field of 1 turns a cell into a stone.
TEST(LevelText, BoardEntriesTrailingBarAndStones) {
    auto a = ReadCells("0,0|1,0|");
    auto b = ReadCells("0,0|1,0");
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(a[1].col, 1);
    EXPECT_EQ(b[1].col, 1);
    EXPECT_TRUE(ReadCells("|").empty());
    auto s = ReadCells("0,0|2,0,1|");
    EXPECT_FALSE(s[0].stone);
    EXPECT_TRUE(s[1].stone);
    EXPECT_EQ(s[1].col, 2);
}

// The decoy mark is taken off before the last pair is read as the resting cell, so both spellings
// give the same cells and the same place.
TEST(LevelText, PieceEntriesWithAndWithoutDecoyMark) {
    PieceEntry d = ReadPiece("2,3-2,4-5,0-r");
    EXPECT_TRUE(d.isRedundant);
    EXPECT_EQ(d.cells, (std::vector<Vec2>{{2, 3}, {2, 4}}));
    EXPECT_EQ(d.bottomPosition, Vec2(5, 0));
    PieceEntry p = ReadPiece("2,3-2,4-5,0");
    EXPECT_FALSE(p.isRedundant);
    EXPECT_EQ(p.cells, d.cells);
    EXPECT_EQ(p.bottomPosition, d.bottomPosition);
    // Ids count only non-empty entries.
    auto all = ReadPieces("0,0-0,1-1,0-3,1||1,1-6,1-r|");
    // The empty entry between the two bars is skipped, so the decoy gets index 1, not 2.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[1].isRedundant);
    EXPECT_EQ(all[1].cells, (std::vector<Vec2>{{1, 1}}));
}

TEST(LevelText, AcceptsAWellFormedFile) {
    // The text mixes a comment line, a carriage return and a blank line, none of which may disturb
    // the two data lines.
    Result r = ParseLevel("# world 1\npositions 0,0|0,1|1,0|1,1|2,0,1|\r\n\npieces 0,0-0,1-1,0-3,1|1,1-6,1-r|\n");
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r.level->cells.size(), 5u);
    EXPECT_TRUE(r.level->cells[4].stone);
    EXPECT_EQ(r.level->pieces.size(), 2u);
    // The piece text is kept as written, closing bar included.
    EXPECT_EQ(r.level->gameLevel.pieces, "0,0-0,1-1,0-3,1|1,1-6,1-r|");
    // Written and read back, the same level.
    Result again = ParseLevel(WriteLevel(r.level->gameLevel));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.level->gameLevel.positions, r.level->gameLevel.positions);
}

// Lines count from 1, and a missing line is reported at the end of the text: an empty text gives
// 1, a single line with its line break gives 2. Numbers must be plain digits from 0 to 99, and
// spaces are not trimmed. Stones and playable cells share one check for duplicates, so 0,0
// followed by 0,0,1 is refused.
TEST(LevelText, RefusesBrokenTextsWithLineAndReason) {
    const std::string board = "positions 0,0|0,1|1,0|1,1|\n";
    struct Case {
        std::string text;
        int line;
        const char* reason;
    } cases[] = {
        {"", 1, "no 'positions' line"},
        {board, 2, "no 'pieces' line"},
        {"pieces 0,0-1,1\n", 2, "no 'positions' line"},
        {board + "pieces 0,0-1,1\npieces 0,0-1,1\n", 3, "a second 'pieces' line"},
        {board + "piece 0,0-1,1\n", 2, "expected 'positions <board>' or 'pieces <pieces>'"},
        {"positions |\npieces 0,0-1,1\n", 1, "the board has no playable cell"},
        {"positions 0,0,1|\npieces 0,0-1,1\n", 1, "the board has no playable cell"},
        {"positions 0,0|3|\npieces 0,0-1,1\n", 1, "cell '3' needs a column and a row"},
        {"positions 0,0|1,x|\npieces 0,0-1,1\n", 1, "cell '1,x': 'x' is not a whole number"},
        {"positions 0,0|1,,0|\npieces 0,0-1,1\n", 1, "'' is not a whole number"},
        {"positions 0,0|100,0|\npieces 0,0-1,1\n", 1, "'100' is not a whole number from 0 to 99"},
        {"positions 0,0| 1,0|\npieces 0,0-1,1\n", 1, "' 1' is not a whole number"},
        {"positions 0,0|0,0|\npieces 0,0-1,1\n", 1, "cell 0,0 is listed twice"},
        {"positions 0,0|0,0,1|\npieces 0,0-1,1\n", 1, "cell 0,0 is listed twice"},
        {board + "pieces |\n", 2, "the level has no piece"},
        {board + "pieces 0,0\n", 2, "piece 0 needs at least one cell and a resting cell"},
        {board + "pieces 0,0-1,1|0,1-r\n", 2, "piece 1 needs at least one cell and a resting cell"},
        {board + "pieces 0,0-r-1,1\n", 2, "piece 0: 'r' is not a cell column,row"},
        {board + "pieces 0,0-1,1,0-2,2\n", 2, "piece 0: '1,1,0' is not a cell column,row"},
        {board + "pieces 1,0-0,0-2,2\n", 2, "piece 0: its first cell 1,0 is not in its leftmost column"},
        {board + "pieces 0,0-0,0-2,2\n", 2, "piece 0 lists cell 0,0 twice"},
    };
    for (const Case& c : cases) {
        Result r = ParseLevel(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text << " -> " << r.message();
        // Only part of the reason is compared, so wording around it may change without breaking
        // the table.
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.text << " -> " << r.message();
    }
    std::string many = board + "pieces ";
    // Running up to and including kMaxPieces gives 16 + 1 = 17 entries, the smallest number that
    // is refused.
    for (int i = 0; i <= kMaxPieces; ++i) many += "0,0-1,1|";
    Result r = ParseLevel(many);
    EXPECT_EQ(r.line, 2);
    EXPECT_NE(r.reason.find("17 pieces, at most 16"), std::string::npos) << r.message();
}

TEST(LevelText, FieldsCheckedOnTheirOwn) {
    Result bad = Validate(GameLevel{"0,0|1,0|", "1,0-0,0-3,1|"});
    EXPECT_EQ(bad.line, 2);
    EXPECT_TRUE(Validate(GameLevel{"0,0|1,0|", "0,0-1,0-3,1|"}).ok());
}
