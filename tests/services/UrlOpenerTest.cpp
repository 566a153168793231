/*
 * Checks which URLs UrlOpener accepts and how an accepted one reaches the desktop handler. The
 * fixture starts each test in record-only mode with an empty record and log, so the first test can
 * hold verdicts, recorded URLs and refusal lines against one table. The second test turns
 * record-only off and lets a fake handler, found through PATH, receive the URL; TearDown then
 * restores record-only mode for whatever test runs next.
 */
#include "platform/services/UrlOpener.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

using namespace engine;

namespace {
class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        Log::setQuiet(true);
        UrlOpener::clearOpened();
        UrlOpener::setRecordOnly(true);
    }
    void TearDown() override {
        UrlOpener::clearOpened();
        UrlOpener::setRecordOnly(true);
    }
};
}  // namespace

TEST_F(UrlOpenerTest, SchemeRule) {
    const std::pair<const char*, bool> table[] = {
        {"https://play.example.org/store/apps/dev?id=123", true},
        {"http://example.org/privacy.html", true},
        {"HTTPS://example.org/", true},
        {"market://details?id=org.example.popit", true},
        {"itms-apps://itunes.example.com/app/id123", true},
        {"fb://page/123456", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"ftp://example.org/file", false},
        {"example.org/no-scheme", false},
        {"//example.org/relative", false},
        {"", false},
        {"https:", false},
        {"https://example.org/a b", false},
        {" https://example.org/", false},
        {"https://example.org/\n", false},
        {"https://example.org/\tx", false},
        {"https://example.org/\x7f", false},
        {"https://ex\xC3\xA4mple.org/", false},
        {"httpx://example.org/", false},
        {"fbx://page/1", false},
        {"-https://example.org/", false},
    };
    for (const auto& [url, allowed] : table) {
        EXPECT_EQ(UrlOpener::isAllowed(url), allowed) << '"' << url << '"';
        EXPECT_EQ(UrlOpener::open(url), allowed) << '"' << url << '"';
    }
    // The record must hold exactly the accepted rows, unchanged and in table order. The ASSERT
    // stops the test before the index can run past the end when a URL is missing.
    size_t passed = 0;
    for (const auto& [url, allowed] : table) {
        if (!allowed) continue;
        ASSERT_LT(passed, UrlOpener::opened().size());
        EXPECT_EQ(UrlOpener::opened()[passed++], url);
    }
    EXPECT_EQ(UrlOpener::opened().size(), passed);
    // Each row went through both isAllowed() and open(), yet only open() may log: 25 rows with 6
    // accepted must give 19 refusals, not 38.
    EXPECT_EQ(Log::count("UrlOpener: refused"), std::size(table) - passed);
    EXPECT_TRUE(Log::contains("refused 'https://example.org/?'"));  // control characters not echoed raw
}

TEST_F(UrlOpenerTest, HandlerGetsTheUrlAsOneArgumentWithoutAShell) {
    // A stand-in xdg-open on PATH writes down the argument it was given.
    const auto dir = std::filesystem::temp_directory_path() / ("urlopener-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto out = dir / "argument.txt", marker = dir / "shell-ran";
    {
        std::ofstream script(dir / "xdg-open");
        // Writing to a .tmp name and renaming it means the polling loop below can't see
        // argument.txt half-written. The '%s' format adds no newline, so the content can be
        // compared exactly.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << out.string() << ".tmp\"\nmv \"" << out.string() << ".tmp\" \""
               << out.string() << "\"\n";
    }
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    UrlOpener::setRecordOnly(false);
    // A shell parsing this URL would run the touch and create the marker. ${IFS} takes the place
    // of a space, since a URL with a real space is refused before it reaches the handler.
    const std::string url = "https://example.org/a?b=$(touch${IFS}" + marker.string() + ")&c=`id`;d|e";
    EXPECT_TRUE(UrlOpener::open(url));
    // The handler may still be running after open() returns, so this waits up to 500 x 10 ms = 5 s
    // for its file.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    setenv("PATH", oldPath.c_str(), 1);

    std::ifstream in(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), url);
    EXPECT_FALSE(std::filesystem::exists(marker));
    std::filesystem::remove_all(dir);
}
