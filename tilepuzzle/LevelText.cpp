/*
 * Turns level text into checked cells and pieces, and reads and writes the file around it.
 * LoadLevel reads an asset and passes it to ParseLevel, which picks out the two fields and hands
 * them to validateAt; Validate enters at that last step for texts already in memory. The check
 * functions return an empty string for accepted text and otherwise the first fault, which becomes
 * a Result without a level. ReadCells and ReadPieces do no checking and expect text that has
 * already passed.
 */
#include "tilepuzzle/LevelText.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <utility>

#include "platform/core/Assets.h"

namespace LevelText {

namespace {

using Coord = std::pair<int, int>;

// Every piece between separators, empty ones included.
std::vector<std::string_view> splitAll(std::string_view text, char separator) {
    // "a||b" gives "a", "" and "b", and an empty text gives one empty part, so callers may read
    // parts[0] without a test. The views point into `text`, which must outlive them.
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

// A whole number from 0 to kMaxCoordinate, digits only.
bool readNumber(std::string_view s, int& out) {
    // Three digits at most keeps the value far from overflow. "007" is read as 7, while "100"
    // passes this line and is refused by the bound at the end, with `out` already written.
    if (s.empty() || s.size() > 3) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    std::from_chars(s.data(), s.data() + s.size(), out);
    return out <= kMaxCoordinate;
}

// Never fails: text without a leading number, or one too large for int, gives 0, and "12x" gives
// 12.
int lenientNumber(std::string_view s) {
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Makes file text fit for a one-line message: at most 24 characters, then "..." when more follow,
// with each byte outside printable ASCII shown as "?". The casts matter because char may be
// signed, which would make high bytes negative.
std::string quoted(std::string_view s) {
    constexpr size_t kShown = 24;
    std::string t(s.substr(0, kShown));
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    return "'" + t + (s.size() > kShown ? "...'" : "'");
}

std::string cellText(Coord c) { return std::to_string(c.first) + "," + std::to_string(c.second); }

// A coordinate token "c,r" of the pieces text.
bool readCoord(std::string_view token, Coord& out) {
    // Exactly two parts are required, so "3", "3,4,1" and "3,,4" all fail.
    auto parts = splitAll(token, ',');
    return parts.size() == 2 && readNumber(parts[0], out.first) && readNumber(parts[1], out.second);
}

// Returns the first fault found, or an empty string. Cells accepted before a fault stay in
// `cells`, so the caller must drop the list on failure, as validateAt does.
std::string checkPositions(std::string_view text, std::vector<Cell>& cells) {
    std::set<Coord> seen;
    bool playable = false;
    for (std::string_view entry : Split(text, '|')) {
        auto parts = splitAll(entry, ',');
        if (parts.size() < 2) return "cell " + quoted(entry) + " needs a column and a row";
        Cell cell;
        // Parts beyond the second are not stored but must still be numbers: "3,4,1" is a stone,
        // "3,4,x" is refused.
        for (size_t i = 0; i < parts.size(); ++i) {
            int v = 0;
            if (!readNumber(parts[i], v))
                return "cell " + quoted(entry) + ": " + quoted(parts[i]) + " is not a whole number from 0 to " +
                       std::to_string(kMaxCoordinate);
            if (i == 0) cell.col = v;
            if (i == 1) cell.row = v;
        }
        cell.stone = parts.size() > 2;
        // The key leaves out the kind, so a stone and a playable cell at one place also count as a
        // duplicate.
        if (!seen.insert({cell.col, cell.row}).second) return "cell " + cellText({cell.col, cell.row}) + " is listed twice";
        playable = playable || !cell.stone;
        cells.push_back(cell);
    }
    // An empty text ends here as well, since no entry ever set the flag.
    if (!playable) return "the board has no playable cell";
    return "";
}

std::string checkPieces(std::string_view text, std::vector<PieceEntry>& pieces) {
    auto entries = Split(text, '|');
    if (entries.empty()) return "the level has no piece";
    if (entries.size() > static_cast<size_t>(kMaxPieces))
        return std::to_string(entries.size()) + " pieces, at most " + std::to_string(kMaxPieces) + " have pictures";
    // The position in the list is the piece id, and ReadPieces gets the same numbering because
    // both skip empty entries through Split.
    for (size_t id = 0; id < entries.size(); ++id) {
        const std::string name = "piece " + std::to_string(id);
        auto tokens = Split(entries[id], '-');
        PieceEntry piece;
        // The decoy mark comes off before the count, so "2,3-0,0-r" leaves two tokens, the fewest
        // allowed: one cell and a resting cell.
        if (!tokens.empty() && tokens.back() == "r") {
            piece.isRedundant = true;
            tokens.pop_back();
        }
        if (tokens.size() < 2) return name + " needs at least one cell and a resting cell";
        std::set<Coord> seen;
        Coord anchor{};
        for (size_t i = 0; i < tokens.size(); ++i) {
            Coord c;
            if (!readCoord(tokens[i], c)) return name + ": " + quoted(tokens[i]) + " is not a cell column,row";
            engine::Vec2 v{static_cast<float>(c.first), static_cast<float>(c.second)};
            // The last token is the resting cell. Leaving the loop here exempts it from the
            // duplicate and leftmost tests, so "0,0-0,0" is a valid piece.
            if (i + 1 == tokens.size()) {
                piece.bottomPosition = v;
                break;
            }
            if (i == 0) anchor = c;
            if (!seen.insert(c).second) return name + " lists cell " + cellText(c) + " twice";
            // Later cells may share the anchor's column but not lie left of it: "3,1-2,1-0,0" is
            // refused because 2 is less than 3.
            if (c.first < anchor.first)
                return name + ": its first cell " + cellText(anchor) + " is not in its leftmost column";
            piece.cells.push_back(v);
        }
        pieces.push_back(std::move(piece));
    }
    return "";
}

Result refused(int line, std::string reason) {
    Result r;
    r.line = line;
    r.reason = std::move(reason);
    return r;
}

// Lengths are tested before any splitting, which bounds the work done on oversized text. The board
// is judged before the pieces, so when both are faulty the board's reason is the one reported.
Result validateAt(const GameLevel& gameLevel, int positionsLine, int piecesLine) {
    Level level;
    if (gameLevel.positions.size() > kMaxTextSize) return refused(positionsLine, "the board text is too long");
    if (gameLevel.pieces.size() > kMaxTextSize) return refused(piecesLine, "the pieces text is too long");
    if (std::string why = checkPositions(gameLevel.positions, level.cells); !why.empty())
        return refused(positionsLine, why);
    if (std::string why = checkPieces(gameLevel.pieces, level.pieces); !why.empty()) return refused(piecesLine, why);
    level.gameLevel = gameLevel;
    Result r;
    r.level = std::move(level);
    return r;
}

}  // namespace

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    for (std::string_view s : splitAll(text, separator))
        if (!s.empty()) out.push_back(s);
    return out;
}

// Uses the lenient reader, so a malformed number becomes 0 and a missing row also becomes 0.
std::vector<Cell> ReadCells(std::string_view positions) {
    std::vector<Cell> cells;
    for (std::string_view entry : Split(positions, '|')) {
        auto parts = splitAll(entry, ',');
        Cell c;
        c.col = lenientNumber(parts[0]);
        c.row = parts.size() > 1 ? lenientNumber(parts[1]) : 0;
        c.stone = parts.size() > 2;
        cells.push_back(c);
    }
    return cells;
}

// "2,3-2,4-5,1-r" gives cells (2,3) and (2,4), resting cell (5,1) and the decoy flag. A lone token
// is taken as the resting cell and leaves the piece without cells.
PieceEntry ReadPiece(std::string_view entry) {
    PieceEntry piece;
    auto tokens = Split(entry, '-');
    if (!tokens.empty() && tokens.back() == "r") {
        piece.isRedundant = true;
        tokens.pop_back();
    }
    for (size_t i = 0; i < tokens.size(); ++i) {
        auto parts = splitAll(tokens[i], ',');
        engine::Vec2 v{static_cast<float>(lenientNumber(parts[0])),
                       static_cast<float>(parts.size() > 1 ? lenientNumber(parts[1]) : 0)};
        if (i + 1 == tokens.size()) piece.bottomPosition = v;
        else piece.cells.push_back(v);
    }
    return piece;
}

std::vector<PieceEntry> ReadPieces(std::string_view pieces) {
    std::vector<PieceEntry> out;
    for (std::string_view entry : Split(pieces, '|')) out.push_back(ReadPiece(entry));
    return out;
}

Result Validate(const GameLevel& gameLevel) { return validateAt(gameLevel, 1, 2); }

Result ParseLevel(std::string_view fileText) {
    if (fileText.size() > 2 * kMaxTextSize) return refused(1, "the file is too long");
    GameLevel gameLevel;
    int positionsLine = 0, piecesLine = 0, lineNo = 0;
    for (std::string_view line : splitAll(fileText, '\n')) {
        ++lineNo;
        // Accepts files saved with Windows line ends, whose "\r" would otherwise become part of
        // the last entry.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        // Matches a field name followed by a space or the end of the line, so "piecesX" is not
        // taken for "pieces". `at` holds 0 until the field is seen, then its line number, and
        // turns negative on a repeat; a repeat leaves the first text untouched.
        auto field = [&](std::string_view name, int& at, std::string& text) {
            if (line.substr(0, name.size()) != name || (line.size() > name.size() && line[name.size()] != ' '))
                return false;
            if (at == 0) {
                at = lineNo;
                // A bare "positions" line is 9 characters long, and substr(10) would throw; min()
                // lowers the start to 9 and yields an empty text for the checks to judge.
                text = std::string(line.substr(std::min(line.size(), name.size() + 1)));
            } else {
                at = -lineNo;  // a second line of the same field
            }
            return true;
        };
        if (field("positions", positionsLine, gameLevel.positions)) {
            if (positionsLine < 0) return refused(lineNo, "a second 'positions' line");
            continue;
        }
        if (field("pieces", piecesLine, gameLevel.pieces)) {
            if (piecesLine < 0) return refused(lineNo, "a second 'pieces' line");
            continue;
        }
        return refused(lineNo, "expected 'positions <board>' or 'pieces <pieces>', found " + quoted(line));
    }
    // A missing field has no line of its own, so the last line counted is reported.
    if (positionsLine == 0) return refused(lineNo, "no 'positions' line");
    if (piecesLine == 0) return refused(lineNo, "no 'pieces' line");
    return validateAt(gameLevel, positionsLine, piecesLine);
}

// Writes the texts without checking them. ParseLevel can read the result back as long as neither
// text contains a line break.
std::string WriteLevel(const GameLevel& gameLevel) {
    return "positions " + gameLevel.positions + "\npieces " + gameLevel.pieces + "\n";
}

Result LoadLevel(const std::string& resourcePath) {
    std::string text;
    if (!engine::Assets::readText(resourcePath + ".txt", text)) return refused(0, "cannot read " + resourcePath);
    Result r = ParseLevel(text);
    if (!r.ok()) r.reason = resourcePath + ": " + r.reason;
    return r;
}

}  // namespace LevelText
