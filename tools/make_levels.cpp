// Writes the tile puzzle's 240 levels, assets/Levels/World_W/Level_L.txt for 4 worlds of 60, from
// a fixed seed. A board is a hexagon patch with a ragged edge (and stones from the third world
// on), cut into connected pieces; decoys are spare shapes, in the last world copies of real ones.
//   make_levels            rewrite the files
//   make_levels --check    verify the committed files (level rules, solvable, what this writes)
// A file that starts with the level maker's mark ("# Made with the level maker", level_tool --ship)
// is a designer's own level: checked for the rules and solvability, kept as it is when rewriting.
// An optional last argument names another levels folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tilepuzzle/Const.h"
#include "tilepuzzle/GameLevel.h"
#include "tilepuzzle/HexGrid.h"
#include "tilepuzzle/LevelCheck.h"
#include "tilepuzzle/LevelText.h"
#include "tilepuzzle/TileLook.h"

namespace {

static_assert(LevelText::kMaxPieces <= TileLook::kPieceColours, "every piece id needs a picture");

constexpr uint32_t kSeed = 20261224;
using Coord = std::pair<int, int>;
using Shape = std::vector<Coord>;  // sorted column by column, rows ascending: anchor first

struct WorldPlan {
    int colsFrom, colsTo, rowsFrom, rowsTo;  // board size over the world's 60 levels
    int stonesFrom, stonesTo, decoysFrom, decoysTo;
    int maxPiece;            // cells in the largest piece
    float cellsPerPiece;     // average piece size
    int carve;               // cells cut from the edge (about)
    bool decoysCopyPieces;   // decoys shaped like real pieces
};

const WorldPlan kPlans[4] = {
    {3, 5, 3, 4, 0, 0, 0, 0, 4, 3.0f, 1, false},    // Beginner
    {5, 7, 4, 5, 0, 0, 0, 0, 5, 3.6f, 3, false},    // Advanced
    {6, 8, 5, 6, 1, 3, 1, 1, 5, 4.0f, 4, false},    // Master
    {8, 9, 6, 7, 2, 4, 2, 3, 6, 4.6f, 5, true},     // Expert
};

int lerpInt(int a, int b, float t) { return a + static_cast<int>(static_cast<float>(b - a) * t + 0.5f); }

std::vector<Coord> neighbours(Coord c) {
    int n[6][2];
    int k = LevelCheck::Neighbours(c.first, c.second, n);
    std::vector<Coord> out;
    for (int i = 0; i < k; ++i) out.push_back({n[i][0], n[i][1]});
    return out;
}

bool connected(const std::set<Coord>& cells) {
    if (cells.empty()) return true;
    std::set<Coord> seen{*cells.begin()};
    std::vector<Coord> todo{*cells.begin()};
    while (!todo.empty()) {
        Coord c = todo.back();
        todo.pop_back();
        for (Coord n : neighbours(c))
            if (cells.count(n) && seen.insert(n).second) todo.push_back(n);
    }
    return seen.size() == cells.size();
}

Shape sorted(Shape s) {
    std::sort(s.begin(), s.end());
    return s;
}

// The cells a shape covers with its anchor moved to `at` (the board's own move rule).
Shape moved(const Shape& s, Coord at) {
    std::vector<engine::Vec2> offsets, out;
    for (Coord c : s) offsets.push_back({static_cast<float>(c.first - s[0].first), static_cast<float>(c.second - s[0].second)});
    HexGrid::MatchPositions(offsets, static_cast<float>(s[0].first), {static_cast<float>(at.first), static_cast<float>(at.second)}, out);
    Shape r;
    for (auto v : out) r.push_back({static_cast<int>(v.x), static_cast<int>(v.y)});
    return r;
}

struct Made {
    std::set<Coord> slots, stones;
    std::vector<Shape> pieces;
    std::vector<bool> decoy;
    std::vector<Coord> rest;
};

// Cuts the slots into `count` connected pieces: every cell starts alone, the smallest piece
// joins a neighbour until `count` remain.
bool cut(const std::set<Coord>& slots, int count, int maxPiece, std::mt19937& rng, std::vector<Shape>& out) {
    std::map<Coord, int> owner;
    std::vector<Shape> parts;
    for (Coord c : slots) {
        owner[c] = static_cast<int>(parts.size());
        parts.push_back({c});
    }
    int alive = static_cast<int>(parts.size());
    while (alive > count) {
        size_t smallest = SIZE_MAX;
        std::vector<int> ties;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (parts[i].empty()) continue;
            if (parts[i].size() < smallest) smallest = parts[i].size(), ties.clear();
            if (parts[i].size() == smallest) ties.push_back(static_cast<int>(i));
        }
        int a = ties[std::uniform_int_distribution<size_t>(0, ties.size() - 1)(rng)];
        std::vector<int> next;
        for (Coord c : parts[static_cast<size_t>(a)])
            for (Coord n : neighbours(c))
                if (auto it = owner.find(n); it != owner.end() && it->second != a &&
                                             parts[static_cast<size_t>(it->second)].size() + parts[static_cast<size_t>(a)].size() <=
                                                 static_cast<size_t>(maxPiece))
                    next.push_back(it->second);
        if (next.empty()) return false;
        int b = next[std::uniform_int_distribution<size_t>(0, next.size() - 1)(rng)];
        for (Coord c : parts[static_cast<size_t>(a)]) owner[c] = b;
        parts[static_cast<size_t>(b)].insert(parts[static_cast<size_t>(b)].end(), parts[static_cast<size_t>(a)].begin(),
                                             parts[static_cast<size_t>(a)].end());
        parts[static_cast<size_t>(a)].clear();
        --alive;
    }
    out.clear();
    for (auto& p : parts)
        if (!p.empty()) {
            if (p.size() < 2) return false;  // no one-cell pieces: too small to hold
            out.push_back(sorted(p));
        }
    std::shuffle(out.begin(), out.end(), rng);
    return true;
}

// A small connected shape for a decoy, drawn near the board's lower-left.
Shape spareShape(int size, std::mt19937& rng) {
    std::set<Coord> s{{2, 2}};
    while (static_cast<int>(s.size()) < size) {
        std::vector<Coord> grow;
        for (Coord c : s)
            for (Coord n : neighbours(c))
                if (!s.count(n)) grow.push_back(n);
        s.insert(grow[std::uniform_int_distribution<size_t>(0, grow.size() - 1)(rng)]);
    }
    return sorted(Shape(s.begin(), s.end()));
}

// Resting places in the 17 x 7 grid: biggest first, left to right, middle rows first, with a free
// ring around each where one fits (else touching as little as it can); then the whole group is centred
// (moved by whole column pairs).
bool pack(Made& m) {
    const int cols = LevelCheck::kBottomCols, rows = LevelCheck::kBottomRows;
    std::vector<size_t> order(m.pieces.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return m.pieces[a].size() > m.pieces[b].size(); });
    const int rowOrder[7] = {3, 2, 4, 1, 5, 0, 6};
    m.rest.assign(m.pieces.size(), {0, 0});
    std::set<Coord> taken, near;
    for (size_t id : order) {
        // The free place with the fewest cells touching others; leftmost, middle rows first on a tie.
        int best = -1;
        Coord bestAt{0, 0};
        for (int c = 0; c < cols && best != 0; ++c)
            for (int r : rowOrder) {
                Shape at = moved(m.pieces[id], {c, r});
                int touching = 0;
                bool ok = true;
                for (Coord x : at) {
                    if (x.first < 0 || x.second < 0 || x.first >= cols || x.second >= rows || taken.count(x)) ok = false;
                    touching += near.count(x) > 0;
                }
                if (ok && (best < 0 || touching < best)) {
                    best = touching;
                    bestAt = {c, r};
                    if (best == 0) break;
                }
            }
        if (best < 0) return false;
        for (Coord x : moved(m.pieces[id], bestAt)) {
            taken.insert(x);
            near.insert(x);
            for (Coord n : neighbours(x)) near.insert(n);
        }
        m.rest[id] = bestAt;
    }
    int lo = cols, hi = 0;
    for (Coord x : taken) lo = std::min(lo, x.first), hi = std::max(hi, x.first);
    int shift = ((cols - 1 - hi) - lo) / 2;
    shift -= shift % 2;  // whole column pairs keep every shape as it is
    for (Coord& r : m.rest) r.first += shift;
    return true;
}

bool make(int world, int level, int attempt, Made& m) {
    const WorldPlan& plan = kPlans[world - 1];
    const float t = static_cast<float>(level - 1) / static_cast<float>(Const::MAX_LEVEL - 1);
    std::mt19937 rng(kSeed + static_cast<uint32_t>(world * 100003 + level * 1009 + attempt * 7919));
    auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const int cols = std::clamp(lerpInt(plan.colsFrom, plan.colsTo, t) + pick(-1, 0) * (level % 3 == 0), plan.colsFrom, plan.colsTo);
    const int rows = std::clamp(lerpInt(plan.rowsFrom, plan.rowsTo, t) + pick(-1, 0) * (level % 4 == 1), plan.rowsFrom, plan.rowsTo);
    std::set<Coord> cells;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) cells.insert({c, r});
    // A ragged edge: cut border cells while the board stays in one piece.
    const int carve = pick(0, plan.carve);
    for (int k = 0, tries = 0; k < carve && tries < 200; ++tries) {
        std::vector<Coord> edge;
        for (Coord c : cells) {
            int n = 0;
            for (Coord x : neighbours(c)) n += cells.count(x) > 0;
            if (n <= 3) edge.push_back(c);
        }
        Coord c = edge[std::uniform_int_distribution<size_t>(0, edge.size() - 1)(rng)];
        cells.erase(c);
        if (connected(cells)) ++k;
        else cells.insert(c);
    }
    // Stones inside the board.
    m = Made{};
    m.slots = cells;
    const int stones = lerpInt(plan.stonesFrom, plan.stonesTo, t);
    for (int k = 0, tries = 0; k < stones && tries < 200; ++tries) {
        std::vector<Coord> inner;
        for (Coord c : m.slots) {
            int n = 0;
            for (Coord x : neighbours(c)) n += m.slots.count(x) > 0;
            if (n == 6) inner.push_back(c);
        }
        if (inner.empty()) break;
        Coord c = inner[std::uniform_int_distribution<size_t>(0, inner.size() - 1)(rng)];
        m.slots.erase(c);
        if (connected(m.slots)) m.stones.insert(c), ++k;
        else m.slots.insert(c);
    }
    const int decoys = lerpInt(plan.decoysFrom, plan.decoysTo, t);
    int count = std::max(2, static_cast<int>(static_cast<float>(m.slots.size()) / plan.cellsPerPiece + 0.5f));
    count = std::min(count, LevelText::kMaxPieces - decoys);
    if (!cut(m.slots, count, plan.maxPiece, rng, m.pieces)) return false;
    m.decoy.assign(m.pieces.size(), false);
    for (int k = 0; k < decoys; ++k) {
        Shape s = plan.decoysCopyPieces ? m.pieces[static_cast<size_t>(pick(0, static_cast<int>(m.pieces.size()) - 1))]
                                        : spareShape(pick(2, 3), rng);
        // Decoys go in among the real pieces, so their ids do not give them away.
        size_t at = static_cast<size_t>(pick(0, static_cast<int>(m.pieces.size())));
        m.pieces.insert(m.pieces.begin() + static_cast<long>(at), s);
        m.decoy.insert(m.decoy.begin() + static_cast<long>(at), true);
    }
    return pack(m);
}

std::string cellText(Coord c) { return std::to_string(c.first) + "," + std::to_string(c.second); }

std::string write(const Made& m) {
    GameLevel g;
    std::set<Coord> all(m.slots.begin(), m.slots.end());
    all.insert(m.stones.begin(), m.stones.end());
    for (Coord c : all) g.positions += cellText(c) + (m.stones.count(c) ? ",1" : "") + "|";
    for (size_t i = 0; i < m.pieces.size(); ++i) {
        for (Coord c : m.pieces[i]) g.pieces += cellText(c) + "-";
        g.pieces += cellText(m.rest[i]) + (m.decoy[i] ? "-r" : "") + "|";
    }
    return LevelText::WriteLevel(g);
}

std::string pathOf(const std::string& root, int world, int level) {
    // The same names as GameLevel::ResourcePath, under the levels folder.
    return root + "/World_" + std::to_string(world) + "/Level_" + std::to_string(level) + ".txt";
}

struct Sum {
    int levels = 0, cellsMin = 1 << 30, cellsMax = 0, piecesMin = 1 << 30, piecesMax = 0, decoys = 0, stones = 0, same = 0;
    double cells = 0, pieces = 0, nodes = 0;
    void add(const LevelCheck::Stats& s) {
        ++levels;
        cells += s.cells, pieces += s.pieces, nodes += static_cast<double>(s.nodes);
        cellsMin = std::min(cellsMin, s.cells), cellsMax = std::max(cellsMax, s.cells);
        piecesMin = std::min(piecesMin, s.pieces), piecesMax = std::max(piecesMax, s.pieces);
        decoys += s.decoys, stones += s.stones, same += s.sameShaped;
    }
};

// Checks one level text; the reason is printed with the file's name.
bool verify(const std::string& name, const std::string& text, Sum& sum) {
    LevelText::Result r = LevelText::ParseLevel(text);
    if (!r.ok()) {
        std::cerr << "make_levels: " << name << ": " << r.message() << "\n";
        return false;
    }
    LevelCheck::Stats stats;
    std::string why = LevelCheck::Check(*r.level, stats);
    if (!why.empty()) {
        std::cerr << "make_levels: " << name << ": " << why << "\n";
        return false;
    }
    sum.add(stats);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::string root = POPIT_ASSET_DIR "/Levels";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check") check = true;
        else if (!arg.empty() && arg[0] != '-') root = arg;
        else {
            std::cerr << "usage: make_levels [--check] [folder]\n";
            return 2;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    bool ok = true;
    Sum sums[Const::WORLD_COUNT];
    for (int w = 1; w <= Const::WORLD_COUNT; ++w)
        for (int l = 1; l <= Const::MAX_LEVEL; ++l) {
            const std::string path = pathOf(root, w, l);
            std::string text;
            Made m;
            bool made = false;
            for (int attempt = 0; attempt < 400 && !made; ++attempt) {
                if (!make(w, l, attempt, m)) continue;
                text = write(m);
                Sum scratch;
                made = verify(path, text, scratch);
            }
            if (!made) {
                std::cerr << "make_levels: no level could be made for world " << w << " level " << l << "\n";
                return 1;
            }
            std::stringstream committed;
            std::ifstream in(path, std::ios::binary);
            if (in) committed << in.rdbuf();
            const bool handMade = in && committed.str().rfind("# Made with the level maker", 0) == 0;
            if (handMade && !check) {
                if (!verify(path, committed.str(), sums[w - 1])) ok = false;
                continue;
            }
            if (check) {
                if (!in) {
                    std::cerr << "make_levels: " << path << " is missing\n";
                    ok = false;
                    continue;
                }
                if (!verify(path, committed.str(), sums[w - 1])) {
                    ok = false;
                    continue;
                }
                if (!handMade && committed.str() != text) {
                    std::cerr << "make_levels: " << path << " differs from what this program writes\n";
                    ok = false;
                }
            } else {
                std::filesystem::create_directories(std::filesystem::path(path).parent_path());
                std::ofstream out(path, std::ios::binary);
                out << text;
                if (!out) {
                    std::cerr << "make_levels: cannot write " << path << "\n";
                    return 1;
                }
                verify(path, text, sums[w - 1]);
            }
        }
    for (int w = 0; w < Const::WORLD_COUNT; ++w) {
        const Sum& s = sums[w];
        if (s.levels == 0) continue;
        char line[400];
        std::snprintf(line, sizeof line,
                      "make_levels: world %d %-8s cells %d-%d (avg %.1f), pieces %d-%d (avg %.1f), decoys %d, stones %d, "
                      "same-shaped %d, solver steps avg %.0f",
                      w + 1, Const::WORLD_NAME[static_cast<size_t>(w)].c_str(), s.cellsMin, s.cellsMax, s.cells / s.levels,
                      s.piecesMin, s.piecesMax, s.pieces / s.levels, s.decoys, s.stones, s.same, s.nodes / s.levels);
        std::cout << line << "\n";
        if (w > 0 && sums[w - 1].levels && (s.cells <= sums[w - 1].cells || s.pieces <= sums[w - 1].pieces)) {
            std::cerr << "make_levels: world " << w + 1 << " is not bigger than world " << w << "\n";
            ok = false;
        }
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) return 1;
    std::cout << "make_levels: " << (check ? "all levels are up to date" : "wrote the levels") << " (" << secs << " s)\n";
    return 0;
}
