#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/input/PointerEvent.h"

// A bubble of the assembled board: pops once when a finger lands on it or slides onto it. The
// last pop of the board runs the completion sequence.
class PP_PopDown2 : public engine::Component {
    ENGINE_COMPONENT(PP_PopDown2)
public:
    bool oneTime = false;
    bool singleTouch = false;
    engine::Ref<engine::SceneObject> confetiParticles;

    static constexpr float kConfettiZ = -4;

    unsigned pointerEvents() const override { return engine::kPointerEnter; }
    void onPointerEnter(const engine::PointerEvent&) override { pop(); }
    void pop();

private:
    engine::Routine boardComplete();
};
