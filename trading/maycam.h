#pragma once
#include <cstdint>

#include "platform/core/Component.h"

class handctr;

// Turns a pointer release on one of the table's buttons (tagged "add", "deal", "end") into the
// player's hand pressing it.
class maycam : public engine::Component {
    ENGINE_COMPONENT(maycam)
public:
    uint32_t mnlayer = 0xffffffffu;
    engine::Ref<handctr> enemhand;
    engine::Ref<handctr> myhand;

    void onFirstFrame() override;
    void onFrame() override;
};
