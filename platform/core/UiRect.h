#pragma once
#include "platform/math/Rect.h"

namespace engine {

// Placement of a UI object inside its parent's rectangle, in canvas units. The object's
// transform holds where its pivot is; this holds how big it is and how it hangs from the parent.
struct UiRect {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
};

// The logical canvas every UI rect resolves into (portrait).
constexpr float kCanvasWidth = 1080.0f;
constexpr float kCanvasHeight = 1920.0f;

}  // namespace engine
