/*
 * Tests the script language at two levels. The parse tests hand text to the parser and look at the
 * commands or the error it gives, including the README's command table and the stored screenshot
 * scripts. The run tests write a script to a folder, start the game binary on it and judge the
 * exit status, the output and the files left behind.
 */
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
        "  tap @Fidget 12\n"
        "move @\"Bubble 3\" 0.5\n"
        "move @Bubble 3\n"
        "slide @Bubble* 2\n"
        "slide @\"Row 1 \"*\n"
        "expect text @Title Pop It!\n"
        "expect text @\"Play Label\" 1 of 3  # a comment\n"
        "expect scene 1.1 Mode Selection\n"
        "drag @\"Tile 4\" @Slot 0.25\n"
        "expect active @\"Bubble 3\"\n",
        &err);
    ASSERT_TRUE(cmds) << err;
    // Thirteen lines, one of them only a comment, give twelve commands.
    ASSERT_EQ(cmds->size(), 12u);
    const auto& c = *cmds;
    EXPECT_EQ(c[0].seconds, 1.5f);
    EXPECT_FALSE(c[1].target.byName);
    EXPECT_EQ(c[1].target.y, 960);
    EXPECT_EQ(c[2].target.name, "Fidget 12");  // nothing can follow a tap's name: it runs to the end
    EXPECT_EQ(c[3].target.name, "Bubble 3");
    EXPECT_EQ(c[3].seconds, 0.5f);
    EXPECT_EQ(c[4].target.name, "Bubble");  // unquoted, a name is one word where a number may follow
    EXPECT_EQ(c[4].seconds, 3.0f);
    EXPECT_EQ(c[5].target.name, "Bubble");
    EXPECT_EQ(c[5].seconds, 2.0f);
    // Quotes keep the trailing space as part of the prefix, and the star stands outside them.
    EXPECT_EQ(c[6].target.name, "Row 1 ");
    // A negative time marks a command whose line gave none.
    EXPECT_LT(c[6].seconds, 0);
    EXPECT_EQ(c[7].text, "Pop It!");
    EXPECT_EQ(c[8].target.name, "Play Label");
    // The trailing comment is cut off together with the blanks before it.
    EXPECT_EQ(c[8].text, "1 of 3");
    EXPECT_EQ(c[9].text, "1.1 Mode Selection");
    EXPECT_EQ(c[9].line, 11);
    EXPECT_EQ(c[10].op, script::Op::Drag);
    EXPECT_EQ(c[10].target.name, "Tile 4");
    EXPECT_EQ(c[10].to.name, "Slot");
    EXPECT_EQ(c[10].seconds, 0.25f);
    EXPECT_EQ(c[11].target.name, "Bubble 3");
}

TEST(ScriptParse, BadLinesAreNamed) {
    struct Case {
        const char* text;
        const char* where;
    };
    for (Case c : {Case{"wait\n", "line 1: takes wait S"}, Case{"frames 2\njump 3\n", "line 2: unknown command 'jump'"},
                   Case{"tap 10\n", "line 1"}, Case{"slide @Bubble\n", "prefix ending in *"},
                   Case{"expect pref Sound x\n", "line 1"}, Case{"\n\nexpect sky blue\n", "line 3: unknown expectation"},
                   Case{"wait nan\n", "line 1"}, Case{"wait 1e30\n", "line 1: seconds are a number from 0 to 3600"},
                   Case{"frames 99999999999\n", "line 1: a count is a whole number"}, Case{"wait -1\n", "line 1"},
                   Case{"move @Bubble 3 0.5\n", "a name with spaces is quoted"},
                   Case{"tap @\"Bubble 3\n", "a quote is not closed"}, Case{"drag @A\n", "takes drag @A @B [S]"},
                   Case{"drag @A @B 1 2\n", "line 1"}, Case{"tap @\"\"\n", "line 1"}, Case{"up now\n", "line 1"},
                   Case{"set prefs A 1\n", "takes set pref KEY VALUE"}}) {
        std::string err;
        EXPECT_FALSE(script::parse(c.text, &err)) << c.text;
        EXPECT_NE(err.find(c.where), std::string::npos) << err;
    }
}

// The README's command table is the parser's own.
TEST(ScriptParse, ReadmeShowsTheParsersCommandTable) {
    std::ifstream in(std::string(POPIT_TEST_DIR) + "/../README.md");
    std::string readme((std::istreambuf_iterator<char>(in)), {});
    const std::string begin = "<!-- script commands: made from app/Script.cpp -->\n";
    size_t a = readme.find(begin);
    ASSERT_NE(a, std::string::npos) << "README lacks the line " << begin;
    // Steps past the opening marker, so that only the text between the two markers is compared,
    // character for character.
    a += begin.size();
    size_t b = readme.find("<!-- end of script commands -->", a);
    ASSERT_NE(b, std::string::npos);
    EXPECT_EQ(readme.substr(a, b - a), script::commandTableMarkdown()) << "put this table in the README:\n"
                                                                      << script::commandTableMarkdown();
}

namespace {
// Runs the game on a script and returns its exit status, or -1 if it did not exit normally. The
// script, the captured output and the data folder all stay in `dir` for the caller to inspect and
// remove.
int runGame(const fs::path& dir, const std::string& script, std::string& output) {
    fs::create_directories(dir / "data");
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the game starts.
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
    // `file_size` throws when the picture is missing, which also fails the test.
    EXPECT_GT(fs::file_size(dir / "home.png"), 10000u);
    EXPECT_EQ(out.find("device not closed"), std::string::npos) << out;  // the loop closed its devices
    fs::remove_all(dir);
}

TEST(ScriptRun, UnknownCommandStopsBeforeTheGameRuns) {
    fs::path dir = fs::temp_directory_path() / ("popit-script-bad-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string out;
    // Status 2 means the script did not parse, as distinct from 1 for an expectation that failed
    // while playing.
    EXPECT_EQ(runGame(dir, "wait 1\nfly away\n", out), 2);
    EXPECT_NE(out.find("line 2: unknown command 'fly'"), std::string::npos) << out;
    // `runGame` makes the data folder itself, so only the preferences file inside it can show that
    // the game started.
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.sqlite")) << "the game started";
    fs::remove_all(dir);
}

// The screenshot plays of tools/shots/ are run by hand: they must at least read.
TEST(ScriptParse, ScreenshotPlaysRead) {
    int read = 0;
    for (const auto& e : fs::directory_iterator(std::string(POPIT_TEST_DIR) + "/../tools/shots")) {
        if (e.path().extension() != ".txt") continue;
        std::ifstream in(e.path());
        std::string text((std::istreambuf_iterator<char>(in)), {}), err;
        EXPECT_TRUE(script::parse(text, &err)) << e.path().filename() << ": " << err;
        // Counting the scripts keeps the test from passing on a folder that holds none.
        ++read;
    }
    EXPECT_GT(read, 0);
}
