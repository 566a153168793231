#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

// Base of the template's scene controllers: makes the persistent holder, counts scene visits and
// saves the store on the first frame and on pause.
class BaseController : public engine::Component {
    ENGINE_COMPONENT(BaseController)
public:
    engine::Ref<engine::SceneObject> donotDestroyOnLoad;  // template of the persistent holder
    std::string sceneName;
    int numofEnterScene = 0;

    void onCreate() override;
    void onFirstFrame() override;
    void onPause(bool paused) override;
};
