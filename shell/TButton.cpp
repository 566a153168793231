#include "shell/TButton.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

void TButton::UpdateButtons() {
    if (auto* img = object().getComponent<engine::Image>()) img->sprite = isOn ? on : off;
}

void TButton::OnButtonClick() {
    MyButton::OnButtonClick();
    isOn = !isOn;
    UpdateButtons();
}
