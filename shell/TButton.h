#pragma once
#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "shell/MyButton.h"

// A two-state button: its image shows `on` or `off`.
class TButton : public MyButton {
    ENGINE_COMPONENT(TButton)
public:
    bool isOn = true;
    std::shared_ptr<engine::Texture> on, off;
    // Where on/off shows: the image on the button's own object unless assembly points elsewhere
    // (a round button keeps its background and swaps the icon on top).
    engine::Ref<engine::Image> image;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool v) {
        isOn = v;
        UpdateButtons();
    }
    void UpdateButtons();
    void OnButtonClick() override;
};
