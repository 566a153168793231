#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

// Where the samples of a plain 16-bit PCM WAV file lie, so that they can be read from the file as
// they play. Nothing for any other encoding (those are decoded whole) or a header that does not
// reach the samples within the bytes given.
struct WavLayout {
    int sampleRate = 0, channels = 0;
    uint64_t dataOffset = 0;  // from the start of the file
    uint64_t frames = 0;      // whole frames, cut at the file's end
};

// header: the file's first bytes; fileSize: the whole file's length.
std::optional<WavLayout> readWavLayout(const uint8_t* header, size_t length, uint64_t fileSize);

}  // namespace engine
