/*
 * Makes the dialog's yes button quit with exit code 0.
 */
#include "shell/QuitGameDialog.h"

#include "platform/core/Application.h"

void QuitGameDialog::onFirstFrame() {
    YesNoDialog::onFirstFrame();
    onYesClick = [] { Quit(); };
}

void QuitGameDialog::Quit() { engine::Application::quit(0); }
