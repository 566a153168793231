#pragma once
#include <vector>

#include "platform/render/CanvasMapping.h"
#include "platform/render/LinearStretch.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/ScaledCopies.h"

struct SDL_Renderer;
struct SDL_Vertex;
struct SDL_Surface;
struct SDL_FRect;
struct SDL_Rect;

namespace engine {

// What the window and offscreen devices share: drawing through an SDL renderer whose target shows
// the canvas through a CanvasMapping. Subclasses make the renderer and say how big its target is.
class SdlDevice : public RenderDevice {
public:
    ~SdlDevice() override;
    bool ok() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    const CanvasMapping& mapping() const { return mapping_; }
    bool software() const { return software_; }

protected:
    SdlDevice();
    void adoptRenderer(SDL_Renderer* renderer);
    void releaseRenderer();  // before the window or surface under the renderer goes
    void updateMapping();    // from the renderer's output size

    bool canvasIsWholeTarget() const override;
    void onBeginFrame() override;
    void onClear(Color clear, const Rect* part) override;
    void onEndFrame() override;
    void onDrawTriangles(const std::vector<Vertex2D>& verts, const std::vector<int>& indices,
                         const Texture* tex) override;
    void onDrawTexture(const Texture& tex, Rect dst, Color tint, float rotationDeg, Rect srcUv, bool opaque) override;
    void onDrawRect(Rect r, Color color) override;
    // On a software target whose pixels are at hand, the span rasteriser writes straight into them.
    void onDrawWarped(const Texture& tex, const Vec2 (&corners)[4], Rect srcUv, Color tint, bool opaque) override;
    std::shared_ptr<Texture> onComposeTextures(const Texture& base, const std::vector<Placed>& parts,
                                               const std::shared_ptr<Texture>& into) override;
    // The surface the software renderer draws into, when it may be written directly (null: not).
    virtual SDL_Surface* softwareTarget() { return nullptr; }
    // A target showing the canvas at half size or less keeps a picture drawn at half its size or
    // less at half (see halve); the offscreen target shows it one to one.
    virtual bool halvesPictures() const { return false; }
    void onClip(const Rect* r) override;
    void onFlush() override;
    std::shared_ptr<Texture> onCreateTexture(const uint8_t* rgba, int width, int height, bool opaque,
                                             bool warpable) override;
    void onUpdateTexture(const Texture& tex, int x, int y, int w, int h, const uint8_t* rgba, int pitch) override;
    // On the software renderer the picture stays packed until a draw needs its pixels.
    std::shared_ptr<Texture> onCreatePackedTexture(std::shared_ptr<const PackedImage> image) override;

private:
    // A packed picture copied one to one into the software target, straight from its runs; false
    // where it needs pixels.
    bool drawPacked(const Texture& tex, const SDL_FRect& to, Rect srcUv);
    // A packed picture's pixels made, at w x h (its own size or smaller, each pixel the mean of
    // those it covers); the runs go. True when the picture has pixels.
    bool unpackPixels(const Texture& tex, int w, int h);
    bool unpackPixels(const Texture& tex) { return !tex.packed() || unpackPixels(tex, tex.width(), tex.height()); }
    void setDrawBlend(bool blend);
    // An opaque batch drawn by our span rasteriser into a software target, pixel for pixel as SDL
    // would; false where SDL must draw it.
    bool drawOwnTriangles(SDL_Texture* handle, const std::vector<int>& indices);
    // A part of a picture copied row by row into the software target, opaque or blended by its
    // alpha (as SDL blends); false where SDL must.
    bool copyRows(SDL_Texture* handle, const SDL_FRect& to, const SDL_Rect* part, bool blend);
    // A streaming picture stretched (linearly, as SDL's stretch) or tinted, or both, and blended
    // row by row into the software target as SDL's copy would; false where SDL must draw it.
    bool blendRows(SDL_Texture* handle, const SDL_FRect& to, const SDL_Rect* part, Color tint);
    // A stretched copy drawn from its kept stretch (ScaledCopies); false where SDL must stretch it.
    bool copyStretched(const Texture& tex, SDL_Texture* handle, const SDL_FRect& to, const SDL_Rect* part);
    // The picture's pixels replaced by SDL's own stretch of them to half size, the very stretch
    // each of its draws made: a quarter of the memory, and draws that copy one to one. Only where
    // the target halves pictures and the whole picture is drawn at (drawnW, drawnH) target pixels,
    // half its size or less; `anySize` also halves one too small to matter on its own. True when
    // the picture is (now) halved.
    bool halve(const Texture& tex, float drawnW, float drawnH, bool anySize = false);
    bool halved(const Texture& tex) const;

    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<int> alive_;
    CanvasMapping mapping_;
    bool software_ = false;
    int drawBlend_ = -1;  // unknown
    std::vector<SDL_Vertex> sdlVerts_;
    // Straight-alpha rows into the texture's format and onto it.
    void convertRows(SDL_Texture* t, uint32_t format, int x, int y, int w, int h, const uint8_t* rgba, int pitch);
    std::vector<uint8_t> convertBuffer_;
    ScaledCopies stretched_;
    LinearStretch stretch_;            // the stretched copy being drawn
    std::vector<uint32_t> rowBuffer_;  // one stretched row
};

}  // namespace engine
