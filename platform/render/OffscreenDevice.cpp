/*
 * Draws into a surface in memory through SDL's software renderer, and reads or writes that memory
 * directly where SDL is slow or has no call for it. SDL queues its drawing, so each method that
 * touches the pixels flushes the renderer first; those that hand the picture out call
 * settleClear() before that. A copy of the frame can be kept and put back in parts: the first
 * onKeepTarget() only starts mapping pages in the background, later calls copy into them, and
 * onDropKeptTarget() gives them up.
 */
#include "platform/render/OffscreenDevice.h"

#include <algorithm>
#include <cmath>

#include <sys/mman.h>

#include <cstring>
#include <mutex>

#include <SDL.h>

#include "platform/core/BackgroundWork.h"
#include "platform/core/Log.h"
#include "platform/render/RowBlend.h"
#include "platform/services/ImageLibrary.h"

namespace engine {

OffscreenDevice::OffscreenDevice() {
    // No alpha channel in the target: screenshots are opaque and blits onto it take SDL's fast path.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_RGB888);
    // On either failure the constructor returns before adoptRenderer(), so the other methods test
    // ok() before they use the surface.
    if (!surface_) {
        Log::error(std::string("Render: cannot create the offscreen surface: ") + SDL_GetError());
        return;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
    if (!r) {
        Log::error(std::string("Render: cannot create the software renderer: ") + SDL_GetError());
        return;
    }
    adoptRenderer(r);
}

// The renderer draws into surface_, so it has to go before the surface is freed.
OffscreenDevice::~OffscreenDevice() {
    onDropKeptTarget();
    releaseRenderer();
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenDevice::onClear(Color clear, const Rect* part) {
    if (!part || !ok()) {
        SdlDevice::onClear(clear, part);
        return;
    }
    SDL_RenderFlush(renderer());  // what SDL still holds must land first
    Rect t = mapping().toTargetRect(*part);
    // Rounded outwards, so that pixels the part covers only partly are cleared too: from 10.4 with
    // a width of 5.2 it fills columns 10 to 15.
    const int x0 = std::max(0, static_cast<int>(std::floor(t.x))), y0 = std::max(0, static_cast<int>(std::floor(t.y)));
    const int x1 = std::min(surface_->w, static_cast<int>(std::ceil(t.x + t.w)));
    const int y1 = std::min(surface_->h, static_cast<int>(std::ceil(t.y + t.h)));
    const Uint32 v = SDL_MapRGB(surface_->format, clear.r8(), clear.g8(), clear.b8());
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch);
        // A part wholly beside the surface gives x1 below x0; the max turns that into an empty
        // range instead of a backwards one.
        std::fill(row + x0, row + std::max(x0, x1), v);
    }
}

void OffscreenDevice::onDrawRect(Rect r, Color color) {
    const int a = color.a8();
    // The row writes below assume 32-bit pixels without alpha in exactly this layout; any other
    // format goes through SDL.
    if (!ok() || surface_->format->format != SDL_PIXELFORMAT_RGB888) {
        SdlDevice::onDrawRect(r, color);
        return;
    }
    if (a == 0) return;  // blending nothing leaves every pixel as it was
    SDL_RenderFlush(renderer());
    // The pixels SDL's fill would touch: its float rect cut to whole pixels, inside the clip.
    Rect t = mapping().toTargetRect(r);
    // Position and size are cut separately, with at least one pixel each way: x 10.7 and width 5.6
    // give columns 10 to 14, and a width of 0.4 still gives column 10.
    int x0 = static_cast<int>(t.x), y0 = static_cast<int>(t.y);
    int x1 = x0 + std::max(static_cast<int>(t.w), 1), y1 = y0 + std::max(static_cast<int>(t.h), 1);
    SDL_Rect clipRect{0, 0, surface_->w, surface_->h};
    if (SDL_RenderIsClipEnabled(renderer())) SDL_RenderGetClipRect(renderer(), &clipRect);
    x0 = std::max({x0, clipRect.x, 0});
    y0 = std::max({y0, clipRect.y, 0});
    x1 = std::min({x1, clipRect.x + clipRect.w, surface_->w});
    y1 = std::min({y1, clipRect.y + clipRect.h, surface_->h});
    if (x0 >= x1 || y0 >= y1) return;
    // Opaque: plain stores (SDL's streaming fill is slow on narrow rects). Translucent: SDL's blend.
    const Uint32 v = SDL_MapRGBA(surface_->format, color.r8(), color.g8(), color.b8(), static_cast<Uint8>(a));
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch);
        if (a == 255) std::fill(row + x0, row + x1, v);
        else blendRowXrgb(row + x0, x1 - x0, color.r8(), color.g8(), color.b8(), static_cast<uint8_t>(a));
    }
}

// Shared with the thread that maps the pages: whoever finishes last lets them go.
struct OffscreenDevice::KeptPages {
    // Guards the fields below, which the mapping thread fills while the device may be asking for
    // them or dropping them.
    std::mutex lock;
    uint8_t* pixels = nullptr;
    size_t bytes = 0;
    // Set when the device lets go before the mapping is done; the mapping thread then unmaps the
    // pages itself.
    bool abandoned = false;
};

namespace {
// Unmapping runs in the background too, to keep its cost off the calling thread. Null means the
// mapping never arrived, and there is nothing to undo.
void unmapLater(uint8_t* pixels, size_t bytes) {
    if (pixels) runInBackground([pixels, bytes] { munmap(pixels, bytes); }, true);
}
}  // namespace

bool OffscreenDevice::onKeepTarget() {
    if (!ok()) return false;
    const size_t bytes = static_cast<size_t>(surface_->pitch) * static_cast<size_t>(surface_->h);
    if (!kept_) {
        kept_ = std::make_shared<KeptPages>();
        // The task holds its own reference to the pages' record, so it can finish after the device
        // is gone. MAP_POPULATE faults the memory in here rather than during the first copy. If
        // mmap fails, pixels stays null and onKeepTarget() keeps answering false until the record
        // is dropped and a new one started.
        runInBackground([pages = kept_, bytes] {
            void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
            if (p == MAP_FAILED) return;
            std::lock_guard<std::mutex> hold(pages->lock);
            if (pages->abandoned) {
                munmap(p, bytes);
                return;
            }
            pages->pixels = static_cast<uint8_t*>(p);
            pages->bytes = bytes;
        });
        return false;
    }
    std::lock_guard<std::mutex> hold(kept_->lock);
    if (!kept_->pixels || kept_->bytes != bytes) return false;
    SDL_RenderFlush(renderer());
    std::memcpy(kept_->pixels, surface_->pixels, bytes);
    return true;
}

void OffscreenDevice::onPutBackTarget(const Rect& part) {
    if (!ok() || !kept_) return;
    std::lock_guard<std::mutex> hold(kept_->lock);
    if (!kept_->pixels) return;
    SDL_RenderFlush(renderer());
    Rect t = mapping().toTargetRect(part);
    const int x0 = std::max(0, static_cast<int>(std::floor(t.x))), y0 = std::max(0, static_cast<int>(std::floor(t.y)));
    const int x1 = std::min(surface_->w, static_cast<int>(std::ceil(t.x + t.w)));
    const int y1 = std::min(surface_->h, static_cast<int>(std::ceil(t.y + t.h)));
    // Without this a negative width would become a huge size_t in the memcpy.
    if (x0 >= x1) return;
    auto* to = static_cast<uint8_t*>(surface_->pixels);
    for (int y = y0; y < y1; ++y) {
        // The copy has the surface's own pitch, so one offset serves both: with a pitch of 4320,
        // column 10 of row 2 is at byte 8680.
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch) + static_cast<size_t>(x0) * 4;
        std::memcpy(to + at, kept_->pixels + at, static_cast<size_t>(x1 - x0) * 4);
    }
}

void OffscreenDevice::onDropKeptTarget() {
    if (!kept_) return;
    {
        // The inner scope releases the lock before the reset below, which may destroy the record
        // and its mutex with it.
        std::lock_guard<std::mutex> hold(kept_->lock);
        kept_->abandoned = true;
        unmapLater(kept_->pixels, kept_->bytes);
        kept_->pixels = nullptr;
    }
    kept_.reset();
}

bool OffscreenDevice::screenshot(const std::string& path) {
    if (!ok()) return false;
    settleClear();
    SDL_RenderFlush(renderer());
    const ImageLibrary* images = ImageLibrary::get();
    if (!images || images->savePng(surface_, path.c_str()) != 0) {
        Log::error("Render: cannot write screenshot " + path + (images ? std::string(": ") + SDL_GetError() : std::string()));
        return false;
    }
    return true;
}

Color OffscreenDevice::pixel(int x, int y) {
    if (!ok() || x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) return Color::clear();
    settleClear();
    SDL_RenderFlush(renderer());
    // Canvas y goes up while surface rows go down: in a canvas 1920 high, y = 0 is row 1919.
    int row = kCanvasHeight - 1 - y;
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + row * surface_->pitch + x * 4;
    Uint32 v;
    SDL_memcpy(&v, p, 4);
    Uint8 r, g, b;
    SDL_GetRGB(v, surface_->format, &r, &g, &b);
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

RgbaImage OffscreenDevice::capture() {
    RgbaImage img(kCanvasWidth, kCanvasHeight);
    if (!ok()) return img;
    settleClear();
    SDL_RenderFlush(renderer());
    SDL_ConvertPixels(kCanvasWidth, kCanvasHeight, surface_->format->format, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGBA32, img.rgba.data(), kCanvasWidth * 4);
    // The surface has no alpha channel, so opacity is written here for every pixel.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

}  // namespace engine
