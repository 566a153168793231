/*
 * Asks the dialog controller for the chosen dialog; without a controller only the base click
 * handling runs.
 */
#include "shell/ButtonOpenDialog.h"

#include "shell/AdHooks.h"
#include "shell/DialogController.h"

void ButtonOpenDialog::OnButtonClick() {
    MyButton::OnButtonClick();
    if (DialogController::instance) DialogController::instance->ShowDialog(dialogType, dialogShow);
}

void ButtonOpenDialog::calling() { AdHooks::Interstitial(); }
