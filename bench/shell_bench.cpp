// Start-up and drawing of the shell's screens, headless on the software renderer.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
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

// One offscreen frame of a shell screen, after it has settled.
static void BM_DrawScreen(benchmark::State& state) {
    static GameLoop* game = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        engine::Log::setQuiet(true);
        Options o;
        o.headless = true;
        o.dataDir = (fs::temp_directory_path() / "popit-bench-draw").string();
        auto* g = new GameLoop(o);
        g->start();
        engine::Prefs::store().setInt("PolicyAgreed", 1);
        return g;
    }();
    int index = static_cast<int>(state.range(0));
    engine::Scenes::load(index);
    for (int i = 0; i < 90; ++i) game->step(engine::Time::kFixedStep60);
    state.SetLabel(engine::Scenes::activeName());
    for (auto _ : state) game->draw();
}
BENCHMARK(BM_DrawScreen)
    ->Arg(SceneNames::kOpening)
    ->Arg(SceneNames::kHome)
    ->Arg(SceneNames::kModeSelection)
    ->Unit(benchmark::kMillisecond);
