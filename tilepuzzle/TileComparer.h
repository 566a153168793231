#pragma once

#include "tilepuzzle/Tile.h"

// Order of the completion wave: by board column + row.
struct TileComparer {
    static double key(const Tile& t) { return static_cast<double>(t.boardPosition.x + t.boardPosition.y); }
    int Compare(const Tile& x, const Tile& y) const {
        double a = key(x), b = key(y);
        return a < b ? -1 : (a == b ? 0 : 1);
    }
};
