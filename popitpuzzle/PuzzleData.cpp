/*
 * Turns the pieces text and the shapes file into checked puzzle levels. loadLevels drives the
 * work: it reads the text, parses it to records, finds the shape with the same index for each
 * record and validates the pair. A fault in the text loses all levels, while a fault in one record
 * loses only that one. The coverage check samples the whole shape and is not part of loading. The
 * writer produces the format the parser reads, with coordinates rounded to three decimals.
 */
#include "popitpuzzle/PuzzleData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "popit/Geometry.h"

namespace popitpuzzle {
using engine::Vec2;

namespace {

// 4 MiB; readFile gives up on anything longer.
constexpr size_t kMaxFileBytes = 4u << 20;
constexpr float kSampleStep = 0.08f;      // board units between coverage samples
constexpr float kEdgeSlack = 0.02f;       // samples this close to a cut may fall either side
constexpr float kMinShare = 0.03f;        // of the shape, the smallest piece

// Splits at blanks without ever yielding an empty field. A carriage return counts as a blank, so
// files with Windows line ends parse too. The views point into the caller's text and live no
// longer than it does.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole field must be a number: "12x" is refused because parsing stops before its end, and a
// value too big for int is refused as well. On false, out may still have been overwritten.
bool toInt(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool toFloat(std::string_view s, float& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars accepts "inf" and "nan", which would upset the geometry later.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
    std::string s = buf;
    // A small negative such as -0.0004 rounds to "-0.000"; dropping the sign keeps equal values
    // equal as text.
    if (s == "-0.000") s = "0.000";
    return s;
}

// Returns false so that a check can report and leave in one statement. A null error is allowed.
bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Every corner must turn left. For (0, 0), (1, 0), (1, 1) the cross product is 1; in the opposite
// order it is -1. The small threshold also refuses repeated points and three points in a line. An
// empty list would pass, so the caller checks the size first.
bool convexCcw(const std::vector<Vec2>& c) {
    const size_t n = c.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = c[i], b = c[(i + 1) % n], d = c[(i + 2) % n];
        float cross = (b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x);
        if (cross <= 1e-6f) return false;
    }
    return true;
}

std::string readFile(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    *ok = static_cast<bool>(in);
    if (!in) return {};
    std::string text;
    char buf[65536];
    // The last block is usually short: read then fails but gcount is still above zero, so its
    // bytes are kept before the loop ends.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        // Checked after each block, so an oversized file is dropped early instead of being read to
        // its end. It is reported like one that cannot be opened.
        if (text.size() > kMaxFileBytes) {
            *ok = false;
            return {};
        }
    }
    return text;
}

}  // namespace

// Goes line by line with three pieces of state: the open level, the latest piece and the number of
// points it still lacks. Only the form is checked here; ids, the least number of pieces and the
// shape of cells are left to validateLevel.
std::optional<std::vector<PiecesRecord>> parsePieces(std::string_view text, std::string* error) {
    std::vector<PiecesRecord> out;
    // Points into out. A level is appended only while none is open, so growth of the vector never
    // leaves this pointer stale in use.
    PiecesRecord* open = nullptr;
    PieceDef* piece = nullptr;
    size_t pointsLeft = 0;
    int lineNo = 0;
    auto bad = [&](const std::string& why) -> std::optional<std::vector<PiecesRecord>> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    size_t pos = 0;
    // Runs once more at pos == size, so a last line without a newline is still read. After a final
    // newline this gives one empty line, which is skipped.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        auto f = fields(line);
        if (f.empty() || f[0][0] == '#') continue;
        // While points are owed, nothing but a "v" line is accepted, so a cell with too few points
        // is caught at the next record.
        if (pointsLeft > 0) {
            Vec2 p;
            if (f.size() != 3 || f[0] != "v" || !toFloat(f[1], p.x) || !toFloat(f[2], p.y))
                return bad("expected \"v <x> <y>\"");
            piece->cell.push_back(p);
            --pointsLeft;
            continue;
        }
        if (f[0] == "level") {
            if (open) return bad("level inside a level");
            PiecesRecord r;
            if (f.size() != 3 || !toInt(f[1], r.index) || !toInt(f[2], r.totalBubbles)) return bad("expected \"level <index> <bubbles>\"");
            r.line = lineNo;
            out.push_back(std::move(r));
            open = &out.back();
        } else if (f[0] == "piece") {
            int id = 0, n = 0;
            if (!open) return bad("piece outside a level");
            if (f.size() != 3 || !toInt(f[1], id) || !toInt(f[2], n)) return bad("expected \"piece <id> <n>\"");
            // The test for n < 3 comes first, so a negative count never reaches the cast.
            if (n < 3 || static_cast<size_t>(n) > kMaxCellPoints) return bad("a cell has 3 to " + std::to_string(kMaxCellPoints) + " points");
            if (open->pieces.size() >= static_cast<size_t>(kMaxPieces)) return bad("more than " + std::to_string(kMaxPieces) + " pieces");
            open->pieces.push_back({id, {}});
            // Taken afresh after each append, as the append may have moved the earlier pieces.
            piece = &open->pieces.back();
            pointsLeft = static_cast<size_t>(n);
        } else if (f[0] == "end") {
            if (!open || f.size() != 1) return bad("stray end");
            open = nullptr;
            piece = nullptr;
        } else {
            return bad("unknown record \"" + std::string(f[0]) + "\"");
        }
    }
    // Running out of text is an error as well; the line named is the last one.
    if (pointsLeft > 0) return bad("the file ends inside a cell");
    if (open) return bad("the file ends inside a level");
    return out;
}

// The point count is taken from the cell itself, so it agrees with the lines that follow. The
// record's source line is not written.
std::string formatPieces(const std::vector<PiecesRecord>& records) {
    std::ostringstream o;
    for (const auto& r : records) {
        o << "level " << r.index << ' ' << r.totalBubbles << '\n';
        for (const auto& p : r.pieces) {
            o << "piece " << p.id << ' ' << p.cell.size() << '\n';
            for (Vec2 v : p.cell) o << "v " << number(v.x) << ' ' << number(v.y) << '\n';
        }
        o << "end\n";
    }
    return o.str();
}

// Stops at the first fault. The order matters: a cell's size and the range of its points are
// checked before the convexity test does arithmetic on them.
bool validateLevel(const PuzzleLevel& level, std::string* error) {
    std::string why;
    if (!popit::validateBoard(level.shape, &why)) return fail(error, "shape: " + why);
    const int n = static_cast<int>(level.pieces.size());
    if (n < kMinPieces || n > kMaxPieces) return fail(error, std::to_string(n) + " pieces (3 to 7 expected)");
    // N distinct ids within 1..N must use each number once: 1, 2, 2, 4 fails at the second 2.
    std::set<int> ids;
    for (const auto& p : level.pieces) {
        if (p.id < 1 || p.id > n) return fail(error, "piece id " + std::to_string(p.id) + " outside 1.." + std::to_string(n));
        if (!ids.insert(p.id).second) return fail(error, "piece id " + std::to_string(p.id) + " twice");
        if (p.cell.size() < 3 || p.cell.size() > kMaxCellPoints) return fail(error, "piece " + std::to_string(p.id) + ": cell size");
        // Cells may reach beyond the shape, since only their overlap with it counts, hence the
        // limit of twice the extent.
        for (Vec2 v : p.cell)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || std::fabs(v.x) > 2 * popit::kMaxExtent ||
                std::fabs(v.y) > 2 * popit::kMaxExtent)
                return fail(error, "piece " + std::to_string(p.id) + ": a point out of range");
        if (!convexCcw(p.cell)) return fail(error, "piece " + std::to_string(p.id) + ": cell not convex and counter-clockwise");
    }
    // Catches a pieces file that no longer fits the shapes file.
    if (level.totalBubbles != level.shape.totalBubbles())
        return fail(error, "total bubbles " + std::to_string(level.totalBubbles) + ", the shape has " +
                               std::to_string(level.shape.totalBubbles()));
    if (level.totalBubbles < 1) return fail(error, "no bubbles");
    return true;
}

bool insidePiece(const popit::BoardDef& shape, const PieceDef& piece, Vec2 p) {
    return popit::pointInPolygon(p, piece.cell) && popit::insideBoard(shape, p);
}

// Lays a grid of samples over the shape's bounding box, notes which piece owns each sample, then
// checks every piece for its share and for being in one part.
bool checkCoverage(const PuzzleLevel& level, std::string* error) {
    const auto& outline = level.shape.outline;
    if (outline.empty()) return fail(error, "no outline");
    Vec2 lo = outline[0], hi = outline[0];
    for (Vec2 v : outline) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    }
    // The extra column and row take in the remainder: a width of 4.1 is 51.25 steps and gives 52
    // columns. Samples that fall outside the shape are skipped below.
    const int w = static_cast<int>((hi.x - lo.x) / kSampleStep) + 1, h = static_cast<int>((hi.y - lo.y) / kSampleStep) + 1;
    const size_t n = level.pieces.size();
    std::vector<int> owner(static_cast<size_t>(w) * h, -1);  // -1 outside, -2 on a cut
    std::vector<int> count(n, 0);
    int total = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vec2 p{lo.x + (static_cast<float>(x) + 0.5f) * kSampleStep, lo.y + (static_cast<float>(y) + 0.5f) * kSampleStep};
            if (!popit::insideBoard(level.shape, p)) continue;
            ++total;
            int inside = 0, which = -1;
            bool nearCut = false;
            for (size_t i = 0; i < n; ++i) {
                const auto& cell = level.pieces[i].cell;
                // Close to a cell's edge rounding could put a point in both neighbours or in
                // neither, so such samples are not judged.
                if (popit::distanceToPolygon(p, cell) < kEdgeSlack) nearCut = true;
                else if (popit::pointInPolygon(p, cell)) ++inside, which = static_cast<int>(i);
            }
            int& o = owner[static_cast<size_t>(y) * w + x];
            if (nearCut) {
                o = -2;
                continue;
            }
            // 0 means a gap between the cells, 2 or more an overlap.
            if (inside != 1) {
                char at[64];
                std::snprintf(at, sizeof at, "(%.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y));
                return fail(error, std::string("the point ") + at + " of the shape lies in " + std::to_string(inside) + " pieces");
            }
            o = which;
            ++count[static_cast<size_t>(which)];
        }
    for (size_t i = 0; i < n; ++i) {
        const int id = level.pieces[i].id;
        // Samples on a cut count in the total but for no piece. With 5000 samples a piece needs at
        // least 150.
        if (static_cast<float>(count[i]) < kMinShare * static_cast<float>(total))
            return fail(error, "piece " + std::to_string(id) + " covers almost nothing of the shape");
        // One connected part: flood from its first sample, then look for one left unreached.
        std::vector<char> seen(owner.size(), 0);
        std::vector<size_t> stack;
        // A convex cell can still cut two separate parts out of a shape with a notch, so
        // connection has to be tested.
        for (size_t k = 0; k < owner.size() && stack.empty(); ++k)
            if (owner[k] == static_cast<int>(i)) stack.push_back(k), seen[k] = 1;
        int reached = 0;
        while (!stack.empty()) {
            size_t k = stack.back();
            stack.pop_back();
            ++reached;
            int x = static_cast<int>(k % static_cast<size_t>(w)), y = static_cast<int>(k / static_cast<size_t>(w));
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            for (int d = 0; d < 4; ++d) {
                int nx = x + dx[d], ny = y + dy[d];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                size_t nk = static_cast<size_t>(ny) * w + nx;
                // Marked when pushed, not when popped, so a sample enters the stack once and
                // reached is a true count. Samples that touch only at a corner are not joined.
                if (!seen[nk] && owner[nk] == static_cast<int>(i)) seen[nk] = 1, stack.push_back(nk);
            }
        }
        if (reached != count[i]) return fail(error, "piece " + std::to_string(id) + " falls apart in several parts");
    }
    return true;
}

// The result has kLevelCount places whatever happens; a failure to read or parse leaves them all
// empty.
std::vector<std::optional<PuzzleLevel>> loadLevels(const std::string& shapesPath, const std::string& piecesPath) {
    std::vector<std::optional<PuzzleLevel>> out(kLevelCount);
    bool ok = false;
    std::string text = readFile(piecesPath, &ok);
    if (!ok) {
        engine::Log::error("puzzles: cannot read " + piecesPath);
        return out;
    }
    std::string error;
    auto records = parsePieces(text, &error);
    if (!records) {
        engine::Log::error("puzzles: " + piecesPath + ": " + error);
        return out;
    }
    std::vector<popit::BoardDef> shapes = popit::loadBoardsFile(shapesPath);
    for (auto& r : *records) {
        // The range is tested first, as it guards the lookup behind it. A place is filled only by
        // a valid level, so a later record may still fill it after a faulty one with the same
        // index.
        if (r.index < 0 || r.index >= kLevelCount || out[static_cast<size_t>(r.index)]) {
            engine::Log::error("puzzles: level " + std::to_string(r.index) + " (line " + std::to_string(r.line) +
                               ") is out of range or given twice");
            continue;
        }
        const popit::BoardDef* shape = popit::findBoard(shapes, r.index);
        if (!shape) {
            engine::Log::error("puzzles: level " + std::to_string(r.index) + " has no shape");
            continue;
        }
        // The shape is copied out of the loaded list; the cells are moved, so r.pieces is not to
        // be used afterwards.
        PuzzleLevel level{r.index, r.totalBubbles, *shape, std::move(r.pieces)};
        if (!validateLevel(level, &error)) {
            engine::Log::error("puzzles: level " + std::to_string(r.index) + ": " + error);
            continue;
        }
        out[static_cast<size_t>(level.index)] = std::move(level);
    }
    return out;
}

}  // namespace popitpuzzle
