// The tile puzzle's level scene on SDL's software renderer at 1080 x 1920, one thread, on the
// largest shipped board: the board's match test per drag step, a frame while a piece is dragged,
// and loading the level.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"

#include "app/GameScenes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/OffscreenDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"
#include "shell/SceneNames.h"
#include "tilepuzzle/Const.h"
#include "tilepuzzle/GameState.h"
#include "tilepuzzle/LevelText.h"
#include "tilepuzzle/TileLook.h"
#include "tilepuzzle/TileRegion.h"

using namespace engine;

namespace {

// The shipped level with the most board cells.
std::pair<int, int> largestLevel() {
    std::pair<int, int> best{1, 1};
    size_t most = 0;
    for (int w = 1; w <= Const::WORLD_COUNT; ++w)
        for (int l = 1; l <= Const::MAX_LEVEL; ++l) {
            LevelText::Result r = LevelText::LoadLevel(GameLevel::ResourcePath(w, l));
            if (r.ok() && r.level->cells.size() > most) most = r.level->cells.size(), best = {w, l};
        }
    return best;
}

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
        static const std::pair<int, int> level = largestLevel();
        GameState::chosenWorld = level.first;
        GameState::chosenLevel = level.second;
        Scenes::load(SceneNames::kLevel);
        step(3);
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
    static Vec2 at(const char* name) { return World::get().find(name)->canvasRect().center(); }
};

// One drag step's match test: the piece held near a free slot, alternating between two of them.
void BM_CheckMatch(benchmark::State& state) {
    Scene s;
    TileRegion* region = TileRegion::instance.get();
    Piece* piece = region->pieces.front().get();
    const Vec3 a = region->slots.entries().front().second->transform().position();
    const Vec3 b = region->slots.entries()[region->slots.size() / 2].second->transform().position();
    piece->transform().localScale = Vec3::one();
    bool flip = false;
    piece->transform().setPosition(a);
    region->CheckMatch(*piece);  // the highlight pool fills
    piece->transform().setPosition(b);
    region->CheckMatch(*piece);
    size_t before = g_allocations;
    for (auto _ : state) {
        piece->transform().setPosition((flip = !flip) ? a : b);
        benchmark::DoNotOptimize(region->CheckMatch(*piece));
    }
    reportAllocations(state, before);
    state.counters["slots"] = static_cast<double>(region->slots.size());
}
BENCHMARK(BM_CheckMatch)->Unit(benchmark::kMicrosecond);

// A game frame and its drawing while a piece is dragged across the board.
void BM_DragFrame(benchmark::State& state) {
    Scene s;
    const Vec2 from = Scene::at("Piece 0");
    const Vec2 to = Scene::at("Slot 4,3");
    Input::pushPointer(from, true);
    Scene::step(8);
    s.draw();
    int i = 0;
    size_t before = g_allocations;
    for (auto _ : state) {
        float t = static_cast<float>(i++ % 60) / 60.0f;
        Input::pushPointer(from + (to - from) * t, true);
        World::get().frame(Time::kFixedStep60);
        s.draw();
    }
    reportAllocations(state, before);
    state.counters["draw_calls"] = s.device.drawCalls();
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);

// Loading the level scene: the level file read and checked, the board and pieces built (pictures
// already painted).
void BM_LevelLoad(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        Scenes::load(SceneNames::kLevel);
        Scene::step(2);
    }
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// Painting every picture of the mode (16 piece colours, stone, slot, plate, shadow, outline,
// highlight), done once when the first level opens.
void BM_PaintTilePictures(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < TileLook::kPieceColours; ++i)
            benchmark::DoNotOptimize(TileLook::paint(TileLook::Kind::Cell, TileLook::pieceColour(i)).rgba.data());
        for (auto k : {TileLook::Kind::Stone, TileLook::Kind::Slot, TileLook::Kind::Plate, TileLook::Kind::Shadow,
                       TileLook::Kind::Rest, TileLook::Kind::Highlight})
            benchmark::DoNotOptimize(TileLook::paint(k).rgba.data());
    }
}
BENCHMARK(BM_PaintTilePictures)->Unit(benchmark::kMillisecond);
}  // namespace
