#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "../popit/popit_fixture.h"
#include "platform/physics/BoxCollider.h"
#include "popitpuzzle/PP_FidgetManager.h"
#include "popitpuzzle/PP_GameManager.h"
#include "popitpuzzle/PP_LevelHandling.h"
#include "popitpuzzle/PP_ObjectDragging.h"
#include "popitpuzzle/PP_PopDown2.h"

// The pop-it puzzle scene on a fresh world and store, with helpers that play it through the
// engine's pointer queue.
struct PuzzleTest : PopitTest {
    static PP_GameManager& gm() { return *PP_GameManager::instance; }
    static PP_LevelHandling& level() { return *PP_LevelHandling::instance; }

    // Opens "GamePlayPP" with level object `index` stored.
    void openLevel(int index) {
        engine::Prefs::store().setInt(Keys::FidgetPuzzle, index);
        open(SceneNames::PopItPuzzle);
        ASSERT_TRUE(PP_GameManager::instance);
        ASSERT_TRUE(PP_LevelHandling::instance);
    }

    static PP_ObjectDragging* piece(int id) {
        engine::SceneObject* o = find("Piece " + std::to_string(id));
        return o ? o->getComponent<PP_ObjectDragging>() : nullptr;
    }
    static engine::Vec2 at(const std::string& name) {
        engine::SceneObject* o = find(name);
        return o ? screenPoint(*o) : engine::Vec2{};
    }
    static bool active(const std::string& name) {
        engine::SceneObject* o = engine::World::get().find(name);
        return o != nullptr;
    }

    // Presses at `from`, slides to `to` over `frames` frames, and optionally lets go there.
    static void drag(engine::Vec2 from, engine::Vec2 to, int steps = 12, bool release = true) {
        engine::Input::pushPointer(from, true);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            engine::Input::pushPointer(from + (to - from) * t, true);
            frames(1);
        }
        if (release) {
            engine::Input::pushPointer(to, false);
            frames(1);
        }
    }
    // Drags piece `id` onto its slot and lets it settle.
    static void place(int id) {
        drag(at("Piece " + std::to_string(id)), at("Slot " + std::to_string(id)));
        frames(30);
    }
    static void placeAll() {
        for (int id = 1; id <= level().totalElements; ++id) place(id);
    }
    static int played(const std::string& clip) {
        const auto& log = engine::AudioDevice::playLog();
        return static_cast<int>(std::count(log.begin(), log.end(), clip));
    }
};
