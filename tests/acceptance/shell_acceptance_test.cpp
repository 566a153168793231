#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "run_popit.h"

// Whole launches of the game, one data folder across them.
TEST(ShellAcceptance, LaunchPlayQuitAndRelaunch) {
    std::string data = freshDir("shell");
    // The quit question's "Yes" ends the game with status 0 before the last line is reached.
    EXPECT_EQ(runPopit("shell_launch.txt", data), 0);
    EXPECT_EQ(runPopit("shell_modes.txt", data), 0);
    // Each of the others from a fresh folder of its own: an acceptance script needs no other run.
    for (const char* script : {"shell_modes_rest.txt", "shell_modes_puzzle.txt", "shell_modes_tiles.txt"})
        EXPECT_EQ(runPopit(script, freshDir(script)), 0) << script;
}

// The second launches of the other two-run checks, on their own from fresh folders.
TEST(ShellAcceptance, SecondLaunchScriptsAlsoRunAlone) {
    std::string ads = "--settings '" + std::string(POPIT_TEST_DIR) + "/acceptance/popit_ads.settings'";
    EXPECT_EQ(runPopit("ads_consent_again.txt", freshDir("alone-consent")), 0);
    EXPECT_EQ(runPopit("popit_unlock_again.txt", freshDir("alone-unlock"), ads), 0);
    EXPECT_EQ(runPopit("trading_lose.txt", freshDir("alone-trading")), 0);
}

// The settings file scripts/run starts the game with: a locked board unlocks by a rewarded video.
TEST(ShellAcceptance, TrySettingsUnlockABoard) {
    std::string settings = "--settings '" + std::string(POPIT_TEST_DIR) + "/../scripts/try.settings'";
    EXPECT_EQ(runPopit("popit_unlock.txt", freshDir("try-settings"), settings), 0);
}

namespace {
// The mean brightness of a screenshot, 0..255.
double meanBrightness(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    double sum = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) sum += (row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2]) / 3.0;
    }
    double mean = sum / (static_cast<double>(s->w) * s->h);
    SDL_FreeSurface(s);
    return mean;
}
}  // namespace

TEST(ShellAcceptance, TwoTapsDuringOneFadeGiveTheFirstScene) {
    namespace fs = std::filesystem;
    std::string data = freshDir("fade");
    fs::path script = fs::path(data).parent_path() / "shell_fade.txt";
    fs::copy_file(std::string(POPIT_TEST_DIR) + "/acceptance/shell_fade.txt", script);
    ASSERT_EQ(runPopitScript(script.string(), data), 0);
    double before = meanBrightness((script.parent_path() / "before.png").string());
    double mid = meanBrightness((script.parent_path() / "mid.png").string());
    ASSERT_GT(before, 0);
    EXPECT_LT(mid, before * 0.8) << "half-way through the fade the screen is darker";
}
