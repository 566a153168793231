#pragma once
#include "platform/core/Component.h"

// A panel that hides itself 0.95 s after it is shown.
class DisableAdUi : public engine::Component {
    ENGINE_COMPONENT(DisableAdUi)
public:
    void onEnable() override;

private:
    engine::Routine hideLater();
};
