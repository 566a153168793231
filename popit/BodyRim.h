#pragma once
#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"

// The rounded rim of a board's body: drawn before the body's face and back (a lower sorting
// order), in the body's own material, whatever the swatches do to it. Sits beside the body.
class BodyRim : public engine::Component {
    ENGINE_COMPONENT(BodyRim)
public:
    engine::Ref<engine::MeshRenderer> body;  // whose material it wears
    engine::Ref<engine::MeshRenderer> rim;

    void onFirstFrame() override { follow(); }
    void onFrame() override { follow(); }
    void follow();
};
