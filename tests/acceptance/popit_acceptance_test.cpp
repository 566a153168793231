#include <gtest/gtest.h>

#include "run_popit.h"

// The pop-it mode played whole through the game binary.
TEST(PopitAcceptance, PlayBothSidesThenTheNextBoard) {
    EXPECT_EQ(runPopit("popit_play.txt", freshDir("popit_play")), 0);
}

// One data folder across two launches, with ads that fill: the unlock is kept.
TEST(PopitAcceptance, UnlockByRewardedVideoSurvivesARestart) {
    std::string data = freshDir("popit_unlock");
    const std::string ads = std::string("--settings '") + POPIT_TEST_DIR + "/acceptance/popit_ads.settings'";
    ASSERT_EQ(runPopit("popit_unlock.txt", data, ads), 0);
    EXPECT_EQ(runPopit("popit_unlock_again.txt", data, ads), 0);
}
