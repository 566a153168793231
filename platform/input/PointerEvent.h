#pragma once
#include "platform/math/Vector.h"

namespace engine {

class SceneObject;

// What a pointer hook is told. Positions are in canvas units (origin lower-left, y up).
struct PointerEvent {
    Vec2 position;               // where the pointer is for this event
    Vec2 pressPosition;          // where it went down
    Vec2 delta;                  // movement since the previous event of this kind of sample
    SceneObject* pressTarget = nullptr;  // the object that took the down, while it holds the press
    Vec3 worldPosition;          // hit point on a collider; on UI, the point at the UI object's depth
    int clickCount = 0;          // on a click: 1, 2 for a quick second click on the same object, ...
};

}  // namespace engine
