#pragma once

namespace engine {

class RenderDevice;
class TextCache;

// Draws every canvas, in order, after the world: images (flat, textured, rounded panels with their
// shadows, fills), raw images, texts, with scroll views clipping their content and alpha groups
// fading their subtrees.
class UiRenderer {
public:
    static void draw(RenderDevice& device);
    // The UI's text cache: texts measure and draw through it.
    static TextCache& textCache();
};

}  // namespace engine
