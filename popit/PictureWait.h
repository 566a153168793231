#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

// The board scene's first frames: the loading card stays up, full, while the board's pictures are
// painted off the frame, so that the board shows whole at once rather than drawn as geometry,
// which costs several frames' time. Gives up waiting after `timeout` seconds.
class PictureWait : public engine::Component {
    ENGINE_COMPONENT(PictureWait)
public:
    engine::Ref<engine::SceneObject> card;
    float timeout = 2;

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

private:
    void done();
    float waited_ = 0;
    int frames_ = 0;
};
