/*
 * Base fixture for tests that run the tile puzzle's real scenes without a screen. SetUp builds a
 * fresh game on a null graphics device and registers the scenes; a test then opens one, taps
 * objects by name and steps frames, since nothing advances between those calls.
 */
#pragma once
#include <gtest/gtest.h>

#include "tests/common/fresh_game.h"

#include <string>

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
#include "platform/render/GraphicsContext.h"
#include "platform/render/NullDevice.h"
#include "platform/services/PrefStore.h"
#include "platform/services/Vibration.h"
#include "platform/ui/UiSystem.h"
#include "shell/AdHooks.h"
#include "shell/CPlayerPrefs.h"
#include "shell/SceneNames.h"
#include "tilepuzzle/GameState.h"

// The game's build list on a fresh world, store and clock, with the tile puzzle's process-wide
// state back at its start; frames step at 60 a second.
struct TileSceneTest : ::testing::Test {
    void SetUp() override {
        using namespace engine;
        freshGame();
        Graphics::setDevice(&device());
        GameState::chosenWorld = 1;
        GameState::chosenLevel = 1;
        GameState::canPlay = true;
        registerGameScenes();
    }
    void TearDown() override {
        // The world goes first, while the graphics device is still set for the objects being
        // destroyed.
        engine::World::reset();
        // Empty hooks replace those a test registered, which could refer to its own data.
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
    // Adding a half rounds to the nearest frame where the cast alone would cut off: 0.15 s is 9
    // frames.
    static void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    static void open(int buildIndex) {
        engine::Scenes::load(buildIndex);
        frames(3);
    }
    // A missing object fails the test but does not stop it, so the result can be null.
    static engine::SceneObject* find(const std::string& name) {
        engine::SceneObject* o = engine::World::get().find(name);
        EXPECT_NE(o, nullptr) << "no active object " << name;
        return o;
    }
    // Press and release fall in separate frames, so a tap takes two frames of game time.
    static void tap(const std::string& name) {
        engine::SceneObject* o = find(name);
        if (!o) return;
        engine::Vec2 p = o->canvasRect().center();
        engine::Input::pushPointer(p, true);
        frames(1);
        engine::Input::pushPointer(p, false);
        frames(1);
    }
    static int played(const std::string& clip) {
        int n = 0;
        for (const auto& name : engine::AudioDevice::playLog()) n += name == clip;
        return n;
    }
};
