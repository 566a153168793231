/*
 * Numbers a level button by its place in the scene and shows it as passed, current or locked
 * against the chosen world's unlock level. A click passes the number on through GameState and
 * loads the level scene.
 */
#include "tilepuzzle/ButtonLevel.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/CUtils.h"
#include "shell/SceneNames.h"
#include "shell/Sound.h"
#include "tilepuzzle/Const.h"
#include "tilepuzzle/GameState.h"
#include "tilepuzzle/LevelController.h"
#include "tilepuzzle/PageSnap.h"

using namespace engine;

void ButtonLevel::onFirstFrame() {
    MyButton::onFirstFrame();
    const int pageIndex = object().parent() ? object().parent()->siblingIndex() : 0;
    // Counts from 1: index 2 on page index 1 gives LEVELS_PER_PAGE + 3. Reordering siblings
    // renumbers the levels.
    level = object().siblingIndex() + Const::LEVELS_PER_PAGE * pageIndex + 1;
    if (levelText) levelText->text = std::to_string(level);

    const int u = LevelController::GetUnlockLevel(GameState::chosenWorld);
    const PageSnap::Face face = PageSnap::LevelFace(level, u);
    if (auto* img = object().getComponent<Image>()) {
        const auto& pic = face == PageSnap::Face::Pass ? pass : face == PageSnap::Face::Current ? current : locked;
        if (pic) img->sprite = pic;
    }
    if (level > u) {
        if (levelText) levelText->object().setActive(false);
        if (button) button->interactable = false;
    }
}

void ButtonLevel::OnClick() {
    // Set before the load, so the new scene can read it.
    GameState::chosenLevel = level;
    CUtils::LoadScene(SceneNames::kLevel, true);
    Sound::Click();
    CUtils::ShowInterstitialAd();
}
