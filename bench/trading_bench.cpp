// The trading scene on SDL's software renderer at 1080 x 1920, one thread: whole frames (the
// game step and the drawing of world and interface) with both hands on the move over full piles,
// at the win with its confetti, and the scene's load.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/SceneMemory.h"

#include "app/FrameStats.h"
#include "app/GameScenes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/OffscreenDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"
#include <algorithm>
#include <chrono>
#include <thread>
#include <time.h>
#include "shell/SceneNames.h"
#include "trading/Toys.h"
#include "trading/TradingPictures.h"
#include "trading/UiManager.h"
#include "trading/handctr.h"

using namespace engine;

namespace {

struct Scene {
    OffscreenDevice device;
    Scene() {
        World::reset();
        Scenes::clearBuildList();
        Graphics::setDevice(&device);
        Audio::init();
        UiSystem::init();
        Input::init();
        registerGameScenes();
        Scenes::load(SceneNames::Trading);
        step(3);
    }
    ~Scene() {
        World::reset();
        Graphics::setDevice(nullptr);
    }
    static void step(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(Time::kFixedStep60);
    }
    template <class F>
    static void stepUntil(F done) {
        for (int i = 0; i < 1200 && !done(); ++i) step(1);
    }
    void frame() {
        World::get().frame(Time::kFixedStep60);
        device.beginFrame(SceneRenderer::clearColor());
        SceneRenderer::draw(device);
        UiRenderer::draw(device);
        device.endFrame();
    }
};

// This thread's CPU time (page faults included): a frame's own cost on a shared machine.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool home(const handctr* h) { return !h->go && !h->add && !h->deal && !h->end && !h->goback; }

// Eight toys on each pile, then both hands kept travelling: the player's to its pile and back,
// the opponent's to the add button and back.
void BM_TradingFrame(benchmark::State& state) {
    Scene s;
    handctr* me = handctr::player();
    handctr* them = handctr::opponent();
    for (int i = 0; i < 8; ++i) {
        UiManager::instance->btnobj(i % 4);  // toys worth little: the opponent keeps wanting more
        Scene::stepUntil([&] { return home(me) && home(them); });
        them->go = true;
        Scene::stepUntil([&] { return home(them); });
    }
    for (int i = 0; i < 30; ++i) s.frame();  // fills the caches
    size_t before = g_allocations;
    for (auto _ : state) {
        if (home(me)) UiManager::instance->btnobj(0);
        if (home(them) && !them->doadd) them->add = true;
        s.frame();
    }
    reportAllocations(state, before);
    state.counters["draw_calls"] = s.device.drawCalls();
}
BENCHMARK(BM_TradingFrame)->Unit(benchmark::kMillisecond);

// The won ending: the sweep, then the confetti in flight over the table.
void BM_TradingWinFrame(benchmark::State& state) {
    Scene s;
    handctr* me = handctr::player();
    handctr* them = handctr::opponent();
    UiManager::instance->btnobj(7);
    Scene::stepUntil([&] { return home(me) && home(them) && them->firstime; });
    me->gooddeal = them->gooddeal = true;
    Scene::stepUntil([&] { return me->soundonetime; });
    for (int i = 0; i < 30; ++i) s.frame();  // 0.3 s in: the confetti starts
    for (auto _ : state) s.frame();
    state.counters["draw_calls"] = s.device.drawCalls();
}
BENCHMARK(BM_TradingWinFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

// The way a player comes in: home, the mode selection (where the pictures are painted off the
// frame and made textures one a frame, waited for here untimed), then the tap on the game's card:
// the frames after it (where the backdrop, kept packed until then, becomes textures) and the
// game's load frame, timed. The counters: the slowest of those frames (CPU); resident memory and the
// game's picture bytes on the mode selection before the tap, in the game, then after leaving it
// for home (what the game lets go).
void BM_TradingLoadFrame(benchmark::State& state) {
    Scene s;
    SceneMemory ahead, in, after;
    double slowest = 0, frames = 0, loadFrame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scenes::load(SceneNames::Home);
        s.frame();
        Scenes::load(SceneNames::ModeSelection);
        s.frame();
        s.frame();  // the painting starts once the screen's first frame is drawn
        while (!TradingPictures::ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (int i = 0; i < 30; ++i) s.frame();  // the pictures become textures, one a frame
        ahead = SceneMemory::now(TradingPictures::heldBytes());
        Button* card = World::get().find("tradingMode")->getComponent<Button>();
        state.ResumeTiming();
        card->onClick.invoke();
        int n = 0;
        // Up to the load frame, which draws the game's first picture.
        while (Scenes::activeName() != SceneNames::Trading && n++ < 20) {
            const double t0 = threadCpuMs();
            s.frame();
            loadFrame = threadCpuMs() - t0;
            slowest = std::max(slowest, loadFrame);
        }
        state.PauseTiming();
        frames = n;
        in = SceneMemory::now(TradingPictures::heldBytes());
        Scenes::load(SceneNames::Home);
        s.frame();
        after = SceneMemory::now(TradingPictures::heldBytes());
        state.ResumeTiming();
    }
    SceneMemory::put(state, "selection", ahead);
    SceneMemory::report(state, in, after);
    state.counters["slowest_frame_cpu_ms"] = slowest;
    state.counters["load_frame_cpu_ms"] = loadFrame;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_TradingLoadFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The mode selection's load frame and the frame after it, where the game starts its pictures'
// painting. The time is both; the counters the slowest of each.
void BM_ModeSelectionLoadFrame(benchmark::State& state) {
    Scene s;
    double load = 0, next = 0;
    auto timed = [&s](double& worst) {
        const auto t0 = std::chrono::steady_clock::now();
        s.frame();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    };
    for (auto _ : state) {
        state.PauseTiming();
        Scenes::load(SceneNames::Home);
        s.frame();
        state.ResumeTiming();
        Scenes::load(SceneNames::ModeSelection);
        timed(load);
        timed(next);
        state.PauseTiming();
        while (!TradingPictures::ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.ResumeTiming();
    }
    state.counters["load_ms"] = load;
    state.counters["next_ms"] = next;
}
BENCHMARK(BM_ModeSelectionLoadFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// Loading the scene again, its pictures already painted.
void BM_TradingSceneLoad(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        Scenes::load(SceneNames::Trading);
        World::get().frame(Time::kFixedStep60);
    }
}
BENCHMARK(BM_TradingSceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// Painting the pictures, done once a run at the scene's first load.
void BM_PaintTradingPictures(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(TradingPictures::paintBackdrop());
        for (const auto& t : Toys::kAll) benchmark::DoNotOptimize(TradingPictures::paintToy(t.kind, TradingPictures::kToyPixels));
        benchmark::DoNotOptimize(TradingPictures::paintHand(true));
        benchmark::DoNotOptimize(TradingPictures::paintHand(false));
        benchmark::DoNotOptimize(TradingPictures::paintSweepHand());
    }
}
BENCHMARK(BM_PaintTradingPictures)->Unit(benchmark::kMillisecond);
}  // namespace
