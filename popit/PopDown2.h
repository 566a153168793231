#pragma once
#include "platform/core/Component.h"
#include "platform/input/PointerEvent.h"

// One bubble: pressed in from side A, pressed back from side B. Its height is the local y scale,
// eased towards -end (pressed from side A) or +end (pressed from side B); fresh bubbles stand at
// +end. A bubble takes one touch between two re-arms of its board.
class PopDown2 : public engine::Component {
    ENGINE_COMPONENT(PopDown2)
public:
    bool oneTime = false;
    bool pop = false;
    bool pop2 = false;
    float defaultAxis = 1;
    float end = 1;
    bool different = false;
    float otherAxis = 1;
    bool singleTouch = false;

    unsigned pointerEvents() const override { return engine::kPointerEnter; }
    void onPointerEnter(const engine::PointerEvent&) override { press(); }
    void onFrame() override;

    // What a finger landing on or sliding onto the bubble does.
    void press();
    // The side-finished routine: the turn after 0.5 s, the re-arm 1 s later.
    engine::Routine delay();

private:
    void playPop(bool pressBack);
};
