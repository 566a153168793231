#pragma once
#include "platform/core/Component.h"

// Switches its own object off 1.5 s after each activation, so the effect can show again.
class ParticleDeactivate : public engine::Component {
    ENGINE_COMPONENT(ParticleDeactivate)
public:
    static constexpr float kSeconds = 1.5f;
    void onEnable() override;

private:
    engine::Routine switchOff();
};
