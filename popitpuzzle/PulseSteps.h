#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

// Gives its object the scale of `source` (whose tweens pulse it) in whole steps, evenly on every
// axis: a board drawn as cached pictures then wears a few sizes, each painted once and reused by
// every later pulse, instead of a new size every frame of every pulse.
class PulseSteps : public engine::Component {
    ENGINE_COMPONENT(PulseSteps)
public:
    engine::Ref<engine::SceneObject> source;
    float step = 0.025f;

    void onFrame() override { follow(); }
    void follow();
    // The scale shown for a tweened one.
    static float stepped(float scale, float step);
};
