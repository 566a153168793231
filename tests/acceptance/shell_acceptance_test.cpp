#include <gtest/gtest.h>

#include "run_popit.h"

// Whole launches of the game, one data folder across them.
TEST(ShellAcceptance, LaunchPlayQuitAndRelaunch) {
    std::string data = freshDir("shell");
    // The quit question's "Yes" ends the game with status 0 before the last line is reached.
    EXPECT_EQ(runPopit("shell_launch.txt", data), 0);
    EXPECT_EQ(runPopit("shell_modes.txt", data), 0);
    EXPECT_EQ(runPopit("shell_modes_rest.txt", data), 0);
    EXPECT_EQ(runPopit("shell_modes_puzzle.txt", data), 0);
    EXPECT_EQ(runPopit("shell_modes_tiles.txt", data), 0);
}
