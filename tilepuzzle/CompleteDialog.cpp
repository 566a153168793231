/*
 * Closes the dialog, then either replays the running level or moves the chosen level on by one and
 * loads the level list.
 */
#include "tilepuzzle/CompleteDialog.h"

#include "shell/AdHooks.h"
#include "shell/CUtils.h"
#include "shell/SceneNames.h"
#include "shell/Sound.h"
#include "tilepuzzle/Const.h"
#include "tilepuzzle/GameState.h"
#include "tilepuzzle/MainController.h"

void CompleteDialog::OnReplayClick() {
    Close();
    Sound::Click();
    if (MainController::instance) MainController::instance->Replay();
}

void CompleteDialog::OnNextClick() {
    AdHooks::Interstitial();
    Close();
    Sound::Click();
    // Level 60 has no successor: chosenLevel stays at 60 and the home scene loads.
    if (GameState::chosenLevel == Const::MAX_LEVEL) {
        CUtils::LoadScene(SceneNames::kHome, true);
        return;
    }
    GameState::chosenLevel += 1;
    CUtils::LoadScene(SceneNames::kLevelList, true);
}
