#pragma once
#include "platform/core/Component.h"
#include "platform/ui/AlphaGroup.h"

// Makes the hint layer breathe: its alpha goes 0.2 -> 0.65 -> 0.2 every 1.2 s, for ever.
class HintEffect : public engine::Component {
    ENGINE_COMPONENT(HintEffect)
public:
    engine::Ref<engine::AlphaGroup> canvasG;
    void onCreate() override;
};
