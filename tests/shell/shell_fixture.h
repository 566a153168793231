/*
 * Gives a test an empty world with sound, UI, input and animation started, and moves it on by
 * fixed steps, so results don't hang on real time. A test type with its own SetUp or TearDown must
 * call these too.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/anim/AnimSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/UiSystem.h"
#include "shell/CPlayerPrefs.h"

// A fresh world, store and clock for each test; frames step at 60 a second.
struct ShellTest : ::testing::Test {
    void SetUp() override {
        engine::World::reset();
        engine::Scenes::clearBuildList();
        engine::Prefs::setStore(nullptr);
        CPlayerPrefs::resetForTests();
        engine::Log::clear();
        engine::Log::setQuiet(true);
        engine::Audio::init();
        engine::UiSystem::init();
        engine::Input::init();
        engine::AnimSystem::ensure();
    }
    void TearDown() override { engine::World::reset(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::get().frame(engine::Time::kFixedStep60);
    }
    // Adding a half before the cast rounds to the nearest frame: 0.3 seconds is 18 frames.
    static void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Press and release each get their own frame, so the key is seen held before it goes up.
    static void key(engine::Key k) {
        engine::Input::pushKey(k, true);
        frames(1);
        engine::Input::pushKey(k, false);
        frames(1);
    }
};
