/*
 * Look and click both depend on isInteractable(), worked out afresh at each call.
 */
#include "platform/ui/Button.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/AlphaGroup.h"

namespace engine {

bool Button::isInteractable() const {
    return interactable && isActiveAndEnabled() && AlphaGroup::interactableAt(object());
}

Graphic* Button::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return object().getComponent<Graphic>();
}

void Button::applyLook() {
    Graphic* g = target();
    // Without a graphic the button shows no state but can still click.
    if (!g) return;
    if (!isInteractable()) g->tint = disabledColor;
    else g->tint = pressed() ? pressedColor : normalColor;
}

void Button::clicked() {
    // Checked again here, since a group above may have changed since the press.
    if (isInteractable()) onClick.invoke();
}

}  // namespace engine
