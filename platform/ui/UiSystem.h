#pragma once
#include "platform/math/Vector.h"

namespace engine {

class SceneObject;

// Ties the UI into the engine: answers the input system's UI hit test. init() is explicit (the
// app and tests call it) and safe to call again.
class UiSystem {
public:
    static void init();
    static bool initialized();

    // The topmost graphic object at a canvas point: canvases in drawing order, children in sibling
    // order (later is on top); only active graphics that are raycast targets, inside every scroll
    // viewport above them, and not under an alpha group that lets rays through. Null: no UI there.
    static SceneObject* hitTest(Vec2 canvasPoint);
};

}  // namespace engine
