/*
 * Packs a picture's rows into runs of pixels and unpacks them again. packRuns walks each row,
 * gathering unlike pixels until a repeat interrupts them, and writes both kinds through list and
 * repeat. No run crosses a row's end, so unpack can start at any row through rowAt.
 */
#include "platform/render/RunImage.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// The low byte goes first, as unpack reads it: a repeat of 300 is 0x812c, stored as 0x2c, 0x81.
// The count must fit in 15 bits, which the callers see to by splitting.
void head(std::vector<uint8_t>& out, int count, bool repeats) {
    const int h = count | (repeats ? 0x8000 : 0);
    out.push_back(static_cast<uint8_t>(h & 255));
    out.push_back(static_cast<uint8_t>(h >> 8));
}
}  // namespace

void RunImage::repeat(const uint8_t* px, int count) {
    while (count > 0) {
        const int n = std::min(count, kMaxRun);
        head(bytes, n, true);
        bytes.insert(bytes.end(), px, px + 4);
        count -= n;
    }
}

// A count of zero writes nothing, so packRuns can call this without checking whether any pixels
// were gathered.
void RunImage::list(const uint8_t* px, int count) {
    while (count > 0) {
        const int n = std::min(count, kMaxRun);
        head(bytes, n, false);
        bytes.insert(bytes.end(), px, px + static_cast<size_t>(n) * 4);
        px += static_cast<size_t>(n) * 4;
        count -= n;
    }
}

void RunImage::unpack(int y0, int y1, uint8_t* out, size_t pitch) const {
    // A y0 below zero is raised without moving `out`, which then starts with row 0.
    for (int y = std::max(0, y0); y < std::min(y1, height); ++y, out += pitch) {
        const uint8_t* p = bytes.data() + rowAt[static_cast<size_t>(y)];
        uint8_t* o = out;
        for (int x = 0; x < width;) {
            const int h = p[0] | p[1] << 8, count = h & kMaxRun;
            if (h & 0x8000) {
                uint32_t one;
                // Copied by memcpy because the two-byte heads leave pixels at addresses not
                // aligned for a uint32_t.
                std::memcpy(&one, p + 2, 4);
                for (int i = 0; i < count; ++i) std::memcpy(o + static_cast<size_t>(i) * 4, &one, 4);
                p += 6;
            } else {
                std::memcpy(o, p + 2, static_cast<size_t>(count) * 4);
                p += 2 + static_cast<size_t>(count) * 4;
            }
            o += static_cast<size_t>(count) * 4;
            x += count;
        }
    }
}

RunImage packRuns(const RgbaImage& img) {
    RunImage out;
    if (img.width <= 0 || img.height <= 0 || img.rgba.size() < static_cast<size_t>(img.width) * img.height * 4)
        return out;
    out.width = img.width;
    out.height = img.height;
    out.rowAt.reserve(static_cast<size_t>(img.height));
    for (int y = 0; y < img.height; ++y) {
        out.startRow();
        const uint32_t* row = reinterpret_cast<const uint32_t*>(img.at(0, y));
        int listed = 0;  // pixels gathered before x, not yet kept
        for (int x = 0; x < img.width;) {
            int r = 1;
            while (x + r < img.width && row[x + r] == row[x]) ++r;
            // A repeat costs 6 bytes, plus 2 for the head of a list resumed after it. Two equal
            // pixels take 8 bytes listed, so nothing is gained; three take 12.
            if (r < 3) {
                listed += r;
                x += r;
                continue;
            }
            out.list(reinterpret_cast<const uint8_t*>(row + x - listed), listed);
            listed = 0;
            out.repeat(reinterpret_cast<const uint8_t*>(row + x), r);
            x += r;
        }
        out.list(reinterpret_cast<const uint8_t*>(row + img.width - listed), listed);
    }
    out.bytes.shrink_to_fit();
    return out;
}

RgbaImage unpackRuns(const RunImage& runs) {
    if (!runs) return {};
    RgbaImage out(runs.width, runs.height);
    runs.unpack(0, runs.height, out.rgba.data(), static_cast<size_t>(runs.width) * 4);
    return out;
}

}  // namespace engine
