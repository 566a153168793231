#pragma once
#include "platform/anim/AnimSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/PrefStore.h"
#include "platform/services/Vibration.h"
#include "platform/ui/UiSystem.h"
#include "shell/AdHooks.h"
#include "shell/CPlayerPrefs.h"

// A fresh world, build list, store, log, audio, input and random numbers for a test of whole
// scenes; no ad manager behind the screens.
inline void freshGame() {
    using namespace engine;
    World::reset();
    Scenes::clearBuildList();
    Prefs::setStore(nullptr);
    CPlayerPrefs::resetForTests();
    Log::clear();
    Log::setQuiet(true);
    Audio::init();
    UiSystem::init();
    Input::init();
    AnimSystem::ensure();
    Random::seed(7);
    Vibration::clearRequests();
    AudioDevice::clearPlayLog();
    AdHooks::Register({});
}
