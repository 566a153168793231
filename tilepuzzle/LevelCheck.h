#pragma once
#include <string>

#include "tilepuzzle/LevelText.h"

// What a shipped level must hold beyond its format: its pieces fill the board, their resting
// outlines fit the bottom area apart, and a player can solve it (found by a search of its own:
// any piece anywhere it fits, as a player may place it).
namespace LevelCheck {

constexpr int kBottomCols = 17, kBottomRows = 7;
constexpr int kMaxCells = 128;

struct Stats {
    int cells = 0, stones = 0, pieces = 0, decoys = 0, sameShaped = 0;
    long nodes = 0;  // search effort of the solver
};

// Empty when the level passes; otherwise the first rule it breaks.
std::string Check(const LevelText::Level& level, Stats& stats, long nodeLimit = 2000000);

// The solver alone: true when some choice of pieces covers every playable cell exactly once.
bool Solve(const LevelText::Level& level, long& nodes, long nodeLimit);

// Hexagon neighbours of a cell (odd columns sit half a cell higher).
int Neighbours(int col, int row, int out[6][2]);

}  // namespace LevelCheck
