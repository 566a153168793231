#pragma once
#include <vector>

#include "tilepuzzle/PiecePrefs.h"

// Placement record of one level: one entry per piece lying on the board.
struct LevelPrefs {
    std::vector<PiecePrefs> piecesPrefs;
};
