/*
 * Takes a world number from the button's place among its siblings, shows that world's stored
 * progress and opens its level list, on a click or at once.
 */
#include "tilepuzzle/ButtonWorld.h"

#include "platform/core/SceneObject.h"
#include "shell/CUtils.h"
#include "shell/SceneNames.h"
#include "shell/Sound.h"
#include "tilepuzzle/GameState.h"
#include "tilepuzzle/LevelController.h"
#include "tilepuzzle/PageSnap.h"

void ButtonWorld::onFirstFrame() {
    MyButton::onFirstFrame();
    // Sibling indices start at 0, worlds at 1.
    world = object().siblingIndex() + 1;
    if (progressText) progressText->text = PageSnap::ProgressText(LevelController::GetUnlockLevel(world));
    if (gotoNext) OnClick();
}

void ButtonWorld::OnClick() {
    GameState::chosenWorld = world;
    CUtils::LoadScene(SceneNames::kLevelList, true);
    if (!gotoNext) Sound::Click();
}
