// Start-up and drawing of the shell's screens, headless on the software renderer.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/GameLoop.h"
#include "bench/SceneMemory.h"
#include "platform/anim/Easing.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Texture.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBuild.h"
#include "popit/Boards.h"
#include "popitpuzzle/Puzzles.h"
#include "shell/PaintAhead.h"
#include "shell/PictureBaker.h"
#include "shell/SceneNames.h"
#include "trading/TradingPictures.h"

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

// A dialog popping in over a dimmed screen, as the shell's dialogs do: the panel (900 x 1180, with
// its shadow, title, message and a button) grows from 0.6 with an overshoot while it fades in. Each
// frame is drawn whole at a point of the pop-in not drawn before, as in a dialog's first showing.
// Before the pictures of a scaled or fading panel were its resting ones, each such frame painted new
// corners, shadows and texts.
static void BM_DialogPopInFrame(benchmark::State& state) {
    game();
    engine::World::reset();
    engine::SceneObject* canvas = engine::makeCanvas("Bench canvas", 500);
    engine::makePanel(canvas, "Dim", engine::UiPlace::fill(), engine::Color(0.16f, 0.12f, 0.24f, 0.45f), 0);
    engine::SceneObject* panel =
        engine::makePanel(canvas, "Panel", engine::UiPlace::center({900, 1180}), engine::Color::white(), 56, true);
    auto* group = panel->addComponent<engine::AlphaGroup>();
    engine::makeText(panel, "Title", "Daily gift!", 84, engine::Color::rgb(0xff7a8a), engine::HAlign::Center,
                     engine::UiPlace::at({0.5f, 1}, {0, -110}, {800, 110}));
    engine::makeText(panel, "Message", "Something is inside. Open it!", 48, engine::Color::rgb(0x3b2a5c),
                     engine::HAlign::Center, engine::UiPlace::at({0.5f, 0.5f}, {0, -200}, {760, 100}));
    engine::makeButton(panel, "Open", "Open", engine::UiPlace::at({0.5f, 0}, {0, 150}, {440, 160}),
                       engine::Color::rgb(0x4fd1a5), nullptr);
    double phase = 0;
    const size_t before = engine::Texture::liveBytes();
    for (auto _ : state) {
        phase = std::fmod(phase + 0.6180339887, 1.0);
        float t = static_cast<float>(phase);
        float s = 0.6f + 0.4f * engine::ease(engine::EaseType::OutBack, t);
        panel->transform.localScale = {s, s, 1};
        group->alpha = std::min(1.0f, t * 2);
        game().device().invalidate();
        game().draw();
    }
    // Pictures made while it ran: before, new corners, shadows and texts for every scale and fade.
    state.counters["new_texture_mb"] = (static_cast<double>(engine::Texture::liveBytes()) - static_cast<double>(before)) / 1048576.0;
    engine::World::reset();
}
BENCHMARK(BM_DialogPopInFrame)->Unit(benchmark::kMillisecond);

// What home and the mode selection hold, and what the mode selection paints ahead for each mode
// (each mode's own bytes of pixels and textures): on home, on the mode selection once everything
// ahead is painted and uploaded (and its most over those frames, untrimmed), and on home again.
// The heap is set up as the game sets it, and trimmed before each settled reading as the game does
// after a load. Frames are drawn and given the rest of a 60 Hz frame, so work off the frame runs.
static void BM_ModeSelectionMemory(benchmark::State& state) {
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    auto held = [] {
        return Boards::heldBytes() + TradingPictures::heldBytes() + Puzzles::heldBytes() + PictureBaker::keptBytes();
    };
    auto frames = [](int n, SceneMemory* most, const std::function<size_t()>& bytes) {
        for (int i = 0; i < n; ++i) {
            game().step(engine::Time::kFixedStep60);
            game().draw();
            if (most) *most = SceneMemory::most(*most, SceneMemory::now(bytes()));
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
        }
    };
    SceneMemory home, selection, peak, back;
    double boards = 0, trading = 0, puzzle = 0, baker = 0, ahead = 0;
    for (auto _ : state) {
        engine::Scenes::load(SceneNames::Home);
        frames(60, nullptr, held);
        malloc_trim(0);
        home = SceneMemory::now(held());
        peak = home;
        engine::Scenes::load(SceneNames::ModeSelection);
        frames(90, &peak, held);
        Boards::waitWarm();
        PictureBaker::waitIdle();
        frames(60, &peak, held);
        malloc_trim(0);
        selection = SceneMemory::now(held());
        boards = static_cast<double>(Boards::heldBytes()) / 1048576.0;
        trading = static_cast<double>(TradingPictures::heldBytes()) / 1048576.0;
        puzzle = static_cast<double>(Puzzles::heldBytes()) / 1048576.0;
        baker = static_cast<double>(PictureBaker::keptBytes()) / 1048576.0;
        ahead = static_cast<double>(PaintAhead::heldBytes()) / 1048576.0;
        engine::Scenes::load(SceneNames::Home);
        frames(60, nullptr, held);
        malloc_trim(0);
        back = SceneMemory::now(held());
    }
    SceneMemory::put(state, "home", home);
    SceneMemory::put(state, "selection", selection);
    SceneMemory::put(state, "selection_most", peak);
    SceneMemory::put(state, "home_again", back);
    state.counters["ahead_boards_mb"] = boards;
    state.counters["ahead_trading_mb"] = trading;
    state.counters["ahead_puzzle_mb"] = puzzle;
    state.counters["baker_mb"] = baker;
    state.counters["ahead_mb"] = ahead;  // under PaintAhead::kBudget
    state.counters["ahead_budget_mb"] = static_cast<double>(PaintAhead::kBudget) / 1048576.0;
}
BENCHMARK(BM_ModeSelectionMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Home after a visit to one mode (its first screen, 2 s), against home before it: resident after a
// trim, textures, and the bytes the picture caches still keep (the picture baker's, the scene
// renderer's pictures and atlas, each mode's own). Home should come back to its own figure.
static void BM_HomeAfterMode(benchmark::State& state) {
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    static const char* kModes[] = {SceneNames::MainMenu, SceneNames::PopItPuzzle, SceneNames::Trading, SceneNames::Worlds};
    const std::string mode = kModes[state.range(0)];
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) {
            game().step(engine::Time::kFixedStep60);
            game().draw();
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
        }
    };
    auto held = [] {
        return PictureBaker::keptBytes() + engine::SceneRenderer::pictureBytes() + engine::SceneRenderer::atlasBytes() +
               Boards::heldBytes() + Puzzles::heldBytes() + TradingPictures::heldBytes();
    };
    SceneMemory before, after;
    double baker = 0, scene = 0;
    for (auto _ : state) {
        engine::Scenes::load(SceneNames::Home);
        frames(60);
        malloc_trim(0);
        before = SceneMemory::now(held());
        engine::Scenes::load(SceneNames::ModeSelection);
        frames(60);
        engine::Scenes::load(mode);
        frames(120);
        engine::Scenes::load(SceneNames::Home);
        frames(60);
        malloc_trim(0);
        after = SceneMemory::now(held());
        baker = static_cast<double>(PictureBaker::keptBytes()) / 1048576.0;
        scene = static_cast<double>(engine::SceneRenderer::pictureBytes() + engine::SceneRenderer::atlasBytes()) / 1048576.0;
    }
    state.SetLabel(mode);
    SceneMemory::put(state, "home", before);
    SceneMemory::put(state, "home_after", after);
    state.counters["baker_after_mb"] = baker;
    state.counters["scene_pictures_after_mb"] = scene;
}
BENCHMARK(BM_HomeAfterMode)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);
