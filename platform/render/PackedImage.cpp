/*
 * Keeps an RGBA picture as runs of equal neighbouring pixels, and gives back a band of rows or a
 * reduced copy without unpacking the rest. The constructor lays the runs of all rows end to end in
 * runs_ and notes in rowStart_ where each row begins. Both ways of unpacking find their rows
 * through that index. An image whose size and byte count disagree leaves the object empty.
 */
#include "platform/render/PackedImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {

namespace {
// Copied bytewise, so p needs no alignment and the bytes keep their memory order when written out
// again.
uint32_t pixelAt(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
}  // namespace

PackedImage::PackedImage(const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        return;
    width_ = image.width;
    height_ = image.height;
    rowStart_.reserve(static_cast<size_t>(height_) + 1);
    for (int y = 0; y < height_; ++y) {
        rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
        const uint8_t* row = image.at(0, y);
        // Runs never cross a row's end, so each row can be read alone. A row A A A B becomes {A,
        // 3}, {B, 1}.
        uint32_t current = pixelAt(row), length = 1;
        for (int x = 1; x < width_; ++x) {
            const uint32_t p = pixelAt(row + static_cast<size_t>(x) * 4);
            if (p == current) {
                ++length;
                continue;
            }
            runs_.push_back({current, length});
            current = p;
            length = 1;
        }
        runs_.push_back({current, length});
    }
    // A closing entry, so that the last row also finds its end at rowStart_[y + 1].
    rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
    runs_.shrink_to_fit();
}

void PackedImage::unpack(int top, int rows, uint8_t* dst, size_t pitch) const {
    // Rows outside the picture are skipped and their place in dst is left untouched: with top =
    // -2, row 0 lands in the third row of dst.
    const int from = std::max(top, 0), to = std::min(top + rows, height_);
    for (int y = from; y < to; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y - top) * pitch);
        for (uint32_t r = rowStart_[static_cast<size_t>(y)]; r < rowStart_[static_cast<size_t>(y) + 1]; ++r) {
            const Run& run = runs_[r];
            std::fill_n(out, run.length, run.pixel);
            out += run.length;
        }
    }
}

RgbaImage PackedImage::unpack(int top, int rows) const {
    const int from = std::max(top, 0), to = std::min(top + rows, height_);
    if (to <= from) return {};
    RgbaImage img(width_, to - from);
    unpack(from, to - from, img.rgba.data(), static_cast<size_t>(width_) * 4);
    return img;
}

RgbaImage PackedImage::shrunk(int w, int h) const {
    if (empty() || w <= 0 || h <= 0) return {};
    // It never enlarges, so every block spans at least one source column and row and the divisor
    // below is not zero.
    w = std::min(w, width_);
    h = std::min(h, height_);
    RgbaImage out(w, h);
    std::vector<int> from(static_cast<size_t>(w) + 1);
    // Block borders in source columns: 10 columns cut to 4 give 0, 2, 5, 7, 10.
    for (int x = 0; x <= w; ++x) from[static_cast<size_t>(x)] = static_cast<int>(static_cast<int64_t>(x) * width_ / w);
    std::vector<uint32_t> sums(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        const int y0 = static_cast<int>(static_cast<int64_t>(y) * height_ / h);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * height_ / h));
        std::fill(sums.begin(), sums.end(), 0u);
        // Run by run: each adds its pixel once for every column of a block it covers.
        for (int sy = y0; sy < y1; ++sy) {
            size_t x = 0;
            int sx = 0;
            for (const Run* r = rowBegin(sy); r != rowEnd(sy); ++r) {
                uint8_t px[4];
                std::memcpy(px, &r->pixel, 4);
                const int end = sx + static_cast<int>(r->length);
                while (sx < end) {
                    // A run is split at block borders: with those above, a run of 6 from column 0
                    // adds 2, 3 and 1 columns to the first three blocks.
                    const int n = std::min(end, from[x + 1]) - sx;
                    for (int c = 0; c < 4; ++c) sums[x * 4 + c] += static_cast<uint32_t>(px[c]) * static_cast<uint32_t>(n);
                    sx += n;
                    if (sx == from[x + 1]) ++x;
                }
            }
        }
        uint8_t* o = out.at(0, y);
        for (int x = 0; x < w; ++x) {
            const uint32_t n = static_cast<uint32_t>((from[static_cast<size_t>(x) + 1] - from[static_cast<size_t>(x)]) * (y1 - y0));
            // Adding n / 2 rounds the mean to the nearest value: a sum of 7 over 4 pixels gives 2.
            for (int c = 0; c < 4; ++c) o[x * 4 + c] = static_cast<uint8_t>((sums[static_cast<size_t>(x) * 4 + c] + n / 2) / n);
        }
    }
    return out;
}

}  // namespace engine
