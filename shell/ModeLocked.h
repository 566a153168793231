#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

// A lock badge: hidden once "lock" + ID holds 2; never shown again by this component.
class ModeLocked : public engine::Component {
    ENGINE_COMPONENT(ModeLocked)
public:
    int ID = 0;
    engine::Ref<engine::SceneObject> lockBtn;

    void onFirstFrame() override { check(); }
    void check();
};
