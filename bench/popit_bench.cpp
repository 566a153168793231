// The pop-it board scene on SDL's software renderer at 1080 x 1920, one thread: the busiest board
// (75 bubbles) turning, at rest, a multi-coloured one in its looks, a press frame and the scene's load.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/SceneMemory.h"

#include <algorithm>
#include <chrono>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <thread>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/BigFrees.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/OffscreenDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteRasterizer.h"
#include "platform/render/TintLayers.h"
#include "platform/render/Texture.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"
#include "popit/BoardPainter.h"
#include "popit/Boards.h"
#include "popit/FidgetManager.h"
#include "popit/GameManager.h"
#include "popit/PopDown2.h"
#include "shell/Keys.h"
#include "shell/PictureBaker.h"
#include "shell/SceneNames.h"


using namespace engine;

namespace {

// As in the game: the pictures a scene load lets go of are given back between frames.
[[maybe_unused]] const bool g_bigFrees = (BigFrees::install(), true);

constexpr int kBusiest = 32;     // Bear Face: 75 bubbles, one colour
constexpr int kMultiColour = 2;  // Round: 62 bubbles in five colours on a textured body

struct Scene {
    OffscreenDevice device;
    explicit Scene(int board = kBusiest) {
        World::reset();
        Scenes::clearBuildList();
        Graphics::setDevice(&device);
        Audio::init();
        UiSystem::init();
        Input::init();
        registerGameScenes();
        Prefs::store().setInt(Keys::Fidget, board);
        Scenes::load(SceneNames::Board);
        step(3);
    }
    ~Scene() {
        World::reset();
        Graphics::setDevice(nullptr);
    }
    // The interface's icons are painted on a thread below the frame: done before a figure is
    // taken, so that its allocations and its share of the core stay out of the timed frames.
    static void settle() {
        PictureBaker::waitIdle();
        step(1);
    }
    static void step(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(Time::kFixedStep60);
    }
    // Side A pressed in, as the turn finds it.
    static void pressAll() {
        for (auto& b : FidgetManager::instance->fidgetBubble) {
            PopDown2* p = b->popDown.get();
            p->pop = p->oneTime = true;
            p->transform().localScale.y = -p->end;
        }
    }
    static void turn(float degrees) {
        FidgetManager::instance->parentObj->transform.localRotation = Quat::euler(0, degrees, 0);
        FidgetManager::instance->moveLeft = FidgetManager::instance->moveRight = false;  // hold the pose
        step(1);
    }
    void draw(bool ui) {
        device.beginFrame(SceneRenderer::clearColor());
        SceneRenderer::draw(device);
        if (ui) UiRenderer::draw(device);
        device.endFrame();
    }
};

void report(benchmark::State& state, size_t before, Scene& s) {
    reportAllocations(state, before);
    state.counters["draw_calls"] = s.device.drawCalls();
}

// The world alone (board, bubbles, effect): board id, then turned by degrees (0 is at rest).
// With POPIT_BENCH_SHOTS=DIR set, each case also writes what it drew to DIR/<name>.png.
void shoot(benchmark::State& state, Scene& s, const char* what) {
    const char* dir = std::getenv("POPIT_BENCH_SHOTS");
    if (!dir || !*dir) return;
    std::string name = std::string(dir) + "/" + what;
    for (int64_t i = 0; i < 2; ++i) {
        name += '_';
        name += std::to_string(state.range(i));
    }
    s.device.screenshot(name + ".png");
}

const std::vector<int64_t> kTurnAngles{0, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180};

void BM_BoardWorld(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    Scene::settle();
    Scene::pressAll();
    Scene::turn(static_cast<float>(state.range(1)));
    s.draw(false);  // fills the caches
    shoot(state, s, "world");
    size_t before = g_allocations;
    for (auto _ : state) s.draw(false);
    report(state, before, s);
}
BENCHMARK(BM_BoardWorld)
    ->ArgsProduct({{kBusiest, kMultiColour}, kTurnAngles})
    ->Unit(benchmark::kMillisecond);

// A whole frame of the turn, world and UI: board id, degrees.
void BM_TurnFrame(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    Scene::settle();
    Scene::pressAll();
    Scene::turn(static_cast<float>(state.range(1)));
    s.draw(true);
    shoot(state, s, "frame");
    size_t before = g_allocations;
    for (auto _ : state) s.draw(true);
    report(state, before, s);
}
BENCHMARK(BM_TurnFrame)
    ->ArgsProduct({{kBusiest, kMultiColour}, {30, 60, 120, 150}})
    ->Unit(benchmark::kMillisecond);

// Frames as the game runs them: each a game step and a whole frame drawn, paced to 60 a second so
// that pictures are painted off the frame in the rest of each 1/60 s (the painter's time, not
// timed). Keeps the slowest frame and the mean (frames only). `each(f)` runs before frame f's step.
struct PacedFrames {
    double slowest = 0, total = 0;
    int frames = 0;
    template <class Each>
    void run(benchmark::State& state, Scene& s, int n, Each each) {
        for (int f = 0; f < n; ++f) {
            const auto t0 = std::chrono::steady_clock::now();
            each(f);
            Scene::step(1);
            s.draw(true);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            slowest = std::max(slowest, ms);
            total += ms;
            ++frames;
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::microseconds(std::max(0, static_cast<int>((16.7 - ms) * 1000))));
            state.ResumeTiming();
        }
    }
    void report(benchmark::State& state) const {
        state.counters["slowest_ms"] = slowest;
        state.counters["mean_ms"] = frames ? total / frames : 0;
    }
};

// A board at rest with its pictures painted, off the frame from now on.
std::unique_ptr<Scene> restingBoard(int board) {
    auto s = std::make_unique<Scene>(board);
    SceneRenderer::setPaintOffFrame(true);
    for (int i = 0; i < 3; ++i) {
        s->draw(true);
        SceneRenderer::finishPictures();
    }
    return s;
}

// A whole turn as the game plays it: side A popped and at rest, then every frame of the turn to side
// B. Board id.
void BM_WholeTurn(benchmark::State& state) {
    PacedFrames paced;
    for (auto _ : state) {
        state.PauseTiming();
        Scene s(static_cast<int>(state.range(0)));
        SceneRenderer::setPaintOffFrame(true);
        Scene::pressAll();
        Scene::turn(0);
        for (int i = 0; i < 3; ++i) {
            s.draw(true);
            SceneRenderer::finishPictures();
        }
        FidgetManager::instance->moveRight = true;
        FidgetManager::instance->moveLeft = false;
        state.ResumeTiming();
        paced.run(state, s, 70, [](int) {});
        state.PauseTiming();
        SceneRenderer::setPaintOffFrame(false);
        state.ResumeTiming();
    }
    paced.report(state);
}
BENCHMARK(BM_WholeTurn)->Arg(kBusiest)->Arg(kMultiColour)->Iterations(3)->Unit(benchmark::kMillisecond);

// A finger sliding over every bubble of the busiest board in a second (a bubble or two a frame, as
// the every-screen path slides), through the pointer's hit tests; then the second after it, while
// the last bubbles settle. Each press-in step of each bubble size wants a picture of its own.
void BM_SlideFrames(benchmark::State& state) {
    PacedFrames paced;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = restingBoard(kBusiest);
        std::vector<Vec2> points;
        for (auto& b : FidgetManager::instance->fidgetBubble) {
            Vec3 p = Camera::main()->worldToScreenPoint(b->object().getComponent<Collider>()->bounds().center);
            points.push_back({p.x, p.y});
        }
        state.ResumeTiming();
        const size_t n = points.size();
        paced.run(state, *s, 120, [&](int f) {
            for (size_t i = n * f / 60; f < 60 && i < n * (f + 1) / 60; ++i) Input::pushPointer(points[i], true);
            if (f == 60) Input::pushPointer(points.back(), false);
        });
        state.PauseTiming();
        SceneRenderer::setPaintOffFrame(false);
        s.reset();
        state.ResumeTiming();
    }
    paced.report(state);
}
BENCHMARK(BM_SlideFrames)->Iterations(3)->Unit(benchmark::kMillisecond);

// The game's own turn after side A is popped: the last bubbles still settling, the confetti and the
// spinning star shown, the board turned by its manager. 1: the confetti and star as the game shows
// them; 0: without them.
void BM_RealTurn(benchmark::State& state) {
    PacedFrames paced;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = restingBoard(kBusiest);
        // A slide: every bubble pressed, the last ones a few frames before the side is done.
        auto& bubbles = FidgetManager::instance->fidgetBubble;
        for (size_t i = 0; i < bubbles.size(); ++i) {
            bubbles[i]->popDown->press();
            bubbles[i]->popDown->singleTouch = false;
            if (i % 4 == 3) {
                Scene::step(1);
                s->draw(true);
                SceneRenderer::finishPictures();
            }
        }
        if (state.range(0) == 0) GameManager::instance->completeParticles = nullptr;
        state.ResumeTiming();
        paced.run(state, *s, 150, [](int) {});
        state.PauseTiming();
        SceneRenderer::setPaintOffFrame(false);
        s.reset();
        state.ResumeTiming();
    }
    paced.report(state);
}
BENCHMARK(BM_RealTurn)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

// The multi-coloured board at rest in a swatch's look: 0 is its own (the textured body), others
// one colour. Either way the body is one cached picture.
void BM_MultiColourSwatch(benchmark::State& state) {
    Scene s(kMultiColour);
    Scene::pressAll();
    Scene::turn(0);
    FidgetManager::instance->onColorChange(static_cast<int>(state.range(0)));
    Scene::step(1);  // the rim follows the body's material
    s.draw(false);
    size_t before = g_allocations;
    for (auto _ : state) s.draw(false);
    report(state, before, s);
}
BENCHMARK(BM_MultiColourSwatch)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

// The whole screen: world and UI (title, buttons, swatch row).
void BM_BusiestBoardFrame(benchmark::State& state) {
    Scene s;
    Scene::pressAll();
    Scene::turn(static_cast<float>(state.range(0)));
    s.draw(true);
    size_t before = g_allocations;
    for (auto _ : state) s.draw(true);
    report(state, before, s);
}
BENCHMARK(BM_BusiestBoardFrame)->Arg(0)->Arg(90)->Unit(benchmark::kMillisecond);

// One game frame in which a finger lands on a fresh bubble (sound, buzz, counters), drawing apart.
void BM_PressFrame(benchmark::State& state) {
    Scene s;
    SceneObject* o = World::get().find("Bubble 40");
    auto* pd = o->getComponent<PopDown2>();
    Vec3 w = o->getComponent<Collider>()->bounds().center;
    Vec3 p = Camera::main()->worldToScreenPoint(w);
    size_t before = g_allocations;
    for (auto _ : state) {
        Input::pushPointer({p.x, p.y}, true);
        World::get().frame(Time::kFixedStep60);
        state.PauseTiming();
        Input::pushPointer({p.x, p.y}, false);
        World::get().frame(Time::kFixedStep60);
        pd->singleTouch = pd->oneTime = pd->pop = false;
        FidgetManager::instance->bubblePop = 0;
        state.ResumeTiming();
    }
    report(state, before, s);
}
BENCHMARK(BM_PressFrame)->Unit(benchmark::kMicrosecond);

// A swatch tapped on the busiest board with pictures painted off the frame, on side A (0) or, after
// the turn, side B (180): the frame that asks for the new look, UI included. Between taps the
// painter finishes (the half second between taps in play): what is painted ahead of a tap (each
// swatch's bubbles, the face's colour-free layers) is there, what it asks for anew is made then.
// upload_frame_ms: the slowest frame that takes what was painted for a tap.
void BM_SwatchTapFrame(benchmark::State& state) {
    Scene s;
    SceneRenderer::setPaintOffFrame(true);
    Scene::pressAll();
    Scene::turn(static_cast<float>(state.range(0)));
    s.draw(true);
    SceneRenderer::finishPictures();
    s.draw(true);
    SceneRenderer::finishPictures();
    int swatch = 0;
    double upload = 0;  // the frame that takes what was painted for the tap (wall time, not timed)
    for (auto _ : state) {
        FidgetManager::instance->onColorChange(swatch = (swatch + 1) % 8);
        Scene::step(1);
        s.draw(true);
        state.PauseTiming();
        SceneRenderer::finishPictures();
        const auto t0 = std::chrono::steady_clock::now();
        s.draw(true);
        upload = std::max(upload, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        state.ResumeTiming();
    }
    SceneRenderer::setPaintOffFrame(false);
    state.counters["draw_calls"] = s.device.drawCalls();
    state.counters["upload_frame_ms"] = upload;
}
BENCHMARK(BM_SwatchTapFrame)->Arg(0)->Arg(180)->Unit(benchmark::kMillisecond);

// The first frame at rest on side B after a turn, with the back painted ahead while side A showed.
void BM_FirstRestSideB(benchmark::State& state) {
    Scene s;
    SceneRenderer::setPaintOffFrame(true);
    Scene::pressAll();
    for (auto _ : state) {
        state.PauseTiming();
        Scene::turn(0);
        s.draw(true);
        SceneRenderer::finishPictures();  // side A's pictures and, ahead, side B's
        s.draw(true);
        Scene::turn(180);
        state.ResumeTiming();
        s.draw(true);
    }
    SceneRenderer::setPaintOffFrame(false);
}
BENCHMARK(BM_FirstRestSideB)->Unit(benchmark::kMillisecond);

// Loading the board scene: 46 boards with every bubble made, meshes and pictures already cached.
void BM_BoardSceneLoad(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        Scenes::load(SceneNames::Board);
        World::get().frame(Time::kFixedStep60);
    }
}
BENCHMARK(BM_BoardSceneLoad)->Unit(benchmark::kMillisecond);

// Painting a multi-coloured body texture at the size it is drawn (once per board shown): board id.
void BM_BodyTexturePaint(benchmark::State& state) {
    const popit::BoardDef* b = Boards::get(static_cast<int>(state.range(0)));
    if (!b) {
        state.SkipWithError("no board");
        return;
    }
    const int size = static_cast<int>(std::ceil(9.0f * Boards::kTexturePixelsPerUnit));
    for (auto _ : state) benchmark::DoNotOptimize(BoardPainter::bodyTexture(*b, size).rgba.data());
    state.counters["px"] = size;
}
BENCHMARK(BM_BodyTexturePaint)->Arg(0)->Arg(2)->Arg(12)->Arg(34)->Arg(38)->Unit(benchmark::kMillisecond);

// Painting board 32's face at about the size it is drawn (900 px), as the painter thread does for a
// swatch or a turn: 0 the picture, 1 its colour-free layers. kept_mb: what is kept; scratch_mb: what
// the painting needs beside it at its peak.
void BM_PaintBoardPicture(benchmark::State& state) {
    auto plates = Boards::plates(kBusiest);
    const Mat4 model = Mat4::rotate(Quat::identity());
    Surface s;
    s.color = Color::rgb(0xff7aa8);
    s.specular = 0.26f;
    s.shininess = 14;
    constexpr int kSize = 900;
    const float extent = meshExtent(*plates, model) * kSize / (kSize - 2.0f);
    size_t kept = 0, peak = 0;
    for (auto _ : state) {
        const size_t before = g_liveBytes;
        resetPeakBytes();
        if (state.range(0) == 0) {
            RgbaImage img = rasterizeShaded(*plates, model, s, Light{}, kSize, extent);
            kept = img.rgba.size();
        } else {
            TintLayers layers = makeTintLayers(*plates, model, s, Light{}, kSize, extent);
            kept = layers.bytes();
        }
        peak = g_peakBytes - before;
    }
    state.counters["kept_mb"] = static_cast<double>(kept) / 1048576.0;
    state.counters["scratch_mb"] = static_cast<double>(peak - std::min(peak, kept)) / 1048576.0;
}
BENCHMARK(BM_PaintBoardPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A scene's load frame as the game has it, on a first visit (a fresh device: no picture made yet):
// the frame that makes the scene and its first draw, coming from the scene the player comes from.
// The work ahead of it (the selection's first screen of pictures from the mode selection, the
// board's meshes from the loading bar) is finished first, as the seconds before the tap allow, then
// `framesBefore` frames of the scene the player is on run untimed (what the game does with them,
// such as uploading pictures painted ahead). worst_ms: the slowest of the load frame and the 30 frames after
// it (wall time), pictures painted off the frame as in play.
void loadFrame(benchmark::State& state, const char* from, const char* scene, int board, int framesBefore = 0) {
    double worst = 0, stepMs = 0, drawMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Scene>(board);
        SceneRenderer::setPaintOffFrame(true);
        Scenes::load(from);
        Scene::step(2);
        s->draw(true);
        // The mode selection has asked for the selection's first screen of pictures, as in the
        // game; a board's meshes are asked for as its loading bar starts.
        if (std::string(scene) == SceneNames::Board) Boards::warmBoard(board);
        Boards::waitWarm();
        Scene::step(framesBefore);
        Scenes::load(scene);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        Scene::step(1);
        const auto t1 = std::chrono::steady_clock::now();
        s->draw(true);
        state.PauseTiming();
        stepMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        drawMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count();
        for (int i = 0; i < 30; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            Scene::step(1);
            s->draw(true);
            worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the rest of a 60 Hz frame
        }
        SceneRenderer::finishPictures();
        SceneRenderer::setPaintOffFrame(false);
        s.reset();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
    // The load frame's step (the scene left and the new one made) and its draw, wall time.
    state.counters["step_ms"] = stepMs / static_cast<double>(state.iterations());
    state.counters["draw_ms"] = drawMs / static_cast<double>(state.iterations());
}

// Arg: frames on the mode selection after its pictures for the selection are painted (0: a tap as
// soon as they are; 30: half a second later, when they are textures already).
void BM_SelectionLoadFrame(benchmark::State& state) {
    loadFrame(state, SceneNames::ModeSelection, SceneNames::MainMenu, kBusiest, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_SelectionLoadFrame)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(10);

// What the board scenes hold once left for the mode selection (its pictures ahead of the next
// selection aside): MB of textures alive and of the boards' own pixels and meshes.
void BM_MemoryAfterBoardScene(benchmark::State& state) {
    Scene s;
    SceneRenderer::setPaintOffFrame(true);
    for (int i = 0; i < 60; ++i) {
        Scene::step(1);
        s.draw(true);
    }
    SceneRenderer::finishPictures();
    const double onBoard = static_cast<double>(Texture::liveBytes() + Boards::heldBytes()) / 1048576.0;
    for (auto _ : state) {
        Scenes::load(SceneNames::ModeSelection);
        Scene::step(2);
        s.draw(true);
        Boards::waitWarm();
    }
    SceneRenderer::setPaintOffFrame(false);
    state.counters["board_mb"] = onBoard;
    state.counters["textures_mb"] = static_cast<double>(Texture::liveBytes()) / 1048576.0;
    state.counters["boards_mb"] = static_cast<double>(Boards::heldBytes()) / 1048576.0;
}
BENCHMARK(BM_MemoryAfterBoardScene)->Iterations(1)->Unit(benchmark::kMillisecond);

// The board screens' own memory as a player goes through them: the selection with its 46 pictures
// (painted on the mode selection), board 32 with every swatch tapped on side A and again on side B
// (pictures painted off the frame, taken as they come), then home. held: the boards' pixels,
// meshes and selection pictures and the world's cached pictures, layers and light atlases. The
// board's figures are the most over its frames.
void BM_BoardScreensMemory(benchmark::State& state) {
    // The heap as the game sets it up, and trimmed before each reading as the game does after a load.
    mallopt(M_ARENA_MAX, 2);
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    SceneMemory selection, board, after;
    // What the board's held bytes are at their most: the boards' pictures and meshes, the world's
    // small and large pictures, the faces' colour-free layers, the light atlases.
    double parts[5] = {0, 0, 0, 0, 0};
    for (auto _ : state) {
        auto s = std::make_unique<Scene>();
        SceneRenderer::setPaintOffFrame(true);
        auto held = [] { return Boards::heldBytes() + SceneRenderer::pictureBytes() + SceneRenderer::atlasBytes(); };
        auto frames = [&](int n, SceneMemory* most) {
            for (int i = 0; i < n; ++i) {
                Scene::step(1);
                s->draw(true);
                if (most) *most = SceneMemory::most(*most, SceneMemory::now(held()));
            }
        };
        Scenes::load(SceneNames::Home);
        frames(2, nullptr);
        SceneRenderer::releasePictures();
        Boards::release();
        malloc_trim(0);
        const SceneMemory home = SceneMemory::now(held());
        Scenes::load(SceneNames::ModeSelection);
        frames(2, nullptr);
        Boards::waitWarm();
        Scenes::load(SceneNames::MainMenu);
        frames(10, nullptr);
        malloc_trim(0);
        selection = SceneMemory::now(held());
        Boards::warmBoard(kBusiest);
        Boards::waitWarm();
        Scenes::load(SceneNames::Board);
        for (int i = 0; i < 600 && !FidgetManager::instance; ++i) frames(1, &board);
        if (!FidgetManager::instance) {
            state.SkipWithError("no board");
            return;
        }
        board = {};
        for (float side : {0.0f, 180.0f}) {
            Scene::turn(side);
            for (int swatch = 1; swatch <= 8; ++swatch) {
                FidgetManager::instance->onColorChange(swatch % 8);
                frames(5, &board);
                SceneRenderer::finishPictures();
                frames(2, &board);
                const SceneRenderer::HeldBytes b = SceneRenderer::pictureBytesByKind();
                const size_t now[5] = {Boards::heldBytes(), b.small, b.large, b.layers, SceneRenderer::atlasBytes()};
                for (int k = 0; k < 5; ++k) parts[k] = std::max(parts[k], static_cast<double>(now[k]) / 1048576.0);
            }
        }
        Scenes::load(SceneNames::Home);
        frames(2, nullptr);
        SceneRenderer::finishPictures();
        malloc_trim(0);
        after = SceneMemory::now(held());
        state.counters["home_resident_mb"] = home.resident;
        state.counters["home_textures_mb"] = home.textures;
        SceneRenderer::setPaintOffFrame(false);
    }
    SceneMemory::put(state, "selection", selection);
    SceneMemory::put(state, "board", board);
    SceneMemory::put(state, "after", after);
    const char* names[5] = {"board_boards_mb", "board_small_mb", "board_large_mb", "board_layers_mb", "board_atlas_mb"};
    for (int k = 0; k < 5; ++k) state.counters[names[k]] = parts[k];
}
BENCHMARK(BM_BoardScreensMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BoardLoadFrame(benchmark::State& state) {
    loadFrame(state, SceneNames::MainMenu, SceneNames::Board, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_BoardLoadFrame)->Arg(kBusiest)->Arg(kMultiColour)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
