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
    if (!fillBar) return;
    ProgressBarState s{fillBar->fillAmount, value, percentage};
    bool full = advanceProgressBar(s, engine::Time::deltaTime());
    fillBar->fillAmount = s.fill;
    value = s.value;
    percentage = s.percentage;
    if (loadingText) loadingText->text = std::to_string(percentage) + "%";
    if (full && !onetime) {
        onetime = true;
        startRoutine(finish());
    }
}

engine::Routine Loading::finish() {
    co_await engine::seconds(0.5f);
    engine::Scenes::load(sceneName);
}
