/*
 * Decodes the first image of a GIF into RGBA. decode() walks the blocks in file order through a
 * Reader, remembering the latest colour table and transparent index, until it meets an image. It
 * then joins the image's sub-blocks, has unpack() turn them into colour indexes, and writes the
 * rows through the table to their places.
 */
#include "platform/services/GifDecoder.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine::GifDecoder {
namespace {
struct Reader {
    std::string_view b;
    size_t at = 0;
    bool has(size_t n) const { return at + n <= b.size(); }
    // Past the end this gives 0 and does not advance, so a zero may mean missing data; call has()
    // first where that matters.
    uint32_t u8() { return has(1) ? static_cast<uint8_t>(b[at++]) : 0; }
    uint32_t u16() {
        // Read in its own statement because the operands of | have no fixed order, and the low
        // byte comes first.
        const uint32_t lo = u8();
        return lo | u8() << 8;
    }
    // Sub-blocks from here to their ending zero, appended to out (when given). False when cut off.
    bool subBlocks(std::vector<uint8_t>* out) {
        while (has(1)) {
            const uint32_t n = u8();
            if (n == 0) return true;
            if (!has(n)) return false;
            if (out) out->insert(out->end(), b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
            at += n;
        }
        return false;
    }
};

// LZW codes to colour indexes, at most out.size() of them; a code that cannot be is where it stops.
void unpack(const std::vector<uint8_t>& data, uint32_t minSize, std::vector<uint8_t>& out) {
    // With minSize 8, codes 0 to 255 are colours, 256 clears the table, 257 ends the data, and new
    // strings start at 258 with 9-bit codes.
    const uint32_t clear = 1u << minSize, end = clear + 1;
    // The string of a code is the string of its prefix followed by its suffix. A prefix is always
    // a lower code than its entry, so walking the chain ends.
    std::array<uint16_t, 4096> prefix{};
    std::array<uint8_t, 4096> suffix{};
    for (uint32_t i = 0; i < clear; ++i) suffix[i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> stack;
    stack.reserve(4096);
    uint32_t size = minSize + 1, next = clear + 2, bits = 0, count = 0;
    int prev = -1;
    uint8_t first = 0;
    size_t pos = 0, written = 0;
    while (written < out.size()) {
        while (count < size) {
            if (pos >= data.size()) return;
            // Codes are packed from the lowest bit up. At most 11 bits are waiting here, so 19 is
            // the most that bits ever holds.
            bits |= static_cast<uint32_t>(data[pos++]) << count;
            count += 8;
        }
        uint32_t code = bits & ((1u << size) - 1);
        bits >>= size;
        count -= size;
        if (code == clear) {
            size = minSize + 1;
            next = clear + 2;
            prev = -1;
            continue;
        }
        if (code == end) return;
        if (prev < 0) {
            // Right after a clear the table has no strings, so only a plain colour is possible.
            if (code >= clear) return;
            out[written++] = first = static_cast<uint8_t>(code);
            prev = static_cast<int>(code);
            continue;
        }
        const uint32_t in = code;
        stack.clear();
        // A code equal to next names the entry this very step is about to add. With minSize 2,
        // code 1 followed by code 6 gives 1, then 1 1.
        if (code >= next) {
            if (code > next) return;
            stack.push_back(first);  // the string of prev, then its own first colour again
            code = static_cast<uint32_t>(prev);
        }
        // The chain yields the last colour first; the stack turns the string around.
        while (code > end) {
            stack.push_back(suffix[code]);
            code = prefix[code];
        }
        stack.push_back(static_cast<uint8_t>(code));
        first = static_cast<uint8_t>(code);
        while (!stack.empty() && written < out.size()) {
            out[written++] = stack.back();
            stack.pop_back();
        }
        if (next < 4096) {
            prefix[next] = static_cast<uint16_t>(prev);
            suffix[next] = first;
            // The width grows as soon as next no longer fits: from 3 to 4 bits when it reaches 8.
            // At 4096 the table is full and codes stay at 12 bits until a clear.
            if (++next == (1u << size) && size < 12) ++size;
        }
        prev = static_cast<int>(in);
    }
}
}  // namespace

bool decode(std::string_view bytes, Picture& out, std::string& error) {
    // Skips the six signature bytes without looking at them; the seven bytes of the screen
    // descriptor follow.
    Reader r{bytes, 6};
    if (!r.has(7)) return error = "GIF cut off in its header", false;
    r.u16(), r.u16();
    const uint32_t screenFlags = r.u8();
    r.u8(), r.u8();
    std::vector<uint8_t> colours;
    auto readTable = [&](uint32_t flags) {
        // The low three bits give the table size: 7 means 256 colours of three bytes, 768 in all.
        const size_t n = size_t{3} << ((flags & 7) + 1);
        if (!r.has(n)) return false;
        colours.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.at), bytes.begin() + static_cast<std::ptrdiff_t>(r.at + n));
        r.at += n;
        return true;
    };
    if ((screenFlags & 0x80) && !readTable(screenFlags)) return error = "GIF cut off in its colour table", false;
    int transparent = -1;
    while (r.has(1)) {
        const uint32_t block = r.u8();
        if (block == 0x21) {
            const uint32_t label = r.u8();
            std::vector<uint8_t> data;
            if (!r.subBlocks(label == 0xF9 ? &data : nullptr)) break;
            // Bit 0 of the first byte says whether the fourth one, the transparent index, counts.
            if (label == 0xF9 && data.size() >= 4) transparent = data[0] & 1 ? data[3] : -1;
            continue;
        }
        if (block != 0x2C || !r.has(9)) break;
        r.u16(), r.u16();
        const uint32_t w = r.u16(), h = r.u16(), flags = r.u8();
        if (w == 0 || h == 0) break;
        if ((flags & 0x80) && !readTable(flags)) break;
        const uint32_t minSize = r.u8();
        // The upper limit keeps colour codes within a byte and the starting table well inside 4096
        // entries.
        if (minSize < 2 || minSize > 8) break;
        std::vector<uint8_t> data;
        r.subBlocks(&data);  // a frame cut off short shows what arrived
        std::vector<uint8_t> indexes(static_cast<size_t>(w) * h, 0);
        unpack(data, minSize, indexes);
        // Interlaced rows arrive as every 8th from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
        std::vector<uint32_t> rowOf;
        rowOf.reserve(h);
        if (flags & 0x40) {
            // Ten rows arrive as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
            for (auto [start, step] : {std::pair{0u, 8u}, {4u, 8u}, {2u, 4u}, {1u, 2u}})
                for (uint32_t y = start; y < h; y += step) rowOf.push_back(y);
        } else {
            for (uint32_t y = 0; y < h; ++y) rowOf.push_back(y);
        }
        out.width = static_cast<int>(w);
        out.height = static_cast<int>(h);
        out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
        for (uint32_t i = 0; i < h; ++i) {
            const uint8_t* src = &indexes[static_cast<size_t>(i) * w];
            uint8_t* dst = &out.rgba[static_cast<size_t>(rowOf[i]) * w * 4];
            for (uint32_t x = 0; x < w; ++x, dst += 4) {
                const size_t c = static_cast<size_t>(src[x]) * 3;
                // An index beyond the table leaves the pixel black from the assign above.
                if (c + 2 < colours.size()) dst[0] = colours[c], dst[1] = colours[c + 1], dst[2] = colours[c + 2];
                dst[3] = static_cast<int>(src[x]) == transparent ? 0 : 255;
            }
        }
        return true;
    }
    error = "GIF without a readable frame";
    return false;
}
}  // namespace engine::GifDecoder
