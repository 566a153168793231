/*
 * Shows the current music setting on the first frame, and after the base click handling passes
 * isOn to SoundHandler.
 */
#include "shell/ButtonMusicToggle.h"

#include "shell/Sound.h"
#include "shell/SoundHandler.h"

void ButtonMusicToggle::onFirstFrame() {
    TButton::onFirstFrame();
    SetIsOn(SoundHandler::MusicEnabled());
}

void ButtonMusicToggle::OnButtonClick() {
    TButton::OnButtonClick();
    SoundHandler::SetMusicEnabled(isOn);
    Sound::Click();
}
