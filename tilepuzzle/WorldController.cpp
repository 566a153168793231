/*
 * Waits briefly, then replaces the current dialog with the daily gift, provided a DialogController
 * exists at that moment.
 */
#include "tilepuzzle/WorldController.h"

#include "shell/DialogController.h"
#include "shell/Timer.h"

void WorldController::OnDailyGiftReached() {
    Timer::Schedule(this, 0.5f, [] {
        if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::DailyGift, DialogShow::REPLACE_CURRENT);
    });
}
