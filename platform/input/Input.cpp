/*
 * Queues pointer and key events as they are pushed and applies them once per frame, in order.
 * Pushes check their input and append to the queue; State::frame(), run in the Input phase, drains
 * it into the key bitsets and the PointerDispatcher, which calls component handlers. The query
 * functions only read that shared state. A world reset clears it, even when a handler causes the
 * reset in the middle of a frame.
 */
#include "platform/input/Input.h"

#include <bitset>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/PointerDispatcher.h"

namespace engine {

namespace {

// Count follows the last key, so this is 57; Back shares index 0 with Escape.
constexpr size_t kKeys = static_cast<size_t>(Key::Count);

struct Event {
    enum class Kind { Pointer, Key, Cancel } kind;
    Vec2 position;
    bool down = false;
    Key key = Key::Escape;
};

struct State {
    std::vector<Event> queue, handling;  // swapped each frame: no allocation once warm
    std::bitset<kKeys> held, down, up;
    PointerDispatcher pointer;
    uint64_t generation = 0;             // a reset while handling stops the loop

    void frame() {
        pointer.beginFrame();
        down.reset();
        up.reset();
        // Events pushed by a handler during the loop land in the other vector and wait for the
        // next frame, so the vector being walked does not grow.
        handling.swap(queue);
        uint64_t gen = generation;
        for (size_t i = 0; i < handling.size() && gen == generation; ++i) {
            Event e = handling[i];
            switch (e.kind) {
                case Event::Kind::Pointer: pointer.sample(e.position, e.down); break;
                case Event::Kind::Cancel: pointer.cancel(); break;
                case Event::Kind::Key: keyEvent(e.key, e.down); break;
            }
        }
        handling.clear();
    }
    // Only changes of state count, so a repeated down sets nothing. A press and release in one
    // frame leave held false with both down and up true.
    void keyEvent(Key k, bool isDown) {
        size_t i = static_cast<size_t>(k);
        if (isDown && !held[i]) {
            held[i] = true;
            down[i] = true;
        } else if (!isDown && held[i]) {
            held[i] = false;
            up[i] = true;
        }
    }
    // Leaves handling alone because frame() may be walking it; the new generation ends that loop,
    // and frame() then empties it.
    void clear() {
        ++generation;
        queue.clear();
        held.reset();
        down.reset();
        up.reset();
        pointer.reset();
    }
};

State& state() {
    static auto* s = new State();
    return *s;
}

// Bitset indexing is unchecked, so queries and pushes test the key first. A negative value turns
// into a huge size_t and fails too.
bool validKey(Key k) { return static_cast<size_t>(k) < kKeys; }

}  // namespace

void Input::init() {
    // The static initialiser runs once, so repeated calls from the pushes do not register the
    // phase and the reset handler again.
    static bool once = [] {
        World::get().addPhase(World::Phase::Input, [] { state().frame(); });
        World::get().onReset.add([] { state().clear(); });
        return true;
    }();
    (void)once;
}

Vec2 Input::pointerPosition() { return state().pointer.position(); }
bool Input::pointerHeld() { return state().pointer.held(); }
bool Input::pointerPressedThisFrame() { return state().pointer.pressedThisFrame(); }
bool Input::pointerReleasedThisFrame() { return state().pointer.releasedThisFrame(); }

bool Input::key(Key k) { return validKey(k) && state().held[static_cast<size_t>(k)]; }
bool Input::keyDown(Key k) { return validKey(k) && state().down[static_cast<size_t>(k)]; }
bool Input::keyUp(Key k) { return validKey(k) && state().up[static_cast<size_t>(k)]; }
bool Input::anyKeyDown() { return state().down.any(); }

void Input::pushPointer(Vec2 p, bool down) {
    init();
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        Log::warn("input: pointer sample with a non-finite position ignored");
        return;
    }
    state().queue.push_back({Event::Kind::Pointer, p, down});
}

void Input::pushKey(Key k, bool down) {
    init();
    if (!validKey(k)) {
        Log::warn("input: unknown key " + std::to_string(static_cast<int>(k)) + " ignored");
        return;
    }
    state().queue.push_back({Event::Kind::Key, {}, down, k});
}

void Input::pushPointerCancel() {
    init();
    state().queue.push_back({Event::Kind::Cancel, {}, false});
}

SceneObject* Input::hitTest(Vec2 p, Vec3* world) { return PointerDispatcher::hitTest(p, world); }

}  // namespace engine
