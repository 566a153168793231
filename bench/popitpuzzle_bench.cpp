// The pop-it puzzle scene on SDL's software renderer at 1080 x 1920, one thread: a whole frame (game
// step and drawing) of each stage, on the level with the most bubbles, and a pop's own frame.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "bench/AllocationCounter.h"
#include "bench/SceneMemory.h"

#include "app/FrameStats.h"
#include "app/GameScenes.h"
#include "platform/audio/AudioSource.h"
#include "platform/anim/TweenAnimation.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/OffscreenDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"
#include "popitpuzzle/PP_FidgetManager.h"
#include "popitpuzzle/PP_GameManager.h"
#include "popitpuzzle/PP_LevelHandling.h"
#include "popitpuzzle/PP_ObjectDragging.h"
#include "popitpuzzle/PP_PopDown2.h"
#include "popitpuzzle/PuzzleArt.h"
#include "popitpuzzle/Puzzles.h"
#include "popit/BoardMesh.h"
#include <chrono>
#include <thread>
#include "shell/Keys.h"
#include "shell/PictureBaker.h"
#include "shell/SceneNames.h"

using namespace engine;

namespace {

constexpr int kBusiest = 32;  // Bear Face: 75 bubbles in 6 pieces

enum Stage { Assembling, ColourChoice, Popping, Complete };

struct Scene {
    OffscreenDevice device;
    explicit Scene(Stage stage) {
        World::reset();
        Scenes::clearBuildList();
        Graphics::setDevice(&device);
        Audio::init();
        UiSystem::init();
        Input::init();
        registerGameScenes();
        Prefs::store().setInt(Keys::FidgetPuzzle, kBusiest);
        Scenes::load(SceneNames::PopItPuzzle);
        step(3);
        Puzzles::wait(kBusiest);
        step(1);  // its pictures on
        if (stage >= ColourChoice) {
            for (int id = 1; id <= PP_LevelHandling::instance->totalElements; ++id) {
                SceneObject* o = World::get().find("Piece " + std::to_string(id));
                auto* p = o->getComponent<PP_ObjectDragging>();
                p->detection = p->moveToPoint = true;
            }
            step(90);
        }
        if (stage >= Popping) {
            PP_GameManager::instance->setColor(3);
            step(40);
            // Half the bubbles popped.
            auto& bubbles = PP_FidgetManager::instance->fidgetBubble;
            for (size_t i = 0; i < bubbles.size(); i += 2) bubbles[i]->getComponent<PP_PopDown2>()->pop();
            step(70);  // their confetti gone
        }
        if (stage >= Complete) {
            PP_GameManager::instance->onComplete();
            step(30);
        }
    }
    ~Scene() {
        World::reset();
        Graphics::setDevice(nullptr);
    }
    static void step(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(Time::kFixedStep60);
    }
    void draw() {
        device.beginFrame(SceneRenderer::clearColor());
        SceneRenderer::draw(device);
        UiRenderer::draw(device);
        device.endFrame();
    }
};

// One whole frame of a stage: the game's step, then the world and the interface drawn.
void BM_PuzzleStageFrame(benchmark::State& state) {
    Scene s(static_cast<Stage>(state.range(0)));
    s.draw();  // fills the caches
    size_t before = g_allocations;
    for (auto _ : state) {
        World::get().frame(Time::kFixedStep60);
        s.draw();
    }
    reportAllocations(state, before);
    state.counters["draw_calls"] = s.device.drawCalls();
}
BENCHMARK(BM_PuzzleStageFrame)
    ->ArgName("stage")
    ->Arg(Assembling)
    ->Arg(ColourChoice)
    ->Arg(Popping)
    ->Arg(Complete)
    ->Unit(benchmark::kMillisecond);

// Frames while the board pulses, as it does at every pop ("11") and when it is finished ("22"):
// the pulse restarted whenever it ends, every frame step and drawing, large pictures painted off
// the frame as the game does. Between frames (untimed) the painter finishes what was asked, as the
// idle time between the game's paced frames lets it.
void BM_PulseFrame(benchmark::State& state) {
    SceneRenderer::setPaintOffFrame(true);
    Scene s(Popping);
    const char* id = state.range(0) == 11 ? "11" : "22";
    std::vector<TweenAnimation*> pulses;
    for (TweenAnimation* t : PP_FidgetManager::instance->anim->object().getComponents<TweenAnimation>())
        if (t->id == id) pulses.push_back(t);
    s.draw();
    for (auto _ : state) {
        state.PauseTiming();
        SceneRenderer::finishPictures();
        for (TweenAnimation* t : pulses)
            if (!t->isPlaying()) t->restart();
        state.ResumeTiming();
        World::get().frame(Time::kFixedStep60);
        s.draw();
    }
    SceneRenderer::setPaintOffFrame(false);
}
BENCHMARK(BM_PulseFrame)->ArgName("pulse")->Arg(11)->Arg(22)->Unit(benchmark::kMillisecond);

// The colour's tap and the board's growth into the middle after it (0.45 s), then its first pulse,
// each a whole frame (step and drawing), large pictures painted off the frame as the game does.
// The painter has finished what the pieces' putting together asked for ahead (untimed), but gets
// no time between the timed frames: on one busy core they must hold up on their own. Counters: the
// tap's frame, the slowest frame and the mean of all; memory at the end (held: the level's and the
// board's pictures), then after leaving for home.
void BM_ColourTapFrames(benchmark::State& state) {
    SceneRenderer::setPaintOffFrame(true);
    double tapMs = 0, worstMs = 0, meanMs = 0;
    SceneMemory in, after;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Scene>(ColourChoice);
        s->draw();
        s->step(1);
        s->draw();
        SceneRenderer::finishPictures();
        s->step(1);
        s->draw();
        state.ResumeTiming();
        constexpr int kFrames = 27 + 12;
        double total = 0, worst = 0, tap = 0;
        for (int f = 0; f < kFrames; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            if (f == 0) PP_GameManager::instance->setColor(static_cast<int>(state.range(0)));
            if (f == 28) PP_FidgetManager::instance->restartAnim("11");
            World::get().frame(Time::kFixedStep60);
            s->draw();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            total += ms;
            worst = std::max(worst, ms);
            if (f == 0) tap = ms;
        }
        tapMs += tap;
        worstMs = std::max(worstMs, worst);
        meanMs += total / kFrames;
        state.PauseTiming();
        in = SceneMemory::now(Puzzles::heldBytes() + SceneRenderer::pictureBytes());
        Scenes::load(SceneNames::Home);
        s->step(1);
        after = SceneMemory::now(Puzzles::heldBytes() + SceneRenderer::pictureBytes());
        s.reset();
        SceneRenderer::finishPictures();
        SceneRenderer::releasePictures();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["tap_ms"] = tapMs / n;
    state.counters["worst_ms"] = worstMs;
    state.counters["mean_ms"] = meanMs / n;
    SceneMemory::report(state, in, after);
    SceneRenderer::setPaintOffFrame(false);
}
BENCHMARK(BM_ColourTapFrames)->ArgName("colour")->Arg(3)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(4);

// A frame in which a piece follows the finger across the tray.
void BM_DragFrame(benchmark::State& state) {
    Scene s(Assembling);
    SceneObject* o = World::get().find("Piece 1");
    Vec3 p = Camera::main()->worldToScreenPoint(o->getComponent<Collider>()->bounds().center);
    Input::pushPointer({p.x, p.y}, true);
    s.step(1);
    s.draw();
    float dx = 4;
    size_t before = g_allocations;
    for (auto _ : state) {
        p.x += dx;
        if (p.x > 900 || p.x < 180) dx = -dx;
        Input::pushPointer({p.x, p.y}, true);
        World::get().frame(Time::kFixedStep60);
        s.draw();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);

// One game frame in which a finger lands on a fresh bubble (sound, buzz, counters, the confetti
// copy), drawing apart; with argument 0 the bubble has no confetti, so what is left is the pop's
// own. The copies are cleared outside the timing.
void BM_PopFrame(benchmark::State& state) {
    Scene s(Popping);
    SceneObject* o = World::get().find("Bubble 41");
    auto* pd = o->getComponent<PP_PopDown2>();
    if (state.range(0) == 0) pd->confetiParticles = nullptr;
    Vec3 p = Camera::main()->worldToScreenPoint(o->getComponent<Collider>()->bounds().center);
    size_t allocations = 0;
    for (auto _ : state) {
        size_t before = g_allocations;
        Input::pushPointer({p.x, p.y}, true);
        World::get().frame(Time::kFixedStep60);
        allocations += g_allocations - before;
        state.PauseTiming();
        Input::pushPointer({p.x, p.y}, false);
        World::get().frame(Time::kFixedStep60);
        pd->singleTouch = pd->oneTime = false;
        PP_FidgetManager::instance->bubblePop = 0;
        if (SceneObject* c = World::get().findWithTag("Confetti")) World::get().destroy(c);
        World::get().frame(Time::kFixedStep60);
        state.ResumeTiming();
    }
    state.counters["allocs/iter"] = static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_PopFrame)->ArgName("confetti")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A finger sliding across the grown board: a bubble popped every third frame (its confetti, the
// board's pulse), 60 frames, each a whole frame (step and drawing), large pictures painted off the
// frame and finished between frames (untimed). Counters: the mean and the slowest frame.
void BM_SlideFrames(benchmark::State& state) {
    SceneRenderer::setPaintOffFrame(true);
    Scene s(ColourChoice);
    PP_GameManager::instance->setColor(3);
    for (int i = 0; i < 60; ++i) {
        Scene::step(1);
        s.draw();
        SceneRenderer::finishPictures();
    }
    auto& bubbles = PP_FidgetManager::instance->fidgetBubble;
    size_t next = 0;
    double total = 0, worst = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t k = 0; k < 20; ++k) {  // the bubbles this slide pops, raised again
            SceneObject* b = bubbles[(next + k) % bubbles.size()].get();
            b->getComponent<MeshRenderer>()->setEnabled(true);
            auto* pd = b->getComponent<PP_PopDown2>();
            pd->singleTouch = pd->oneTime = false;
        }
        PP_FidgetManager::instance->bubblePop = 0;
        state.ResumeTiming();
        for (int f = 0; f < 60; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            if (f % 3 == 0) bubbles[next++ % bubbles.size()]->getComponent<PP_PopDown2>()->pop();
            Scene::step(1);
            s.draw();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            total += ms;
            worst = std::max(worst, ms);
            ++frames;
            state.PauseTiming();
            SceneRenderer::finishPictures();
            state.ResumeTiming();
        }
    }
    state.counters["mean_ms"] = total / std::max(1, frames);
    state.counters["worst_ms"] = worst;
    SceneRenderer::setPaintOffFrame(false);
}
BENCHMARK(BM_SlideFrames)->Unit(benchmark::kMillisecond)->Iterations(6);

// The way a player comes in: home, the mode selection (where the shown level is painted off the
// frame, waited for here untimed), then the scene's load and its first frames (argument: how many;
// the second shows the level and puts its pictures on), step and drawing, timed. The
// counters: resident memory and texture and picture bytes in the scene, then after leaving it for
// home (what the scene lets go).
void BM_PuzzleLoadFrame(benchmark::State& state) {
    Scene s(Assembling);
    SceneMemory in, after;
    for (auto _ : state) {
        state.PauseTiming();
        Scenes::load(SceneNames::Home);
        s.step(1);
        Scenes::load(SceneNames::ModeSelection);
        s.step(2);  // the level is started once the screen's first frame is drawn
        while (!Puzzles::isMade(kBusiest)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.ResumeTiming();
        Scenes::load(SceneNames::PopItPuzzle);
        for (int f = 0; f < state.range(0); ++f) {
            s.step(1);
            s.draw();
        }
        state.PauseTiming();
        in = SceneMemory::now(Puzzles::heldBytes());
        Scenes::load(SceneNames::Home);
        s.step(1);
        after = SceneMemory::now(Puzzles::heldBytes());
        state.ResumeTiming();
    }
    SceneMemory::report(state, in, after);
}
BENCHMARK(BM_PuzzleLoadFrame)->ArgName("frames")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(20);

// The scene's own memory as a player goes through a level: home, the mode selection (the level
// painted there), the scene from its load to its pieces put together, a colour chosen, every
// bubble popped and the level-complete screen, then home again. Frames are stepped and drawn with
// large pictures painted off the frame, the painter finishing between frames. own: the textures
// the scene added over home's and the CPU pixels it holds (the levels' and the colour panel's, and
// the board's colour-free layers), at their most and after the scene is left; held: the puzzle's
// pictures and the world's cached ones, as the other memory benchmarks count them.
void BM_PuzzleSceneMemory(benchmark::State& state) {
    // The heap as the game sets it up, and trimmed before each settled reading as the game does.
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    const int index = static_cast<int>(state.range(0));
    SceneMemory home, most, after;
    double ownMost = 0, ownTexturesMost = 0, ownPixelsMost = 0, ownAfter = 0;
    for (auto _ : state) {
        SceneRenderer::setPaintOffFrame(true);
        Scene s(Assembling);
        Prefs::store().setInt(Keys::FidgetPuzzle, index);
        auto held = [] { return Puzzles::heldBytes() + SceneRenderer::pictureBytes(); };
        size_t homeTextures = 0;
        auto own = [&] {
            const double textures = (static_cast<double>(Texture::liveBytes()) - static_cast<double>(homeTextures)) / 1048576.0;
            const double pixels = static_cast<double>(Puzzles::heldPixelBytes() + SceneRenderer::pictureBytesByKind().layers) / 1048576.0;
            return std::make_pair(textures, pixels);
        };
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                Scene::step(1);
                s.draw();
                SceneRenderer::finishPictures();
                most = SceneMemory::most(most, SceneMemory::now(held()));
                const auto [textures, pixels] = own();
                ownTexturesMost = std::max(ownTexturesMost, textures);
                ownPixelsMost = std::max(ownPixelsMost, pixels);
                ownMost = std::max(ownMost, textures + pixels);
            }
        };
        // Half a second after a load the game lets go of what the new screen has not drawn.
        auto settle = [&] {
            for (int i = 0; i < 30; ++i) {
                Scene::step(1);
                s.draw();
                if (i == 10) PictureBaker::waitIdle();  // the screen's own pictures, painted in the idle class
            }
            SceneRenderer::finishPictures();
            SceneRenderer::dropUnused();
            UiRenderer::dropUnused();
            malloc_trim(0);
        };
        // Home as it is after a first look at the mode selection (what that keeps is not the scene's).
        for (const char* scene : {SceneNames::Home, SceneNames::ModeSelection, SceneNames::Home}) {
            Scenes::load(scene);
            settle();
        }
        home = SceneMemory::now(held());
        homeTextures = Texture::liveBytes();
        most = home;
        Scenes::load(SceneNames::ModeSelection);
        Scene::step(2);
        s.draw();
        while (!Puzzles::isMade(index)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Scenes::load(SceneNames::PopItPuzzle);
        frames(30);
        for (int id = 1; id <= PP_LevelHandling::instance->totalElements; ++id) {
            auto* p = World::get().find("Piece " + std::to_string(id))->getComponent<PP_ObjectDragging>();
            p->detection = p->moveToPoint = true;
        }
        frames(90);
        PP_GameManager::instance->setColor(3);
        frames(60);
        for (auto& bubble : PP_FidgetManager::instance->fidgetBubble) {
            bubble->getComponent<PP_PopDown2>()->pop();
            frames(2);
        }
        frames(200);  // the finished board's pulse, then the level-complete screen
        Scenes::load(SceneNames::Home);
        settle();
        after = SceneMemory::now(held());
        const auto [textures, pixels] = own();
        ownAfter = textures + pixels;
        SceneRenderer::setPaintOffFrame(false);
    }
    SceneMemory::put(state, "home", home);
    SceneMemory::put(state, "puzzle_most", most);
    SceneMemory::put(state, "after", after);
    state.counters["own_mb"] = ownMost;
    state.counters["own_textures_mb"] = ownTexturesMost;
    state.counters["own_pixels_mb"] = ownPixelsMost;
    state.counters["own_after_mb"] = ownAfter;
}
BENCHMARK(BM_PuzzleSceneMemory)->Arg(0)->Arg(kBusiest)->Iterations(1)->Unit(benchmark::kMillisecond);

// Loading the scene: 46 level objects, the shown one filled from its cached pictures and meshes.
void BM_PuzzleSceneLoad(benchmark::State& state) {
    Scene s(Assembling);
    for (auto _ : state) {
        Scenes::load(SceneNames::PopItPuzzle);
        World::get().frame(Time::kFixedStep60);
    }
}
BENCHMARK(BM_PuzzleSceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// Painting a level's pictures and building its board's meshes, as the first visit to it does.
void BM_PaintLevel(benchmark::State& state) {
    const popitpuzzle::PuzzleLevel* level = Puzzles::get(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto art = PuzzleArt::paint(*level);
        benchmark::DoNotOptimize(art);
        auto body = BoardMesh::makeBody(level->shape, Puzzles::kThickness, Puzzles::kBevel);
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(BM_PaintLevel)->Arg(0)->Arg(kBusiest)->Unit(benchmark::kMillisecond);

// Laying a level's pictures out, as the scene's assembly does on the main thread.
void BM_LayOutLevel(benchmark::State& state) {
    const popitpuzzle::PuzzleLevel* level = Puzzles::get(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto art = PuzzleArt::layout(*level);
        benchmark::DoNotOptimize(art);
    }
}
BENCHMARK(BM_LayOutLevel)->Arg(0)->Arg(kBusiest)->Unit(benchmark::kMicrosecond);

// The game's step alone, without drawing.
void BM_StageStep(benchmark::State& state) {
    Scene s(static_cast<Stage>(state.range(0)));
    size_t before = g_allocations;
    for (auto _ : state) World::get().frame(Time::kFixedStep60);
    reportAllocations(state, before);
}
BENCHMARK(BM_StageStep)->Arg(Assembling)->Arg(Popping)->Unit(benchmark::kMicrosecond);
}  // namespace

