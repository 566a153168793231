// Frame costs of the world renderer on SDL's software renderer at 1080 x 1920, one thread: the
// busiest pop-it board facing the camera (bubbles from cached pictures) and turning (geometry).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshGenerators.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenDevice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiRenderer.h"

// Every C++ allocation of the process is counted, to show a steady frame makes none.

using namespace engine;

namespace {

const Color kPalette[6] = {Color::rgb(0xff7b9c), Color::rgb(0xffb35c), Color::rgb(0xffe66b),
                           Color::rgb(0x7ddc8a), Color::rgb(0x6bb8ff), Color::rgb(0xb58cff)};

void camera() {
    SceneObject* o = World::get().create("Main Camera");
    o->tag = "MainCamera";
    o->transform.localPosition = {0, 0, -10};
    auto* cam = o->addComponent<Camera>();
    cam->fieldOfView = 60;
    cam->backgroundColor = Color::rgb(0xfdf1e6);
}

// A rounded body with cols x rows dome bubbles on its face, the bubbles below the body so that they
// sort with it. Every bubble is cached as a picture while it faces the camera; the body too when
// cachedBody. With coarse, bubbles seen from the side draw a dome of 4 rings and 12 segments.
// Returns the body.
SceneObject* board(int cols, int rows, float pitch, bool cachedBody, bool coarse = true) {
    const float w = cols * pitch + 0.5f, h = rows * pitch + 0.5f;
    SceneObject* body = World::get().create("Board");
    auto bodyMat = std::make_shared<Material>(Color::rgb(0xf3a6c8));
    bodyMat->specular = 0.2f;
    body->addComponent<MeshRenderer>(
            std::make_shared<Mesh>(makeRoundedSlab(roundedRectOutline(w, h, 0.6f, 8), 0.35f, 0.12f)), bodyMat)
        ->cacheAsSprite = cachedBody;
    auto dome = std::make_shared<Mesh>(makeDome(pitch * 0.42f, pitch * 0.26f, 5, 20));  // the game's bubble detail
    auto side = coarse ? std::make_shared<Mesh>(makeDome(pitch * 0.42f, pitch * 0.26f, 4, 12)) : nullptr;
    std::vector<std::shared_ptr<Material>> mats;
    for (Color c : kPalette) mats.push_back(std::make_shared<Material>(c));
    for (int i = 0; i < cols * rows; ++i) {
        int col = i % cols, row = i / cols;
        SceneObject* b = World::get().create("Bubble", body);
        b->transform.localPosition = {(col - (cols - 1) * 0.5f) * pitch, ((rows - 1) * 0.5f - row) * pitch, -0.175f};
        auto* r = b->addComponent<MeshRenderer>(dome, mats[row % 6]);
        r->cacheAsSprite = true;
        r->coarseMesh = side;
    }
    return body;
}

void frame(OffscreenDevice& device, bool ui) {
    device.beginFrame(SceneRenderer::clearColor());
    SceneRenderer::draw(device);
    if (ui) UiRenderer::draw(device);
    device.endFrame();
}

// 80 bubbles on a body, turned by the first argument in degrees about y: 0 faces the camera
// (cached pictures), anything past a few degrees draws geometry. Second argument: the body is
// cached too (1) or drawn as geometry (0). Third: bubbles seen from the side draw a coarse dome (1)
// or the full one (0).
void BM_Board80(benchmark::State& state) {
    World::reset();
    Scenes::clearBuildList();
    OffscreenDevice device;
    camera();
    SceneObject* body = board(8, 10, 0.72f, state.range(1) != 0, state.range(2) != 0);
    body->transform.localRotation = Quat::euler(0, static_cast<float>(state.range(0)), 0);
    frame(device, false);  // fills the caches
    size_t before = g_allocations;
    for (auto _ : state) frame(device, false);
    reportAllocations(state, before);
    state.counters["draw_calls"] = device.drawCalls();
    state.counters["renderers"] = SceneRenderer::lastDrawnRenderers();
    World::reset();
}
BENCHMARK(BM_Board80)
    ->Args({0, 1, 1})
    ->Args({0, 0, 1})
    ->Args({90, 1, 1})
    ->Args({90, 1, 0})
    ->Args({60, 1, 1})
    ->Args({30, 1, 1})
    ->Unit(benchmark::kMillisecond);

// The first frame of a turn, after the argument's count of frames at rest. The light changes before
// each rest, so the lit-sphere cells are painted anew: with no rest frames the turn's first frame
// paints every colour's cell; rest frames paint them ahead, one a frame.
void BM_FirstTurnFrame(benchmark::State& state) {
    World::reset();
    Scenes::clearBuildList();
    OffscreenDevice device;
    camera();
    SceneObject* body = board(8, 10, 0.72f, true);
    const Color ambient = SceneRenderer::ambient();
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SceneRenderer::setAmbient(++k % 2 ? Color{0.40f, 0.40f, 0.44f, 1} : ambient);
        body->transform.localRotation = Quat::identity();
        for (int i = 0; i < state.range(0); ++i) frame(device, false);
        body->transform.localRotation = Quat::euler(0, 10, 0);
        state.ResumeTiming();
        frame(device, false);
    }
    SceneRenderer::setAmbient(ambient);
    World::reset();
}
BENCHMARK(BM_FirstTurnFrame)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

// 300 cached bubbles (15 x 20) and a title, a level label and a hint drawn by the UI on top.
void BM_Board300WithText(benchmark::State& state) {
    World::reset();
    Scenes::clearBuildList();
    OffscreenDevice device;
    camera();
    board(15, 20, 0.36f, true);
    SceneObject* canvas = makeCanvas("Canvas");
    makeText(canvas, "Title", "Pop them all!", 90, Color::rgb(0x7a3a9a), HAlign::Center,
             UiPlace::at({0.5f, 1}, {0, -120}, {1000, 140}));
    makeText(canvas, "Level", "Level 12", 56, Color::rgb(0x5a4a6a), HAlign::Center,
             UiPlace::at({0.5f, 1}, {0, -230}, {600, 80}));
    makeText(canvas, "Hint", "Tap every bubble, then turn the board over", 40, Color::rgb(0x5a4a6a),
             HAlign::Center, UiPlace::at({0.5f, 0}, {0, 120}, {1000, 80}));
    frame(device, true);
    size_t before = g_allocations;
    for (auto _ : state) frame(device, true);
    reportAllocations(state, before);
    state.counters["draw_calls"] = device.drawCalls();
    state.counters["renderers"] = SceneRenderer::lastDrawnRenderers();
    World::reset();
}
BENCHMARK(BM_Board300WithText)->Unit(benchmark::kMillisecond);

}  // namespace
