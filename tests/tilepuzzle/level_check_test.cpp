/*
 * Checks that a level can be played to its end: its figures, the reasons for refusing it, and the
 * solver that looks for a full covering. Level text first goes through LevelText::Validate, and
 * only a well-formed level reaches LevelCheck.
 */
#include <gtest/gtest.h>

#include "tilepuzzle/LevelCheck.h"

namespace {
// Shared by every call of check, so the figures read after a call are those of the latest level.
LevelCheck::Stats stats;
// Returns an empty string for a good level. The "format: " prefix keeps a text error apart from a
// refusal by LevelCheck.
std::string check(const std::string& positions, const std::string& pieces) {
    LevelText::Result r = LevelText::Validate(GameLevel{positions, pieces});
    if (!r.ok()) return "format: " + r.message();
    return LevelCheck::Check(*r.level, stats);
}
}  // namespace

TEST(LevelCheck, ShippableLevelPassesWithItsFigures) {
    // Two same-shaped pairs, a decoy and a stone.
    EXPECT_EQ(check("0,0|0,1|1,0|1,1|2,0,1|", "0,0-0,1-2,1|1,0-1,1-6,1|0,0-0,1-9,1-r|"), "");
    EXPECT_EQ(stats.cells, 4);
    EXPECT_EQ(stats.stones, 1);
    // Decoys are left out of the piece count but included in sameShaped: two pairs and the decoy
    // make three upright pairs.
    EXPECT_EQ(stats.pieces, 2);
    EXPECT_EQ(stats.decoys, 1);
    EXPECT_EQ(stats.sameShaped, 3);
    EXPECT_GT(stats.nodes, 0);
}

TEST(LevelCheck, RefusesLevelsThatCannotBePlayedRight) {
    const std::string board = "0,0|0,1|1,0|1,1|";
    struct Case {
        std::string pieces;
        const char* reason;
    } cases[] = {
        {"0,0-0,1-2,1|", "no piece covers 1,0"},
        {"0,0-0,1-2,1|1,0-1,1-2,2-6,1|", "piece 1 covers 2,2, which is no playable cell"},
        {"0,0-0,1-2,1|0,1-1,0-1,1-6,1|", "pieces 0 and 1 both cover 0,1"},
        {"0,0-0,1-2,1|1,0-1,1-2,2|", "pieces 0 and 1 both rest on 2,2"},
        {"0,0-0,1-2,1|1,0-1,1-16,6|", "piece 1 rests at 16,7, outside the 17 x 7 bottom area"},
    };
    // The whole message is compared. In the last case the piece rests at (16,6), so its second
    // cell falls on row 7, while the area's rows end at 6.
    for (const Case& c : cases) EXPECT_EQ(check(board, c.pieces), c.reason) << c.pieces;
}

TEST(LevelCheck, SolverPlacesPiecesAnywhereTheyFit) {
    long nodes = 0;
    // Both pairs are drawn on column 0; moved, one fills column 1.
    LevelText::Result r = LevelText::Validate(GameLevel{"0,0|0,1|1,0|1,1|", "0,0-0,1-2,1|0,0-0,1-6,1|"});
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(LevelCheck::Solve(*r.level, nodes, 1000));
    // A pair and a single cannot reach the lone cell (2,0).
    r = LevelText::Validate(GameLevel{"0,0|0,1|0,2|2,0|", "0,0-0,1-2,1|0,2-6,1|"});
    ASSERT_TRUE(r.ok());
    // The pieces have 2 + 1 = 3 cells for a board of 4, so no arrangement can fill it.
    EXPECT_FALSE(LevelCheck::Solve(*r.level, nodes, 1000));
}
