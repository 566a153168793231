#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The loading overlay of the pop-it mode: the same bar as the opening screen, then a scene by name.
class Loading : public engine::Component {
    ENGINE_COMPONENT(Loading)
public:
    engine::Ref<engine::Image> fillBar;
    float value = 0;
    int percentage = 0;
    engine::Ref<engine::Text> loadingText;
    std::string sceneName;
    bool onetime = false;
    bool gamePlay = false;
    engine::Ref<engine::SceneObject> fidgetsParent;

    void onFirstFrame() override;
    void onFrame() override;

private:
    engine::Routine finish();
};
