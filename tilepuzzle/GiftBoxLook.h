#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

// Moves the gift box by its animator's state: a little sway while closed; on "Open" a shake, then
// the lid flies off in a burst of confetti and the box puffs up.
class GiftBoxLook : public engine::Component {
    ENGINE_COMPONENT(GiftBoxLook)
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SceneObject> box, lid;
    engine::Ref<engine::SceneObject> burst;  // shown as the lid comes off
    void onFrame() override;
};
