#pragma once

namespace engine {
class WindowDevice;
}

// Reads the window's SDL events into the engine's input queue.
namespace SdlInput {
struct Result {
    bool quit = false;
    bool input = false;  // the player touched or typed
};
Result pump(engine::WindowDevice* window, bool& visible);
}  // namespace SdlInput
