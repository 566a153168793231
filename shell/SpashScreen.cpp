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

engine::Routine SpashScreen::finish() {
    co_await engine::seconds(0.5f);
    if (adsScript) adsScript->setActive(true);
    co_await engine::seconds(1.0f);
    engine::Scenes::load(SceneNames::kHome);
}
