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
// A scripted window run: the system's messages are read (so none pile up, and a window shown
// again is drawn whole), the player's input is not.
void answerWindow(engine::WindowDevice* window);
}  // namespace SdlInput
