/*
 * Builds a small world in which pointer tests can be written in canvas units and checked as a list
 * of strings. SetUp empties the world and the shared event list, then places the main camera. A
 * test adds bubbles or boxes, pushes input and calls frame(), which lets the world deliver events
 * to the Takers. Each Taker appends what it receives to the one list, so the order across objects
 * can be compared too.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEvent.h"
#include "platform/input/UiHitTest.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"

namespace inputtest {

using namespace engine;

// A function-local static, so the takers and the test bodies share one list; it outlives a test,
// which is why SetUp clears it.
inline std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

// Takes the given kinds of pointer events and writes "id:kind" for each.
struct Taker : Component {
    ENGINE_COMPONENT(Taker)
    explicit Taker(std::string i = "t", unsigned k = kPointerAll) : id(std::move(i)), kinds(k) {}
    std::string id;
    unsigned kinds;
    PointerEvent last;
    std::function<void(const char*)> react;  // runs after the event is written
    unsigned pointerEvents() const override { return kinds; }
    void note(const char* kind, const PointerEvent& e) {
        // Stored before react runs, so a handler can read the current event from last.
        last = e;
        events().push_back(id + ":" + kind);
        if (react) react(kind);
    }
    void onPointerEnter(const PointerEvent& e) override { note("enter", e); }
    void onPointerExit(const PointerEvent& e) override { note("exit", e); }
    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }
    void onClick(const PointerEvent& e) override { note("click", e); }
    void onBeginDrag(const PointerEvent& e) override { note("beginDrag", e); }
    void onDrag(const PointerEvent& e) override { note("drag", e); }
    void onEndDrag(const PointerEvent& e) override { note("endDrag", e); }
};

// An orthographic main camera that maps canvas units to world units at 100 to 1: the canvas
// point (x, y) is the world point (x / 100, y / 100) on the plane z = 0.
struct InputTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        Scenes::clearBuildList();
        Log::setQuiet(true);
        UiHitTest::setProvider(nullptr);
        events().clear();
        auto* cam = World::get().create("camera");
        cam->tag = "MainCamera";
        // The camera sits over canvas point (540, 960), and the half height of 9.6 shows canvas y
        // from 0 to 1920.
        cam->transform.localPosition = {5.4f, 9.6f, -10};
        auto* c = cam->addComponent<Camera>();
        c->orthographic = true;
        c->orthographicSize = 9.6f;
    }
    // A provider may capture a test's local variables, so it must not stay set once the test has
    // ended.
    void TearDown() override { UiHitTest::setProvider(nullptr); }

    static Vec3 world(Vec2 canvas) { return {canvas.x / 100, canvas.y / 100, 0}; }
    SceneObject* bubble(const std::string& name, Vec2 canvas, float radius, unsigned kinds,
                        SceneObject* parent = nullptr) {
        auto* o = World::get().create(name, parent);
        o->transform.setPosition(world(canvas));
        o->addComponent<SphereCollider>()->radius = radius / 100;
        // With kinds at 0 the object can still be hit but records nothing.
        if (kinds) o->addComponent<Taker>(name, kinds);
        return o;
    }
    SceneObject* box(const std::string& name, Vec2 canvas, float size, unsigned kinds, SceneObject* parent = nullptr) {
        auto* o = World::get().create(name, parent);
        o->transform.setPosition(world(canvas));
        o->addComponent<BoxCollider>()->size = {size / 100, size / 100, size / 100};
        if (kinds) o->addComponent<Taker>(name, kinds);
        return o;
    }
    static void frame() { World::get().frame(Time::kFixedStep60); }
};

}  // namespace inputtest
