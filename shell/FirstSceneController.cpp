/*
 * Sets the frame rate and start-up values on creation, asks for the menu sound on the first frame,
 * and then watches Escape every frame.
 */
#include "shell/FirstSceneController.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "shell/AdSwitch.h"
#include "shell/CPlayerPrefs.h"
#include "shell/CUtils.h"
#include "shell/DialogController.h"
#include "shell/QuitGame.h"
#include "shell/SoundHandler.h"

engine::Ref<FirstSceneController> FirstSceneController::instance;

void FirstSceneController::onCreate() {
    instance = this;
    engine::Time::setTargetFrameRate(60);
    CPlayerPrefs::useRijndael(true);
    if (!CUtils::IsGameInitialzied()) CUtils::SetInitGame();
    CUtils::SetAndroidVersion("1.0.0");
    CUtils::SetIOSVersion("1.0");
    CUtils::SetWindowsPhoneVersion("1.0.0.0");
}

void FirstSceneController::onFirstFrame() { SoundHandler::sceneWants(1); }

void FirstSceneController::onFrame() {
    // Escape is ignored while a dialog shows, so one press cannot open the quit confirmation over
    // it; without a QuitGame instance the key does nothing.
    if (engine::Input::keyDown(engine::Key::Escape) && !DialogController::AnyShowing() && QuitGame::instance)
        QuitGame::instance->ShowConfirmDialog();
}

void FirstSceneController::removeAds() { AdSwitch::RemoveAds(); }
