#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

// Lights a table button up while a fingertip is on one of its press points, then lets the light
// fade, so a press reads even where the hand covers the label.
class PadFlash : public engine::Component {
    ENGINE_COMPONENT(PadFlash)
public:
    engine::Ref<engine::SpriteRenderer> glow;
    std::vector<engine::Ref<engine::SceneObject>> points;  // where fingertips press
    std::vector<engine::Ref<engine::SceneObject>> fingertips;
    float peak = 0.45f;
    float fadeSeconds = 0.3f;

    void onFrame() override;
};
