#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/RgbaImage.h"

namespace engine {

// A picture kept as runs of its rows: a run of the same pixel is kept once, the others as they are.
// A board's face in one colour is mostly such runs, a small fraction of its four bytes a pixel, so
// a finished picture waits for its upload in this form and is unpacked a band at a time.
struct RunImage {
    int width = 0, height = 0;
    // Each run: two bytes (its count, the top bit when it repeats one pixel), then that pixel or
    // its `count` pixels (straight-alpha RGBA).
    std::vector<uint8_t> bytes;
    std::vector<size_t> rowAt;  // where each row's first run is

    static constexpr int kMaxRun = 0x7fff;
    explicit operator bool() const { return width > 0 && height > 0; }
    size_t size() const { return bytes.size() + rowAt.size() * sizeof(size_t); }

    // Building row after row: each row's runs must add up to the width.
    void startRow() { rowAt.push_back(bytes.size()); }
    void repeat(const uint8_t* px, int count);
    void list(const uint8_t* px, int count);
    // Rows [y0, y1) as plain pixels into `out`, `pitch` bytes a row.
    void unpack(int y0, int y1, uint8_t* out, size_t pitch) const;
};

// The picture as runs: three or more of the same pixel repeat, the rest are listed.
RunImage packRuns(const RgbaImage& image);
RgbaImage unpackRuns(const RunImage& runs);

}  // namespace engine
