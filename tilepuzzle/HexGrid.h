#pragma once
#include <cmath>
#include <vector>

#include "platform/math/Vector.h"

// The board's hexagon grid: flat-topped cells, odd columns half a cell higher, rows upwards.
namespace HexGrid {

constexpr float EDGE_SIZE = 42;
constexpr float WIDTH = 84;
constexpr float HEIGHT = 72.744f;

// Centre of cell (col, row) in board units, from the board's lower-left corner.
inline engine::Vec2 CellPosition(int col, int row) {
    float x = EDGE_SIZE * (1 + 1.5f * static_cast<float>(col));
    float y = HEIGHT * (static_cast<float>(row) + (col % 2 != 0 ? 1.0f : 0.5f));
    return {x, y};
}
inline engine::Vec2 CellPosition(engine::Vec2 cell) {
    return CellPosition(static_cast<int>(cell.x), static_cast<int>(cell.y));
}

// The cells a shape covers with its anchor on `at`: `offsets` are its cells minus its anchor at
// the solution place, whose column is `solutionCol`. Moving by an odd number of columns swaps the
// half-cell shift of the shape's odd columns.
inline void MatchPositions(const std::vector<engine::Vec2>& offsets, float solutionCol, engine::Vec2 at,
                           std::vector<engine::Vec2>& out) {
    out.clear();
    const int d = static_cast<int>(at.x - solutionCol);
    const float s = (static_cast<int>(at.x) % 2 == 0) ? -1.0f : 1.0f;
    for (engine::Vec2 o : offsets) {
        engine::Vec2 off = o;
        if (d % 2 != 0 && static_cast<int>(o.x) % 2 != 0) off.y += s;
        out.push_back(at + off);
    }
}

}  // namespace HexGrid
