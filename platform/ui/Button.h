#pragma once
#include "platform/core/Signal.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Pressable.h"

namespace engine {

// A pressable control. Its looks tint the target graphic: normal, pressed while a pointer is held
// on it, disabled when it cannot be used. Clicks reach onClick only while it is interactable (and
// every alpha group above it is).
class Button : public Pressable {
    ENGINE_COMPONENT(Button)
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the first graphic on the button's object
    Color normalColor = Color::white();
    Color pressedColor = Color::rgb(0xd9d4e6);
    Color disabledColor = Color(0.80f, 0.80f, 0.82f, 0.65f);
    Signal<> onClick;

    bool isInteractable() const;
    Graphic* target() const;
    // Puts the current look on the target graphic (every frame and on every state change).
    void applyLook();

    void onEnable() override { applyLook(); }
    void onFrame() override { applyLook(); }

protected:
    void pressChanged() override { applyLook(); }
    void clicked() override;
};

}  // namespace engine
