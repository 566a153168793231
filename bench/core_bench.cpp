// One frame of the engine core with many idle components and waiting routines.
#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

struct Idle : Component {
    ENGINE_COMPONENT(Idle)
    void onFirstFrame() override {}
    void onFrame() override {}
};

struct Waiting : Component {
    ENGINE_COMPONENT(Waiting)
    void onFirstFrame() override { startRoutine(wait()); }
    static Routine wait() { co_await seconds(1e6f); }
};

// 2,000 components with empty hooks (on 200 objects) and 500 routines that wait all along.
void BM_Frame2000Components500Routines(benchmark::State& state) {
    World::reset();
    Log::setQuiet(true);
    for (int i = 0; i < 200; ++i) {
        auto* o = World::get().create("o");
        for (int k = 0; k < 10; ++k) o->addComponent<Idle>();
    }
    for (int i = 0; i < 500; ++i) World::get().create("w")->addComponent<Waiting>();
    World::get().frame(Time::kFixedStep60);  // first-frame hooks start the routines
    if (World::get().routines().count() != 500) state.SkipWithError("routines did not start");
    for (auto _ : state) World::get().frame(Time::kFixedStep60);
    World::reset();
}
BENCHMARK(BM_Frame2000Components500Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
