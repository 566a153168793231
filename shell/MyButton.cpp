/*
 * Listens to the button from the first frame until destruction, calling the virtual OnButtonClick
 * so that a subclass can replace the sound.
 */
#include "shell/MyButton.h"

#include "platform/core/SceneObject.h"
#include "shell/Sound.h"

void MyButton::onFirstFrame() {
    button = object().getComponent<engine::Button>();
    if (!button) return;
    engine::Ref<MyButton> self = this;
    listener_ = button->onClick.add([self] {
        if (self) self->OnButtonClick();
    });
}

void MyButton::onDestroy() {
    if (button && listener_) button->onClick.remove(listener_);
}

void MyButton::OnButtonClick() { Sound::Click(); }
