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
    void roundedRect(Rect r, float radius, Color color);
    // A soft shadow of the rounded rect r, spreading `blur` units past its edges.
    void shadow(Rect r, float radius, float blur, Color color);
    // A picture stretched into dst with its borders (texture pixels) kept at dstBorder units.
    void nineSlice(const Texture& tex, Rect dst, float texBorder, float dstBorder, Color color);

    // White rounded square of the given corner radius in pixels, with a flat band of kBand pixels
    // between the corners; for drawing a shape's full picture (radial fills).
    std::shared_ptr<Texture> roundedSquare(int radiusPx);
    static constexpr int kBand = 4;
    static constexpr int kMaxRadiusPx = 256;

    RenderDevice& device() const { return device_; }
    size_t cachedPictures() const { return pictures_.size(); }

private:
    std::shared_ptr<Texture> shadowPicture(int radiusPx, int blurPx);

    RenderDevice& device_;
    std::unordered_map<uint64_t, std::shared_ptr<Texture>> pictures_;
};

}  // namespace engine
