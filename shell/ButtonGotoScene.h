#pragma once
#include "platform/input/Input.h"
#include "shell/MyButton.h"

// A button that opens a build index; it also answers a key while no dialog is showing.
class ButtonGotoScene : public MyButton {
    ENGINE_COMPONENT(ButtonGotoScene)
public:
    int sceneIndex = 0;
    bool useScreenFader = false;
    bool useKeyCode = false;
    engine::Key keyCode = engine::Key::Escape;

    void onFrame() override;
    void OnButtonClick() override;
    void callingAd();  // the ad step bound beside the click
};
