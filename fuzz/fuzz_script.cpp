// The scripted-play parser.
#include <cstdint>
#include <string>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    // The view carries its own length, so the bytes need no terminating zero.
    script::parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    return 0;
}
