#pragma once
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The opening screen: fills its bar in about 3.33 s, switches on the advertising set-up, then
// opens the home scene.
class SpashScreen : public engine::Component {
    ENGINE_COMPONENT(SpashScreen)
public:
    engine::Ref<engine::Image> fillBar;
    float value = 0;
    int percentage = 0;
    engine::Ref<engine::Text> loadingText;
    bool onetime = false;
    engine::Ref<engine::SceneObject> adsScript;  // inactive until the bar is full

    void onFirstFrame() override;
    void onFrame() override;

private:
    engine::Routine finish();
};
