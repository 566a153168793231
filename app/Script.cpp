#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace script {
namespace {

std::string trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> w;
    for (std::string t; in >> t;) w.push_back(t);
    return w;
}

bool number(const std::string& s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}
bool integer(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The rest of the line after the first n words (texts may hold spaces).
std::string restAfter(const std::string& line, int n) {
    size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return {};
    }
    return trim(line.substr(pos));
}

// "@Name" (a name may hold spaces: "@Fidget 3") or "X Y". Consumes words from index i.
bool target(const std::string& line, const std::vector<std::string>& w, size_t i, Target& t, std::string& restName,
            bool nameTakesRest) {
    if (i >= w.size()) return false;
    if (w[i][0] == '@') {
        t.byName = true;
        if (nameTakesRest) {
            t.name = restAfter(line, static_cast<int>(i)).substr(1);
        } else {
            t.name = w[i].substr(1);
        }
        restName = t.name;
        return !t.name.empty();
    }
    return i + 1 < w.size() && number(w[i], t.x) && number(w[i + 1], t.y);
}

}  // namespace

std::optional<std::vector<Command>> parse(std::string_view text, std::string* error) {
    std::vector<Command> out;
    int lineNo = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        std::string line = trim(raw.substr(0, raw.find('#')));
        if (line.empty()) {
            if (end == text.size()) break;
            continue;
        }
        auto w = words(line);
        Command c;
        c.line = lineNo;
        c.source = line;
        c.seconds = -1;
        const std::string& op = w[0];
        auto fail = [&](const std::string& why) {
            if (error) *error = "line " + std::to_string(lineNo) + ": " + why + ": " + line;
            return std::nullopt;
        };
        std::string name;
        if (op == "wait") {
            c.op = Op::Wait;
            if (w.size() != 2 || !number(w[1], c.seconds) || c.seconds < 0) return fail("wait takes seconds");
        } else if (op == "frames") {
            c.op = Op::Frames;
            if (w.size() != 2 || !integer(w[1], c.count) || c.count < 0) return fail("frames takes a count");
        } else if (op == "tap" || op == "down") {
            c.op = op == "tap" ? Op::Tap : Op::Down;
            if (!target(line, w, 1, c.target, name, true)) return fail(op + " takes X Y or @Name");
            if (!c.target.byName && w.size() != 3) return fail(op + " takes X Y or @Name");
        } else if (op == "move") {
            c.op = Op::Move;
            // move X Y [S] | move @Name [S]: a trailing number is the spread when it is not part of X Y.
            if (w.size() >= 2 && w[1][0] == '@') {
                float s;
                size_t n = w.size();
                if (n >= 3 && number(w[n - 1], s)) {
                    c.seconds = s;
                    std::string head = line.substr(0, line.rfind(w[n - 1]));
                    if (!target(trim(head), words(trim(head)), 1, c.target, name, true)) return fail("bad target");
                } else if (!target(line, w, 1, c.target, name, true)) {
                    return fail("move takes @Name");
                }
            } else {
                if (w.size() < 3 || w.size() > 4 || !target(line, w, 1, c.target, name, false))
                    return fail("move takes X Y [S]");
                if (w.size() == 4 && !number(w[3], c.seconds)) return fail("bad seconds");
            }
        } else if (op == "up") {
            c.op = Op::Up;
            if (w.size() != 1) return fail("up takes nothing");
        } else if (op == "slide") {
            c.op = Op::Slide;
            if (w.size() < 2 || w[1][0] != '@') return fail("slide takes @Prefix*");
            std::string pattern = line.substr(line.find('@') + 1);
            float s;
            auto pw = words(pattern);
            if (pw.size() >= 2 && number(pw.back(), s)) {
                c.seconds = s;
                pattern = trim(pattern.substr(0, pattern.rfind(pw.back())));
            }
            if (pattern.empty() || pattern.back() != '*') return fail("slide takes a prefix ending in *");
            c.target.byName = true;
            c.target.name = pattern.substr(0, pattern.size() - 1);
        } else if (op == "key") {
            c.op = Op::Key;
            if (w.size() != 2) return fail("key takes a key name");
            c.key = w[1];
        } else if (op == "shot") {
            c.op = Op::Shot;
            if (w.size() != 2) return fail("shot takes a file name");
            c.key = w[1];
        } else if (op == "set") {
            c.op = Op::SetPref;
            if (w.size() != 4 || w[1] != "pref" || !integer(w[3], c.value)) return fail("set pref KEY VALUE");
            c.key = w[2];
        } else if (op == "dump") {
            c.op = Op::Dump;
        } else if (op == "expect") {
            if (w.size() < 2) return fail("expect what?");
            const std::string& what = w[1];
            if (what == "scene") {
                c.op = Op::ExpectScene;
                c.key = restAfter(line, 2);
                if (c.key.empty()) return fail("expect scene NAME");
            } else if (what == "pref") {
                c.op = Op::ExpectPref;
                if (w.size() != 4 || !integer(w[3], c.value)) return fail("expect pref KEY VALUE");
                c.key = w[2];
            } else if (what == "no-pref") {
                c.op = Op::ExpectNoPref;
                if (w.size() != 3) return fail("expect no-pref KEY");
                c.key = w[2];
            } else if (what == "secure") {
                c.op = Op::ExpectSecure;
                if (w.size() < 4) return fail("expect secure KEY VALUE");
                c.key = w[2];
                c.text = restAfter(line, 3);
            } else if (what == "active" || what == "inactive") {
                c.op = what == "active" ? Op::ExpectActive : Op::ExpectInactive;
                if (!target(line, w, 2, c.target, name, true) || !c.target.byName) return fail("expect " + what + " @Name");
            } else if (what == "text") {
                c.op = Op::ExpectText;
                // expect text @Name TEXT: the name is one word here; use '_' free names or quote-free text.
                if (w.size() < 4 || w[2][0] != '@') return fail("expect text @Name TEXT");
                c.target.byName = true;
                c.target.name = w[2].substr(1);
                c.text = restAfter(line, 3);
            } else if (what == "log") {
                c.op = Op::ExpectLog;
                c.text = restAfter(line, 2);
                if (c.text.empty()) return fail("expect log TEXT");
            } else {
                return fail("unknown expectation '" + what + "'");
            }
        } else {
            return fail("unknown command '" + op + "'");
        }
        out.push_back(std::move(c));
        if (end == text.size()) break;
    }
    return out;
}

}  // namespace script
