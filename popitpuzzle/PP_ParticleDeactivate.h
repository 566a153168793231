#pragma once
#include "platform/core/Component.h"

// Removes its own object 1 s after each activation: on the confetti copied at every pop.
class PP_ParticleDeactivate : public engine::Component {
    ENGINE_COMPONENT(PP_ParticleDeactivate)
public:
    static constexpr float kSeconds = 1.0f;
    void onEnable() override { startRoutine(removeLater()); }

private:
    engine::Routine removeLater();
};
