/*
 * Each answer runs its optional callback before the click sound and the closing of the dialog.
 */
#include "shell/YesNoDialog.h"

#include "shell/Sound.h"

void YesNoDialog::OnYesClick() {
    if (onYesClick) onYesClick();
    Sound::Click();
    Close();
}

void YesNoDialog::OnNoClick() {
    if (onNoClick) onNoClick();
    Sound::Click();
    Close();
}
