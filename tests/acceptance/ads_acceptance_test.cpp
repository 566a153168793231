/*
 * Runs the game binary on ad scripts and expects exit status 0 from each run. The consent test
 * also searches its first run's log for warnings and errors, then launches again on the same data
 * folder. The other tests each use a fresh folder and a settings file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_popit.h"

namespace {
// Warnings and errors of the ads code and the services it uses, from a run's log.
std::vector<std::string> loudAdsLines(const std::string& dataDir, const std::string& script) {
    namespace fs = std::filesystem;
    // The log lies beside the data folder under the script's name: ads_consent_first.txt gives
    // ads_consent_first.log.
    std::ifstream in(fs::path(dataDir).parent_path() / (fs::path(script).stem().string() + ".log"));
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("[warn]", 0) != 0 && line.rfind("[error]", 0) != 0) continue;
        for (const char* who : {"AdCalls", "cpManager", "LoadCp", "Http", "Vela", "Orla", "UrlOpener", "NativeActivity",
                                "Settings", "AdsScenes", "PrivacyPolicy"})
            if (line.find(who) != std::string::npos) {
                out.push_back(line);
                // Without this, a line that names two sources would be listed twice.
                break;
            }
    }
    return out;
}

std::string settings(const std::string& file) {
    return "--settings '" + std::string(POPIT_TEST_DIR) + "/acceptance/" + file + "'";
}
}  // namespace

TEST(AdsAcceptance, ConsentOnTheFirstStartOnly) {
    std::string data = freshDir("ads-consent");
    EXPECT_EQ(runPopit("ads_consent_first.txt", data), 0);
    // Nothing configured: the game runs offline without a word from the ads code.
    EXPECT_EQ(loudAdsLines(data, "ads_consent_first.txt"), std::vector<std::string>{});
    // The same folder as before, so what the first run stored is there for the second.
    EXPECT_EQ(runPopit("ads_consent_again.txt", data), 0);
}

TEST(AdsAcceptance, FilledInterstitialsShowAndClose) {
    EXPECT_EQ(runPopit("ads_fill.txt", freshDir("ads-fill"), settings("ads_fill.settings")), 0);
}

TEST(AdsAcceptance, NoFillMeansNoAdAndTheGameGoesOn) {
    EXPECT_EQ(runPopit("ads_no_fill.txt", freshDir("ads-no-fill"), settings("ads_no_fill.settings")), 0);
}

TEST(AdsAcceptance, NoAdsAfterAYes) {
    // Built by hand because the helper of this name, hidden here by the local string, points into
    // the acceptance folder.
    std::string settings = "--settings '" + std::string(POPIT_TEST_DIR) + "/../scripts/try.settings'";
    EXPECT_EQ(runPopit("ads_no_ads.txt", freshDir("ads-no-ads"), settings), 0);
}
