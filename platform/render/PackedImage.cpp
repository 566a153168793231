#include "platform/render/PackedImage.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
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
    rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
    runs_.shrink_to_fit();
}

void PackedImage::unpack(int top, int rows, uint8_t* dst, size_t pitch) const {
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

}  // namespace engine
