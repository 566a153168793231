#include <gtest/gtest.h>

#include "run_popit.h"

// The pop-it puzzle played whole through the game binary.
TEST(PopitPuzzleAcceptance, AssembleColourPopThenTheNextLevel) {
    EXPECT_EQ(runPopit("popitpuzzle_play.txt", freshDir("popitpuzzle_play")), 0);
}
