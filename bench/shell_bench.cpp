// Start-up and drawing of the shell's screens, headless on the software renderer.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/services/PrefStore.h"
#include "shell/SceneNames.h"

namespace fs = std::filesystem;

// The whole binary: start, first frame of the opening scene drawn, exit.
static void BM_ColdStartToFirstFrame(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / "popit-bench-start";
    fs::create_directories(dir);
    // Headless without a script, the game runs its frames and draws the last one.
    std::string cmd = std::string("ALSOFT_DRIVERS=null '") + POPIT_BINARY + "' --headless --frames 1 --data-dir '" +
                      (dir / "data").string() + "' >/dev/null 2>&1";
    for (auto _ : state) {
        int rc = std::system(cmd.c_str());
        if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) state.SkipWithError("popit failed");
    }
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

namespace {
GameLoop& game() {
    static GameLoop* g = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        engine::Log::setQuiet(true);
        Options o;
        o.headless = true;
        o.dataDir = (fs::temp_directory_path() / "popit-bench-draw").string();
        auto* loop = new GameLoop(o);
        loop->start();
        engine::Prefs::store().setInt("PolicyAgreed", 1);
        return loop;
    }();
    return *g;
}

// Loads a scene (by build index, or the board selection for -1) and lets it settle.
void settle(benchmark::State& state) {
    int index = static_cast<int>(state.range(0));
    if (index >= 0) engine::Scenes::load(index);
    else engine::Scenes::load(SceneNames::MainMenu);
    for (int i = 0; i < 90; ++i) game().step(engine::Time::kFixedStep60);
    game().draw();
    engine::SceneRenderer::finishPictures();
    state.SetLabel(engine::Scenes::activeName());
}
}  // namespace

// One offscreen frame of a screen after it has settled, drawn whole every time (an unchanged frame
// would otherwise not be drawn again).
static void BM_DrawScreen(benchmark::State& state) {
    settle(state);
    for (auto _ : state) {
        game().device().invalidate();
        game().draw();
    }
}
BENCHMARK(BM_DrawScreen)
    ->Arg(SceneNames::kOpening)
    ->Arg(SceneNames::kHome)
    ->Arg(SceneNames::kModeSelection)
    ->Arg(-1)  // the board selection
    ->Unit(benchmark::kMillisecond);

// A still screen: a whole game frame (step, then a draw that finds nothing changed and presents
// nothing), what an idle home screen costs each time it wakes.
static void BM_UnchangedFrame(benchmark::State& state) {
    settle(state);
    int presented = 0;
    for (auto _ : state) {
        game().step(engine::Time::kFixedStep60);
        game().draw();
        presented += game().device().lastFramePresented();
    }
    state.counters["presented"] = presented;
}
BENCHMARK(BM_UnchangedFrame)->Arg(SceneNames::kHome)->Unit(benchmark::kMicrosecond);
