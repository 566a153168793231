#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/RenderDevice.h"

namespace engine {

// Rounded panels, circles and soft shadows for one device, drawn from small pictures made once per
// radius (corners from a picture, straight parts as plain rects): far cheaper than triangle fans on
// a software renderer, and the edges come out smooth.
class UiShapes {
public:
    explicit UiShapes(RenderDevice& device) : device_(device) {}

    // A rect with corners rounded by radius (clamped to half the shorter side). 0: a plain rect.
    // `fade` multiplies the colour's alpha and `scale` says how much the shape is shrunk or grown
    // from its resting size: a fading or scaling panel reuses the pictures of its resting look
    // instead of making new ones every frame.
    void roundedRect(Rect r, float radius, Color color, float fade = 1, float scale = 1);
    // The soft shadow of a rounded panel, moved by offset and spreading `blur` units past its
    // edges, faded by `fade`. Under an opaque panel only the parts that show are drawn. (On the
    // software renderer blended pixels are what costs, tinted ones about three times more: the
    // shadow's colour is baked into its picture.)
    void shadow(Rect panel, float radius, float blur, Vec2 offset, Color color, float fade, bool panelOpaque,
                float scale = 1);
    // A top-to-bottom blend as flat bands a colour step apart (opaque bands cost next to nothing).
    void verticalGradient(Rect r, Color top, Color bottom);
    // A picture stretched into dst with its borders (texture pixels) kept at dstBorder units.
    void nineSlice(const Texture& tex, Rect dst, float texBorder, float dstBorder, Color color);

    // Rounded square of the given corner radius in pixels, with a flat band of kBand pixels between
    // the corners, in `color` (so that drawing it needs no tint, which is slow in software).
    std::shared_ptr<Texture> roundedSquare(int radiusPx, Color color = Color::white());
    static constexpr int kBand = 4;
    static constexpr int kMaxRadiusPx = 256;

    RenderDevice& device() const { return device_; }
    size_t cachedPictures() const { return pictures_.size(); }
    // Between screens: sceneLoaded() at a scene load, dropUnused() once the new screen has drawn:
    // the pictures it has not drawn go. Returns the bytes let go.
    void sceneLoaded() { ++epoch_; }
    size_t dropUnused();

private:
    // A shadow look: its corners, and strips across its edges (copied tile by tile, unscaled:
    // stretching is slow in software).
    struct ShadowPictures {
        std::shared_ptr<Texture> corners, across, down;  // across: for the top and bottom edges
        int border = 0;
        uint32_t epoch = 0;  // the last scene that drew it
    };
    struct Kept {
        std::shared_ptr<Texture> texture;
        uint32_t epoch = 0;
    };
    static constexpr int kStrip = 64;
    const ShadowPictures& shadowPictures(int radiusPx, int blurPx, Color color);
    std::shared_ptr<Texture>& slot(uint64_t key);
    void tiles(const Texture& tex, Rect dst, Rect uv, bool alongX, Color tint);

    RenderDevice& device_;
    // By kind, sizes and colour; bounded, as a colour tween makes a new picture every frame.
    std::unordered_map<uint64_t, Kept> pictures_;
    std::unordered_map<uint64_t, ShadowPictures> shadows_;
    static constexpr size_t kMaxPictures = 192;
    uint32_t epoch_ = 0;
};

}  // namespace engine
