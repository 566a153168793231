#pragma once
#include <cstddef>

#include "platform/core/Ref.h"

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
    // Between screens: sceneLoaded() at a scene load, dropUnused() once the new screen has drawn a
    // while: the shapes and strings it has not drawn go. Returns the bytes let go.
    static void sceneLoaded();
    static size_t dropUnused();
    // Renders the texts of `root`'s subtree (its hidden parts too, at rest) a few frames from now,
    // one subtree a frame, so that a dialog made from it later shows without rendering its texts.
    static void warmAhead(SceneObject& root);
    // Renders the texts of the subtree now; returns how many strings were rendered.
    static int warm(RenderDevice& device, const SceneObject& root);
};

}  // namespace engine
