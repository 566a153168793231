#pragma once
#include "shell/Dialog.h"

// The level's complete dialog: play it again, or go on to the next level.
class CompleteDialog : public Dialog {
    ENGINE_COMPONENT(CompleteDialog)
public:
    void OnReplayClick();
    void OnNextClick();
};
