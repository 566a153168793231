#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/PictureWarp.h"

namespace engine {

// A part of a picture of 32-bit pixels stretched to dstW x dstH with linear filtering, the very
// bytes SDL's software linear stretch gives: 7-bit weights, the rows' blend kept whole and the
// columns' blend shifted once, edges held to the first and last pixels. Made a row at a time, so a
// stretched copy needs no picture of its own. The part must be at least 2 x 2 pixels.
class LinearStretch {
public:
    LinearStretch() = default;
    LinearStretch(const PixelView& src, const PixelBox& part, int dstW, int dstH) { reset(src, part, dstW, dstH); }
    // Another stretch, keeping the room of the columns' table.
    void reset(const PixelView& src, const PixelBox& part, int dstW, int dstH);
    bool ok() const { return ok_; }
    // Pixels [x0, x1) of target row `row` into out[0 .. x1 - x0).
    void row(int row, int x0, int x1, uint32_t* out) const;

private:
    struct Axis {
        int start = 0, step = 0, leftPad = 0, rightPad = 0, count = 0, srcCount = 0;
        // The source index and 7-bit weight of target position i.
        void at(int i, int& index, int& frac) const;
    };
    static Axis axis(int src, int dst);
    PixelView src_;
    PixelBox part_;
    Axis w_, h_;
    // Each target column's left source pixel, and its two weights (left in the low half).
    std::vector<int> columns_;
    std::vector<uint32_t> weights_;
    bool ok_ = false;
};

}  // namespace engine
