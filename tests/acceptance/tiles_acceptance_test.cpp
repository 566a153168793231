#include <gtest/gtest.h>

#include "run_popit.h"

// A tile puzzle level played to the full board from a fresh start, a wrong drop on the way.
TEST(TilesAcceptance, FirstLevelToTheFullBoard) { EXPECT_EQ(runPopit("tiles_level.txt", freshDir("tiles")), 0); }
