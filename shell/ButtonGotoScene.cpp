/*
 * Loads sceneIndex on a click; the optional key press goes through the same virtual OnButtonClick,
 * so an override answers both.
 */
#include "shell/ButtonGotoScene.h"

#include "shell/AdHooks.h"
#include "shell/CUtils.h"
#include "shell/DialogController.h"

void ButtonGotoScene::onFrame() {
    if (useKeyCode && engine::Input::keyDown(keyCode) && !DialogController::AnyShowing()) OnButtonClick();
}

void ButtonGotoScene::OnButtonClick() {
    MyButton::OnButtonClick();
    CUtils::LoadScene(sceneIndex, useScreenFader);
}

void ButtonGotoScene::callingAd() { AdHooks::Interstitial(); }
