#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/SharedWork.h"

using namespace engine;

namespace {
using Work = SharedWork<const int>;

// Holds the low thread's copy back until the test lets it run.
struct HeldRunner {
    std::function<void()> task;
    Work::Runner runner() {
        return [this](std::function<void()> t, bool) { task = std::move(t); };
    }
};
}  // namespace

// A frame asking right after the work was asked for, before the low thread began it, makes it at
// once on its own thread; the low thread's turn, when it comes, is dropped.
TEST(SharedWork, WorkNotBegunIsMadeByTheAskerAndTheLowCopyDropped) {
    HeldRunner held;
    std::atomic<int> calls{0};
    std::thread::id madeOn;
    Work w = Work::start([&] { ++calls; madeOn = std::this_thread::get_id(); return std::make_shared<const int>(7); },
                         false, held.runner());
    ASSERT_TRUE(held.task);
    EXPECT_FALSE(w.finished());
    EXPECT_EQ(*w.get(), 7);
    EXPECT_TRUE(w.finished());
    EXPECT_EQ(madeOn, std::this_thread::get_id());
    held.task();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(*w.get(), 7);
}

// Done by the low thread: the asker takes that copy and makes nothing; copies of a handle share it.
TEST(SharedWork, FinishedWorkIsTakenAsItIs) {
    HeldRunner held;
    std::atomic<int> calls{0};
    Work w = Work::start([&] { return std::make_shared<const int>(++calls); }, true, held.runner());
    Work copy = w;
    held.task();
    EXPECT_TRUE(copy.finished());
    EXPECT_EQ(*w.get(), 1);
    EXPECT_EQ(w.get(), copy.get());
    EXPECT_EQ(calls, 1);

    EXPECT_FALSE(Work{}.valid());
    EXPECT_EQ(*Work::made(std::make_shared<const int>(3)).get(), 3);
}

// Begun on the low thread and stuck there (a busy core): the asker does not wait for it but makes
// its own, which is kept; the low copy finishing later changes nothing.
TEST(SharedWork, WorkStuckOnTheLowThreadIsMadeAgainByTheAsker) {
    std::promise<void> letGo;
    std::shared_future<void> release = letGo.get_future().share();
    std::promise<void> begun;
    std::thread low;
    const std::thread::id asker = std::this_thread::get_id();
    Work w = Work::start(
        [&]() -> Work::Result {
            if (std::this_thread::get_id() == asker) return std::make_shared<const int>(1);
            begun.set_value();
            release.wait();
            return std::make_shared<const int>(2);
        },
        false, [&](std::function<void()> t, bool) { low = std::thread(std::move(t)); });
    begun.get_future().wait();
    EXPECT_EQ(*w.get(), 1);
    letGo.set_value();
    low.join();
    EXPECT_EQ(*w.get(), 1);
}
