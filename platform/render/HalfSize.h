#pragma once
#include "platform/render/PictureWarp.h"

namespace engine {

// A picture of 32-bit pixels at half its size: each pixel of `to` ((w + 1) / 2 x (h + 1) / 2) is
// the rounded mean of a 2 x 2 block of `from`, every byte on its own (straight alpha, as SDL's
// linear stretch takes them); an odd last row or column stands for itself alone.
void halvePixels(const PixelView& from, const PixelView& to);

}  // namespace engine
