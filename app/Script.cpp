/*
 * Turns script text into a list of commands, driven by one table of command forms. Each line is
 * split into tokens, matched to the form with the longest fitting command words, and its remaining
 * tokens are read by the slots that the form's argument text spells out. The same table supplies
 * the usage part of error messages and the Markdown table, so the three stay in step. Object
 * names, key names and files are not looked up here; that is left to whoever runs the commands.
 * The first bad line ends the parse with its number and text.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>

namespace script {
namespace {

// A new form needs its line here and a case for its Op where commands are run. The argument text
// is parsed, not just shown, so its spelling decides which slots are read.
constexpr CommandForm kForms[] = {
    {"wait", "S", Op::Wait, "run the game for S seconds (60 frames a second)"},
    {"frames", "N", Op::Frames, "run the game for N frames"},
    {"tap", "X Y|@Name", Op::Tap, "press and release"},
    {"down", "X Y|@Name", Op::Down, "press"},
    {"move", "X Y|@Name [S]", Op::Move, "slide the pressed pointer there (spread over S seconds)"},
    {"up", "", Op::Up, "release"},
    {"drag", "@A @B [S]", Op::Drag,
     "press on A and slide so that A itself (wherever it moves while held) comes to rest over B, then release; "
     "fails naming both when A does not get there"},
    {"slide", "@Prefix* [S]", Op::Slide,
     "press on the first active object whose name starts with Prefix, slide through each such object in scene "
     "order, release"},
    {"key", "NAME", Op::Key, "a key press (`Escape`, `Space`, `A`, `F1`, ...)"},
    {"shot", "FILE", Op::Shot, "screenshot (PNG), relative to the script's folder"},
    {"set pref", "KEY VALUE", Op::SetPref, "store a plain integer"},
    {"expect scene", "TEXT", Op::ExpectScene, "the active scene is named TEXT"},
    {"expect pref", "KEY VALUE", Op::ExpectPref, "a plain integer is stored"},
    {"expect no-pref", "KEY", Op::ExpectNoPref, "nothing is stored under KEY"},
    {"expect secure", "KEY TEXT", Op::ExpectSecure, "a secure value is stored"},
    {"expect active", "@Name", Op::ExpectActive, "an active object of that name exists"},
    {"expect inactive", "@Name", Op::ExpectInactive, "no active object of that name exists"},
    {"expect text", "@Name TEXT", Op::ExpectText, "the object's (or its first child's) text is TEXT"},
    {"expect log", "TEXT", Op::ExpectLog, "a log line so far holds TEXT"},
    {"expect logs", "N TEXT", Op::ExpectLogCount, "exactly N log lines so far hold TEXT"},
    {"dump", "", Op::Dump, "print the scene tree with names, active flags and screen rects"},
};

// The kinds of argument a form can ask for, one for each piece of its argument text.
enum class Slot { Point, Name, Prefix, Seconds, OptionalSeconds, Count, Value, Text, Word };

// Translates a form's argument text into slots: "X Y|@Name [S]" gives Point, OptionalSeconds, and
// "KEY VALUE" gives Word, Value.
std::vector<Slot> slotsOf(std::string_view args) {
    std::vector<Slot> out;
    size_t i = 0;
    while (i < args.size()) {
        if (args[i] == ' ') {
            ++i;
            continue;
        }
        // Tested before the split at blanks, because this one piece has a blank inside it.
        constexpr std::string_view kPoint = "X Y|@Name";
        if (args.substr(i, kPoint.size()) == kPoint) {
            out.push_back(Slot::Point);
            i += kPoint.size();
            continue;
        }
        size_t end = args.find(' ', i);
        std::string_view w = args.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
        i += w.size();
        if (w.front() == '@') out.push_back(w.back() == '*' ? Slot::Prefix : Slot::Name);
        else if (w == "S") out.push_back(Slot::Seconds);
        else if (w == "[S]") out.push_back(Slot::OptionalSeconds);
        else if (w == "N") out.push_back(Slot::Count);
        else if (w == "VALUE") out.push_back(Slot::Value);
        else if (w == "TEXT") out.push_back(Slot::Text);
        else out.push_back(Slot::Word);
    }
    return out;
}

// One word of a script line, with its marks removed but remembered, since a quoted or @ word is
// not accepted as a command word.
struct Token {
    std::string text;  // without the '@' and the quotes
    bool name = false;  // written @Name or @"Name"
    bool quoted = false;
    size_t start = 0;  // where it starts in the line
};

std::string trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// Splits a line into words; "..." (also after '@') is one word that may hold spaces. A '#' outside
// quotes starts a comment. False on an unclosed quote.
bool tokenize(const std::string& line, std::vector<Token>& out, size_t& commentAt) {
    commentAt = line.size();
    size_t i = 0;
    while (i < line.size()) {
        char ch = line[i];
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++i;
            continue;
        }
        // Reached only at the start of a word, so "a#b" stays one word while "a #b" is cut after
        // "a".
        if (ch == '#') {
            commentAt = i;
            return true;
        }
        Token t;
        t.start = i;
        if (ch == '@') {
            t.name = true;
            ++i;
        }
        // A quote counts only at the start of a word or right after '@'; further on it is an
        // ordinary character.
        if (i < line.size() && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            t.quoted = true;
            t.text = line.substr(i + 1, close - i - 1);
            i = close + 1;
        }
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
        out.push_back(std::move(t));
    }
    return true;
}

// The whole string must be a number. from_chars also reads "inf" and "nan", which the last test
// refuses.
bool number(const std::string& s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}
bool integer(const std::string& s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string usage(const CommandForm& f) {
    return std::string(f.words) + (f.args.empty() ? "" : " ") + std::string(f.args);
}

// Reads the arguments of one form; on a mismatch sets why.
bool readArgs(const CommandForm& f, const std::string& line, const std::vector<Token>& tok, size_t i, Command& c,
              std::string& why) {
    // Walks the slots and the tokens side by side, with i on the next unread token. A slot takes
    // one token, two for a point given as X Y, or the rest of the line.
    auto slots = slotsOf(f.args);
    int names = 0;
    bool oneWordName = false;  // an unquoted name that stopped at its first word
    // An empty reason stands for the form's usage, which parse recognises and puts "takes" in
    // front of.
    auto bad = [&](const std::string& what) {
        why = what.empty() ? usage(f) : what;
        return false;
    };
    for (size_t k = 0; k < slots.size(); ++k) {
        Slot s = slots[k];
        bool last = k + 1 == slots.size();
        // Running out of tokens is fine only here; seconds then stays at -1, which marks it as not
        // given.
        if (s == Slot::OptionalSeconds && i >= tok.size()) break;
        if (i >= tok.size()) return bad("");
        const Token& t = tok[i];
        switch (s) {
            case Slot::Point:
                if (!t.name) {
                    if (i + 1 >= tok.size() || !number(t.text, c.target.x) || !number(tok[i + 1].text, c.target.y))
                        return bad("");
                    i += 2;
                    break;
                }
                // A point written as @Name is read just like a name slot.
                [[fallthrough]];
            case Slot::Name:
            case Slot::Prefix: {
                if (!t.name) return bad("");
                // The first name goes to target and the second to to, so "drag @A @B" brings
                // target over to.
                Target& target = names++ == 0 ? c.target : c.to;
                target.byName = true;
                if (!t.quoted && last) {
                    // Nothing can follow: the name runs to the end of the line (`tap @Fidget 12`).
                    target.name = trim(std::string_view(line).substr(t.start + 1));
                    i = tok.size();
                } else {
                    target.name = t.text;
                    // Remembered for the leftover check below: in "move @Big Box 1" the name stops
                    // at "Big", and the advice to quote it helps more than the usage.
                    oneWordName = oneWordName || !t.quoted;
                    ++i;
                }
                // The star is required but not stored: "@Bubble*" leaves the prefix "Bubble", and
                // a bare "@*" is refused by the empty test below.
                if (s == Slot::Prefix) {
                    if (target.name.empty() || target.name.back() != '*') return bad("slide takes a prefix ending in *");
                    target.name.pop_back();
                }
                if (target.name.empty()) return bad("");
                break;
            }
            case Slot::Seconds:
            case Slot::OptionalSeconds:
                if (!number(t.text, c.seconds) || c.seconds < 0 || c.seconds > kMaxSeconds)
                    return bad("seconds are a number from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)));
                ++i;
                break;
            case Slot::Count:
                if (!integer(t.text, c.count) || c.count < 0 || c.count > kMaxFrames)
                    return bad("a count is a whole number from 0 to " + std::to_string(kMaxFrames));
                ++i;
                break;
            case Slot::Value:
                if (!integer(t.text, c.value)) return bad("");
                ++i;
                break;
            case Slot::Word:
                c.key = t.text;
                ++i;
                break;
            case Slot::Text:
                // Cut from the line instead of joined from tokens, so inner spacing and quotes
                // stay as written.
                c.text = trim(std::string_view(line).substr(t.start));
                i = tok.size();
                break;
        }
    }
    if (i < tok.size()) {
        if (oneWordName) return bad("a name with spaces is quoted, as in @\"Bubble 3\"");
        return bad("");
    }
    return true;
}

}  // namespace

std::span<const CommandForm> commandForms() { return kForms; }

std::string commandTableMarkdown() {
    std::string out = "| command | what it does |\n|---|---|\n";
    for (const auto& f : kForms) {
        std::string u = usage(f);
        std::string escaped;
        for (char ch : u) {
            // A bare pipe would end the table cell even inside backquotes, so "X Y|@Name" is
            // written with a backslash before the pipe.
            if (ch == '|') escaped += '\\';
            escaped += ch;
        }
        out += "| `" + escaped + "` | " + std::string(f.meaning) + " |\n";
    }
    return out;
}

// An empty script, or one of comments alone, gives an empty list and not a failure.
std::optional<std::vector<Command>> parse(std::string_view text, std::string* error) {
    std::vector<Command> out;
    int lineNo = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string raw(text.substr(start, end - start));
        start = end + 1;
        ++lineNo;
        std::vector<Token> tok;
        size_t commentAt = 0;
        bool closed = tokenize(raw, tok, commentAt);
        std::string line = trim(std::string_view(raw).substr(0, commentAt));
        auto fail = [&](const std::string& why) {
            if (error) *error = "line " + std::to_string(lineNo) + ": " + why + ": " + line;
            return std::nullopt;
        };
        // Must come before the empty test: a line whose first word has the open quote yields no
        // tokens and would otherwise be skipped silently.
        if (!closed) return fail("a quote is not closed");
        if (tok.empty()) continue;
        // Token offsets are into the raw line; re-read them into the trimmed one.
        size_t lead = raw.find_first_not_of(" \t\r");
        // readArgs cuts names and texts out of the trimmed line. With two leading blanks, "  tap
        // @A" has its name at 6 in the raw line and at 4 in the trimmed one.
        for (auto& t : tok) t.start -= lead;

        const CommandForm* form = nullptr;
        size_t used = 0;
        bool firstKnown = false;
        for (const auto& f : kForms) {
            std::vector<Token> fw;
            size_t ignored = 0;
            tokenize(std::string(f.words), fw, ignored);
            if (fw[0].text == tok[0].text) firstKnown = true;
            // Keeps the longest match whatever the table's order, and skips forms with more words
            // than the line has.
            if (fw.size() > tok.size() || fw.size() <= used) continue;
            bool match = true;
            for (size_t k = 0; k < fw.size() && match; ++k) match = !tok[k].quoted && !tok[k].name && fw[k].text == tok[k].text;
            if (match) {
                form = &f;
                used = fw.size();
            }
        }
        if (!form) {
            // Every expectation starts with the same word, so the second word is the one to name;
            // listing all the forms would bury it.
            if (tok[0].text == "expect" && tok.size() >= 2) return fail("unknown expectation '" + tok[1].text + "'");
            if (firstKnown) {
                std::string forms;
                for (const auto& f : kForms)
                    if (f.words.substr(0, f.words.find(' ')) == tok[0].text) forms += (forms.empty() ? "" : ", ") + usage(f);
                return fail("takes " + forms);
            }
            return fail("unknown command '" + tok[0].text + "'");
        }
        Command c;
        c.line = lineNo;
        c.source = line;
        c.op = form->op;
        std::string why;
        // Reading starts after the command words: used is 2 for "expect text" and 1 for "tap".
        if (!readArgs(*form, line, tok, used, c, why)) return fail(why == usage(*form) ? "takes " + why : why);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace script
