#pragma once
#include <functional>

#include "shell/Dialog.h"

// The pause dialog; the tile puzzle hooks its replay in.
class PauseDialog : public Dialog {
    ENGINE_COMPONENT(PauseDialog)
public:
    std::function<void()> onReplay;
    void OnReplayClick() {
        if (onReplay) onReplay();
    }
};
