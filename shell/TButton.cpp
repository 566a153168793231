/*
 * Flips a two-state flag on each click, after the base class has handled it, and picks the
 * matching sprite.
 */
#include "shell/TButton.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

void TButton::UpdateButtons() {
    engine::Image* img = image ? image.get() : object().getComponent<engine::Image>();
    if (img) img->sprite = isOn ? on : off;
}

void TButton::OnButtonClick() {
    MyButton::OnButtonClick();
    isOn = !isOn;
    UpdateButtons();
}
