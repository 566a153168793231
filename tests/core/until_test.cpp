#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace engine;

namespace {
// Waits on a shared request in a loop, the way downloads are awaited.
struct Poller : Component {
    ENGINE_COMPONENT(Poller)
    int done = 0;
    std::shared_ptr<int> clock = std::make_shared<int>(0);
    Routine run() {
        for (int i = 1; i <= 3; ++i) {
            auto ready = [c = clock, i] { return *c >= i * 2; };
            co_await until(ready);
            ++done;
        }
    }
    void onFrame() override { ++*clock; }
};
}  // namespace

TEST(Routines, UntilWaitsOnANamedPredicateInALoop) {
    World::reset();
    auto* p = World::get().create("p")->addComponent<Poller>();
    World::get().frame(Time::kFixedStep60);
    p->startRoutine(p->run());
    World::get().frame(Time::kFixedStep60);  // the clock reads 2: the first wait ends
    EXPECT_EQ(p->done, 1);
    World::get().frame(Time::kFixedStep60);  // 3: the second wait (4) goes on
    EXPECT_EQ(p->done, 1);
    for (int i = 0; i < 10; ++i) World::get().frame(Time::kFixedStep60);
    EXPECT_EQ(p->done, 3);
    EXPECT_EQ(World::get().routines().count(), 0u);
}
