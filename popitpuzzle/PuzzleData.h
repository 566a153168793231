#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"
#include "popit/BoardData.h"

// The pop-it puzzle's levels as authored data. A level is a pop-it shape (a board record in the
// boards' text format, kept in its own file so the levels do not move when the boards change) cut
// into numbered pieces. Each piece is a convex cell in board units; the piece is the part of the
// shape inside its cell, and the cells together cover the shape.
//
// Pieces text format (assets/puzzles/pieces.txt), one record per line; blank lines and '#' lines
// are ignored:
//   level <index> <total bubbles>    starts level <index>; its shape is board <index> of shapes.txt
//   piece <id> <n>                   then n lines "v <x> <y>": the cell, counter-clockwise
//   end                              closes the level
namespace popitpuzzle {

constexpr int kLevelCount = 46;  // indexes 0..45
constexpr int kMinPieces = 3;
constexpr int kMaxPieces = 7;
constexpr size_t kMaxCellPoints = 16;

struct PieceDef {
    int id = 0;                      // 1..7: the slot tag it matches
    std::vector<engine::Vec2> cell;  // convex, counter-clockwise
};

struct PuzzleLevel {
    int index = -1;
    int totalBubbles = 0;
    popit::BoardDef shape;
    std::vector<PieceDef> pieces;
};

struct PiecesRecord {
    int index = -1;
    int totalBubbles = 0;
    std::vector<PieceDef> pieces;
    int line = 0;
};

// Reads the pieces format; a malformed line rejects the whole text, with the line in *error.
std::optional<std::vector<PiecesRecord>> parsePieces(std::string_view text, std::string* error);
std::string formatPieces(const std::vector<PiecesRecord>& records);

// Cheap checks the game makes before it builds a level: a valid shape, 3 to 7 pieces numbered
// 1..N once each, convex counter-clockwise cells, the bubble count as recorded.
bool validateLevel(const PuzzleLevel& level, std::string* error);
// The thorough check of the authored data: every point of the shape lies in exactly one cell,
// each piece is one connected part of at least a small share of the shape.
bool checkCoverage(const PuzzleLevel& level, std::string* error);

// The part of the shape inside a cell, sampled: used by the checker and the cutter.
bool insidePiece(const popit::BoardDef& shape, const PieceDef& piece, engine::Vec2 p);

// Reads both files, joins them by index and validates each level; logs every problem and returns
// the valid levels, by index (absent ones are empty optionals).
std::vector<std::optional<PuzzleLevel>> loadLevels(const std::string& shapesPath, const std::string& piecesPath);

}  // namespace popitpuzzle
