#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"
#include "tilepuzzle/GameLevel.h"

// The two texts of a level and the file that holds them.
//
// Board ("positions"): cell entries split by "|", empty entries skipped; an entry is whole numbers
// split by ",": column, row. Two parts make a playable cell, three or more a stone.
// Pieces ("pieces"): piece entries split by "|", empty entries skipped; the entry's index is the
// piece id. An entry is tokens split by "-", empty tokens skipped: the piece's cells at its
// solution place (anchor first, in the piece's leftmost column), then its resting cell in the
// bottom area, then "r" for a decoy.
//
// A level file holds one line "positions <board>" and one line "pieces <pieces>"; blank lines and
// lines starting with "#" are ignored.
//
// ParseLevel is the one gate every level passes (game, level maker, content checker): what it
// accepts can be built and played without a fault.
namespace LevelText {

constexpr int kMaxCoordinate = 99;
constexpr int kMaxPieces = 16;  // one cell picture per piece id
constexpr size_t kMaxTextSize = 64 * 1024;

struct Cell {
    int col = 0, row = 0;
    bool stone = false;
};

struct PieceEntry {
    bool isRedundant = false;
    std::vector<engine::Vec2> cells;  // solution cells, anchor first
    engine::Vec2 bottomPosition;
};

struct Level {
    GameLevel gameLevel;
    std::vector<Cell> cells;         // in text order
    std::vector<PieceEntry> pieces;  // in id order
};

struct Result {
    std::optional<Level> level;
    int line = 0;        // 1-based line of the fault (the field's own line for a file)
    std::string reason;  // empty when accepted
    bool ok() const { return level.has_value(); }
    std::string message() const { return "line " + std::to_string(line) + ": " + reason; }
};

// Non-empty pieces of text between separators.
std::vector<std::string_view> Split(std::string_view text, char separator);

// Plain readers for accepted texts (the board reads its level through these).
std::vector<Cell> ReadCells(std::string_view positions);
PieceEntry ReadPiece(std::string_view entry);
std::vector<PieceEntry> ReadPieces(std::string_view pieces);

// The two fields checked on their own: line 1 is the board, line 2 the pieces.
Result Validate(const GameLevel& gameLevel);
// A whole level file.
Result ParseLevel(std::string_view fileText);
std::string WriteLevel(const GameLevel& gameLevel);

// Reads and checks the asset at GameLevel::ResourcePath(world, level) (a ".txt" file).
Result LoadLevel(const std::string& resourcePath);

}  // namespace LevelText
