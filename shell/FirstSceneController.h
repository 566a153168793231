#pragma once
#include "platform/core/Component.h"

// The home scene's controller: start-up values, the menu music and the back key.
class FirstSceneController : public engine::Component {
    ENGINE_COMPONENT(FirstSceneController)
public:
    static engine::Ref<FirstSceneController> instance;
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void removeAds();
};
