/*
 * Tracks the active level object through `instance`, set on enable, and follows the count that the
 * dragged pieces raise. When it reaches the total, a routine celebrates and then opens the panels
 * held by PP_GameManager.
 */
#include "popitpuzzle/PP_LevelHandling.h"

#include "platform/services/PrefStore.h"
#include "popitpuzzle/PP_GameManager.h"
#include "shell/Keys.h"
#include "shell/PP_SoundHandler.h"

using namespace engine;

Ref<PP_LevelHandling> PP_LevelHandling::instance;

void PP_LevelHandling::onEnable() { instance = this; }

void PP_LevelHandling::onDisable() {
    // The material is shared: it must not keep this visit's colour.
    if (fidgetMaterial) fidgetMaterial->setTexture(Material::kMainTex, nullptr);
}

void PP_LevelHandling::taskOneComplete() {
    // The test is for equality, so each piece must add itself once, before calling.
    if (elementCount == totalElements) startRoutine(allPlaced());
}

Routine PP_LevelHandling::allPlaced() {
    co_await seconds(0.5f);
    if (shakeObj) shakeObj->play();
    if (PP_SoundHandler::instance && PP_SoundHandler::instance->TaskSound) PP_SoundHandler::instance->TaskSound->play();
    co_await seconds(0.5f);
    // Fetched after the waits, and the routine ends quietly if there is no manager.
    PP_GameManager* gm = PP_GameManager::instance.get();
    if (!gm) co_return;
    if (gm->colorPanel) gm->colorPanel->setActive(true);
    if (gm->levelPanel) gm->levelPanel->setActive(true);
    if (Prefs::store().getInt(Keys::Tutorial, 0) != 2 && gm->tutorialTask2) gm->tutorialTask2->setActive(true);
}
