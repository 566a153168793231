#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

// Base of the template's buttons: on start it takes the UI button on its own object and listens
// to its clicks; the base click plays the default button sound.
class MyButton : public engine::Component {
    ENGINE_COMPONENT(MyButton)
public:
    engine::Ref<engine::Button> button;

    void onFirstFrame() override;
    void onDestroy() override;
    virtual void OnButtonClick();

private:
    int listener_ = 0;
};
