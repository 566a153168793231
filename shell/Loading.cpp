/*
 * Steps the progress bar every frame; when the step reports true, a routine waits half a second
 * and then loads sceneName.
 */
#include "shell/Loading.h"

#include "platform/core/Scenes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "shell/ProgressBar.h"

void Loading::onFirstFrame() {
    if (fillBar) fillBar->fillAmount = 0;
    if (gamePlay && fidgetsParent) fidgetsParent->setActive(false);
}

void Loading::onFrame() {
    if (stepProgressBar(fillBar.get(), loadingText.get(), value, percentage, onetime, engine::Time::deltaTime()))
        startRoutine(finish());
}

engine::Routine Loading::finish() {
    co_await engine::seconds(0.5f);
    engine::Scenes::load(sceneName);
}
