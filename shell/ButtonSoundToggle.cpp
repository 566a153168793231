/*
 * Shows the sound setting on the first frame and writes it back on a click; without a Sound
 * instance only the base button handling runs.
 */
#include "shell/ButtonSoundToggle.h"

#include "shell/Sound.h"

void ButtonSoundToggle::onFirstFrame() {
    TButton::onFirstFrame();
    if (Sound::instance) SetIsOn(Sound::instance->IsEnabled());
}

void ButtonSoundToggle::OnButtonClick() {
    TButton::OnButtonClick();
    if (!Sound::instance) return;
    Sound::instance->SetEnabled(isOn);
    Sound::instance->PlayButton(Sound::Button::Default);
}
