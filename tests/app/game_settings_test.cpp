#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/GameLoop.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"
#include "shell/CPlayerPrefs.h"

namespace fs = std::filesystem;

namespace {
// Starts the game headless with a settings file holding `lines`; returns the password of "hint".
std::string hintPasswordWith(const std::string& lines) {
    const fs::path dir = fs::temp_directory_path() / ("popit-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "game.settings") << lines;
    Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.settings = (dir / "game.settings").string();
    engine::Settings::clear();
    engine::Log::setQuiet(true);
    std::string password;
    {
        GameLoop game(o);
        EXPECT_TRUE(game.start());
        password = CPlayerPrefs::getEncryptionPassword("hint");
    }
    engine::Settings::clear();
    fs::remove_all(dir);
    return password;
}
}  // namespace

// The documented salt setting once reached only the test helpers; the game ignored it.
TEST(GameSettings, PrefsSaltKeysTheSecureStore) {
    EXPECT_EQ(hintPasswordWith("prefs.salt = 42\n"), CPlayerPrefs::hashSum("hint42"));
    EXPECT_EQ(hintPasswordWith("prefs.salt = -7\n"), CPlayerPrefs::hashSum("hint-7"));
    const std::string builtIn = hintPasswordWith("");
    engine::Log::clear();
    EXPECT_EQ(hintPasswordWith("prefs.salt = 4294967296\n"), builtIn);  // out of 32-bit range
    EXPECT_TRUE(engine::Log::contains("prefs.salt is not an integer"));
}
