#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/PictureWarp.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"

namespace engine {

class RenderDevice;

// A picture that is clear in its middle, such as a board's rim: only the strips of it that hold
// pixels are kept, each a texture of its own, instead of the whole square (a rim's ring is a
// fraction of it). Drawn strip by strip, it shows the same pixels as the whole.
struct RingPicture {
    struct Strip {
        std::shared_ptr<Texture> texture;
        PixelBox box;  // in the picture's pixels, rows top first
    };
    int width = 0, height = 0;
    std::vector<Strip> strips;

    size_t bytes() const;
};

// Boxes (rows top first) that do not overlap and between them hold every pixel of `image` with any
// byte set (a clear pixel's bled colour too): the picture cut in bands of `band` rows, each band
// into its runs of such columns (gaps narrower than `minGap` are not cut out), and a band's run
// carried on as the same box from the band above while that wastes little. None for a clear
// picture.
std::vector<PixelBox> ringStrips(const RgbaImage& image, int band = 16, int minGap = 32);
// The share of a width x height picture the boxes cover.
float stripShare(const std::vector<PixelBox>& boxes, int width, int height);
// Worth keeping as strips: they cover at most this share of the square.
constexpr float kRingShare = 0.6f;

// The boxes of `image` uploaded as warpable textures; null when one cannot be made.
std::shared_ptr<const RingPicture> uploadRing(RenderDevice& device, const RgbaImage& image,
                                              const std::vector<PixelBox>& boxes);

// As drawing the whole picture's `crop` (its pixels, y up) unscaled into `square` (the whole
// picture's place on the canvas, at its own size).
void drawRing(RenderDevice& device, const RingPicture& ring, Rect square, Rect crop);
// As RenderDevice::drawWarped of the whole picture's part `srcUv` (uv units, y up) into `corners`.
void drawRingWarped(RenderDevice& device, const RingPicture& ring, const Vec2 (&corners)[4], Rect srcUv,
                    Color tint = Color::white());

}  // namespace engine
