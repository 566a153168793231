#include <gtest/gtest.h>

#include "run_popit.h"

// A tile puzzle level played to the full board from a fresh start, a wrong drop on the way.
TEST(TilesAcceptance, FirstLevelToTheFullBoard) { EXPECT_EQ(runPopit("tiles_level.txt", freshDir("tiles")), 0); }

// The tile puzzle from a fresh start through the popped board and the complete dialog, then its
// progress after a restart.
TEST(TilesAcceptance, FirstLevelSolvedPoppedAndKept) {
    std::string data = freshDir("tiles_play");
    ASSERT_EQ(runPopit("tiles_play.txt", data), 0);
    EXPECT_EQ(runPopit("tiles_again.txt", data), 0);
}
