#pragma once
#include "platform/core/Component.h"

// Makes its board's body and bubbles the first time the board is switched on. Sits on the board's
// object, after its FidgetManager.
class BoardParts : public engine::Component {
    ENGINE_COMPONENT(BoardParts)
public:
    int board = -1;

    void onCreate() override;
};
