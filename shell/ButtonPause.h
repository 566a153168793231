/*
 * A button whose click opens the pause dialog.
 */
#pragma once
#include "shell/MyButton.h"

class ButtonPause : public MyButton {
    ENGINE_COMPONENT(ButtonPause)
public:
    void OnButtonClick() override;
};
