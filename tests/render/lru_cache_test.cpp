#include <gtest/gtest.h>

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
