/*
 * Checks the text format for boards, the rules a board has to meet and the geometry beneath them.
 * The committed board file feeds the layout, distinctness, round-trip and recovery tests, while
 * the rejection tests start from a small valid board and spoil it in one way per case. Text goes
 * either through a strict parser that refuses the whole of it on an error, or through one that
 * drops broken boards and collects messages; the validator then judges boards that parsed. The
 * loader test runs on real files and reads the outcome from the returned boards and the log.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "popit/BoardData.h"
#include "popit/Geometry.h"

using namespace popit;
using engine::Vec2;

namespace {

// Binary mode keeps the bytes as stored, line ends included. A file that cannot be opened gives an
// empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file is read on the first call only, and the text lives until the program ends, so callers
// may hold the reference.
const std::string& committedText() {
    static const std::string text = readFile(POPIT_ASSET_DIR "/boards/boards.txt");
    return text;
}

// What the game does with a text: parse, then validate every board.
bool accept(std::string_view text, std::string* error) {
    auto boards = parseBoards(text, error);
    if (!boards) return false;
    for (const auto& b : *boards)
        if (!validateBoard(b, error)) return false;
    return true;
}

// A 4 x 4 square, two bubble groups in a 3 x 3 grid of bubbles.
const char* kTiny =
    "# a tiny board\n"          // 1
    "board 0 Tiny\n"            // 2
    "body FFB3C7\n"             // 3
    "texture rainbow_rows\n"    // 4
    "radius 0.5\n"              // 5
    "outline 4\n"               // 6
    "v -2 -2\n"                 // 7
    "v 2 -2\n"                  // 8
    "v 2 2\n"                   // 9
    "v -2 2\n"                  // 10
    "group FF9AA2 red\n"        // 11
    "group 9AD0FF blue\n"       // 12
    "bubbles 9\n"               // 13
    "b -1.2 1.2 0.5 0\n"        // 14
    "b 0 1.2 0.5 0\n"           // 15
    "b 1.2 1.2 0.5 0\n"         // 16
    "b -1.2 0 0.5 1\n"          // 17
    "b 0 0 0.5 1\n"             // 18
    "b 1.2 0 0.5 1\n"           // 19
    "b -1.2 -1.2 0.5 1\n"       // 20
    "b 0 -1.2 0.5 1\n"          // 21
    "b 1.2 -1.2 0.5 1\n"        // 22
    "end\n";                    // 23

// kTiny with some lines replaced (nullptr deletes the line).
std::string edited(const std::vector<std::pair<int, const char*>>& edits) {
    // Edits are keyed by line numbers of the unedited kTiny, counted from 1. A replacement may
    // hold a newline and so become two lines, which moves the later lines of the result down by
    // one.
    std::istringstream in(kTiny);
    std::string out, line;
    for (int n = 1; std::getline(in, line); ++n) {
        bool replaced = false;
        for (const auto& [at, text] : edits)
            if (at == n) {
                if (text) out += std::string(text) + "\n";
                replaced = true;
            }
        if (!replaced) out += line + "\n";
    }
    return out;
}

BoardDef tinyBoard() {
    auto boards = parseBoards(kTiny, nullptr);
    return boards ? boards->at(0) : BoardDef{};
}

// Which points of a grid over the board square lie on the board.
std::vector<bool> mask(const BoardDef& b) {
    // Samples run row by row, 0.1 apart, about 92 to a side. Every board is sampled in the same
    // order, so equal indices in two masks mean the same point.
    std::vector<bool> m;
    for (float y = -4.55f; y < 4.6f; y += 0.1f)
        for (float x = -4.55f; x < 4.6f; x += 0.1f) m.push_back(insideBoard(b, {x, y}));
    return m;
}

}  // namespace

// Boards are laid out evenly: nowhere inside a body is there room for a bubble of the board's usual
// size clear of the edge and of every bubble (an empty end or strip), and the boards with features
// (faces, buttons, a flower's heart) show them in bubbles of more than one size.
TEST(BoardData, CommittedLayoutsFillTheirOutlinesAndUseMixedSizes) {
    std::string error;
    auto boards = parseBoards(committedText(), &error);
    ASSERT_TRUE(boards) << error;
    // Matched by exact board name: a board that is renamed has to be renamed here too, or the size
    // check no longer applies to it.
    const std::set<std::string> featured = {"Flower", "Cat Face", "Bear Face", "Bunny Face", "Panda", "Owl",
                                            "Gamepad", "Avocado", "Car", "Fish", "Turtle"};
    for (const BoardDef& b : *boards) {
        std::vector<float> radii;
        for (const auto& u : b.bubbles) radii.push_back(u.radius);
        std::sort(radii.begin(), radii.end());
        // The median radius: with 9 bubbles it is the fifth smallest, so a few large or tiny
        // feature bubbles do not shift what counts as usual.
        const float usual = radii[radii.size() / 2];
        float emptiest = 0;
        engine::Vec2 where;
        for (float y = -kMaxExtent; y <= kMaxExtent; y += 0.15f)
            for (float x = -kMaxExtent; x <= kMaxExtent; x += 0.15f) {
                const engine::Vec2 p{x, y};
                if (!insideBoard(b, p)) continue;
                float room = distanceToBoardEdge(b, p);
                // What is left is the radius of the largest circle around p that crosses neither
                // the edge nor a bubble. Inside a bubble it is negative and cannot raise emptiest,
                // which starts at 0.
                for (const auto& u : b.bubbles) room = std::min(room, (p - u.center).length() - u.radius);
                if (room > emptiest) emptiest = room, where = p;
            }
        EXPECT_LT(emptiest, usual) << b.name << ": room for a bubble at " << where.x << ", " << where.y;
        if (featured.count(b.name)) {
            EXPECT_GT(radii.back(), radii.front() * 1.2f) << b.name << " has one bubble size";
        }
    }
}

TEST(BoardData, CommittedBoardsAreValidAndDistinct) {
    std::string error;
    auto boards = parseBoards(committedText(), &error);
    ASSERT_TRUE(boards) << error;
    ASSERT_EQ(boards->size(), size_t(kBoardCount));
    std::set<std::string> names;
    int multi = 0;
    for (size_t i = 0; i < boards->size(); ++i) {
        const BoardDef& b = (*boards)[i];
        EXPECT_EQ(b.id, int(i)) << "boards are listed in id order";
        EXPECT_TRUE(validateBoard(b, &error)) << error;
        EXPECT_GE(b.totalBubbles(), 9) << b.name;
        EXPECT_LE(b.totalBubbles(), 100) << b.name;
        EXPECT_TRUE(names.insert(b.name).second) << "name used twice: " << b.name;
        multi += b.multiColor();
    }
    EXPECT_GE(multi, 8);
    // Outlines differ clearly: at least 3% of their joint area belongs to only one of them.
    std::vector<std::vector<bool>> masks;
    for (const auto& b : *boards) masks.push_back(mask(b));
    for (size_t i = 0; i < masks.size(); ++i)
        for (size_t j = i + 1; j < masks.size(); ++j) {
            int either = 0, one = 0;
            for (size_t k = 0; k < masks[i].size(); ++k) {
                either += masks[i][k] || masks[j][k];
                one += masks[i][k] != masks[j][k];
            }
            // Here either counts the samples on at least one of the two boards, and one those on
            // exactly one. With 2000 in either, at least 60 have to differ; the division rounds
            // down.
            EXPECT_GE(one, either * 3 / 100) << (*boards)[i].name << " and " << (*boards)[j].name << " look alike";
        }
}

TEST(BoardData, FormatReadsBack) {
    auto boards = parseBoards(committedText(), nullptr);
    ASSERT_TRUE(boards);
    std::string error;
    // The text has to carry enough digits for each number, because the radii below are compared
    // with EXPECT_EQ, without a tolerance.
    auto again = parseBoards(formatBoards(*boards), &error);
    ASSERT_TRUE(again) << error;
    ASSERT_EQ(again->size(), boards->size());
    for (size_t i = 0; i < boards->size(); ++i) {
        const BoardDef &a = (*boards)[i], &b = (*again)[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.bodyColor, b.bodyColor);
        EXPECT_EQ(a.bodyTexture, b.bodyTexture);
        EXPECT_EQ(a.bubbleRadius, b.bubbleRadius);
        EXPECT_EQ(a.outline, b.outline);
        EXPECT_EQ(a.holes, b.holes);
        ASSERT_EQ(a.groups.size(), b.groups.size());
        for (size_t g = 0; g < a.groups.size(); ++g) {
            EXPECT_EQ(a.groups[g].name, b.groups[g].name);
            EXPECT_EQ(a.groups[g].color, b.groups[g].color);
        }
        ASSERT_EQ(a.bubbles.size(), b.bubbles.size());
        for (size_t k = 0; k < a.bubbles.size(); ++k) {
            EXPECT_EQ(a.bubbles[k].center, b.bubbles[k].center);
            EXPECT_EQ(a.bubbles[k].radius, b.bubbles[k].radius);
            EXPECT_EQ(a.bubbles[k].group, b.bubbles[k].group);
        }
    }
}

TEST(BoardData, MalformedTextIsRejectedWithItsLine) {
    std::string error;
    ASSERT_TRUE(accept(kTiny, &error)) << error;
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> edits;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"truncated bubble line", {{16, "b 1.2 1.2 0.5"}}, 16, "needs"},
        {"truncated vertex line", {{8, "v 2"}}, 8, "needs"},
        {"NaN coordinate", {{15, "b nan 1.2 0.5 0"}}, 15, "finite"},
        {"infinite radius", {{5, "radius inf"}}, 5, "finite"},
        {"number with trailing junk", {{9, "v 2 2x"}}, 9, "finite"},
        {"bubble outside the board", {{22, "b 2.5 -1.2 0.5 1"}}, 22, "outside"},
        {"bubble poking over the edge", {{22, "b 1.6 -1.2 0.5 1"}}, 22, "pokes out"},
        {"overlapping bubbles", {{19, "b 0.6 0 0.5 1"}}, 19, "overlaps"},
        {"group index past the groups", {{21, "b 0 -1.2 0.5 2"}}, 21, "group 2"},
        {"negative group index", {{21, "b 0 -1.2 0.5 -1"}}, 21, "group -1"},
        {"fewer bubbles than declared", {{13, "bubbles 10"}}, 23, "more 'b'"},
        {"more bubbles than declared", {{13, "bubbles 8"}}, 22, "beyond"},
        {"file ends inside a board", {{23, nullptr}}, 2, "no 'end'"},
        {"unknown record", {{4, "texure rainbow_rows"}}, 4, "unknown"},
        {"bad colour", {{3, "body FFB3C"}}, 3, "colour"},
        {"record twice", {{5, "radius 0.5\nradius 0.6"}}, 6, "twice"},
        {"self-crossing outline", {{9, "v -2 2"}, {10, "v 2 2"}}, 2, "crosses"},
        {"clockwise outline", {{8, "v -2 2"}, {10, "v 2 -2"}}, 2, "counter-clockwise"},
        {"texture name with a path in it", {{4, "texture ../boards"}}, 2, "texture"},
        {"duplicate board id", {{23, "end\nboard 0 Again"}}, 24, "used twice"},
        {"record outside a board", {{2, "# no board"}}, 3, "outside a board"},
    };
    for (const auto& c : cases) {
        error.clear();
        EXPECT_FALSE(accept(edited(c.edits), &error)) << c.what;
        std::string want = "line " + std::to_string(c.line) + ":";
        EXPECT_EQ(error.rfind(want, 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

TEST(BoardData, ValidatorChecksBoardsBuiltInCode) {
    struct Case {
        const char* what;
        void (*spoil)(BoardDef&);
    };
    // The added group gets index 2 while the bubbles use only 0 and 1. Both hole triangles run
    // clockwise, like the hole in the Geometry test, so it is their place that is wrong: one
    // crosses the right edge at x = 2, the other lies within the middle bubble.
    const Case cases[] = {
        {"NaN bubble centre", [](BoardDef& b) { b.bubbles[0].center.x = std::nanf(""); }},
        {"NaN outline point", [](BoardDef& b) { b.outline[1].y = std::nanf(""); }},
        {"colour out of range", [](BoardDef& b) { b.groups[1].color.r = 2; }},
        {"id past the board list", [](BoardDef& b) { b.id = kBoardCount; }},
        {"groups without a texture", [](BoardDef& b) { b.bodyTexture.clear(); }},
        {"a group no bubble uses", [](BoardDef& b) { b.groups.push_back({"green", engine::Color::rgb(0xA8E6A1)}); }},
        {"hole crossing the outline", [](BoardDef& b) { b.holes.push_back({{1.5f, 1.5f}, {2.5f, 1.5f}, {2.0f, 1.0f}}); }},
        {"hole over a bubble", [](BoardDef& b) { b.holes.push_back({{-0.3f, -0.3f}, {0, 0.3f}, {0.3f, -0.3f}}); }},
        {"no bubbles", [](BoardDef& b) { b.bubbles.clear(); }},
    };
    std::string error;
    ASSERT_TRUE(validateBoard(tinyBoard(), &error)) << error;
    for (const auto& c : cases) {
        BoardDef b = tinyBoard();
        c.spoil(b);
        EXPECT_FALSE(validateBoard(b, &error)) << c.what;
    }
    // Sizes mixed: a small bubble fits in the hollow between four big ones with the gap the
    // smaller one needs, and one a little bigger does not.
    for (auto [radius, fits] : {std::pair{0.3f, true}, std::pair{0.33f, false}}) {
        BoardDef b = tinyBoard();
        b.bubbles.push_back({{-0.6f, 0.6f}, radius, 0, 0});
        EXPECT_EQ(validateBoard(b, &error), fits) << radius << ": " << error;
    }
}

TEST(BoardData, LoaderKeepsTheValidBoardsAndLogsTheRest) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("board_data_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string bad = std::string(kTiny);
    bad.replace(bad.find("board 0 Tiny"), 12, "board 1 Spoilt");
    bad.replace(bad.find("b 1.2 0 0.5 1"), 13, "b 0.6 0 0.5 1");  // overlaps its neighbour, line 42
    {
        // The unnamed stream closes at the end of the statement, so the text is written out before
        // the loader reads it.
        std::ofstream(dir / "boards.txt") << kTiny << bad;
    }
    engine::Log::setQuiet(true);
    engine::Log::clear();
    auto boards = loadBoardsFile((dir / "boards.txt").string());
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].name, "Tiny");
    EXPECT_TRUE(engine::Log::contains("line 42: board 1 'Spoilt': bubble 5 overlaps bubble 4"));
    EXPECT_EQ(findBoard(boards, 0), &boards[0]);
    EXPECT_EQ(findBoard(boards, 1), nullptr);

    engine::Log::clear();
    EXPECT_TRUE(loadBoardsFile((dir / "missing.txt").string()).empty());
    EXPECT_TRUE(engine::Log::contains("cannot read"));
    {
        std::ofstream(dir / "broken.txt") << "board 0 Tiny\nbody FFB3C7\nv 1 2\n";
    }
    engine::Log::clear();
    EXPECT_TRUE(loadBoardsFile((dir / "broken.txt").string()).empty());
    EXPECT_TRUE(engine::Log::contains("line 3:"));
    {
        std::ofstream(dir / "one_broken.txt") << "board 0 Tiny\nbody FFB3C7\nv 1 2\n" << bad;
    }
    engine::Log::clear();
    // The broken board 0 goes, board 1 is still checked by the validator.
    EXPECT_TRUE(loadBoardsFile((dir / "one_broken.txt").string()).empty());
    EXPECT_TRUE(engine::Log::contains("line 3: 'v' line beyond the declared count (board skipped)"));
    EXPECT_TRUE(engine::Log::contains("overlaps bubble 4"));
    // Quiet mode is a static setting that outlasts this test, so it is switched back off.
    engine::Log::setQuiet(false);
    fs::remove_all(dir);
}

// One syntax error in the file once dropped every board; now it costs only the board it is in.
TEST(BoardData, BrokenRecordSkipsOnlyItsBoard) {
    // The committed file with board 5's record damaged in one way each.
    const std::string& text = committedText();
    // The newline in front ties the match to a line start, and the space after the digit keeps out
    // ids such as 50; adding 1 steps past the newline.
    const size_t board5 = text.find("\nboard 5 ") + 1, board6 = text.find("\nboard 6 ") + 1;
    ASSERT_LT(board5, board6);
    const std::string record5 = text.substr(board5, board6 - board5);
    auto withBoard5 = [&](const std::string& replacement) {
        return text.substr(0, board5) + replacement + text.substr(board6);
    };
    auto firstLine = [](const std::string& r, const char* key) { return r.find(std::string("\n") + key) + 1; };
    std::string badNumber = record5, unknown = record5, noEnd = record5, shortBlock = record5;
    badNumber.replace(firstLine(badNumber, "v "), 1, "v x");
    unknown.insert(firstLine(unknown, "radius"), "sparkle 3\n");
    noEnd.erase(noEnd.rfind("end"), 3);
    // Removes the first bubble line with its newline, while the declared count stays as it was.
    shortBlock.erase(firstLine(shortBlock, "b "), shortBlock.find('\n', firstLine(shortBlock, "b ")) + 1 - firstLine(shortBlock, "b "));
    struct Case { const char* label; std::string text; size_t boards; };
    // The file holds 46 boards, so 45 means that only the damaged one is lost. With board 5 given
    // twice one copy still counts, and stray lines belong to no board, so both of those cases keep
    // 46.
    const Case cases[] = {
        {"a coordinate that is no number", withBoard5(badNumber), 45},
        {"an unknown record", withBoard5(unknown), 45},
        {"no end before the next board", withBoard5(noEnd), 45},
        {"a counted block one line short", withBoard5(shortBlock), 45},
        {"board 5 twice", withBoard5(record5 + record5), 46},
        {"stray lines between boards", withBoard5("v 1 2\nnonsense\n" + record5), 46},
        {"the last board cut off", text.substr(0, text.rfind("end")), 45},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        std::vector<BoardDef> boards = parseBoardsSkippingBroken(c.text, errors);
        EXPECT_EQ(boards.size(), c.boards) << c.label;
        ASSERT_FALSE(errors.empty()) << c.label;
        EXPECT_EQ(errors[0].rfind("line ", 0), 0u) << c.label << ": " << errors[0];
        // The neighbours on both sides have to survive, which shows that reading picks up again
        // after the damage.
        EXPECT_NE(findBoard(boards, 4), nullptr) << c.label;
        EXPECT_NE(findBoard(boards, 6), nullptr) << c.label;
        std::string error;
        EXPECT_FALSE(parseBoards(c.text, &error)) << c.label << ": the checking tool stays strict";
    }
}

TEST(Geometry, InsideAndDistanceOnAConcaveBoardWithAHole) {
    // An L shape (the notch is the top-right quarter) with a square hole in its bottom-left arm.
    BoardDef b;
    b.outline = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};
    // The hole winds clockwise and the outline counter-clockwise, which gives their signed areas
    // the opposite signs checked at the end.
    b.holes = {{{0.5f, 0.5f}, {0.5f, 1.5f}, {1.5f, 1.5f}, {1.5f, 0.5f}}};
    struct Case {
        Vec2 p;
        bool inside;
        // Measured to the nearest edge of the outline or the hole, and positive on both sides of
        // it.
        float distance;
    };
    // At (1.75, 1) the hole's side at x = 1.5 is 0.25 away and the notch's corner (2, 2) about
    // 1.03, so the hole decides.
    const Case cases[] = {
        {{3, 1}, true, 1.0f},          // in the right arm
        {{3, 3}, false, 1.0f},         // in the notch, 1 from both inner edges
        {{1, 1}, false, 0.5f},         // in the hole
        {{1, 3}, true, 1.0f},          // in the top arm
        {{5, 1}, false, 1.0f},         // right of the board
        {{1.75f, 1}, true, 0.25f},     // between the hole and the notch, nearest the hole
        {{2.5f, 2.5f}, false, 0.5f},   // in the notch, near its inner corner
        {{-1, -1}, false, std::sqrt(2.0f)},  // off a corner
    };
    for (const auto& c : cases) {
        EXPECT_EQ(insideBoard(b, c.p), c.inside) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(distanceToBoardEdge(b, c.p), c.distance, 1e-5f) << c.p.x << "," << c.p.y;
    }
    EXPECT_TRUE(pointInPolygon({3, 1}, b.outline));
    EXPECT_FALSE(pointInPolygon({3, 3}, b.outline));
    EXPECT_NEAR(distanceToPolygon({3, 3}, b.outline), 1.0f, 1e-5f);
    EXPECT_GT(signedArea(b.outline), 0);
    EXPECT_LT(signedArea(b.holes[0]), 0);
    EXPECT_TRUE(isSimplePolygon(b.outline));
    // The edges from (0, 0) to (2, 2) and from (2, 0) to (0, 2) cross at (1, 1).
    EXPECT_FALSE(isSimplePolygon(std::vector<Vec2>{{0, 0}, {2, 2}, {2, 0}, {0, 2}}));  // bow tie
}
