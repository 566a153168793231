/*
 * Steps a progress bar each frame and, when the step reports true, starts the routine that leads
 * to the home scene. That routine activates the ads object one second before the scene loads.
 */
#include "shell/SpashScreen.h"

#include "platform/core/Scenes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "shell/ProgressBar.h"
#include "shell/SceneNames.h"

void SpashScreen::onFirstFrame() {
    if (fillBar) fillBar->fillAmount = 0;
}

void SpashScreen::onFrame() {
    if (stepProgressBar(fillBar.get(), loadingText.get(), value, percentage, onetime, engine::Time::deltaTime()))
        startRoutine(finish());
}

engine::Routine SpashScreen::finish() {
    co_await engine::seconds(0.5f);
    if (adsScript) adsScript->setActive(true);
    co_await engine::seconds(1.0f);
    engine::Scenes::load(SceneNames::kHome);
}
