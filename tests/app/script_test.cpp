#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "app/Script.h"

namespace fs = std::filesystem;

TEST(ScriptParse, CommandsAndTargets) {
    std::string err;
    auto cmds = script::parse(
        "# a comment\n"
        "wait 1.5\n"
        "tap 540 960   # the middle\n"
        "tap @Fidget 12\n"
        "move @Bubble 3 0.5\n"
        "slide @Bubble* 2\n"
        "expect text @Title Pop It!\n"
        "expect scene 1.1 Mode Selection\n",
        &err);
    ASSERT_TRUE(cmds) << err;
    ASSERT_EQ(cmds->size(), 7u);
    EXPECT_EQ((*cmds)[0].seconds, 1.5f);
    EXPECT_FALSE((*cmds)[1].target.byName);
    EXPECT_EQ((*cmds)[1].target.y, 960);
    EXPECT_EQ((*cmds)[2].target.name, "Fidget 12");  // names may hold spaces
    EXPECT_EQ((*cmds)[3].target.name, "Bubble 3");
    EXPECT_EQ((*cmds)[3].seconds, 0.5f);
    EXPECT_EQ((*cmds)[4].target.name, "Bubble");
    EXPECT_EQ((*cmds)[4].seconds, 2.0f);
    EXPECT_EQ((*cmds)[5].text, "Pop It!");
    EXPECT_EQ((*cmds)[6].key, "1.1 Mode Selection");
    EXPECT_EQ((*cmds)[6].line, 8);
}

TEST(ScriptParse, BadLinesAreNamed) {
    struct Case {
        const char* text;
        const char* where;
    };
    for (Case c : {Case{"wait\n", "line 1"}, Case{"frames 2\njump 3\n", "line 2: unknown command 'jump'"},
                   Case{"tap 10\n", "line 1"}, Case{"slide @Bubble\n", "prefix ending in *"},
                   Case{"expect pref Sound x\n", "line 1"}, Case{"\n\nexpect sky blue\n", "line 3: unknown expectation"},
                   Case{"wait nan\n", "line 1"}}) {
        std::string err;
        EXPECT_FALSE(script::parse(c.text, &err)) << c.text;
        EXPECT_NE(err.find(c.where), std::string::npos) << err;
    }
}

namespace {
int runGame(const fs::path& dir, const std::string& script, std::string& output) {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "s.txt") << script;
    std::string cmd = std::string("ALSOFT_DRIVERS=null '") + POPIT_BINARY + "' --headless --data-dir '" +
                      (dir / "data").string() + "' --script '" + (dir / "s.txt").string() + "' >'" +
                      (dir / "out.txt").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream in(dir / "out.txt");
    output.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace

TEST(ScriptRun, SlidesShootsAndFailsOnAFalseExpectation) {
    fs::path dir = fs::temp_directory_path() / ("popit-script-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string out;
    int rc = runGame(dir,
                     "set pref PolicyAgreed 1\n"
                     "wait 5\n"
                     "expect scene 1. Home\n"
                     "slide @Button* 0.5\n"  // press the play button, slide off across the row
                     "expect scene 1. Home\n"  // a slide is no click
                     "shot home.png\n"
                     "expect scene Nowhere\n"
                     "expect scene 1. Home\n",
                     out);
    EXPECT_EQ(rc, 1) << out;
    EXPECT_NE(out.find("line 7: expect scene Nowhere: found '1. Home'"), std::string::npos) << out;
    EXPECT_GT(fs::file_size(dir / "home.png"), 10000u);
    fs::remove_all(dir);
}

TEST(ScriptRun, UnknownCommandStopsBeforeTheGameRuns) {
    fs::path dir = fs::temp_directory_path() / ("popit-script-bad-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string out;
    EXPECT_EQ(runGame(dir, "wait 1\nfly away\n", out), 2);
    EXPECT_NE(out.find("line 2: unknown command 'fly'"), std::string::npos) << out;
    fs::remove_all(dir);
}
