#pragma once
#include "shell/TButton.h"

// Switches the effect and click sounds.
class ButtonSoundToggle : public TButton {
    ENGINE_COMPONENT(ButtonSoundToggle)
public:
    void onFirstFrame() override;
    void OnButtonClick() override;
};
