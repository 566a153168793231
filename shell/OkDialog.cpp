/*
 * Runs the handler first, then plays the click and closes the dialog.
 */
#include "shell/OkDialog.h"

#include "shell/Sound.h"

void OkDialog::OnOkClick() {
    if (onOkClick) onOkClick();
    Sound::Click();
    Close();
}
