#pragma once
#include "shell/YesNoDialog.h"

// The quit question: "yes" ends the game.
class QuitGameDialog : public YesNoDialog {
    ENGINE_COMPONENT(QuitGameDialog)
public:
    void onFirstFrame() override;
    static void Quit();
};
