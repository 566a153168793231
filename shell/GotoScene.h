#pragma once
#include "platform/core/Component.h"
#include "platform/input/Input.h"

// Opens a build index on request or on a key, without a button.
class GotoScene : public engine::Component {
    ENGINE_COMPONENT(GotoScene)
public:
    int sceneIndex = 0;
    bool useScreenFader = false;
    bool useKeyCode = false;
    engine::Key keyCode = engine::Key::Escape;

    void onFrame() override;
    virtual void LoadScene();
};
