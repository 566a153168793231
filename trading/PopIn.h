#pragma once
#include "platform/core/Component.h"

// A toy put on a pile springs to its size instead of appearing all at once.
class PopIn : public engine::Component {
    ENGINE_COMPONENT(PopIn)
public:
    float from = 0.55f;
    float seconds = 0.25f;

    void onCreate() override;
};
