#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

// The pop-it boards as authored data: the model, its text format, and the validator the game
// loads through. Board units: y up, origin at the board's centre, a board fits in about 9 x 9.
//
// Text format (assets/boards/boards.txt), one record per line. Blank lines and lines starting
// with '#' are ignored; fields are separated by spaces; numbers are plain decimals.
//
//   board <id> <name>            starts a board; the name is the rest of the line
//   body <RRGGBB>                body colour
//   texture <name>               body texture of the multi-coloured look (only on those boards)
//   radius <r>                   the board's bubble radius
//   outline <n>                  then n lines "v <x> <y>": the body's outline, counter-clockwise
//   hole <n>                     then n lines "v <x> <y>": a hole in the body, clockwise (repeatable)
//   group <RRGGBB> <label>       a bubble group and its colour in the multi-coloured look (repeatable)
//   bubbles <n>                  then n lines "b <x> <y> <radius> <group>"
//   end                          closes the board
//
// body, radius, outline and bubbles are required, once each. Groups are numbered from 0 in the
// order given; a board without groups has one colour and every bubble in group 0.
namespace popit {

constexpr int kBoardCount = 46;         // ids 0..45
constexpr float kMaxExtent = 5.4f;      // |x| and |y| of every vertex (the screen is 10.8 wide)
constexpr float kMinBubbleRadius = 0.15f;
constexpr float kMaxBubbleRadius = 1.5f;
constexpr float kMinGapFraction = 0.08f;     // gap between bubbles, of the smaller radius
constexpr float kMinMarginFraction = 0.1f;   // room between a bubble and the edge, of its radius
constexpr size_t kMaxBubbles = 200;
constexpr size_t kMaxOutlinePoints = 1024;
constexpr size_t kMaxHoles = 8;
constexpr size_t kMaxGroups = 16;
constexpr size_t kMaxNameLength = 40;

struct BubbleDef {
    engine::Vec2 center;
    float radius = 0;
    int group = 0;
    int line = 0;  // line in the data file, 0 when built in code
};

struct BubbleGroupDef {
    std::string name;  // a label, e.g. "red"
    engine::Color color;
};

struct BoardDef {
    int id = -1;
    std::string name;
    std::vector<engine::Vec2> outline;             // counter-clockwise
    std::vector<std::vector<engine::Vec2>> holes;  // clockwise, inside the outline
    engine::Color bodyColor;
    std::string bodyTexture;  // empty unless multi-coloured
    float bubbleRadius = 0;
    std::vector<BubbleDef> bubbles;
    std::vector<BubbleGroupDef> groups;  // empty unless multi-coloured
    int line = 0;                        // line of "board" in the data file

    bool multiColor() const { return !groups.empty(); }
    int totalBubbles() const { return static_cast<int>(bubbles.size()); }
};

// Reads the text format; any malformed line rejects the whole text, with the line in *error.
std::optional<std::vector<BoardDef>> parseBoards(std::string_view text, std::string* error);
// The game's reading: a malformed record skips only its own board (each such error is added to
// errors) and reading goes on at the next "board" line.
std::vector<BoardDef> parseBoardsSkippingBroken(std::string_view text, std::vector<std::string>& errors);
// Accepted means the game cannot crash on the board: finite numbers in range, a simple outline,
// holes inside it, bubbles wholly inside the body and apart, group indexes in range.
bool validateBoard(const BoardDef& board, std::string* error);
// The text format of the boards (without a header comment); parseBoards reads it back.
std::string formatBoards(const std::vector<BoardDef>& boards);
// Reads, parses and validates a file; logs every problem and returns the valid boards.
std::vector<BoardDef> loadBoardsFile(const std::string& path);
// The board with this id, or nullptr.
const BoardDef* findBoard(const std::vector<BoardDef>& boards, int id);

// Inside the outline and outside every hole.
bool insideBoard(const BoardDef& board, engine::Vec2 p);
// Distance to the nearest edge of the outline or of a hole.
float distanceToBoardEdge(const BoardDef& board, engine::Vec2 p);

}  // namespace popit
