/*
 * Names the chosen world, jumps to the page of its unlocked level and asks for the menu sound
 * unless the setting is 1.
 */
#include "tilepuzzle/SelectLevelController.h"

#include "platform/services/PrefStore.h"
#include "shell/Keys.h"
#include "shell/SoundHandler.h"
#include "tilepuzzle/Const.h"
#include "tilepuzzle/GameState.h"
#include "tilepuzzle/LevelController.h"
#include "tilepuzzle/PageSnap.h"

void SelectLevelController::onFirstFrame() {
    BaseController::onFirstFrame();
    const int w = GameState::chosenWorld;
    if (worldText) {
        // Worlds count from 1 and the table from 0; a world outside it gets a numbered label.
        if (w >= 1 && w <= Const::WORLD_COUNT) worldText->text = Const::WORLD_NAME[static_cast<size_t>(w - 1)];
        else worldText->text = "World " + std::to_string(w);
    }
    if (scroll) scroll->SetPage(PageSnap::PageOfUnlockLevel(LevelController::GetUnlockLevel(w), scroll->screens));
    if (SoundHandler::instance && engine::Prefs::store().getInt(Keys::Sound, 0) != 1)
        SoundHandler::instance->mainMenuSoundSet(1);
}
