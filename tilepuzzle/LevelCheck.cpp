/*
 * Tests a level in stages and reports the first broken rule. Check compares the solution places
 * with the playable cells, then the resting places with the bottom grid, counts same-shaped pieces
 * and finally calls Solve. Solve ignores the stored solution: it numbers the playable cells, turns
 * each fitting placement of a piece into a bit mask and lets Search cover the board by
 * backtracking. Check and Solve both move pieces through placed(), so they share the board's rule
 * for odd columns.
 */
#include "tilepuzzle/LevelCheck.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

#include "tilepuzzle/HexGrid.h"

namespace LevelCheck {

namespace {

using Coord = std::pair<int, int>;
using Mask = std::array<uint64_t, 2>;

Coord coord(engine::Vec2 v) { return {static_cast<int>(v.x), static_cast<int>(v.y)}; }

// The first cell is the anchor, so its offset is (0, 0). A piece must have at least one cell, as
// placed() reads the front cell too.
std::vector<engine::Vec2> offsetsOf(const LevelText::PieceEntry& p) {
    std::vector<engine::Vec2> out;
    for (engine::Vec2 c : p.cells) out.push_back(c - p.cells.front());
    return out;
}

// The cells the piece covers with its anchor on `at`, by the board's own rule.
std::vector<engine::Vec2> placed(const LevelText::PieceEntry& p, engine::Vec2 at) {
    std::vector<engine::Vec2> out;
    HexGrid::MatchPositions(offsetsOf(p), p.cells.front().x, at, out);
    return out;
}

std::string cellText(Coord c) { return std::to_string(c.first) + "," + std::to_string(c.second); }

// Backtracking over precomputed placements. A piece is used at most once, and pieces may be left
// over, so decoys can take part.
struct Search {
    int cells = 0;
    std::vector<std::vector<Mask>> options;  // per piece: its distinct placements
    std::vector<std::vector<std::vector<int>>> byCell;  // per piece, per cell: placements covering it
    std::vector<bool> used;
    // nodes counts the calls of run(). Past the limit the search gives up, and false then no
    // longer means unsolvable.
    long nodes = 0, limit = 0;

    // Cell 70 is bit 6 of the second word.
    static bool has(const Mask& m, int i) { return (m[static_cast<size_t>(i >> 6)] >> (i & 63)) & 1; }
    static bool disjoint(const Mask& a, const Mask& b) { return !(a[0] & b[0]) && !(a[1] & b[1]); }

    bool run(Mask covered) {
        if (++nodes > limit) return false;
        // The uncovered cell with the fewest ways to cover it.
        int bestCell = -1;
        size_t bestCount = SIZE_MAX;
        // The scan stops at a cell with no placement left, since this branch is then lost.
        for (int c = 0; c < cells && bestCount > 0; ++c) {
            if (has(covered, c)) continue;
            size_t n = 0;
            for (size_t p = 0; p < options.size(); ++p)
                if (!used[p])
                    for (int o : byCell[p][static_cast<size_t>(c)]) n += disjoint(options[p][static_cast<size_t>(o)], covered);
            if (n < bestCount) {
                bestCount = n;
                bestCell = c;
            }
        }
        if (bestCell < 0) return true;
        if (bestCount == 0) return false;
        // Branching on this one cell is enough: a full cover has to cover it with one of these
        // placements.
        for (size_t p = 0; p < options.size(); ++p) {
            if (used[p]) continue;
            for (int o : byCell[p][static_cast<size_t>(bestCell)]) {
                const Mask& m = options[p][static_cast<size_t>(o)];
                if (!disjoint(m, covered)) continue;
                used[p] = true;
                bool done = run({covered[0] | m[0], covered[1] | m[1]});
                // Undone whatever the result, so the next choice starts from the same state.
                // `covered` is passed by value and needs no undoing.
                used[p] = false;
                if (done) return true;
                if (nodes > limit) return false;
            }
        }
        return false;
    }
};

}  // namespace

// Writes the neighbours to `out` and returns their number. Negative coordinates are dropped, but
// upper bounds are left to the caller. For (2, 3) the side columns give rows 2 and 3, for (3, 3)
// rows 3 and 4.
int Neighbours(int col, int row, int out[6][2]) {
    const int lo = col % 2 != 0 ? row : row - 1;  // rows of the side columns' neighbours
    const int cand[6][2] = {{col, row - 1}, {col, row + 1}, {col - 1, lo}, {col - 1, lo + 1}, {col + 1, lo}, {col + 1, lo + 1}};
    int n = 0;
    for (const auto& c : cand)
        if (c[0] >= 0 && c[1] >= 0) {
            out[n][0] = c[0];
            out[n][1] = c[1];
            ++n;
        }
    return n;
}

bool Solve(const LevelText::Level& level, long& nodes, long nodeLimit) {
    // Numbers the playable cells from 0 without gaps; a repeated cell keeps its first number.
    // Stones get none, so a placement touching one does not fit.
    std::map<Coord, int> index;
    for (const auto& c : level.cells)
        if (!c.stone) index.emplace(Coord{c.col, c.row}, static_cast<int>(index.size()));
    Search s;
    s.cells = static_cast<int>(index.size());
    s.limit = nodeLimit;
    for (const auto& piece : level.pieces) {
        std::set<Mask> seen;
        std::vector<Mask> opts;
        // Trying the anchor on playable cells only misses nothing, because the anchor is itself a
        // cell of the piece.
        for (const auto& [at, i] : index) {
            Mask m{0, 0};
            bool fits = true;
            for (engine::Vec2 c : placed(piece, {static_cast<float>(at.first), static_cast<float>(at.second)})) {
                auto it = index.find(coord(c));
                if (it == index.end()) {
                    fits = false;
                    break;
                }
                m[static_cast<size_t>(it->second >> 6)] |= uint64_t{1} << (it->second & 63);
            }
            if (fits && seen.insert(m).second) opts.push_back(m);
        }
        std::vector<std::vector<int>> byCell(static_cast<size_t>(s.cells));
        for (size_t o = 0; o < opts.size(); ++o)
            for (int c = 0; c < s.cells; ++c)
                if (Search::has(opts[o], c)) byCell[static_cast<size_t>(c)].push_back(static_cast<int>(o));
        s.options.push_back(std::move(opts));
        s.byCell.push_back(std::move(byCell));
    }
    s.used.assign(s.options.size(), false);
    bool ok = s.run({0, 0});
    // After giving up this is nodeLimit + 1, which lets Check tell that case from an exhausted
    // search.
    nodes = s.nodes;
    return ok;
}

std::string Check(const LevelText::Level& level, Stats& stats, long nodeLimit) {
    stats = Stats{};
    std::set<Coord> slots;
    for (const auto& c : level.cells) {
        if (c.stone) ++stats.stones;
        else slots.insert({c.col, c.row});
    }
    stats.cells = static_cast<int>(slots.size());
    // A mask has two 64-bit words, so this must be tested before Solve, which would index past
    // them and does no check itself.
    if (stats.cells > kMaxCells) return "the board has " + std::to_string(stats.cells) + " cells, at most 128";
    // The pieces at their solution places cover every playable cell once.
    std::map<Coord, int> coveredBy;
    for (size_t id = 0; id < level.pieces.size(); ++id) {
        const auto& p = level.pieces[id];
        // Decoys have no part in the solution, but they still rest in the bottom area and are
        // offered to the solver.
        if (p.isRedundant) {
            ++stats.decoys;
            continue;
        }
        ++stats.pieces;
        for (engine::Vec2 v : placed(p, p.cells.front())) {
            Coord c = coord(v);
            if (!slots.count(c)) return "piece " + std::to_string(id) + " covers " + cellText(c) + ", which is no playable cell";
            auto [it, fresh] = coveredBy.emplace(c, static_cast<int>(id));
            if (!fresh)
                return "pieces " + std::to_string(it->second) + " and " + std::to_string(id) + " both cover " + cellText(c);
        }
    }
    // The loop above rules out overlaps and cells off the board; what remains is a gap.
    for (Coord c : slots)
        if (!coveredBy.count(c)) return "no piece covers " + cellText(c);
    // Resting outlines inside the bottom grid, apart from each other.
    std::map<Coord, int> resting;
    for (size_t id = 0; id < level.pieces.size(); ++id) {
        const auto& p = level.pieces[id];
        for (engine::Vec2 v : placed(p, p.bottomPosition)) {
            Coord c = coord(v);
            // The sign is tested on the floats, as coord() cuts towards zero and would turn -0.5
            // into 0.
            if (v.x < 0 || v.y < 0 || c.first >= kBottomCols || c.second >= kBottomRows)
                return "piece " + std::to_string(id) + " rests at " + cellText(c) + ", outside the 17 x 7 bottom area";
            auto [it, fresh] = resting.emplace(c, static_cast<int>(id));
            if (!fresh)
                return "pieces " + std::to_string(it->second) + " and " + std::to_string(id) + " both rest on " + cellText(c);
        }
    }
    // Same-shaped pieces (as the hints see them).
    for (size_t a = 0; a < level.pieces.size(); ++a)
        for (size_t b = 0; b < level.pieces.size(); ++b)
            if (a != b && placed(level.pieces[b], level.pieces[a].cells.front()) == level.pieces[a].cells) {
                // Counts pieces, not pairs: three equal pieces add 3. Cells must also be listed in
                // the same order to match.
                ++stats.sameShaped;
                break;
            }
    if (!Solve(level, stats.nodes, nodeLimit))
        return stats.nodes > nodeLimit ? "the solver gave up after " + std::to_string(nodeLimit) + " steps"
                                       : "no way to cover the board with its pieces";
    return "";
}

}  // namespace LevelCheck
