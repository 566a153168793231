#pragma once
#include "platform/core/Component.h"

// Switches its own object off 1.5 s after each activation, so the effect can show again.
class PP_ParticleDeactivate2 : public engine::Component {
    ENGINE_COMPONENT(PP_ParticleDeactivate2)
public:
    static constexpr float kSeconds = 1.5f;
    void onEnable() override { startRoutine(switchOff()); }

private:
    engine::Routine switchOff();
};
