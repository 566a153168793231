/*
 * Loads gotoIndex on a click, or with changePlayBtn set goes straight to mode selection, skipping
 * the base click handling and useScreenFader.
 */
#include "shell/ButtonPlay.h"

#include "platform/core/Scenes.h"
#include "shell/CUtils.h"
#include "shell/SceneNames.h"

void ButtonPlay::OnButtonClick() {
    if (changePlayBtn) {
        engine::Scenes::load(SceneNames::ModeSelection);
        return;
    }
    MyButton::OnButtonClick();
    CUtils::LoadScene(gotoIndex, useScreenFader);
}
