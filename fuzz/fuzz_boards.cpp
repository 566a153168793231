// The boards file: the strict reading of the checking tool, the game's reading that skips broken
// records, and the validator on whatever either lets through.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "popit/BoardData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::setQuiet(true);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto boards = popit::parseBoards(text, &error))
        for (const auto& b : *boards) popit::validateBoard(b, &error);
    std::vector<std::string> errors;
    for (const auto& b : popit::parseBoardsSkippingBroken(text, errors))
        if (popit::validateBoard(b, &error)) {
            popit::insideBoard(b, {0, 0});
            popit::distanceToBoardEdge(b, {0.5f, -0.5f});
        }
    engine::Log::clear();
    return 0;
}
