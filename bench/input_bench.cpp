// Pointer dispatch and trigger contacts against a full board of bubbles.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerDispatcher.h"
#include "platform/input/PointerEvent.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerContacts.h"
#include "platform/render/Camera.h"


using namespace engine;

namespace {

struct Bubble : Component {
    ENGINE_COMPONENT(Bubble)
    unsigned pointerEvents() const override { return kPointerEnter | kPointerExit | kPointerDown; }
    void onPointerEnter(const PointerEvent&) override { benchmark::ClobberMemory(); }
};

// 1,000 sphere colliders in a 25 x 40 grid over the canvas, seen by an orthographic camera at
// 100 canvas units to the world unit, each bubble under a parent board.
void buildBoard() {
    World::reset();
    Log::setQuiet(true);
    auto* cam = World::get().create("camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {5.4f, 9.6f, -10};
    auto* c = cam->addComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 9.6f;
    auto* board = World::get().create("board");
    for (int i = 0; i < 1000; ++i) {
        auto* o = World::get().create("bubble" + std::to_string(i), board);
        o->transform.localPosition = {0.216f + 0.432f * (i % 25), 0.24f + 0.48f * (i / 25), 0};
        o->addComponent<SphereCollider>()->radius = 0.2f;
        o->addComponent<Bubble>();
    }
}

// One pointer sample: a held finger sliding 6 units at a time, back and forth across the board.
void BM_PointerSample1000Spheres(benchmark::State& state) {
    buildBoard();
    PointerDispatcher d;
    d.sample({20, 960}, true);
    float x = 20, dir = 6;
    size_t before = g_allocations;
    for (auto _ : state) {
        x += dir;
        if (x > 1060 || x < 20) dir = -dir;
        d.sample({x, 960}, true);
    }
    reportAllocations(state, before);
    World::reset();
}
BENCHMARK(BM_PointerSample1000Spheres)->Unit(benchmark::kMicrosecond);

// A fast flick: 96 units in one sample, walked in 12 steps of 8 across the bubbles.
void BM_FastSample96Units1000Spheres(benchmark::State& state) {
    buildBoard();
    PointerDispatcher d;
    d.sample({20, 960}, true);
    float x = 20, dir = 96;
    size_t before = g_allocations;
    for (auto _ : state) {
        x += dir;
        if (x > 1000 || x < 20) dir = -dir;
        d.sample({x, 960}, true);
    }
    reportAllocations(state, before);
    World::reset();
}
BENCHMARK(BM_FastSample96Units1000Spheres)->Unit(benchmark::kMicrosecond);

// The same through the queue and the Input phase of a whole frame (1,000 empty frame hooks too).
void BM_FrameWithOnePointerSample(benchmark::State& state) {
    buildBoard();
    Input::pushPointer({20, 960}, true);
    World::get().frame(Time::kFixedStep60);
    float x = 20, dir = 6;
    size_t before = g_allocations;
    for (auto _ : state) {
        x += dir;
        if (x > 1060 || x < 20) dir = -dir;
        Input::pushPointer({x, 960}, true);
        World::get().frame(Time::kFixedStep60);
    }
    reportAllocations(state, before);
    World::reset();
}
BENCHMARK(BM_FrameWithOnePointerSample)->Unit(benchmark::kMicrosecond);

// The contact step with 1,000 resting colliders and 10 triggers moving among them.
void BM_ContactStep1000Colliders10Triggers(benchmark::State& state) {
    buildBoard();
    std::vector<SceneObject*> pieces;
    for (int i = 0; i < 10; ++i) {
        auto* o = World::get().create("piece" + std::to_string(i));
        auto* s = o->addComponent<SphereCollider>();
        s->radius = 0.6f;
        s->isTrigger = true;
        pieces.push_back(o);
    }
    int frame = 0;
    TriggerContacts::instance().step();
    size_t before = g_allocations;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < pieces.size(); ++i)
            pieces[i]->transform.localPosition = {5.4f + 4 * std::sin(frame * 0.05f + i), 1 + 1.8f * i, 0};
        TriggerContacts::instance().step();
    }
    reportAllocations(state, before);
    World::reset();
}
BENCHMARK(BM_ContactStep1000Colliders10Triggers)->Unit(benchmark::kMicrosecond);

}  // namespace
