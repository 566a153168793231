/*
 * Runs a scene's common start-up in order: the persistent holder if none exists yet, then 2D
 * motion and encrypted preferences, then the visit count.
 */
#include "shell/BaseController.h"

#include "platform/anim/Motion.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "shell/CPlayerPrefs.h"
#include "shell/CUtils.h"
#include "shell/DonotDestroyOnLoad.h"

void BaseController::onCreate() {
    if (!DonotDestroyOnLoad::instance && donotDestroyOnLoad) engine::World::get().instantiate(*donotDestroyOnLoad);
    engine::Motion::setMode2D(true);
    CPlayerPrefs::useRijndael(true);
    numofEnterScene = CUtils::IncreaseNumofEnterScene(sceneName);
}

void BaseController::onFirstFrame() { CPlayerPrefs::Save(); }

// The flag is ignored, so a call with false saves too.
void BaseController::onPause(bool) {
    engine::Log::info("On Application Pause");
    CPlayerPrefs::Save();
}
