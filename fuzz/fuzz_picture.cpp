// The picture decoder on downloaded bytes, and the shrinking of what it gives. A smaller cap than
// the game's keeps each run quick; the checks are the same at any cap.
#include <cstdint>
#include <string>

#include "platform/services/PictureDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Picture picture;
    std::string error;
    // A copy of its own, so a decoder writing where it should not leaves the input intact to be kept.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (engine::PictureDecoder::decode(bytes, 1024, picture, error) == engine::HttpResult::Status::Ok)
        engine::PictureDecoder::shrinkToFit(picture, 180, 180);
    return 0;
}
