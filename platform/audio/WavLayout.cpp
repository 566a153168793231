/*
 * Walks the chunks of a WAV header to find the sample format and where the samples start, without
 * reading the samples themselves.
 */
#include "platform/audio/WavLayout.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// Little-endian whatever the machine: the bytes 44 AC 00 00 give 44100.
uint32_t le32(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
}  // namespace

std::optional<WavLayout> readWavLayout(const uint8_t* header, size_t length, uint64_t fileSize) {
    if (length < 12 || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return std::nullopt;
    WavLayout w;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= length) {
        const uint8_t* chunk = header + at;
        const uint64_t size = le32(chunk + 4);
        const size_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Only the first 16 bytes of the format chunk are used, but they must all lie within
            // the header given.
            if (size < 16 || body + 16 > length) return std::nullopt;
            const uint16_t format = le16(header + body), channels = le16(header + body + 2);
            const uint32_t rate = le32(header + body + 4);
            const uint16_t align = le16(header + body + 12), bits = le16(header + body + 14);
            if (format != 1 || bits != 16 || (channels != 1 && channels != 2) || align != channels * 2) return std::nullopt;
            if (rate < 1000 || rate > 384000) return std::nullopt;
            w.sampleRate = static_cast<int>(rate);
            w.channels = channels;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame size comes from the format chunk, so that one has to come first.
            if (!haveFormat || body > fileSize) return std::nullopt;
            w.dataOffset = body;
            // A stereo file that claims 4000 bytes but has 1001 left gives 1001 / 4 = 250 whole
            // frames.
            w.frames = std::min(size, fileSize - body) / (static_cast<uint64_t>(w.channels) * 2);
            if (w.frames == 0) return std::nullopt;
            return w;
        }
        // A 5-byte chunk takes 8 + 5 + 1 = 14 bytes.
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    return std::nullopt;
}

}  // namespace engine
