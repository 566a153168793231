/*
 * Checks how Settings loads key = value lines from a text file and turns the stored strings into
 * ints, floats and bools. A bad line is logged with its path and line number, and loading goes on.
 * A typed read gives the caller's default when the text does not parse as a whole. The table is
 * static, so the fixture clears it around a test.
 */
#include "platform/services/Settings.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace engine;

namespace {
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::clear();
        Log::clear();
        Log::setQuiet(true);
    }
    void TearDown() override {
        Settings::clear();
        // Tests that write no file leave the path empty.
        if (!path_.empty()) std::filesystem::remove(path_);
    }

    std::string writeFile(const std::string& text) {
        path_ = (std::filesystem::temp_directory_path() / ("settings-" + std::to_string(getpid()) + ".txt")).string();
        // Binary mode keeps the "\r\n" below as written. The temporary stream closes at the end of
        // this statement, so the text is on disk before loadFile reads it.
        std::ofstream(path_, std::ios::binary) << text;
        return path_;
    }
    std::string path_;
};
}  // namespace

TEST_F(SettingsTest, LoadsKeysSkipsCommentsAndLogsBadLines) {
    // The URL line shows that a line is split at its first '=' and that '#' starts a comment only
    // at the beginning of a line, after any blanks. Blanks and the '\r' around keys and values are
    // dropped.
    const auto path = writeFile(
        "# ad kit\n"
        "\n"
        "ads.app_id = abc-123\r\n"
        "  remote.url=https://example.org/a?b=c#top  \n"
        "this line has no equals sign\n"
        "   # indented comment\n"
        "= value without key\n"
        "some.unknown.key = kept\n"
        "empty.value =\n"
        "ads.app_id = later wins\n");
    ASSERT_TRUE(Settings::loadFile(path));
    EXPECT_EQ(Settings::get("ads.app_id"), "later wins");
    EXPECT_EQ(Settings::get("remote.url"), "https://example.org/a?b=c#top");
    EXPECT_EQ(Settings::get("some.unknown.key"), "kept");
    EXPECT_TRUE(Settings::has("empty.value"));
    // The key is present with an empty value, so the default is not used.
    EXPECT_EQ(Settings::get("empty.value", "def"), "");
    EXPECT_FALSE(Settings::has("# ad kit"));
    EXPECT_FALSE(Settings::has("this line has no equals sign"));
    EXPECT_TRUE(Log::contains(path + ":5:"));
    EXPECT_TRUE(Log::contains(path + ":7:"));
    EXPECT_EQ(Log::count(path + ":"), 2u);
}

TEST_F(SettingsTest, MissingFileIsLoggedAndKeepsTable) {
    Settings::set("kept", "1");
    EXPECT_FALSE(Settings::loadFile("/nonexistent/dir/settings.txt"));
    EXPECT_TRUE(Log::contains("/nonexistent/dir/settings.txt"));
    // A failed load leaves earlier values in place.
    EXPECT_EQ(Settings::get("kept"), "1");
}

TEST_F(SettingsTest, TypedReadsParseOrFallBack) {
    struct Case { const char* value; int i; float f; int b; };  // b: -1 means "not a bool"
    // 99 is the default, so it marks a failed parse. "12abc" is refused whole and not read as 12,
    // while 99999999999 is too big for an int yet fine as a float.
    const Case cases[] = {
        {"42", 42, 42.0f, -1},  {" -7 ", -7, -7.0f, -1}, {"1", 1, 1.0f, 1},   {"0", 0, 0.0f, 0},
        {"2.5", 99, 2.5f, -1},  {"yes", 99, 99.0f, 1},   {"No", 99, 99.0f, 0}, {"TRUE", 99, 99.0f, 1},
        {"false", 99, 99.0f, 0}, {"12abc", 99, 99.0f, -1}, {"", 99, 99.0f, -1},
        {"99999999999", 99, 99999999999.0f, -1},
    };
    for (const auto& c : cases) {
        Settings::set("k", c.value);
        EXPECT_EQ(Settings::getInt("k", 99), c.i) << '"' << c.value << '"';
        EXPECT_FLOAT_EQ(Settings::getFloat("k", 99.0f), c.f) << '"' << c.value << '"';
        // Both defaults are tried, since one alone could match by chance a value that was wrongly
        // parsed.
        if (c.b < 0) {
            EXPECT_TRUE(Settings::getBool("k", true)) << c.value;
            EXPECT_FALSE(Settings::getBool("k", false)) << c.value;
        } else {
            // The default is the opposite of the expected answer, so falling back cannot pass.
            EXPECT_EQ(Settings::getBool("k", !c.b), c.b == 1) << c.value;
        }
    }
    EXPECT_EQ(Settings::getInt("absent", 5), 5);
    Log::clear();
    Settings::set("secret.key", "s3cr3t-value");
    // The text is not a number, and the warning must name the key without showing its value.
    EXPECT_EQ(Settings::getInt("secret.key", 3), 3);
    EXPECT_TRUE(Log::contains("secret.key"));
    EXPECT_FALSE(Log::contains("s3cr3t"));
}
