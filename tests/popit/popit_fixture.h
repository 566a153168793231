#pragma once
#include <gtest/gtest.h>

#include "tests/common/fresh_game.h"

#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "platform/anim/AnimSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/NullDevice.h"
#include "platform/services/PrefStore.h"
#include "platform/services/Vibration.h"
#include "platform/ui/UiSystem.h"
#include "shell/AdHooks.h"
#include "shell/CPlayerPrefs.h"
#include "shell/Keys.h"
#include "shell/SceneNames.h"

// The game's build list on a fresh world, store and clock; frames step at 60 a second. Input goes
// through the same pointer queue as the window's.
struct PopitTest : ::testing::Test {
    void SetUp() override {
        using namespace engine;
        freshGame();
        Graphics::setDevice(&device());  // pictures are made (once for all tests), nothing is drawn
        registerGameScenes();
    }
    void TearDown() override {
        engine::World::reset();
        AdHooks::Register({});
        engine::Graphics::setDevice(nullptr);
    }
    static engine::NullDevice& device() {
        static engine::NullDevice d;
        return d;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::get().frame(engine::Time::kFixedStep60);
    }
    static void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Loads a scene by name and runs until its first-frame hooks have run.
    static void open(const std::string& scene) {
        engine::Scenes::load(scene);
        frames(3);
    }
    static engine::SceneObject* find(const std::string& name) {
        engine::SceneObject* o = engine::World::get().find(name);
        EXPECT_NE(o, nullptr) << "no active object " << name;
        return o;
    }

    // Where an object is on the canvas: a UI rect's centre, or a collider seen by the main camera.
    static engine::Vec2 screenPoint(const engine::SceneObject& o) {
        if (o.hasUi()) return o.canvasRect().center();
        engine::Vec3 world = o.transform.position();
        if (auto* c = o.getComponent<engine::Collider>()) world = c->bounds().center;
        engine::Vec3 s = engine::Camera::main()->worldToScreenPoint(world);
        return {s.x, s.y};
    }
    static void tap(const std::string& name) {
        engine::SceneObject* o = find(name);
        if (!o) return;
        engine::Vec2 p = screenPoint(*o);
        engine::Input::pushPointer(p, true);
        frames(1);
        engine::Input::pushPointer(p, false);
        frames(1);
    }
    // A finger put down on the first point, slid through the others and lifted, all in one frame:
    // the fastest slide there is.
    static void slide(const std::vector<engine::Vec2>& points) {
        for (size_t i = 0; i < points.size(); ++i) engine::Input::pushPointer(points[i], true);
        engine::Input::pushPointer(points.back(), false);
        frames(1);
    }

    static int pops() {
        int n = 0;
        for (const auto& name : engine::AudioDevice::playLog()) n += name.rfind("pop", 0) == 0;
        return n;
    }
    static int vibrations() { return static_cast<int>(engine::Vibration::requests().size()); }
};
