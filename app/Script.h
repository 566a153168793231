#pragma once
#include <optional>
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
    Wait, Frames, Tap, Down, Move, Up, Slide, Key, Shot, SetPref,
    ExpectScene, ExpectPref, ExpectNoPref, ExpectSecure, ExpectActive, ExpectInactive, ExpectText, ExpectLog,
    Dump,
};

struct Command {
    int line = 0;
    Op op = Op::Frames;
    Target target;
    float seconds = 0;  // wait, move, slide spread; < 0 when not given
    int count = 0;      // frames
    int value = 0;      // set pref, expect pref
    std::string key;    // pref key, key name, file, scene name
    std::string text;   // expected text or log text
    std::string source; // the line as written, for messages
};

// Parses a whole script; on a bad line returns nothing and sets error to "line N: ...".
std::optional<std::vector<Command>> parse(std::string_view text, std::string* error);

}  // namespace script
