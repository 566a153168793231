/*
 * Turns the boards' text into BoardDef models, decides which of them may be used, and writes
 * models back as text. Parser reads line by line and checks only form: known records, field
 * counts, numbers that parse, blocks of the declared length. validateBoard then checks meaning on
 * the finished model: ranges, winding, holes, and the room around each bubble. loadBoardsFile runs
 * the two in that order, so a board is dropped alone whether its text or its geometry is at fault.
 * insideBoard and distanceToBoardEdge serve the validator and work on outline and holes together.
 */
#include "popit/BoardData.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "popit/Geometry.h"

namespace popit {
using engine::Color;
using engine::Vec2;

namespace {

// Reading stops once the text has grown past 16 MiB (16 << 20 = 16777216 bytes), so a wrong path
// to a huge file is not taken into memory whole.
constexpr size_t kMaxFileBytes = 16u << 20;
constexpr size_t kMaxTextureName = 32;
constexpr size_t kMaxGroupName = 24;

// The fields are views into `line`, not copies. record() relies on this: it subtracts line.data()
// from a field's data() to find where a name starts, so the views must come from that same line
// and not outlive its text. A blank line gives an empty list.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave start at the line's end with nothing after it; without
        // this test they would add an empty field, and the exact field counts in want() would
        // fail.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The whole field must be used up, so "1.5x" fails although from_chars reads 1.5 from it.
// from_chars also accepts "inf" and "nan", which is why the result must be finite as well. It
// ignores the locale, so the decimal point is always '.'.
bool parseFloat(std::string_view s, float& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// An empty field, trailing characters and a value too large for int all fail; a leading '-' is
// accepted, so callers check the range.
bool parseInt(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Exactly six hex digits, with no '#' or "0x". Six digits fill 24 bits, so v cannot overflow; the
// size test alone would let "12345G" through, hence the check that parsing reached the end.
bool parseHexColor(std::string_view s, Color& out) {
    if (s.size() != 6) return false;
    uint32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = Color::rgb(v);
    return true;
}

// Plain ASCII from space to '~'. Bytes of 0x80 and up fail whether char is signed (they are
// negative, below 0x20) or unsigned (above 0x7e). An empty string passes, so callers test for that
// themselves.
bool printable(std::string_view s) {
    for (char c : s)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

// Comparisons with NaN are false, so a test such as fabs(x) > limit would let NaN through; the
// validator asks this first.
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool finite(const Color& c) {
    auto ok = [](float v) { return std::isfinite(v) && v >= 0 && v <= 1; };
    return ok(c.r) && ok(c.g) && ok(c.b) && ok(c.a);
}

// Fixed notation with three decimals, never an exponent: 1.25 becomes "1.250". A tiny negative
// such as -0.0002 rounds to "-0.000", which is written as plain zero so that equal-looking values
// give equal text.
std::string fmt(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    std::string s(buf, res.ptr);
    if (s == "-0.000") s = "0.000";
    return s;
}

// Writes what parseHexColor reads, high nibble first: a channel of 0xA5 gives 'A' (0xA5 >> 4 = 10)
// and then '5'. Alpha is not written.
std::string hex(const Color& c) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (uint8_t v : {c.r8(), c.g8(), c.b8()}) {
        s += digits[v >> 4];
        s += digits[v & 15];
    }
    return s;
}

// State of the parser inside one board.
struct Open {
    BoardDef board;
    // Which once-only records have been seen. The model's defaults cannot tell "absent" from
    // "given", so 'end' looks at these flags; `texture` serves only to catch a repeat, as that
    // record is optional.
    bool body = false, texture = false, radius = false, outline = false, bubbles = false;
    char expect = 0;  // 'v' or 'b' while a counted block is open
    // Lines the open block still needs; 0 means no block is open and any other record may come.
    size_t remaining = 0;
    // The ring that "v" lines go to, or null in a bubbles block. It points into `board`, so it is
    // set only after the Open has been moved into open_, and the holes list must not grow while
    // the block is open.
    std::vector<Vec2>* target = nullptr;
};

// One Parser reads one text: ids, boards and the line count are never reset, and run() moves the
// boards out. In skipping mode error_ points at the object's own lastError_, so a copied or moved
// Parser would write its messages into the old object.
class Parser {
public:
    // With `skipped`, a broken record costs only its own board: the error is kept, and reading
    // goes on at the next "board" line. Without, the first error rejects the whole text.
    explicit Parser(std::string* error, std::vector<std::string>* skipped = nullptr) : error_(error), skipped_(skipped) {
        if (skipped_) error_ = &lastError_;
    }

    std::optional<std::vector<BoardDef>> run(std::string_view text) {
        size_t pos = 0;
        bool skipping = false;
        // `<=` with the jump to size() + 1 lets a last line without a newline be read and still
        // ends the loop: for "a\nb" (size 3) pos goes 0, 2, 4. Text that ends in a newline gives
        // one more, empty line, which is ignored.
        while (pos <= text.size()) {
            size_t nl = text.find('\n', pos);
            std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
            pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
            // Counted before blank and comment lines are passed over, so messages give the place
            // as a text editor shows it.
            ++line_;
            // Files with Windows line ends leave a '\r' here, which would otherwise become part of
            // the last field.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            auto fields = splitFields(line);
            // This comes before record(), so blank lines and comments may also stand inside a
            // counted block without using up its count.
            if (fields.empty() || fields[0][0] == '#') continue;
            const bool boardLine = fields[0] == "board";
            if (skipping && !boardLine) continue;
            skipping = false;
            // Taken before record(), which may open or close a board; the retry below needs to
            // know how things stood when the line arrived.
            const bool wasOpen = open_.has_value();
            if (record(line, fields)) continue;
            if (!skipped_) return std::nullopt;
            skipped_->push_back(lastError_);
            open_.reset();
            // A board without its 'end' is dropped, and the board line after it read afresh.
            if (boardLine && wasOpen && record(line, fields)) continue;
            // The rest of the broken board would only give more errors ("outside a board"), so
            // everything up to the next "board" line is passed over and one fault gives one
            // message.
            skipping = true;
        }
        if (open_) {
            // The text has run out, so the error is placed at the "board" line that was never
            // closed rather than at the last line.
            line_ = open_->board.line;
            fail("board " + std::to_string(open_->board.id) + " has no 'end'");
            if (!skipped_) return std::nullopt;
            skipped_->push_back(lastError_);
        }
        return std::move(boards_);
    }

private:
    // Always returns false, so a caller can report and give up in one statement. A null error_
    // means that nobody wants the message.
    bool fail(const std::string& msg) {
        if (error_) *error_ = "line " + std::to_string(line_) + ": " + msg;
        return false;
    }
    bool want(const std::vector<std::string_view>& f, size_t n, const char* usage) {
        if (f.size() == n) return true;
        return fail(std::string("'") + std::string(f[0]) + "' needs: " + usage);
    }
    // Accepts lo..hi inclusive. The bounds are applied before a block opens, so a huge declared
    // count is turned down before any of its lines is stored. A negative number parses and then
    // falls below lo.
    bool count(std::string_view s, size_t lo, size_t hi, size_t& out) {
        int v = 0;
        if (!parseInt(s, v) || v < int(lo) || v > int(hi))
            return fail("count '" + std::string(s) + "' is not a whole number from " + std::to_string(lo) + " to " +
                        std::to_string(hi));
        out = size_t(v);
        return true;
    }
    bool number(std::string_view s, float& out) {
        if (parseFloat(s, out)) return true;
        return fail(std::string("'").append(s).append("' is not a finite number"));
    }
    bool once(bool& seen, std::string_view key) {
        if (seen) return fail("'" + std::string(key) + "' given twice");
        seen = true;
        return true;
    }
    bool startBlock(char expect, size_t n, std::vector<Vec2>* target) {
        open_->expect = expect;
        open_->remaining = n;
        open_->target = target;
        return true;
    }

    // Handles one non-empty line and returns false after fail(). A failure may leave the open
    // board half changed; that does no harm, because run() then either rejects the whole text or
    // drops that board.
    bool record(std::string_view line, const std::vector<std::string_view>& f) {
        std::string_view key = f[0];
        // An open block comes before everything else: until its count is used up only its own kind
        // of line is accepted, so an early "end" or "board" is reported as missing lines and not
        // taken as a new record.
        if (open_ && open_->remaining > 0) {
            if (key.size() != 1 || key[0] != open_->expect)
                return fail("expected " + std::to_string(open_->remaining) + " more '" + open_->expect + "' line(s)");
            --open_->remaining;
            if (key == "v") {
                if (!want(f, 3, "v <x> <y>")) return false;
                Vec2 p;
                if (!number(f[1], p.x) || !number(f[2], p.y)) return false;
                open_->target->push_back(p);
            } else {
                if (!want(f, 5, "b <x> <y> <radius> <group>")) return false;
                BubbleDef b;
                // Kept so that the validator can point at the bubble's own line later, when the
                // text is gone.
                b.line = line_;
                if (!number(f[1], b.center.x) || !number(f[2], b.center.y) || !number(f[3], b.radius)) return false;
                if (!parseInt(f[4], b.group)) return fail("group '" + std::string(f[4]) + "' is not a whole number");
                open_->board.bubbles.push_back(b);
            }
            return true;
        }
        if (key == "board") {
            if (open_) return fail("'board' before the previous board's 'end'");
            if (f.size() < 3) return fail("'board' needs: board <id> <name>");
            Open o;
            o.board.line = line_;
            if (!parseInt(f[1], o.board.id)) return fail("id '" + std::string(f[1]) + "' is not a whole number");
            // The id is taken as soon as its "board" line is read, before the board is known to be
            // complete. Range is left to validateBoard.
            if (!ids_.insert(o.board.id).second) return fail("board id " + std::to_string(o.board.id) + " used twice");
            // The name is cut from the raw line, since joining the fields again would lose its
            // inner spacing. In "board 3  Big Star" the third field starts at offset 9, so the
            // name is "Big Star"; only blanks at its end are removed.
            o.board.name = std::string(trimRight(line.substr(size_t(f[2].data() - line.data()))));
            open_ = std::move(o);
            return true;
        }
        if (!open_) return fail("'" + std::string(key) + "' outside a board");
        BoardDef& b = open_->board;
        if (key == "body") {
            if (!want(f, 2, "body <RRGGBB>") || !once(open_->body, key)) return false;
            if (!parseHexColor(f[1], b.bodyColor)) return fail("'" + std::string(f[1]) + "' is not a RRGGBB colour");
        } else if (key == "texture") {
            if (!want(f, 2, "texture <name>") || !once(open_->texture, key)) return false;
            b.bodyTexture = std::string(f[1]);
        } else if (key == "radius") {
            if (!want(f, 2, "radius <r>") || !once(open_->radius, key)) return false;
            if (!number(f[1], b.bubbleRadius)) return false;
        } else if (key == "outline") {
            size_t n = 0;
            if (!want(f, 2, "outline <n>") || !once(open_->outline, key) || !count(f[1], 3, kMaxOutlinePoints, n))
                return false;
            return startBlock('v', n, &b.outline);
        } else if (key == "hole") {
            size_t n = 0;
            if (!want(f, 2, "hole <n>") || !count(f[1], 3, kMaxOutlinePoints, n)) return false;
            // Checked before the hole is added, so the list never exceeds kMaxHoles; the pointer
            // to the new ring is taken after emplace_back, which may move the earlier ones.
            if (b.holes.size() >= kMaxHoles) return fail("more than " + std::to_string(kMaxHoles) + " holes");
            b.holes.emplace_back();
            return startBlock('v', n, &b.holes.back());
        } else if (key == "group") {
            if (f.size() < 3) return fail("'group' needs: group <RRGGBB> <label>");
            if (b.groups.size() >= kMaxGroups) return fail("more than " + std::to_string(kMaxGroups) + " groups");
            BubbleGroupDef g;
            if (!parseHexColor(f[1], g.color)) return fail("'" + std::string(f[1]) + "' is not a RRGGBB colour");
            g.name = std::string(trimRight(line.substr(size_t(f[2].data() - line.data()))));
            b.groups.push_back(std::move(g));
        } else if (key == "bubbles") {
            size_t n = 0;
            if (!want(f, 2, "bubbles <n>") || !once(open_->bubbles, key) || !count(f[1], 1, kMaxBubbles, n))
                return false;
            // Bubble lines go straight to the board's own list in record(), so this block has no
            // target ring.
            return startBlock('b', n, nullptr);
        } else if (key == "end") {
            if (!want(f, 1, "end")) return false;
            if (!open_->body) return fail("board " + std::to_string(b.id) + " has no 'body'");
            if (!open_->radius) return fail("board " + std::to_string(b.id) + " has no 'radius'");
            if (!open_->outline) return fail("board " + std::to_string(b.id) + " has no 'outline'");
            if (!open_->bubbles) return fail("board " + std::to_string(b.id) + " has no 'bubbles'");
            // `b` refers into open_, so the board is moved out before the reset that destroys it.
            // Only boards that reach this point are returned.
            boards_.push_back(std::move(b));
            open_.reset();
        } else if (key == "v" || key == "b") {
            return fail("'" + std::string(key) + "' line beyond the declared count");
        } else {
            return fail("unknown record '" + std::string(key) + "'");
        }
        return true;
    }

    std::string* error_;
    std::vector<std::string>* skipped_;
    std::string lastError_;
    int line_ = 0;
    std::optional<Open> open_;
    std::vector<BoardDef> boards_;
    std::set<int> ids_;
};

// `why` is only the end of a sentence; the caller puts the ring's name before it, as in "outline
// has 2 points (3..1024)". Size and range are settled first, so the polygon test gets at least
// three finite points.
bool checkRing(const std::vector<Vec2>& ring, std::string& why) {
    if (ring.size() < 3 || ring.size() > kMaxOutlinePoints) {
        why = "has " + std::to_string(ring.size()) + " points (3.." + std::to_string(kMaxOutlinePoints) + ")";
        return false;
    }
    for (Vec2 p : ring) {
        if (!finite(p) || std::fabs(p.x) > kMaxExtent || std::fabs(p.y) > kMaxExtent) {
            why = "has a point out of range";
            return false;
        }
    }
    if (!isSimplePolygon(ring)) {
        why = "crosses itself";
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<BoardDef>> parseBoards(std::string_view text, std::string* error) {
    return Parser(error).run(text);
}

std::vector<BoardDef> parseBoardsSkippingBroken(std::string_view text, std::vector<std::string>& errors) {
    // run() returns nothing only when no skip list was given, so with one the optional holds a
    // value, if perhaps an empty list.
    return *Parser(nullptr, &errors).run(text);
}

// Stops at the first problem. The order matters: later tests use what earlier ones settled, such
// as sound rings before the point-in-polygon tests and a group index in range before it indexes
// `used`. *error is written only on failure.
bool validateBoard(const BoardDef& b, std::string* error) {
    auto fail = [&](int line, const std::string& msg) {
        if (error) {
            *error = line > 0 ? "line " + std::to_string(line) + ": " : "";
            *error += "board " + std::to_string(b.id) + " '" + (printable(b.name) ? b.name : "?") + "': " + msg;
        }
        return false;
    };
    const int at = b.line;
    if (b.id < 0 || b.id >= kBoardCount) return fail(at, "id out of range 0.." + std::to_string(kBoardCount - 1));
    // Blanks at either end are refused because the reader strips them, so such a name would not
    // survive being written and read back.
    if (b.name.empty() || b.name.size() > kMaxNameLength || !printable(b.name) || b.name.front() == ' ' ||
        b.name.back() == ' ')
        return fail(at, "name must be 1.." + std::to_string(kMaxNameLength) + " printable characters");
    if (!finite(b.bodyColor)) return fail(at, "body colour out of range");
    if (b.bodyTexture.size() > kMaxTextureName) return fail(at, "texture name too long");
    for (char c : b.bodyTexture)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return fail(at, "texture name may hold only a-z, 0-9 and _");
    // Both present or both absent: comparing the two empty() results rejects exactly the mixed
    // cases.
    if (b.groups.empty() != b.bodyTexture.empty())
        return fail(at, "a multi-coloured board needs both a texture and bubble groups");
    if (b.groups.size() == 1 || b.groups.size() > kMaxGroups)
        return fail(at, "a multi-coloured board needs 2.." + std::to_string(kMaxGroups) + " groups");
    for (const auto& g : b.groups) {
        if (g.name.empty() || g.name.size() > kMaxGroupName || !printable(g.name))
            return fail(at, "group label must be 1.." + std::to_string(kMaxGroupName) + " printable characters");
        if (!finite(g.color)) return fail(at, "group colour out of range");
    }
    // Written as a negated "in range" so that NaN, for which both comparisons are false, is
    // rejected too.
    if (!(b.bubbleRadius >= kMinBubbleRadius && b.bubbleRadius <= kMaxBubbleRadius))
        return fail(at, "bubble radius out of range");

    std::string why;
    if (!checkRing(b.outline, why)) return fail(at, "outline " + why);
    // signedArea is positive for a counter-clockwise ring, so this one test refuses both the wrong
    // direction and a sliver. Holes run the other way, so theirs must be -0.01 or less.
    if (signedArea(b.outline) < 1.0f) return fail(at, "outline must run counter-clockwise around an area of at least 1");
    if (b.holes.size() > kMaxHoles) return fail(at, "too many holes");
    for (size_t h = 0; h < b.holes.size(); ++h) {
        const auto& hole = b.holes[h];
        std::string name = "hole " + std::to_string(h);
        if (!checkRing(hole, why)) return fail(at, name + " " + why);
        if (signedArea(hole) > -0.01f) return fail(at, name + " must run clockwise around some area");
        // If no edges cross, a hole lies wholly on one side of the outline, so testing a single
        // corner is enough.
        if (!pointInPolygon(hole[0], b.outline) || polygonsCross(hole, b.outline))
            return fail(at, name + " is not inside the outline");
        // Holes that do not cross can still lie one inside the other, and either may be the outer
        // one, so a corner of each is tested against the other.
        for (size_t k = 0; k < h; ++k)
            if (polygonsCross(hole, b.holes[k]) || pointInPolygon(hole[0], b.holes[k]) ||
                pointInPolygon(b.holes[k][0], hole))
                return fail(at, name + " meets hole " + std::to_string(k));
    }

    if (b.bubbles.empty() || b.bubbles.size() > kMaxBubbles)
        return fail(at, "needs 1.." + std::to_string(kMaxBubbles) + " bubbles");
    // Without groups there is one implied group, so 0 is the only index accepted.
    const int groupCount = b.groups.empty() ? 1 : int(b.groups.size());
    std::vector<bool> used(size_t(groupCount), false);
    for (size_t i = 0; i < b.bubbles.size(); ++i) {
        const BubbleDef& u = b.bubbles[i];
        std::string name = "bubble " + std::to_string(i);
        if (!finite(u.center) || !(u.radius >= kMinBubbleRadius && u.radius <= kMaxBubbleRadius))
            return fail(u.line, name + " has a position or radius out of range");
        if (u.group < 0 || u.group >= groupCount)
            return fail(u.line, name + " has group " + std::to_string(u.group) + " (0.." +
                                    std::to_string(groupCount - 1) + ")");
        used[size_t(u.group)] = true;
        // The side is settled before the distance is measured, because the distance to the nearest
        // edge does not say on which side of it the centre lies.
        if (!insideBoard(b, u.center)) return fail(u.line, name + " is outside the board");
        float room = distanceToBoardEdge(b, u.center);
        // A bubble needs its radius and a tenth more: radius 0.5 needs at least 0.55 to the
        // nearest edge, whether that of the outline or of a hole.
        if (room < u.radius * (1 + kMinMarginFraction))
            return fail(u.line, name + " pokes out of the board (room " + fmt(room) + " for radius " + fmt(u.radius) + ")");
        // Looking only at earlier bubbles tests each pair once and reports the later of the two.
        for (size_t j = 0; j < i; ++j) {
            const BubbleDef& w = b.bubbles[j];
            // The centres must be both radii apart plus 8% of the smaller: for 0.5 and 0.4 that is
            // 0.9 + 0.032 = 0.932. Squares are compared, which avoids a square root for every
            // pair.
            float need = u.radius + w.radius + kMinGapFraction * std::min(u.radius, w.radius);
            if ((u.center - w.center).sqrLength() < need * need)
                return fail(u.line, name + " overlaps bubble " + std::to_string(j));
        }
    }
    for (int g = 0; g < groupCount; ++g)
        if (!used[size_t(g)]) return fail(at, "group " + std::to_string(g) + " has no bubbles");
    return true;
}

// Writes each board's records in an order that parseBoards accepts. Nothing is validated here, and
// coordinates and radii are rounded to three decimals, so a board read back can differ slightly
// from the one in memory, enough to matter for a gap right at its limit.
std::string formatBoards(const std::vector<BoardDef>& boards) {
    std::ostringstream out;
    for (const BoardDef& b : boards) {
        out << "board " << b.id << ' ' << b.name << '\n';
        out << "body " << hex(b.bodyColor) << '\n';
        if (!b.bodyTexture.empty()) out << "texture " << b.bodyTexture << '\n';
        out << "radius " << fmt(b.bubbleRadius) << '\n';
        out << "outline " << b.outline.size() << '\n';
        for (Vec2 p : b.outline) out << "v " << fmt(p.x) << ' ' << fmt(p.y) << '\n';
        for (const auto& hole : b.holes) {
            out << "hole " << hole.size() << '\n';
            for (Vec2 p : hole) out << "v " << fmt(p.x) << ' ' << fmt(p.y) << '\n';
        }
        for (const auto& g : b.groups) out << "group " << hex(g.color) << ' ' << g.name << '\n';
        out << "bubbles " << b.bubbles.size() << '\n';
        for (const auto& u : b.bubbles)
            out << "b " << fmt(u.center.x) << ' ' << fmt(u.center.y) << ' ' << fmt(u.radius) << ' ' << u.group << '\n';
        out << "end\n\n";
    }
    return out.str();
}

std::vector<BoardDef> loadBoardsFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::error("boards: cannot read " + path);
        return {};
    }
    std::string text;
    char buf[65536];
    // The last read usually comes up short and sets the stream's fail state although it delivered
    // bytes; gcount() keeps those from being lost. The next read delivers none and ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, size_t(in.gcount()));
        if (text.size() > kMaxFileBytes) {
            engine::Log::error("boards: " + path + " is larger than " + std::to_string(kMaxFileBytes) + " bytes");
            return {};
        }
    }
    std::vector<std::string> broken;
    std::vector<BoardDef> parsed = parseBoardsSkippingBroken(text, broken);
    for (const auto& e : broken) engine::Log::error("boards: " + path + ": " + e + " (board skipped)");
    std::string error;
    std::vector<BoardDef> valid;
    for (auto& b : parsed) {
        // Valid boards are moved out of `parsed`, but its size stays as it was, so the summary
        // below still counts every board that parsed.
        if (validateBoard(b, &error))
            valid.push_back(std::move(b));
        else
            engine::Log::error("boards: " + path + ": " + error + " (board skipped)");
    }
    engine::Log::info("boards: loaded " + std::to_string(valid.size()) + " of " + std::to_string(parsed.size()) +
                      " boards" + (broken.empty() ? "" : ", " + std::to_string(broken.size()) + " broken records skipped"));
    return valid;
}

// The pointer refers into the caller's vector and holds only until that vector is changed or
// destroyed. If an id occurs twice, the first board wins.
const BoardDef* findBoard(const std::vector<BoardDef>& boards, int id) {
    for (const auto& b : boards)
        if (b.id == id) return &b;
    return nullptr;
}

bool insideBoard(const BoardDef& board, Vec2 p) {
    if (!pointInPolygon(p, board.outline)) return false;
    for (const auto& hole : board.holes)
        if (pointInPolygon(p, hole)) return false;
    return true;
}

// Hole edges count as much as the outline, so a point in a narrow strip between a hole and the rim
// gets the smaller of the two distances.
float distanceToBoardEdge(const BoardDef& board, Vec2 p) {
    float d = distanceToPolygon(p, board.outline);
    for (const auto& hole : board.holes) d = std::min(d, distanceToPolygon(p, hole));
    return d;
}

}  // namespace popit
