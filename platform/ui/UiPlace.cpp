/*
 * Expresses common placements as anchors, pivot, position and size. The factories only fill in a
 * value; the scene changes when applyTo writes it to an object.
 */
#include "platform/ui/UiPlace.h"

#include "platform/core/SceneObject.h"

namespace engine {

UiPlace UiPlace::center(Vec2 size, Vec2 offset) { return at({0.5f, 0.5f}, offset, size); }

UiPlace UiPlace::at(Vec2 anchor, Vec2 offset, Vec2 size, Vec2 pivot) {
    UiPlace p;
    p.anchorMin = p.anchorMax = anchor;
    p.position = offset;
    p.size = size;
    p.pivot = pivot;
    return p;
}

UiPlace UiPlace::fill(float inset) { return fill(Vec2{inset, inset}); }

UiPlace UiPlace::fill(Vec2 inset) {
    UiPlace p;
    p.anchorMin = {0, 0};
    p.anchorMax = {1, 1};
    // The size adds to the anchored area, here the whole parent, so an inset of 24 becomes -48,
    // which is 24 off each side.
    p.size = {-2 * inset.x, -2 * inset.y};
    return p;
}

UiPlace UiPlace::rect(Rect r) { return at({0, 0}, {r.x, r.y}, {r.w, r.h}, {0, 0}); }

UiPlace UiPlace::topBand(float fromTop, float height, float sideInset) {
    UiPlace p;
    p.anchorMin = {0, 1};
    p.anchorMax = {1, 1};
    p.pivot = {0.5f, 1};
    // y points up, so hanging below the top edge is a negative offset.
    p.position = {0, -fromTop};
    p.size = {-2 * sideInset, height};
    return p;
}

void UiPlace::applyTo(SceneObject& o) const {
    UiRect& r = o.ui();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.sizeDelta = size;
    o.setAnchoredPosition(position);
}

}  // namespace engine
