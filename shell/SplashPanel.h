#pragma once
#include "platform/core/Component.h"

// The timed start screen: opens the home scene after 3 s.
class SplashPanel : public engine::Component {
    ENGINE_COMPONENT(SplashPanel)
public:
    void onFirstFrame() override { startRoutine(changeScene()); }

private:
    engine::Routine changeScene();
};
