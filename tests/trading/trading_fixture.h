/*
 * Gives the trading tests a clean engine state and the means to drive the scene from outside.
 * SetUp puts a recording store, a null graphics device and a counting ad hook in place; openGame
 * then loads the scene and fills me, them, ui and gm, so a test calls it before using those
 * pointers. Time moves through frames and until, and taps go in through Input as a pointer press
 * and release. put and bothStarted bring the table to a known state without playing a whole round.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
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
#include "platform/services/MemoryPrefStore.h"
#include "platform/services/PrefStore.h"
#include "platform/services/Settings.h"
#include "platform/services/Vibration.h"
#include "platform/ui/UiSystem.h"
#include "shell/AdHooks.h"
#include "shell/CPlayerPrefs.h"
#include "shell/SceneNames.h"
#include "trading/UiManager.h"
#include "trading/gamemanager.h"
#include "trading/handctr.h"
#include "trading/objmainscore.h"

// A store that remembers the order of its integer writes and deletes ("-key").
struct RecordingStore : engine::MemoryPrefStore {
    std::vector<std::string>* log;
    explicit RecordingStore(std::vector<std::string>* l) : log(l) {}
    // Calls are logged even when the stored value stays the same, so a repeated write shows up
    // twice in the order a test compares.
    void setInt(const std::string& key, int value) override {
        log->push_back(key);
        MemoryPrefStore::setInt(key, value);
    }
    void deleteKey(const std::string& key) override {
        log->push_back("-" + key);
        MemoryPrefStore::deleteKey(key);
    }
};

// The game's build list on a fresh world, store and clock; frames step at 60 a second. The
// trading scene is opened directly; interstitial requests are counted.
struct TradingTest : ::testing::Test {
    std::vector<std::string> writes;
    int interstitials = 0;

    void SetUp() override {
        using namespace engine;
        World::reset();
        Scenes::clearBuildList();
        // A new store for each test keeps saved progress from leaking into the next one.
        Prefs::setStore(std::make_unique<RecordingStore>(&writes));
        CPlayerPrefs::resetForTests();
        Settings::clear();
        Log::clear();
        Log::setQuiet(true);
        Audio::init();
        UiSystem::init();
        Input::init();
        AnimSystem::ensure();
        Random::seed(7);
        Vibration::clearRequests();
        AudioDevice::clearPlayLog();
        Graphics::setDevice(&device());
        registerGameScenes();
        AdHooks::Hooks hooks;  // in place of the ad manager's
        // The hook holds this fixture's address, which is why TearDown registers an empty set
        // before the fixture goes.
        hooks.interstitial = [this] { ++interstitials; };
        AdHooks::Register(hooks);
    }
    void TearDown() override {
        // The world is emptied first, while the hooks, settings and device its objects may still
        // use are in place.
        engine::World::reset();
        AdHooks::Register({});
        engine::Settings::clear();
        engine::Graphics::setDevice(nullptr);
    }
    static engine::NullDevice& device() {
        static engine::NullDevice d;
        return d;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::get().frame(engine::Time::kFixedStep60);
    }
    // Runs frames until the condition holds; the frames it took, or -1 after `limit`.
    static int until(const std::function<bool()>& done, int limit = 600) {
        // The check comes before the frame: a condition that already holds returns 0 with no time
        // passed, and one that turns true in the last frame still returns limit. Callers therefore
        // test for >= 0.
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            frames(1);
        }
        return done() ? limit : -1;
    }
    void openGame() {
        engine::Scenes::load(SceneNames::Trading);
        frames(2);
        ASSERT_EQ(engine::Scenes::activeName(), SceneNames::Trading);
        // These pointers belong to the scene just loaded. After a reload, call openGame again or
        // go through UiManager::instance.
        me = handctr::player();
        them = handctr::opponent();
        ui = UiManager::instance.get();
        gm = gamemanager::instance.get();
        ASSERT_TRUE(me && them && ui && gm);
    }

    static engine::SceneObject* find(const std::string& name) {
        // A miss is a non-fatal failure, so null goes back to the caller, which has to check for
        // it as tap does.
        engine::SceneObject* o = engine::World::get().find(name);
        EXPECT_NE(o, nullptr) << "no active object " << name;
        return o;
    }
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
        // Press and release fall in separate frames at the same point, so one tap moves the game
        // on by two frames.
        engine::Input::pushPointer(p, true);
        frames(1);
        engine::Input::pushPointer(p, false);
        frames(1);
    }

    static bool home(const handctr* h) { return !h->go && !h->add && !h->deal && !h->end && !h->goback; }
    static int plays(const std::string& clip) {
        int n = 0;
        for (const auto& c : engine::AudioDevice::playLog()) n += c == clip;
        return n;
    }
    static int childCount(const engine::SceneObject* o) { return static_cast<int>(o->children().size()); }

    // A toy of the given value straight onto a pile, as if a hand had put it there.
    static void put(engine::SceneObject* pile, float value) {
        engine::SceneObject* t = engine::World::get().create("Test toy", pile);
        t->addComponent<objmainscore>()->score = value;
    }
    // The player's first toy placed and the opponent's first move started and finished: the
    // point from which the table buttons count.
    void bothStarted(int toy = 0) {
        ui->btnobj(toy);
        // Two resting hands also describe an untouched table, so them->firstime is needed to keep
        // the wait from ending before the opponent has moved at all.
        ASSERT_GE(until([&] { return home(me) && them->firstime && home(them); }), 0);
    }

    handctr* me = nullptr;
    handctr* them = nullptr;
    UiManager* ui = nullptr;
    gamemanager* gm = nullptr;
};
