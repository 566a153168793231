#pragma once
#include <memory>

#include "platform/render/Texture.h"
#include "shell/MyButton.h"

// A two-state button: its image shows `on` or `off`.
class TButton : public MyButton {
    ENGINE_COMPONENT(TButton)
public:
    bool isOn = true;
    std::shared_ptr<engine::Texture> on, off;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool v) {
        isOn = v;
        UpdateButtons();
    }
    void UpdateButtons();
    void OnButtonClick() override;
};
