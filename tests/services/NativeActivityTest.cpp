/*
 * Checks that calls made by method name end up in the right place: store pages in UrlOpener,
 * toasts in a record and an optional hook, unknown names in the log. The calls, toasts and opened
 * URLs are held in static state, so the fixture empties them before and after a test. UrlOpener is
 * put in record-only mode, which lets the tests compare the URLs it collected.
 */
#include "platform/services/NativeActivity.h"

#include "platform/core/Log.h"
#include "platform/services/Settings.h"
#include "platform/services/UrlOpener.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
class NativeActivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        Log::setQuiet(true);
        Settings::clear();
        UrlOpener::setRecordOnly(true);
        UrlOpener::clearOpened();
        NativeActivity::clearRecords();
    }
    void TearDown() override {
        // A test's hook captures a local vector by reference, so a toast raised after that test
        // would write to a dead object.
        NativeActivity::setToastHook(nullptr);
        NativeActivity::clearRecords();
        UrlOpener::clearOpened();
        Settings::clear();
    }
};
}  // namespace

TEST_F(NativeActivityTest, StorePagesOpenThroughTheUrlOpener) {
    Settings::set("app.package", "org.example.popit");
    NativeActivity::call("OpenStore", "org.example.other_game");
    NativeActivity::call("linkGooglePlay", "");
    // '&' and '#' would add a parameter or fragment to the market URL, so such an id is refused
    // whole. This and the empty id below give the two log lines.
    NativeActivity::call("OpenStore", "x&id=evil#frag");
    NativeActivity::call("OpenStore", "");
    EXPECT_EQ(UrlOpener::opened(), (std::vector<std::string>{"market://details?id=org.example.other_game",
                                                             "market://details?id=org.example.popit"}));
    EXPECT_EQ(Log::count("no store page"), 2u);
    // Refused calls are recorded too: four calls, but two URLs.
    ASSERT_EQ(NativeActivity::calls().size(), 4u);
    EXPECT_EQ(NativeActivity::calls()[0].method, "OpenStore");
    EXPECT_EQ(NativeActivity::calls()[0].arg, "org.example.other_game");
    EXPECT_EQ(NativeActivity::calls()[1].method, "linkGooglePlay");
}

TEST_F(NativeActivityTest, ToastsReachTheHookAndUnknownMethodsAreLogged) {
    std::vector<std::string> shown;
    // Recorded at once, but not replayed when a hook is set later.
    NativeActivity::call("showToast", "before the hook");
    NativeActivity::setToastHook([&shown](const std::string& text) { shown.push_back(text); });
    NativeActivity::call("showToast", "Saved!");
    NativeActivity::call("vibrateForever", "1");
    EXPECT_EQ(shown, (std::vector<std::string>{"Saved!"}));
    EXPECT_EQ(NativeActivity::toasts(), (std::vector<std::string>{"before the hook", "Saved!"}));
    EXPECT_TRUE(Log::contains("unknown method 'vibrateForever'"));
    EXPECT_TRUE(UrlOpener::opened().empty());

    EXPECT_FALSE(NativeActivity::isAppInstalled("org.example.other_game"));
    EXPECT_EQ(NativeActivity::calls().back().method, "isAppInstalled");
    EXPECT_EQ(NativeActivity::calls().back().arg, "org.example.other_game");
}
