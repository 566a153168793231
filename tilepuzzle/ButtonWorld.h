#pragma once
#include "platform/ui/Text.h"
#include "shell/MyButton.h"

// A world on the world selection: shows how far the player is and opens the world's level list.
// The world buttons are siblings in world order.
class ButtonWorld : public MyButton {
    ENGINE_COMPONENT(ButtonWorld)
public:
    engine::Ref<engine::Text> progressText;
    int world = 0;
    bool gotoNext = false;  // open the world at once, without a click or a sound

    void onFirstFrame() override;
    void OnButtonClick() override { OnClick(); }
    void OnClick();
};
