#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

// The scene's backdrop: a tall picture of whole pattern tiles on a sprite, moved so that it shows
// its material's main texture offset (in tiles), the way a repeating texture would scroll. A
// plain copy of a picture costs a fraction of a textured quad filled across the whole screen.
class ScrollingBackdrop : public engine::Component {
    ENGINE_COMPONENT(ScrollingBackdrop)
public:
    engine::Ref<engine::SpriteRenderer> sprite;
    float tileWorld = 3.6f;  // world units a tile
    float restY = 0;         // the sprite's y at offset 0

    void onFirstFrame() override { follow(); }
    void onFrame() override { follow(); }

private:
    void follow();
};
