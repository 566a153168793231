#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Scripted play: one command a line, '#' starts a comment.
namespace script {

// A place on the screen: canvas units of the screenshot (origin top left), or an object by name.
struct Target {
    bool byName = false;
    std::string name;
    float x = 0, y = 0;
};

enum class Op {
    Wait, Frames, Tap, Down, Move, Up, Drag, Slide, Key, Shot, SetPref,
    ExpectScene, ExpectPref, ExpectNoPref, ExpectSecure, ExpectActive, ExpectInactive, ExpectText, ExpectLog, ExpectLogCount,
    Dump,
};

struct Command {
    int line = 0;
    Op op = Op::Frames;
    Target target;
    Target to;          // drag: where the first object is brought
    float seconds = -1; // wait, move, drag, slide spread; < 0 when not given
    int count = 0;      // frames, log lines
    int value = 0;      // set pref, expect pref
    std::string key;    // pref key, key name, file, scene name
    std::string text;   // expected text or log text
    std::string source; // the line as written, for messages
};

// One command form. `args` is both what the README shows and what the parser reads:
//   X Y|@Name   a point or an object        @Name, @A, @B   an object
//   @Prefix*    a name prefix               S, [S]          seconds (optional at the end)
//   N           a frame count               VALUE           an integer
//   TEXT        the rest of the line        any other word  one word (a quoted one may hold spaces)
struct CommandForm {
    std::string_view words;  // "tap", "expect text"
    std::string_view args;
    Op op;
    std::string_view meaning;
};
std::span<const CommandForm> commandForms();

// The command table as Markdown, as the README shows it.
std::string commandTableMarkdown();

// Longest run a wait, move or drag may ask for.
constexpr float kMaxSeconds = 3600;
constexpr int kMaxFrames = 3600 * 60;

// Parses a whole script; on a bad line returns nothing and sets error to "line N: ...".
std::optional<std::vector<Command>> parse(std::string_view text, std::string* error);

}  // namespace script
