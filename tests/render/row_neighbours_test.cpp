/*
 * Checks the wrapped neighbours of a row position against a table, with -1 for none.
 */
#include <gtest/gtest.h>

#include "platform/render/RowNeighbours.h"

using engine::rowNeighbours;

TEST(RowNeighbours, EitherSideAroundTheEndsAndNoneTwice) {
    struct Case {
        int count, at, next, before;
    };
    // Positions -1 and 8 in a row of 8 answer as 0 does; with two items both sides meet, so before
    // is -1.
    for (Case c : {Case{8, 3, 4, 2}, Case{8, 0, 1, 7}, Case{8, 7, 0, 6}, Case{8, -1, 1, 7}, Case{8, 8, 1, 7},
                   Case{2, 0, 1, -1}, Case{2, 1, 0, -1}, Case{1, 0, -1, -1}, Case{0, -1, -1, -1}}) {
        SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.at));
        const auto n = rowNeighbours(c.count, c.at);
        EXPECT_EQ(n[0], c.next);
        EXPECT_EQ(n[1], c.before);
    }
}
