/*
 * Runs the puzzle scene from stored values. The first frame reads the level object and level
 * number; moving on means writing new values and loading the scene again, not swapping levels in
 * place. A chosen colour goes through setColor to nextButton, which exchanges the assembled puzzle
 * for its board. The parts belonging to a level come from the current PP_LevelHandling, and the
 * last pop of the board ends in onComplete.
 */
#include "popitpuzzle/PP_GameManager.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/services/PrefStore.h"
#include "popitpuzzle/PP_LevelHandling.h"
#include "shell/Keys.h"
#include "shell/PP_SoundHandler.h"
#include "shell/PopVibration.h"
#include "shell/SceneNames.h"
#include "shell/SoundHandler.h"

using namespace engine;

Ref<PP_GameManager> PP_GameManager::instance;

namespace {
// The first bubble popped stores 2; until then the hints appear again on every load.
bool tutorialOpen() { return Prefs::store().getInt(Keys::Tutorial, 0) != 2; }

void playTaskSound() {
    if (PP_SoundHandler::instance && PP_SoundHandler::instance->TaskSound) PP_SoundHandler::instance->TaskSound->play();
}
}  // namespace

// With 19 level objects, 18 stays 18, while 19 or -1 becomes 0. The cast comes after the sign
// test, since a negative number would turn into a huge size_t.
int PP_GameManager::shownIndex(int stored, size_t levelObjects) {
    return stored >= 0 && static_cast<size_t>(stored) < levelObjects ? stored : 0;
}

void PP_GameManager::onCreate() { instance = this; }

void PP_GameManager::onFirstFrame() {
    auto& store = Prefs::store();
    // Everything goes off first, so that one level object at most is on afterwards.
    for (auto& f : allFidgets)
        if (f) f->setActive(false);
    const int stored = store.getInt(Keys::FidgetPuzzle, 0);
    const int shown = shownIndex(stored, allFidgets.size());
    if (shown != stored)
        Log::warn("PP_GameManager: no level object " + std::to_string(stored) + ", showing level object 0");
    // An empty list also gives index 0, hence the second range check before indexing.
    if (shown < static_cast<int>(allFidgets.size()) && allFidgets[static_cast<size_t>(shown)])
        allFidgets[static_cast<size_t>(shown)]->setActive(true);

    if (SoundHandler::instance && store.getInt(Keys::Sound, 0) != 0) SoundHandler::instance->mainMenuSoundSet(0);
    if (levelNo) levelNo->text = "Level No " + std::to_string(store.getInt(Keys::LevelPuzzle, 1));
    if (tutorialOpen() && tutorialTask1) tutorialTask1->setActive(true);
    // No object carries a template-link marker in this game, so otherObj stays empty.
}

void PP_GameManager::onFrame() {
    if (bg) bg->setTextureOffset(Material::kMainTex, {0, Time::time() * kScrollPerSecond});
}

void PP_GameManager::onDisable() {
    if (otherObj) otherObj->setActive(true);
}

void PP_GameManager::setColor(int ID) {
    // Both lists are indexed below, so the colour must exist in both before anything changes.
    if (ID < 0 || static_cast<size_t>(ID) >= allTextures.size() || static_cast<size_t>(ID) >= textureColors.size()) {
        Log::warn("PP_GameManager: no colour " + std::to_string(ID));
        return;
    }
    PP_LevelHandling* level = PP_LevelHandling::instance.get();
    if (level && level->fidgetMaterial) {
        // texturePixels may be shorter than allTextures; the texture is then set with null pixels.
        const auto& pixels = static_cast<size_t>(ID) < texturePixels.size() ? texturePixels[static_cast<size_t>(ID)] : nullptr;
        level->fidgetMaterial->setMainTexture(allTextures[static_cast<size_t>(ID)], pixels);
    }
    if (PopParticleMaterial) PopParticleMaterial->setColor("_TintColor", textureColors[static_cast<size_t>(ID)]);
    playTaskSound();
    if (level && level->shakeObj) level->shakeObj->restart();
    PopVibration::Vibrate();
    // Picking a colour leads straight on to popping, with no separate confirmation.
    nextButton();
}

void PP_GameManager::nextButton() {
    if (PP_LevelHandling* level = PP_LevelHandling::instance.get()) {
        if (level->objectImages) level->objectImages->setActive(false);
        if (level->Puzzle) level->Puzzle->setActive(false);
        if (level->popIt) level->popIt->setActive(true);
    }
    playTaskSound();
    PopVibration::Vibrate();
    if (tutorialOpen()) {
        if (tutorialTask2) tutorialTask2->setActive(false);
        if (tutorialTask4) tutorialTask4->setActive(true);
    }
}

void PP_GameManager::goNext() {
    auto& store = Prefs::store();
    const int v = store.getInt(Keys::FidgetPuzzle, 0);
    // 44 goes to 45 and 45 goes to 0. The level number stays as it is, unlike in nextLevel.
    store.setInt(Keys::FidgetPuzzle, v < kLastLevelObject ? v + 1 : 0);
    Scenes::load(Scenes::activeName());
}

void PP_GameManager::nextLevel() {
    auto& store = Prefs::store();
    int v = store.getInt(Keys::FidgetPuzzle, 0);
    // A value with no level object was shown as level object 0: go on from there.
    if (v != shownIndex(v, allFidgets.size())) v = 0;
    // 17 goes to 18 and 18 goes to 0, while the level number below keeps rising across the wrap.
    store.setInt(Keys::FidgetPuzzle, v == kNextLevelWrap ? 0 : v + 1);
    store.setInt(Keys::LevelPuzzle, store.getInt(Keys::LevelPuzzle, 1) + 1);
    // Both values must be stored before the load, because the new scene's first frame reads them.
    Scenes::load(Scenes::activeName());
}

void PP_GameManager::restart() { Scenes::load(Scenes::activeName()); }
void PP_GameManager::mainMenu() { Scenes::load(SceneNames::Home); }
void PP_GameManager::goHome() { Scenes::load(SceneNames::kHome); }
void PP_GameManager::goBack() { Scenes::load(SceneNames::kModeSelection); }
void PP_GameManager::checkNextBtn() {}

// The completion panel has to lie outside completeGameplay and mainCanvas, which are both switched
// off here.
void PP_GameManager::onComplete() {
    if (levelComplete) levelComplete->setActive(true);
    if (completeGameplay) completeGameplay->setActive(false);
    if (ParticlesLevelComplete) ParticlesLevelComplete->setActive(true);
    if (mainCanvas) mainCanvas->setActive(false);
}
