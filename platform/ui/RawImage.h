#pragma once
#include <memory>

#include "platform/math/Rect.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace engine {

// A texture shown through a window of its uv space (origin lower-left, y up).
class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage)
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
