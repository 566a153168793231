#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adkits/AdKits.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Settings.h"

// A fresh world, fresh settings and the kits' delivery registered.
struct AdKitTest : ::testing::Test {
    void SetUp() override {
        engine::World::reset();
        engine::Scenes::clearBuildList();
        engine::Settings::clear();
        engine::Log::clear();
        engine::Log::setQuiet(true);
        engine::Random::seed(1);
        engine::AdKits::init();
    }
    void TearDown() override {
        engine::World::reset();
        engine::Settings::clear();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::get().frame(engine::Time::kFixedStep60);
    }
    // Frames in one second, rounded up the way the clock is (60 steps make at least 1 s).
    static int framesFor(double seconds) {
        return static_cast<int>((seconds * 1e6 + engine::Time::kFixedStep60 - 1) / engine::Time::kFixedStep60);
    }
};
