#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/RgbaImage.h"

namespace engine {

// A picture kept as runs of equal pixels along each row: a whole-screen backdrop of flat fills and
// gradients that change from row to row holds a twentieth of its pixels' bytes while it waits to
// become a texture. Unpacking gives back the same bytes.
class PackedImage {
public:
    PackedImage() = default;
    explicit PackedImage(const RgbaImage& image);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return height_ == 0; }
    size_t bytes() const { return runs_.capacity() * sizeof(Run) + rowStart_.capacity() * sizeof(uint32_t); }

    // Rows top .. top + rows - 1 (clamped to the picture), straight RGBA, pitch bytes apart.
    void unpack(int top, int rows, uint8_t* dst, size_t pitch) const;
    RgbaImage unpack(int top, int rows) const;
    // The picture at w x h, no larger than its own: each pixel the mean of the pixels it covers.
    RgbaImage shrunk(int w, int h) const;

    struct Run {
        uint32_t pixel;  // the RGBA bytes as they lie in memory
        uint32_t length;
    };
    // Row y's runs, left first (y within the picture).
    const Run* rowBegin(int y) const { return runs_.data() + rowStart_[static_cast<size_t>(y)]; }
    const Run* rowEnd(int y) const { return runs_.data() + rowStart_[static_cast<size_t>(y) + 1]; }

private:
    int width_ = 0, height_ = 0;
    std::vector<Run> runs_;
    std::vector<uint32_t> rowStart_;  // height_ + 1 indices into runs_
};

}  // namespace engine
