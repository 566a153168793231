#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

// The pop of one piece cell on a finished board: armed by the board's completion wave, popped by
// a press or by a finger sliding onto it, once.
class PopDown : public engine::Component {
    ENGINE_COMPONENT(PopDown)
public:
    engine::Ref<engine::SceneObject> offset, offset2;
    bool oneTime = false;

    unsigned pointerEvents() const override { return engine::kPointerDown | engine::kPointerEnter; }
    void onPointerDown(const engine::PointerEvent&) override { call(); }
    void onPointerEnter(const engine::PointerEvent&) override { call(); }
    void call();
};
