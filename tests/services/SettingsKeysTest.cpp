/*
 * Checks that Settings warns about keys that are set but not declared, once for each key, and
 * suggests a declared key when one is close. Values and declarations are static tables, so the
 * fixture clears both and declares four keys of its own. Keys may be set before they are declared,
 * because the check runs when asked for.
 */
#include "platform/services/SettingsKeys.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/services/Settings.h"

using namespace engine;

namespace {
class SettingsKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::clear();
        Settings::clearDeclaredKeys();
        Log::clear();
        Log::setQuiet(true);
        Settings::declareKeys({"ads.orla.fill", "ads.vela.fill", "http.timeout_s", "cp.#.name"});
    }
    void TearDown() override {
        Settings::clear();
        Settings::clearDeclaredKeys();
    }
};
}  // namespace

TEST_F(SettingsKeysTest, UnknownKeysAreWarnedOnceWithTheNearestKnownKey) {
    for (const char* k : {"ads.orla.fill", "cp.12.name", "ads.orla.fil", "http.timeout", "completely.different"})
        Settings::set(k, "1");
    // Five keys are set; the first is declared and the second fits 'cp.#.name', which leaves
    // three.
    EXPECT_EQ(Settings::warnUnknownKeys(), 3);
    EXPECT_TRUE(Log::contains("unknown key 'ads.orla.fil' is ignored (did you mean 'ads.orla.fill'?)"));
    EXPECT_TRUE(Log::contains("unknown key 'http.timeout' is ignored (did you mean 'http.timeout_s'?)"));
    EXPECT_TRUE(Log::contains("unknown key 'completely.different' is ignored"));
    EXPECT_FALSE(Log::contains("'completely.different' is ignored (did you mean"));  // nothing close
    EXPECT_FALSE(Log::contains("'cp.12.name'"));  // a number where the declared key has '#'
    // Once per key: a second look (a second settings file, say) repeats nothing.
    Settings::set("cp.x.name", "1");
    // The three earlier keys are still set but already reported, so the new one alone is counted.
    EXPECT_EQ(Settings::warnUnknownKeys(), 1);
    EXPECT_TRUE(Log::contains("unknown key 'cp.x.name' is ignored (did you mean 'cp.#.name'?)"));
    // The closing quote matters: it matches the misspelt key but not the suggestion
    // 'ads.orla.fill'.
    EXPECT_EQ(Log::count("ads.orla.fil'"), 1u);
}

TEST_F(SettingsKeysTest, AModeDeclaresItsOwnKeys) {
    Settings::set("dev.shortcuts", "true");
    EXPECT_FALSE(Settings::isKnown("dev.shortcuts"));
    Settings::declareKeys({"dev.shortcuts"});
    EXPECT_TRUE(Settings::isKnown("dev.shortcuts"));
    EXPECT_EQ(Settings::warnUnknownKeys(), 0);
}
