// The tile puzzle's level texts through their one check, and the plain readers on what it accepts.
#include <cstdint>
#include <string>

#include "tilepuzzle/LevelText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const LevelText::Result r = LevelText::ParseLevel(std::string_view(reinterpret_cast<const char*>(data), size));
    if (r.ok()) {
        LevelText::ReadCells(r.level->gameLevel.positions);
        LevelText::ReadPieces(r.level->gameLevel.pieces);
        LevelText::ParseLevel(LevelText::WriteLevel(r.level->gameLevel));
    }
    return 0;
}
