#include <gtest/gtest.h>
#include <sqlite3.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/services/SqlitePrefStore.h"
#include "run_popit.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {
std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    std::string verdict = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return verdict;
}

// Starts the game on the soak script, kills it with SIGKILL after `delay`; false if it would not start.
bool playAndKill(const std::string& dataDir, std::chrono::milliseconds delay) {
    const std::string script = std::string(POPIT_TEST_DIR) + "/acceptance/soak_scenes.txt";
    const std::string log = dataDir + "/../soak.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    char* argv[] = {const_cast<char*>(POPIT_BINARY), const_cast<char*>("--headless"), const_cast<char*>("--data-dir"),
                    const_cast<char*>(dataDir.c_str()), const_cast<char*>("--script"), const_cast<char*>(script.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, POPIT_BINARY, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return true;
}
}  // namespace

// The game killed at random moments of a scripted play, 50 times over one data folder: whatever was
// saved before a kill is there after it, the file stays sound and is never taken for damaged.
TEST(KillSoak, EverySavedValueOutlivesSigkill) {
    const std::string dataDir = freshDir("kill-soak");
    const std::string file = dataDir + "/prefs.sqlite";
    engine::Log::setQuiet(true);
    std::mt19937 random(14);
    std::uniform_int_distribution<int> moment(20, 1800);  // the whole script takes about 2 s under ASan
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        {
            engine::SqlitePrefStore store;
            ASSERT_TRUE(store.open(file));
            for (int k = 0; k < run; ++k) ASSERT_EQ(store.getInt("saved_" + std::to_string(k), -1), k) << "lost after a kill";
            store.setInt("saved_" + std::to_string(run), run);
            ASSERT_TRUE(store.save());
        }
        ASSERT_TRUE(playAndKill(dataDir, std::chrono::milliseconds(moment(random))));
        ASSERT_EQ(integrity(file), "ok");
        for (const auto& entry : fs::directory_iterator(dataDir))
            ASSERT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }
    engine::SqlitePrefStore store;
    ASSERT_TRUE(store.open(file));
    for (int k = 0; k < 50; ++k) EXPECT_EQ(store.getInt("saved_" + std::to_string(k), -1), k);
    const int step = store.getInt("soak_step", 0);
    EXPECT_TRUE(step >= 0 && step <= 8) << step;
}
