/*
 * Clears the world, build list and log before each test, then lets time move only through
 * frames(n), so a test can count exact steps of 1/60 second.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

// A fresh world stepped at a fixed 60 frames a second.
struct AnimTest : ::testing::Test {
    void SetUp() override {
        engine::World::reset();
        engine::Scenes::clearBuildList();
        engine::Log::clear();
        engine::Log::setQuiet(true);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::get().frame(engine::Time::kFixedStep60);
    }
};
