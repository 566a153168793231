/*
 * Chooses a quit dialog and has the dialog controller show it in place of the current one; without
 * a controller nothing happens.
 */
#include "shell/QuitGame.h"

#include "shell/DialogController.h"
#include "shell/PromoteController.h"

engine::Ref<QuitGame> QuitGame::instance;

void QuitGame::ShowConfirmDialog() {
    if (!DialogController::instance) return;
    bool promote = PromoteController::instance && PromoteController::instance->GetPromote(PromoteType::QuitGame);
    DialogController::instance->ShowDialog(promote ? DialogType::PromoteQuit : DialogType::QuitGame,
                                           DialogShow::REPLACE_CURRENT);
}
