#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/SdlDevice.h"

struct SDL_Surface;

namespace engine {

// SDL's software renderer drawing into a 1080 x 1920 surface; needs no video subsystem.
class OffscreenDevice : public SdlDevice {
public:
    OffscreenDevice();
    ~OffscreenDevice() override;

    bool screenshot(const std::string& path) override;  // PNG of the surface
    // The pixel covering canvas point (x + 0.5, y + 0.5), y up.
    Color pixel(int x, int y);
    RgbaImage capture();  // the whole canvas, top row first

protected:
    bool keepsPixels() const override { return true; }
    // A part is filled here with plain stores: SDL's fill streams past the cache, which is quick for
    // the whole surface but several times slower than this for a narrow band of rows.
    void onClear(Color clear, const Rect* part) override;
    // A translucent rect is blended here row by row, as SDL's own fill blends it but several times
    // faster (a dialog's dimmed backdrop, a fading panel, the screen fader: a million pixels each).
    void onDrawRect(Rect r, Color color) override;
    SDL_Surface* softwareTarget() override { return surface_; }
    // The copy lives in pages of its own, mapped off the frame (faulting 8 MB in is several ms) and
    // handed back to the system the moment it goes: the first ask only starts the mapping.
    bool onKeepTarget() override;
    void onPutBackTarget(const Rect& part) override;
    void onDropKeptTarget() override;

private:
    SDL_Surface* surface_ = nullptr;
    struct KeptPages;
    std::shared_ptr<KeptPages> kept_;
};

}  // namespace engine
