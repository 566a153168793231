#pragma once
#include "platform/input/Key.h"
#include "platform/math/Vector.h"

namespace engine {

class SceneObject;

// Pointer and key state, and the event queue that the platform and synthetic input feed. Every
// event pushed before a frame is handled in that frame's Input phase, in order, each pointer
// sample through the same dispatch (PointerDispatcher.h); the state below then holds for the
// rest of the frame. Positions are in canvas units (1080 x 1920, origin lower-left, y up).
class Input {
public:
    static Vec2 pointerPosition();
    static bool pointerHeld();
    static bool pointerPressedThisFrame();
    static bool pointerReleasedThisFrame();

    static bool key(Key k);      // held
    static bool keyDown(Key k);  // went down this frame
    static bool keyUp(Key k);    // went up this frame
    static bool anyKeyDown();

    // Pointer samples in order: a press (down), moves while held (down), a release (up).
    // Up while not held is a hover: it moves the position and sends nothing.
    static void pushPointer(Vec2 canvasPosition, bool down);
    static void pushKey(Key k, bool down);
    // The platform took the touch away: the press ends without a click.
    static void pushPointerCancel();

    // What the pointer would hit at a canvas point: the UI first, then colliders.
    static SceneObject* hitTest(Vec2 canvasPoint, Vec3* worldPosition = nullptr);

    // Registers the Input phase and the reset handler; the first push does it too.
    static void init();
};

}  // namespace engine
