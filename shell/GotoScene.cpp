/*
 * Loads sceneIndex when the chosen key goes down with no dialog showing, or whenever LoadScene is
 * called.
 */
#include "shell/GotoScene.h"

#include "shell/CUtils.h"
#include "shell/DialogController.h"

void GotoScene::onFrame() {
    if (useKeyCode && engine::Input::keyDown(keyCode) && !DialogController::AnyShowing()) LoadScene();
}

void GotoScene::LoadScene() { CUtils::LoadScene(sceneIndex, useScreenFader); }
