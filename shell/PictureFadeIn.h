#pragma once
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/Texture.h"

// Puts a picture on its object's image as soon as it is painted, fading it in over a few frames;
// until then the image shows what it was given (a plain backing or nothing). Then switches itself off.
class PictureFadeIn : public engine::Component {
    ENGINE_COMPONENT(PictureFadeIn)
public:
    std::function<std::shared_ptr<engine::Texture>()> fetch;  // null while not ready; never waits
    engine::Color color = engine::Color::white();              // the image's colour once it shows the picture
    float seconds = 0.15f;

    void onFrame() override;

private:
    float shown_ = -1;  // seconds since the picture arrived; negative before
};
