#pragma once
#include "shell/TButton.h"

// The music toggle: mutes and unmutes the menu music ("music_enabled"), and clicks.
class ButtonMusicToggle : public TButton {
    ENGINE_COMPONENT(ButtonMusicToggle)
public:
    void onFirstFrame() override;
    void OnButtonClick() override;
};
