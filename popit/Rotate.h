#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

// Spins its object about the vertical axis at 100 degrees a second.
class Rotate : public engine::Component {
    ENGINE_COMPONENT(Rotate)
public:
    engine::Vec3 angle;

    void onFirstFrame() override;
    void onFrame() override;
};
