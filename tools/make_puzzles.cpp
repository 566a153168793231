// Writes the pop-it puzzle's levels: assets/puzzles/shapes.txt (the 46 shapes, copied from the pop-it
// boards) and assets/puzzles/pieces.txt (each shape cut into 3 to 7 numbered pieces).
//   make_puzzles           copy the shapes from the boards and cut them afresh
//   make_puzzles --check   verify the committed files: valid levels whose pieces tile their shapes,
//                          and the pieces what this program cuts from the committed shapes
// The check reads only the committed shapes, so a change to the boards does not touch the levels.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <numeric>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "popit/BoardData.h"
#include "popitpuzzle/PuzzleColors.h"
#include "popitpuzzle/PuzzleData.h"

using engine::Vec2;
using popit::BoardDef;
using popitpuzzle::PieceDef;
using popitpuzzle::PuzzleLevel;

namespace {

constexpr uint32_t kSeed = 20241224u;
constexpr float kStep = 0.06f;     // sampling of the shape when cutting
constexpr float kMargin = 0.3f;    // the outer cells reach this far past the shape
constexpr float kSlant = 0.35f;    // largest tilt of a cut, end to end, in board units
constexpr float kJitter = 0.1f;    // of a piece's share, how far a cut may stray from even
constexpr int kAttempts = 80;

const char* kShapesHeader =
    "# Shapes of the pop-it puzzle's levels 0..45 (board <n> is level <n>), in the boards' text format.\n"
    "# Copied by tools/make_puzzles from the pop-it boards: do not edit by hand.\n"
    "\n";
const char* kPiecesHeader =
    "# Pieces of the pop-it puzzle's levels 0..45, cut by tools/make_puzzles from a fixed seed: do not\n"
    "# edit by hand; run make_puzzles to rewrite and make_puzzles --check to verify.\n"
    "#   level <index> <total bubbles>   the shape is board <index> of shapes.txt\n"
    "#   piece <id> <n>                  then n lines \"v <x> <y>\": the piece's cell, counter-clockwise\n"
    "#   end\n"
    "\n";

int piecesFor(int level) {
    if (level < 6) return 3;
    if (level < 15) return 4;
    if (level < 25) return 5;
    if (level < 35) return 6;
    return 7;
}

// Pieces a row, top row first.
std::vector<int> layoutFor(int pieces) {
    switch (pieces) {
        case 3: return {1, 2};
        case 4: return {2, 2};
        case 5: return {2, 3};
        case 6: return {3, 3};
        default: return {2, 3, 2};
    }
}

// A straight cut across the frame, as its height at the left and right ends.
struct Line {
    float left, right;
};

float heightAt(Line l, float x, float x0, float x1) { return l.left + (x - x0) / (x1 - x0) * (l.right - l.left); }

// Finds the offset of a cut with the given tilt that leaves `share` of the values below it.
template <class Below>
float splitAt(float lo, float hi, float share, Below below) {
    for (int i = 0; i < 40; ++i) {
        float mid = (lo + hi) / 2;
        (below(mid) < share ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// Cuts in a frame where rows run along x; `swap` maps the frame back onto the board.
std::vector<PieceDef> cut(const std::vector<Vec2>& samples, const std::vector<int>& rows, std::mt19937& rng, bool swap) {
    auto frame = [&](Vec2 p) { return swap ? Vec2{p.y, p.x} : p; };
    std::vector<Vec2> pts;
    for (Vec2 p : samples) pts.push_back(frame(p));
    Vec2 lo = pts[0], hi = pts[0];
    for (Vec2 p : pts) lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    const float x0 = lo.x - kMargin, x1 = hi.x + kMargin, y0 = lo.y - kMargin, y1 = hi.y + kMargin;
    std::uniform_real_distribution<float> unit(-1, 1);
    const int total = std::accumulate(rows.begin(), rows.end(), 0);

    // Row lines from the bottom (y0) to the top (y1); rows are listed top first.
    const size_t R = rows.size();
    std::vector<Line> lines{{y0, y0}};
    int below = 0;
    for (size_t j = 1; j < R; ++j) {
        below += rows[R - j];
        float share = static_cast<float>(below) / static_cast<float>(total) * (1 + kJitter * unit(rng));
        float tilt = kSlant * unit(rng);
        float off = splitAt(y0, y1, share, [&](float o) {
            Line l{o - tilt / 2, o + tilt / 2};
            size_t n = 0;
            for (Vec2 p : pts) n += p.y < heightAt(l, p.x, x0, x1);
            return static_cast<float>(n) / static_cast<float>(pts.size());
        });
        lines.push_back({off - tilt / 2, off + tilt / 2});
    }
    lines.push_back({y1, y1});

    std::vector<PieceDef> out;
    int id = 1;
    for (size_t r = 0; r < R; ++r) {  // top row first
        const size_t j = R - 1 - r;    // its bottom line
        Line bot = lines[j], top = lines[j + 1];
        std::vector<Vec2> row;
        for (Vec2 p : pts)
            if (p.y >= heightAt(bot, p.x, x0, x1) && p.y < heightAt(top, p.x, x0, x1)) row.push_back(p);
        const int cols = rows[r];
        // Column cuts as x on the bottom and the top line.
        std::vector<std::pair<float, float>> cuts{{x0, x0}};
        for (int k = 1; k < cols; ++k) {
            float share = static_cast<float>(k) / static_cast<float>(cols) * (1 + kJitter * unit(rng));
            float tilt = kSlant * unit(rng);
            float off = splitAt(x0, x1, share, [&](float o) {
                float xb = o - tilt / 2, xt = o + tilt / 2;
                size_t n = 0;
                for (Vec2 p : row) {
                    float yb = heightAt(bot, xb, x0, x1), yt = heightAt(top, xt, x0, x1);
                    float t = yt > yb ? (p.y - yb) / (yt - yb) : 0.5f;
                    n += p.x < xb + t * (xt - xb);
                }
                return row.empty() ? 0.5f : static_cast<float>(n) / static_cast<float>(row.size());
            });
            cuts.push_back({off - tilt / 2, off + tilt / 2});
        }
        cuts.push_back({x1, x1});
        for (int k = 0; k < cols; ++k) {
            auto [lb, lt] = cuts[static_cast<size_t>(k)];
            auto [rb, rt] = cuts[static_cast<size_t>(k) + 1];
            std::vector<Vec2> cell{{lb, heightAt(bot, lb, x0, x1)}, {rb, heightAt(bot, rb, x0, x1)},
                                   {rt, heightAt(top, rt, x0, x1)}, {lt, heightAt(top, lt, x0, x1)}};
            for (auto& v : cell) {
                v = frame(v);
                v = {std::round(v.x * 1000) / 1000, std::round(v.y * 1000) / 1000};
            }
            if (swap) std::reverse(cell.begin(), cell.end());  // a mirror turns the order round
            out.push_back({id++, cell});
        }
    }
    return out;
}

BoardDef shapeOf(const BoardDef& board) {
    BoardDef s = board;
    for (auto& b : s.bubbles) b.line = 0;
    s.line = 0;
    return s;
}

std::vector<Vec2> samplesOf(const BoardDef& shape) {
    Vec2 lo = shape.outline[0], hi = lo;
    for (Vec2 v : shape.outline) lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)}, hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    std::vector<Vec2> out;
    for (float y = lo.y + kStep / 2; y < hi.y; y += kStep)
        for (float x = lo.x + kStep / 2; x < hi.x; x += kStep)
            if (popit::insideBoard(shape, {x, y})) out.push_back({x, y});
    return out;
}

// The pieces of one level: the first cut that tiles the shape in connected, fair pieces, trying
// both orientations, then fewer pieces.
popitpuzzle::PiecesRecord cutLevel(const BoardDef& shape) {
    std::mt19937 rng(kSeed + static_cast<uint32_t>(shape.id) * 7919u);
    const std::vector<Vec2> samples = samplesOf(shape);
    Vec2 lo = shape.outline[0], hi = lo;
    for (Vec2 v : shape.outline) lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)}, hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    const bool wide = hi.x - lo.x > 1.15f * (hi.y - lo.y);
    for (int n = piecesFor(shape.id); n >= popitpuzzle::kMinPieces; --n)
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const bool swap = attempt % 2 == 1 ? !wide : wide;  // rows across the longer side first
            PuzzleLevel level{shape.id, shape.totalBubbles(), shape, cut(samples, layoutFor(n), rng, swap)};
            std::string why;
            if (popitpuzzle::validateLevel(level, &why) && popitpuzzle::checkCoverage(level, &why))
                return {shape.id, shape.totalBubbles(), level.pieces, 0};
        }
    throw std::runtime_error("no fair cut for shape " + std::to_string(shape.id) + " " + shape.name);
}

std::string readAll(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    *ok = static_cast<bool>(in);
    return s.str();
}

bool verifyLevels(const std::string& shapesText, const std::string& piecesText) {
    std::string error;
    auto shapes = popit::parseBoards(shapesText, &error);
    if (!shapes) return std::cerr << "make_puzzles: shapes: " << error << "\n", false;
    auto records = popitpuzzle::parsePieces(piecesText, &error);
    if (!records) return std::cerr << "make_puzzles: pieces: " << error << "\n", false;
    bool ok = true;
    if (shapes->size() != size_t(popitpuzzle::kLevelCount) || records->size() != size_t(popitpuzzle::kLevelCount)) {
        std::cerr << "make_puzzles: " << shapes->size() << " shapes and " << records->size() << " levels, want "
                  << popitpuzzle::kLevelCount << " of each\n";
        ok = false;
    }
    for (size_t i = 0; i < records->size() && i < shapes->size(); ++i) {
        const auto& r = (*records)[i];
        if (r.index != int(i) || (*shapes)[i].id != int(i)) {
            std::cerr << "make_puzzles: level " << r.index << " out of order\n";
            ok = false;
            continue;
        }
        PuzzleLevel level{r.index, r.totalBubbles, (*shapes)[i], r.pieces};
        if (!popitpuzzle::validateLevel(level, &error) || !popitpuzzle::checkCoverage(level, &error)) {
            std::cerr << "make_puzzles: level " << i << ": " << error << "\n";
            ok = false;
        }
    }
    const auto& colors = PuzzleColors::all();
    if (colors.size() < 6) std::cerr << "make_puzzles: " << colors.size() << " colours, want at least 6\n", ok = false;
    for (const auto& c : colors)
        if (c.name.empty() || c.tint.a <= 0) std::cerr << "make_puzzles: colour without a name or tint\n", ok = false;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::string dir = POPIT_ASSET_DIR "/puzzles";
    std::string boards = POPIT_ASSET_DIR "/boards/boards.txt";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check") check = true;
        else if (!arg.empty() && arg[0] != '-') dir = arg;
        else {
            std::cerr << "usage: make_puzzles [--check] [folder]\n";
            return 2;
        }
    }
    const std::string shapesPath = dir + "/shapes.txt", piecesPath = dir + "/pieces.txt";
    try {
        std::string shapesText;
        if (check) {
            bool ok = false;
            shapesText = readAll(shapesPath, &ok);
            if (!ok) return std::cerr << "make_puzzles: cannot read " << shapesPath << "\n", 1;
        } else {
            std::vector<BoardDef> list;
            for (const auto& b : popit::loadBoardsFile(boards)) list.push_back(shapeOf(b));
            if (list.size() != size_t(popitpuzzle::kLevelCount))
                return std::cerr << "make_puzzles: " << list.size() << " valid boards in " << boards << "\n", 1;
            shapesText = kShapesHeader + popit::formatBoards(list);
        }
        std::string error;
        auto shapes = popit::parseBoards(shapesText, &error);
        if (!shapes) return std::cerr << "make_puzzles: shapes: " << error << "\n", 1;
        std::vector<popitpuzzle::PiecesRecord> records;
        for (const auto& s : *shapes) records.push_back(cutLevel(s));
        const std::string piecesText = kPiecesHeader + popitpuzzle::formatPieces(records);
        if (check) {
            bool ok = false;
            std::string committed = readAll(piecesPath, &ok);
            if (!ok) return std::cerr << "make_puzzles: cannot read " << piecesPath << "\n", 1;
            if (!verifyLevels(shapesText, committed)) return 1;
            if (committed != piecesText) {
                std::cerr << "make_puzzles: " << piecesPath << " is not what make_puzzles cuts; run make_puzzles\n";
                return 1;
            }
            std::cout << "make_puzzles: " << records.size() << " levels are up to date\n";
            return 0;
        }
        if (!verifyLevels(shapesText, piecesText)) return 1;
        std::ofstream(shapesPath, std::ios::binary) << shapesText;
        std::ofstream(piecesPath, std::ios::binary) << piecesText;
        std::cout << "make_puzzles: wrote " << shapesPath << " and " << piecesPath << "\n";
    } catch (const std::exception& e) {
        std::cerr << "make_puzzles: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
