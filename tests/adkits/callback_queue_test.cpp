/*
 * Checks the order in which the ad callback queue runs its entries, and that callbacks may post to
 * it or clear it during a drain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adkits/AdCallbackQueue.h"

using namespace engine;

TEST(AdCallbackQueue, RunsDueCallbacksInDueThenPostingOrderAndNeverInTheirOwnFrame) {
    AdCallbackQueue q;
    std::vector<std::string> ran;
    q.post(200, 1, [&] { ran.push_back("late"); });
    q.post(100, 1, [&] { ran.push_back("a"); });
    q.post(100, 1, [&] {
        ran.push_back("b");
        // Its due time has passed at 150, but it is posted for frame 2 and so must wait for frame
        // 3.
        q.post(100, 2, [&] { ran.push_back("posted while draining"); });
    });
    q.post(100, 2, [&] { ran.push_back("posted this frame"); });

    q.drain(150, 2);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    q.drain(250, 3);
    // Entries due at 100 run in posting order; "late" was posted first but is due at 200.
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "posted this frame", "posted while draining", "late"}));
    EXPECT_EQ(q.size(), 0u);
}

TEST(AdCallbackQueue, ACallbackMayClearTheQueue) {
    AdCallbackQueue q;
    int ran = 0;
    q.post(0, 0, [&] { ++ran; q.clear(); });
    q.post(0, 0, [&] { ++ran; });
    // Both entries are due, yet the clear in the first must drop the second in mid-drain.
    q.drain(0, 1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(q.size(), 0u);
}
