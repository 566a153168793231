#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

// Keeps a hand's drop point on the next free place of its pile, so toys lie side by side (and
// each new one a little nearer the camera) instead of all on one spot.
class PileSlots : public engine::Component {
    ENGINE_COMPONENT(PileSlots)
public:
    engine::Ref<engine::SceneObject> drop;

    void onFirstFrame() override { onFrame(); }
    void onFrame() override;
};
