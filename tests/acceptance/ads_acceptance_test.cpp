#include <gtest/gtest.h>

#include "run_popit.h"

namespace {
std::string settings(const std::string& file) {
    return "--settings '" + std::string(POPIT_TEST_DIR) + "/acceptance/" + file + "'";
}
}  // namespace

TEST(AdsAcceptance, ConsentOnTheFirstStartOnly) {
    std::string data = freshDir("ads-consent");
    EXPECT_EQ(runPopit("ads_consent_first.txt", data), 0);
    EXPECT_EQ(runPopit("ads_consent_again.txt", data), 0);
}

TEST(AdsAcceptance, FilledInterstitialsShowAndClose) {
    EXPECT_EQ(runPopit("ads_fill.txt", freshDir("ads-fill"), settings("ads_fill.settings")), 0);
}

TEST(AdsAcceptance, NoFillMeansNoAdAndTheGameGoesOn) {
    EXPECT_EQ(runPopit("ads_no_fill.txt", freshDir("ads-no-fill"), settings("ads_no_fill.settings")), 0);
}
