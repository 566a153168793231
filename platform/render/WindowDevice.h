#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/render/SdlDevice.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
    int width = 540, height = 960;  // client size in window points
    bool fullscreen = false;
    std::string title = "popit";
};

// "WxH" (e.g. "720x1280") to a size; nothing for anything else.
std::optional<std::pair<int, int>> parseWindowSize(std::string_view text);

// A resizable window showing the canvas letterboxed. Asks for an accelerated renderer with vsync,
// falls back to software. The app reads SDL events itself; windowToCanvas maps their coordinates.
class WindowDevice : public SdlDevice {
public:
    explicit WindowDevice(const WindowOptions& options = {});
    ~WindowDevice() override;

    // Window coordinates (as in SDL mouse events) to canvas units, y up; inside is false in the bars.
    Vec2 windowToCanvas(int wx, int wy, bool* inside = nullptr) const;
    void setSize(int width, int height);
    void setFullscreen(bool fullscreen);
    SDL_Window* window() const { return window_; }
    // Reads back what was drawn this frame: call it before endFrame.
    bool screenshot(const std::string& path) override;

protected:
    // SDL's software renderer draws straight into the window's own surface: our row copies and the
    // warp may write there too.
    SDL_Surface* softwareTarget() override;
    // A window at half the canvas or less (the default 540 x 960) shows pictures at half.
    bool halvesPictures() const override { return true; }

private:
    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
};

}  // namespace engine
