/*
 * Drains SDL's event queue once per call and sorts what it finds three ways: pointer and key
 * events are pushed to the engine's input queue, window events redraw or pause the game, and the
 * rest is dropped. Whether the left button is down is remembered between calls, so a drag can span
 * many frames. The caller owns the visibility flag and passes it in each time, since pausing
 * happens only when that flag flips.
 */
#include "app/SdlInput.h"

#include <SDL.h>

#include <optional>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/WindowDevice.h"

namespace {
// Keys with no engine counterpart give nullopt, which the caller drops.
std::optional<engine::Key> mapKey(SDL_Keycode k) {
    using engine::Key;
    switch (k) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        default: break;
    }
    // The offset arithmetic needs Key's letters, digits and function keys to be consecutive, as
    // SDL's are: SDLK_c is 99 and SDLK_a is 97, so it lands on Key::A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    return std::nullopt;
}
}  // namespace

namespace SdlInput {
Result pump(engine::WindowDevice* window, bool& visible) {
    Result r;
    static bool held = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: r.quit = true; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.button != SDL_BUTTON_LEFT || !window) break;
                bool inside = false;
                engine::Vec2 p = window->windowToCanvas(e.button.x, e.button.y, &inside);
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (down && !inside) break;  // a press in the letterbox bars is no touch
                // A release gets here even from outside the canvas; otherwise a drag ending in the
                // bars would leave the pointer held.
                held = down;
                r.input = true;
                engine::Input::pushPointer(p, down);
                break;
            }
            case SDL_MOUSEMOTION: {
                if (!window || !held) break;  // hovering is not touching
                engine::Vec2 p = window->windowToCanvas(e.motion.x, e.motion.y, nullptr);
                r.input = true;
                engine::Input::pushPointer(p, true);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat) break;
                // Set before the mapping, so an unmapped key also counts as player activity.
                r.input = true;
                if (auto k = mapKey(e.key.keysym.sym)) engine::Input::pushKey(*k, e.type == SDL_KEYDOWN);
                break;
            case SDL_WINDOWEVENT:
                // The system may have lost what the window showed: draw the next frame whole.
                if (window && (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                               e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN))
                    window->invalidate();
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    // One change can arrive as several events, such as restored then exposed;
                    // testing the flag first makes the world pause or resume once.
                    if (visible) engine::World::get().setPaused(true);
                    visible = false;
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                           e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    if (!visible) engine::World::get().setPaused(false);
                    visible = true;
                }
                break;
            default: break;
        }
    }
    return r;
}

// Leaves the held button, the visibility flag and the world's pause state alone.
void answerWindow(engine::WindowDevice* window) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (window && e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            window->invalidate();
}
}  // namespace SdlInput
