#include "platform/services/PictureDecoder.h"

#include "platform/services/GifDecoder.h"
#include "platform/services/ImageLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace engine::PictureDecoder {
namespace {
uint32_t byteAt(std::string_view b, size_t i) { return static_cast<uint8_t>(b[i]); }
uint32_t be16(std::string_view b, size_t i) { return byteAt(b, i) << 8 | byteAt(b, i + 1); }
uint32_t be32(std::string_view b, size_t i) { return be16(b, i) << 16 | be16(b, i + 2); }
uint32_t le16(std::string_view b, size_t i) { return byteAt(b, i) | byteAt(b, i + 1) << 8; }
int side(uint32_t v) { return v > INT_MAX ? INT_MAX : static_cast<int>(v); }

std::optional<Header> jpegHeader(std::string_view b) {
    size_t i = 2;
    while (i + 4 <= b.size()) {
        if (byteAt(b, i) != 0xFF) return std::nullopt;
        while (i < b.size() && byteAt(b, i) == 0xFF) ++i;  // fill bytes
        if (i >= b.size()) return std::nullopt;
        const uint32_t marker = byteAt(b, i++);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length field
        if (marker == 0xD9 || marker == 0xDA || i + 2 > b.size()) return std::nullopt;  // no frame header
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 7 > b.size()) return std::nullopt;
            return Header{"JPG", side(be16(b, i + 5)), side(be16(b, i + 3))};
        }
        i += be16(b, i);
    }
    return std::nullopt;
}

// The logical screen size of a GIF says nothing about its frames: the decoder allocates each frame
// at the size in its own image descriptor. And after a frame it cannot read, the decoder looks for
// another descriptor anywhere in the bytes that follow. So a GIF is decoded only when its whole
// structure is sound: blocks as the format lays them out, LZW code sizes 2 to 8, every run of
// sub-blocks ended, at least one frame. Its size is then the largest of the screen and every frame.
std::optional<Header> gifHeader(std::string_view b) {
    if (b.size() < 13) return std::nullopt;
    Header h{"GIF", side(le16(b, 6)), side(le16(b, 8))};
    auto colourTable = [](uint32_t flags) { return flags & 0x80 ? size_t{3} << ((flags & 7) + 1) : size_t{0}; };
    // Past the sub-blocks starting at i (and their ending zero); npos when they run off the end.
    auto skipSubBlocks = [&](size_t i) {
        while (i < b.size() && byteAt(b, i) != 0) i += 1 + byteAt(b, i);
        return i < b.size() ? i + 1 : std::string_view::npos;
    };
    size_t i = 13 + colourTable(byteAt(b, 10));
    int frames = 0;
    while (i < b.size()) {
        const uint32_t block = byteAt(b, i);
        if (block == 0x3B) break;  // trailer
        if (block == 0x21) {       // extension: label, then sub-blocks
            i = skipSubBlocks(i + 2);
        } else if (block == 0x2C) {  // image descriptor: position, size, flags; colour table; LZW code size
            if (i + 10 > b.size()) return std::nullopt;
            if (le16(b, i + 5) == 0 || le16(b, i + 7) == 0) return std::nullopt;
            h.width = std::max(h.width, side(le16(b, i + 5)));
            h.height = std::max(h.height, side(le16(b, i + 7)));
            const size_t codeSize = i + 10 + colourTable(byteAt(b, i + 9));
            if (codeSize >= b.size() || byteAt(b, codeSize) < 2 || byteAt(b, codeSize) > 8) return std::nullopt;
            i = skipSubBlocks(codeSize + 1);
            ++frames;
        } else {
            return std::nullopt;  // a byte no block starts with
        }
        if (i == std::string_view::npos) return std::nullopt;
    }
    if (frames == 0) return std::nullopt;
    return h;
}
}  // namespace

std::optional<Header> readHeader(std::string_view b) {
    if (b.size() >= 24 && b.substr(0, 8) == "\x89PNG\r\n\x1a\n" && b.substr(12, 4) == "IHDR")
        return Header{"PNG", side(be32(b, 16)), side(be32(b, 20))};
    if (b.size() >= 10 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a"))
        return gifHeader(b);
    if (b.size() >= 4 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8) return jpegHeader(b);
    return std::nullopt;
}

HttpResult::Status decode(std::string_view bytes, int maxSide, Picture& out, std::string& error) {
    const auto header = readHeader(bytes);
    if (!header || header->width <= 0 || header->height <= 0 || bytes.size() > INT_MAX) {
        error = "not a PNG, JPEG or GIF picture";
        return HttpResult::Status::DecodeError;
    }
    auto tooLarge = [&](int w, int h) {
        error = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " is larger than " +
                std::to_string(maxSide) + "x" + std::to_string(maxSide);
        return HttpResult::Status::TooLarge;
    };
    if (header->width > maxSide || header->height > maxSide) return tooLarge(header->width, header->height);

    if (header->type == std::string_view("GIF")) {
        Picture gif;
        if (!GifDecoder::decode(bytes, gif, error)) return HttpResult::Status::DecodeError;
        out = std::move(gif);
        return HttpResult::Status::Ok;
    }
    // Straight to the one decoder the header names: the typed loader would still hand bytes that
    // only look like a JPEG to whichever other decoder claims them (an SVG text inside, say).
    const ImageLibrary* images = ImageLibrary::get();
    if (!images) {
        error = "cannot decode picture: no picture library";
        return HttpResult::Status::DecodeError;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = !rw ? nullptr : header->type == std::string_view("PNG") ? images->loadPng(rw) : images->loadJpg(rw);
    if (rw) SDL_RWclose(rw);
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("cannot decode picture: ") + SDL_GetError();
        return HttpResult::Status::DecodeError;
    }
    HttpResult::Status status = HttpResult::Status::Ok;
    if (rgba->w > maxSide || rgba->h > maxSide) {
        status = tooLarge(rgba->w, rgba->h);
    } else if (SDL_LockSurface(rgba) == 0) {
        const size_t row = static_cast<size_t>(rgba->w) * 4;
        out.width = rgba->w;
        out.height = rgba->h;
        out.rgba.resize(row * static_cast<size_t>(rgba->h));
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(out.rgba.data() + row * static_cast<size_t>(y),
                        static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(rgba->pitch) * y, row);
        SDL_UnlockSurface(rgba);
    } else {
        error = std::string("cannot read decoded picture: ") + SDL_GetError();
        status = HttpResult::Status::DecodeError;
    }
    SDL_FreeSurface(rgba);
    return status;
}

void shrinkToFit(Picture& p, int maxWidth, int maxHeight) {
    const int w = std::min(p.width, std::max(1, maxWidth)), h = std::min(p.height, std::max(1, maxHeight));
    if ((w == p.width && h == p.height) || p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4) return;
    // Source columns and rows [first, last) that each new pixel covers.
    auto spans = [](int from, int to) {
        std::vector<int> edge(static_cast<size_t>(to) + 1);
        for (int i = 0; i <= to; ++i) edge[static_cast<size_t>(i)] = static_cast<int>(static_cast<int64_t>(i) * from / to);
        return edge;
    };
    const std::vector<int> xs = spans(p.width, w), ys = spans(p.height, h);
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    std::vector<uint64_t> sum(static_cast<size_t>(w) * 4);
    std::vector<uint64_t> alphaSum(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        std::fill(sum.begin(), sum.end(), 0);
        std::fill(alphaSum.begin(), alphaSum.end(), 0);
        for (int sy = ys[static_cast<size_t>(y)]; sy < ys[static_cast<size_t>(y) + 1]; ++sy) {
            const uint8_t* row = p.rgba.data() + static_cast<size_t>(sy) * p.width * 4;
            for (int x = 0; x < w; ++x) {
                uint64_t* s = &sum[static_cast<size_t>(x) * 4];
                for (int sx = xs[static_cast<size_t>(x)]; sx < xs[static_cast<size_t>(x) + 1]; ++sx) {
                    const uint8_t* px = row + static_cast<size_t>(sx) * 4;
                    for (int c = 0; c < 3; ++c) s[c] += static_cast<uint64_t>(px[c]) * px[3];
                    s[3] += 1;
                    alphaSum[static_cast<size_t>(x)] += px[3];
                }
            }
        }
        for (int x = 0; x < w; ++x) {
            const uint64_t* s = &sum[static_cast<size_t>(x) * 4];
            const uint64_t a = alphaSum[static_cast<size_t>(x)];
            uint8_t* o = &out[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4];
            for (int c = 0; c < 3; ++c) o[c] = a ? static_cast<uint8_t>((s[c] + a / 2) / a) : 0;
            o[3] = static_cast<uint8_t>((a + s[3] / 2) / s[3]);
        }
    }
    p.width = w;
    p.height = h;
    p.rgba = std::move(out);
}
}  // namespace engine::PictureDecoder
