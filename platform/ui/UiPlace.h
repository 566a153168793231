#pragma once
#include "platform/math/Rect.h"

namespace engine {

class SceneObject;

// Where a UI object hangs in its parent, in one value, for scene assembly:
//   UiPlace::center({600, 140})                     600 x 140 in the middle
//   UiPlace::at({0.5f, 1}, {0, -160}, {900, 200})   hanging 160 below the top edge's centre
//   UiPlace::fill(24)                               the parent's rect inset by 24 on every side
//   UiPlace::rect({40, 40, 300, 120})               lower-left corner 40, 40 from the parent's
class UiPlace {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;      // of the pivot, from the anchor point
    Vec2 size{100, 100}; // for a stretched placement: how much bigger than the anchored area

    static UiPlace center(Vec2 size, Vec2 offset = {});
    static UiPlace at(Vec2 anchor, Vec2 offset, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
    static UiPlace fill(float inset = 0);
    static UiPlace fill(Vec2 inset);
    static UiPlace rect(Rect r);  // in the parent's rect, from its lower-left corner
    // Stretched across the parent's width, fixed height, hanging `fromTop` below its top edge.
    static UiPlace topBand(float fromTop, float height, float sideInset = 0);

    void applyTo(SceneObject& o) const;
};

}  // namespace engine
