#include <gtest/gtest.h>

#include <set>

#include "platform/render/LruCache.h"

using engine::LruCache;

TEST(LruCache, ForgetsTheLeastRecentlyUsedPastItsCountOrItsBytes) {
    LruCache<int> c(3, 100);
    c.put("a", 1, 40);
    c.put("b", 2, 40);
    ASSERT_NE(c.find("a"), nullptr);  // a is now the most recent
    c.put("c", 3, 40);                // 120 bytes: b goes
    EXPECT_EQ(c.find("b"), nullptr);
    EXPECT_EQ(c.bytes(), 80u);
    c.put("a", 4, 10);  // replaced in place: its bytes are its new ones
    EXPECT_EQ(*c.find("a"), 4);
    EXPECT_EQ(c.bytes(), 50u);
    c.put("d", 5, 0);
    c.put("e", 6, 0);  // four entries: the oldest (c) goes
    EXPECT_EQ(c.size(), 3u);
    EXPECT_FALSE(c.contains("c"));
    // One entry larger than the whole budget still stays (it is what was just asked for).
    c.put("huge", 7, 500);
    EXPECT_EQ(c.size(), 1u);
    EXPECT_EQ(*c.find("huge"), 7);
    c.clear();
    EXPECT_EQ(c.bytes(), 0u);
}

// Between screens: what the new screen uses stays, what the last one showed goes at the first
// sweep, and a picture painted ahead (put, never found) waits through one load, within a budget.
TEST(LruCache, DropsWhatTheScreenOnShowHasNotUsed) {
    LruCache<int> c(16);
    c.put("shown", 1, 10);
    ASSERT_NE(c.find("shown"), nullptr);
    c.put("ahead", 2, 10);
    c.put("ahead-too", 3, 10);
    c.put("reused", 4, 10);
    ASSERT_NE(c.find("reused"), nullptr);
    c.sceneLoaded();
    ASSERT_NE(c.find("reused"), nullptr);  // the new screen draws it too
    c.put("new", 5, 10);                   // made on the new screen
    // A picture asked for before the load arrives now: it has missed that load already.
    c.put("late", 6, 10, 1);
    EXPECT_EQ(c.dropUnused(15), 30u);  // shown, and past the budget both pictures painted ahead
    EXPECT_FALSE(c.contains("shown"));
    EXPECT_TRUE(c.contains("reused"));
    EXPECT_TRUE(c.contains("new"));
    EXPECT_TRUE(c.contains("late"));       // the newest waiting one, within the 15 bytes
    EXPECT_EQ(c.contains("ahead") + c.contains("ahead-too"), 0);
    EXPECT_EQ(c.bytes(), 30u);
    EXPECT_EQ(c.dropUnused(), 0u);         // a second sweep on the same screen drops nothing more
    c.sceneLoaded();
    // Nothing used since: "reused" goes, "late" after two loads unshown; "new" was put and never
    // found, so it may be a picture for the next screen and waits once.
    EXPECT_EQ(c.dropUnused(), 20u);
    EXPECT_TRUE(c.contains("new"));
    c.sceneLoaded();
    EXPECT_EQ(c.dropUnused(), 10u);
    EXPECT_EQ(c.size(), 0u);
}

// Entries in use elsewhere hold their bytes whether kept or not: past the byte budget the others go
// first, however recent. The count still bounds them all.
TEST(LruCache, LetsGoOfWhatIsNotInUseFirst) {
    const std::set<int> inUse{1, 2};
    LruCache<int> c(4, 100, [&](const int& v) { return inUse.count(v) != 0; });
    c.put("a", 1, 40);
    c.put("b", 2, 40);
    c.put("c", 3, 10);
    c.put("d", 4, 30);  // 120 bytes: c goes, not the older a or b
    EXPECT_FALSE(c.contains("c"));
    EXPECT_TRUE(c.contains("a") && c.contains("b") && c.contains("d"));
    c.put("e", 5, 0);  // still over: d is the only one left that can go
    EXPECT_FALSE(c.contains("d"));
    EXPECT_EQ(c.bytes(), 80u);
    c.put("big", 6, 90);  // over with only what is in use left (e goes first): the newest stays too
    EXPECT_FALSE(c.contains("e"));
    EXPECT_TRUE(c.contains("big") && c.contains("a") && c.contains("b"));
    EXPECT_EQ(c.bytes(), 170u);
    for (const char* k : {"f", "g", "h"}) c.put(k, 7, 0);  // past four entries the oldest goes, in use or not
    EXPECT_FALSE(c.contains("a"));
    EXPECT_TRUE(c.contains("b"));
    EXPECT_EQ(c.size(), 4u);
}
