// The tile puzzle's screens, headless on the software renderer at 1080 x 1920.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/GameLoop.h"
#include "bench/AllocationCounter.h"
#include "bench/SceneMemory.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TextCache.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/UiRenderer.h"
#include "shell/DialogController.h"
#include "shell/PictureBaker.h"
#include "shell/SceneNames.h"
#include "tilepuzzle/GiftDialog.h"
#include "tilepuzzle/MainController.h"
#include "tilepuzzle/UiConfetti.h"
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
// Frames the game draws too, as a player sees them: what the screen shows is painted before the
// moment starts, so its first frame is the moment's own work.
void settleDrawn(int frames) {
    for (int i = 0; i < frames; ++i) {
        game().step(engine::Time::kFixedStep60);
        game().draw();
    }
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

namespace {
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
double wallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The moments of the tile screens that animate a lot at once: 0 the daily gift popping in on the
// world selection, 1 the gift box opened (shake, lid off, confetti, the hints popping in), 2 the
// level complete (confetti over the board and the dialog popping in).
void startMoment(int moment) {
    auto* dc = DialogController::instance.get();
    if (moment == 0) {
        if (dc) dc->ShowDialog(DialogType::DailyGift, DialogShow::REPLACE_CURRENT);
    } else if (moment == 1) {
        if (dc) dc->ShowDialog(DialogType::DailyGift, DialogShow::REPLACE_CURRENT);
        settleDrawn(90);
        if (auto* g = dynamic_cast<GiftDialog*>(dc ? dc->current.get() : nullptr)) g->OnOkDialog();
    } else if (auto* mc = MainController::instance.get()) {
        if (mc->completeParticles) {
            if (mc->completeParticles->activeSelf()) {
                if (auto* c = mc->completeParticles->getComponent<UiConfetti>()) c->play();
            } else {
                mc->completeParticles->setActive(true);
            }
        }
        if (dc) dc->ShowDialog(DialogType::Complete, DialogShow::REPLACE_CURRENT);
    }
}
}  // namespace

// Every frame of such a moment, as the game draws them (unchanged frames skipped). The time is the
// whole moment; the counters give its slowest frame, wall and the frame thread's own CPU time.
static void BM_TileMomentFrames(benchmark::State& state) {
    GameLoop& g = game();
    const int moment = static_cast<int>(state.range(0));
    const int scene = moment == 2 ? SceneNames::kLevel : SceneNames::kWorlds;
    const int frames = moment == 1 ? 130 : 100;
    double worstWall = 0, worstCpu = 0, cpu = 0;
    int texts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Scenes::load(scene);
        settleDrawn(120);
        if (auto* dc = DialogController::instance.get()) dc->CloseCurrentDialog();
        settleDrawn(60);
        PictureBaker::waitIdle();
        startMoment(moment);
        const int renders0 = engine::UiRenderer::textCache().renders();
        state.ResumeTiming();
        for (int i = 0; i < frames; ++i) {
            const double w0 = wallMs(), c0 = threadCpuMs();
            g.step(engine::Time::kFixedStep60);
            g.draw();
            const double c = threadCpuMs() - c0;
            worstWall = std::max(worstWall, wallMs() - w0);
            worstCpu = std::max(worstCpu, c);
            cpu += c;
        }
        texts += engine::UiRenderer::textCache().renders() - renders0;
    }
    state.counters["worst_ms"] = worstWall;
    // Strings rendered during the moment: its dialog's own are rendered ahead, while the screen idles.
    state.counters["texts_rendered"] = benchmark::Counter(texts, benchmark::Counter::kAvgIterations);
    state.counters["worst_cpu_ms"] = worstCpu;
    state.counters["mean_cpu_ms"] = benchmark::Counter(cpu / frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TileMomentFrames)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);

// The level maker's first frames from its load, as the game draws them: its grids of 175 labelled
// cells come in its second frame. Counters: the slowest frame's and the first two frames' CPU time,
// and in how many frames the labels were all there.
static void BM_MakerOpenFrames(benchmark::State& state) {
    GameLoop& g = game();
    double worst = 0, first2 = 0;
    int settledIn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Scenes::load(SceneNames::kModeSelection);
        settleDrawn(30);
        PictureBaker::waitIdle();
        engine::UiRenderer::textCache().clear();
        engine::Scenes::load(SceneNames::kLevelMaker);
        state.ResumeTiming();
        int lastRender = 0;
        for (int i = 0; i < 20; ++i) {
            const int renders0 = engine::UiRenderer::textCache().renders();
            const double c0 = threadCpuMs();
            g.step(engine::Time::kFixedStep60);
            g.draw();
            const double c = threadCpuMs() - c0;
            worst = std::max(worst, c);
            if (i < 2) first2 = std::max(first2, c);
            if (engine::UiRenderer::textCache().renders() > renders0) lastRender = i + 1;
        }
        settledIn = std::max(settledIn, lastRender);
    }
    state.counters["worst_cpu_ms"] = worst;
    state.counters["first2_cpu_ms"] = first2;
    state.counters["labels_in_frames"] = settledIn;
}
BENCHMARK(BM_MakerOpenFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the tile screens hold: in them (the most over the world selection, the level list and a
// level) and once left for the mode selection. held: the bytes of pictures the picture baker keeps.
static void BM_TileScreensMemory(benchmark::State& state) {
    game();
    SceneMemory in, after;
    for (auto _ : state) {
        engine::Scenes::load(SceneNames::kModeSelection);
        settle(60);
        PictureBaker::waitIdle();
        settle(2);
        const SceneMemory before = SceneMemory::now(PictureBaker::keptBytes());
        in = before;
        for (int scene : {SceneNames::kWorlds, SceneNames::kLevelList, SceneNames::kLevel}) {
            engine::Scenes::load(scene);
            settle(60);
            PictureBaker::waitIdle();
            settle(2);
            const SceneMemory m = SceneMemory::now(PictureBaker::keptBytes());
            in = {std::max(in.resident, m.resident), std::max(in.textures, m.textures), std::max(in.held, m.held)};
        }
        engine::Scenes::load(SceneNames::kModeSelection);
        settle(60);
        after = SceneMemory::now(PictureBaker::keptBytes());
        state.counters["resident_before_mb"] = before.resident;
        state.counters["textures_before_mb"] = before.textures;
    }
    SceneMemory::report(state, in, after);
}
BENCHMARK(BM_TileScreensMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
