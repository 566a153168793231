#include "shell/ButtonMusicToggle.h"

#include "shell/Sound.h"

void ButtonMusicToggle::OnButtonClick() {
    TButton::OnButtonClick();
    Sound::Click();
}
