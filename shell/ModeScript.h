#pragma once
#include "platform/core/Component.h"

// The mode selection's handlers.
class ModeScript : public engine::Component {
    ENGINE_COMPONENT(ModeScript)
public:
    void onFirstFrame() override;
    void popItMode();
    void tradingMode();
    void popItPuzzleMode();
    void BackToMain();
    void hexaMode();
};
