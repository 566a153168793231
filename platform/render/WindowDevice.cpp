/*
 * Opens the SDL window, picks a renderer for it and handles what depends on the window itself: its
 * size, fullscreen, mouse positions, direct access to its pixels and screenshots. The constructor
 * tries an accelerated renderer when a graphics card is found and falls back to SDL's software
 * one, then hands the result to adoptRenderer. A failed step is logged and ends construction
 * without throwing, so later methods check for the window or ok() before using them. The
 * destructor undoes whatever was reached, in reverse order.
 */
#include "platform/render/WindowDevice.h"

#include <SDL.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/services/ImageLibrary.h"

namespace engine {

// Splits at the first x, so "1280x720" gives 1280 and 720. The whole text must be used up:
// "1280x720p" and "640x480x2" are refused because the second number stops before the end.
std::optional<std::pair<int, int>> parseWindowSize(std::string_view text) {
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
    int w = 0, h = 0;
    auto a = std::from_chars(text.data(), text.data() + x, w);
    auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    // from_chars reports a number too large for int through ec, and ptr shows where it stopped;
    // both have to be checked.
    if (a.ec != std::errc{} || a.ptr != text.data() + x || b.ec != std::errc{} || b.ptr != text.data() + text.size())
        return std::nullopt;
    // Negative numbers parse without error and are turned away here, along with sizes outside 64
    // to 16384.
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return std::nullopt;
    return std::make_pair(w, h);
}

namespace {
// A GPU shows up as a render node (or card) under /dev/dri; POPIT_RENDERER=gl asks for GL anyway.
bool hasGraphicsCard() {
    const char* forced = std::getenv("POPIT_RENDERER");
    if (forced && std::string_view(forced) == "gl") return true;
    if (forced && std::string_view(forced) == "software") return false;
    std::error_code ec;
    // With ec passed in, a missing /dev/dri gives an empty iteration instead of an exception, and
    // the answer is then no card.
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}

// An OpenGL renderer whose driver names itself as one of the common CPU rasterisers.
bool rendersInSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    // Names such as "opengl" and "opengles2" pass this prefix test; for other renderers there may
    // be no GL context to ask, so they count as not software.
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::string_view(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const auto* name = glGetString ? glGetString(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string_view n(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (n.find(soft) != std::string_view::npos) return true;
    return false;
}
}  // namespace

WindowDevice::WindowDevice(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("Render: no video: ") + SDL_GetError());
        return;
    }
    // Set once the subsystem has started, so the destructor's SDL_QuitSubSystem matches a
    // successful init.
    videoStarted_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(64, options.width), std::max(64, options.height), flags);
    if (!window_) {
        Log::error(std::string("Render: cannot open a window: ") + SDL_GetError());
        return;
    }
    // Without a graphics card the system's GL is itself a software rasteriser, which costs far more
    // memory (tens of MB of driver, threads and buffers) and time than SDL's own software renderer
    // drawing straight into the window.
    SDL_Renderer* r = nullptr;
    if (hasGraphicsCard()) {
        r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!r) Log::warn(std::string("Render: no accelerated renderer (") + SDL_GetError() + "); using software");
        else if (rendersInSoftware(r)) {
            Log::info("Render: the system's GL draws in software; using SDL's software renderer");
            // SDL allows one renderer per window, so this one has to go before the software
            // renderer can be created.
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
    } else {
        Log::info("Render: no graphics card; using SDL's software renderer");
    }
    if (!r) {
        // Straight into the window's own pixels: SDL would otherwise try GL to show them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        Log::error(std::string("Render: cannot create a renderer: ") + SDL_GetError());
        return;
    }
    adoptRenderer(r);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    Log::info(std::string("Render: window renderer ") + (info.name ? info.name : "?"));
}

// The renderer belongs to the window and the window to the video subsystem, so they are released
// in that order.
WindowDevice::~WindowDevice() {
    releaseRenderer();
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Takes window units, which is why the size comes from SDL_GetWindowSize: on a high-DPI display
// the renderer's output can have more pixels than that. Half a unit is added to aim at the middle
// of the pixel. Without a window the canvas size stands in for the window's.
Vec2 WindowDevice::windowToCanvas(int wx, int wy, bool* inside) const {
    int w = kCanvasWidth, h = kCanvasHeight;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    CanvasMapping m = letterbox(w, h);
    Vec2 c = m.toCanvas({wx + 0.5f, wy + 0.5f});
    if (inside) *inside = m.insideCanvas(c);
    return c;
}

// A side under 64 leaves the window as it is, so 300x40 changes nothing, whereas the constructor
// raises such a side to 64.
void WindowDevice::setSize(int width, int height) {
    if (!window_) return;
    if (width < 64 || height < 64) {
        Log::warn("Render: window size " + std::to_string(width) + "x" + std::to_string(height) + " too small; kept");
        return;
    }
    SDL_SetWindowSize(window_, width, height);
}

void WindowDevice::setFullscreen(bool fullscreen) {
    // The desktop kind of fullscreen covers the screen without changing the display's mode.
    if (window_) SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Null while a texture is the render target, since drawing then doesn't go to the window. The
// surface belongs to SDL: callers must not free it, and should ask again after a resize, which
// invalidates it.
SDL_Surface* WindowDevice::softwareTarget() {
    if (!window_ || !software() || SDL_GetRenderTarget(renderer())) return nullptr;
    return SDL_GetWindowSurface(window_);
}

bool WindowDevice::screenshot(const std::string& path) {
    if (!ok()) return false;
    int w = 0, h = 0;
    // The output size is in real pixels, which the read needs, not in window units.
    SDL_GetRendererOutputSize(renderer(), &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!s) {
        Log::error(std::string("Render: screenshot: ") + SDL_GetError());
        return false;
    }
    // No clip or viewport may cut the read.
    SDL_RenderSetClipRect(renderer(), nullptr);
    SDL_Rect all{0, 0, w, h};
    bool good = SDL_RenderReadPixels(renderer(), &all, s->format->format, s->pixels, s->pitch) == 0;
    if (!good) Log::error(std::string("Render: cannot read the window's pixels: ") + SDL_GetError());
    // The library is asked for after a successful read, and a null one counts as a failed save,
    // reported without an SDL error.
    const ImageLibrary* images = good ? ImageLibrary::get() : nullptr;
    if (good && (!images || images->savePng(s, path.c_str()) != 0)) {
        Log::error("Render: cannot write screenshot " + path + (images ? std::string(": ") + SDL_GetError() : std::string()));
        good = false;
    }
    SDL_FreeSurface(s);
    // The clip was dropped on the renderer without the device's own record changing, so it is put
    // back from clip(), after a failed read or save too. A clip covering the whole canvas is
    // passed as null.
    Rect c = clip();
    onClip(c == Rect{0, 0, kCanvasWidth, kCanvasHeight} ? nullptr : &c);
    return good;
}

}  // namespace engine
