#pragma once
#include "shell/MyButton.h"

// The home scene's play button.
class ButtonPlay : public MyButton {
    ENGINE_COMPONENT(ButtonPlay)
public:
    int gotoIndex = 1;
    bool useScreenFader = false;
    bool changePlayBtn = false;
    void OnButtonClick() override;
};
