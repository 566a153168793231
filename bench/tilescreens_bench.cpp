// The tile puzzle's screens, headless on the software renderer at 1080 x 1920.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameLoop.h"
#include "bench/AllocationCounter.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderDevice.h"
#include "platform/services/PrefStore.h"
#include "shell/SceneNames.h"
#include "tilepuzzle/SnapScrollRect.h"

namespace fs = std::filesystem;

namespace {
GameLoop& game() {
    static GameLoop* g = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        engine::Log::setQuiet(true);
        Options o;
        o.headless = true;
        o.dataDir = (fs::temp_directory_path() / "popit-bench-tiles").string();
        fs::remove_all(o.dataDir);
        auto* loop = new GameLoop(o);
        loop->start();
        engine::Prefs::store().setInt("PolicyAgreed", 1);
        return loop;
    }();
    return *g;
}
void settle(int frames) {
    for (int i = 0; i < frames; ++i) game().step(engine::Time::kFixedStep60);
}
}  // namespace

// One whole frame (engine frame and drawing) of a screen that has settled, painted in full every
// frame (range 1) or as the game does, skipping a frame that shows what the last one did (0). The
// world selection is measured with its daily gift box open (first visit of the day).
static void BM_TileScreenFrame(benchmark::State& state) {
    GameLoop& g = game();
    engine::Scenes::load(static_cast<int>(state.range(0)));
    settle(120);
    state.SetLabel(engine::Scenes::activeName());
    engine::RenderDevice* device = engine::Graphics::device();
    if (device) device->setSkipUnchanged(state.range(1) == 0);
    const size_t before = g_allocations;
    for (auto _ : state) {
        g.step(engine::Time::kFixedStep60);
        g.draw();
    }
    reportAllocations(state, before);
    if (device) device->setSkipUnchanged(true);
}
BENCHMARK(BM_TileScreenFrame)->ArgsProduct({{SceneNames::kWorlds, SceneNames::kLevelList, SceneNames::kLevel, SceneNames::kLevelMaker}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// Frames of the level list while it glides between its first and last page, drawn each frame.
static void BM_LevelListGlideFrame(benchmark::State& state) {
    GameLoop& g = game();
    engine::Scenes::load(SceneNames::kLevelList);
    settle(60);
    engine::SceneObject* view = engine::World::get().find("Levels");
    auto* snap = view ? view->getComponent<SnapScrollRect>() : nullptr;
    if (!snap) {
        state.SkipWithError("no level list");
        return;
    }
    int glides = 0;
    snap->MoveToPage(2);
    settle(2);
    const size_t before = g_allocations;
    for (auto _ : state) {
        if (!snap->lerp) {
            snap->MoveToPage(snap->index == 0 ? 2 : 0);
            ++glides;
        }
        g.step(engine::Time::kFixedStep60);
        g.draw();
    }
    reportAllocations(state, before);
    state.counters["glides"] = glides;
}
BENCHMARK(BM_LevelListGlideFrame)->Unit(benchmark::kMillisecond);
