#pragma once
#include "platform/core/Component.h"

// A label that always shows how many hints the player holds.
class HintText : public engine::Component {
    ENGINE_COMPONENT(HintText)
public:
    void onCreate() override;
    void onDestroy() override;

private:
    void show();
};
