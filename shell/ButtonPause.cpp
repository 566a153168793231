/*
 * Requests the pause dialog in place of the current one, if a dialog controller exists.
 */
#include "shell/ButtonPause.h"

#include "shell/DialogController.h"

void ButtonPause::OnButtonClick() {
    MyButton::OnButtonClick();
    if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::Pause, DialogShow::REPLACE_CURRENT);
}
