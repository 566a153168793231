#include <gtest/gtest.h>

#include "run_popit.h"

// The trading mode played through the game binary: a won deal and the next level, then, in the
// same data folder, a walk-away and a retry.
TEST(TradingAcceptance, WinThenNextLevelThenWalkAway) {
    std::string data = freshDir("trading");
    ASSERT_EQ(runPopit("trading_win.txt", data), 0);
    EXPECT_EQ(runPopit("trading_lose.txt", data), 0);
}
