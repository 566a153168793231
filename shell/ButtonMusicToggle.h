#pragma once
#include "shell/TButton.h"

// The music toggle: flips its look and clicks; it changes no setting.
class ButtonMusicToggle : public TButton {
    ENGINE_COMPONENT(ButtonMusicToggle)
public:
    void OnButtonClick() override;
};
