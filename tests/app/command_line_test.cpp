#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/Options.h"

namespace fs = std::filesystem;

namespace {
struct GameRun {
    int status = -1;
    std::string output;
};

// Runs the game with arguments; after `killAfterMs` (when given) it is sent SIGTERM.
GameRun runGame(const std::vector<std::string>& args, int killAfterMs = -1, bool window = false) {
    fs::path out = fs::temp_directory_path() / ("popit-cli-" + std::to_string(::getpid()) + ".txt");
    pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen(out.c_str(), "w", stdout);
        ::dup2(::fileno(stdout), 2);
        // The system's GL driver, loaded and unloaded by the window, keeps a few allocations.
        if (window) ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        std::vector<char*> argv{const_cast<char*>(POPIT_BINARY)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(POPIT_BINARY, argv.data());
        ::_exit(127);
    }
    if (killAfterMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs));
        ::kill(pid, SIGTERM);
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    GameRun r;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream in(out);
    r.output.assign(std::istreambuf_iterator<char>(in), {});
    fs::remove(out);
    return r;
}

std::string tempDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("popit-cli-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(p);
    return p.string();
}
}  // namespace

TEST(CommandLine, HelpNamesEveryOption) {
    std::string help = usageText();
    for (const char* o : {"--headless", "--script", "--data-dir", "--settings", "--seed", "--fullscreen", "--size",
                          "--frames"})
        EXPECT_NE(help.find(std::string("\n  ") + o), std::string::npos) << o << " is not described";
}

// Headless alone runs until it is told to stop, then leaves as a normal exit does.
TEST(CommandLine, HeadlessAloneEndsCleanlyWhenInterrupted) {
    std::string data = tempDir("endless");
    GameRun r = runGame({"--headless", "--data-dir", data}, 1500);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("until the game quits or is interrupted"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(fs::path(data) / "prefs.sqlite"));
    EXPECT_EQ(r.output.find("device not closed"), std::string::npos) << r.output;
    fs::remove_all(data);
}

// --frames stops a window run too; a data folder that cannot be made is named as such.
TEST(CommandLine, FramesStopAWindowAndABadDataFolderIsNamed) {
    std::string file = tempDir("not-a-folder");
    std::ofstream(file) << "x";
    GameRun r = runGame({"--frames", "30", "--data-dir", file + "/data"}, -1, true);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Data folder " + file + "/data cannot be made"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("unable to open database file"), std::string::npos) << r.output;
    fs::remove(file);
}
