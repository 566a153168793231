#pragma once
#include <memory>

#include "platform/render/Texture.h"
#include "platform/ui/Text.h"
#include "shell/MyButton.h"

// A level on the level list: passed, current or locked; opens the level when it may be played.
// Buttons sit in page objects of 20; the pages are siblings.
class ButtonLevel : public MyButton {
    ENGINE_COMPONENT(ButtonLevel)
public:
    int page = 0;
    int level = 0;
    engine::Ref<engine::Text> levelText;
    std::shared_ptr<engine::Texture> pass, current, locked;

    void onFirstFrame() override;
    void OnButtonClick() override { OnClick(); }
    void OnClick();
};
