/*
 * Turns a written key name, in upper or lower case, into a key code: fixed words first, then
 * single characters and function keys, and nothing for the rest.
 */
#include "app/KeyNames.h"

#include <algorithm>
#include <cctype>

std::optional<engine::Key> keyFromName(const std::string& raw) {
    using engine::Key;
    std::string n = raw;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (n == "escape" || n == "esc" || n == "back") return Key::Escape;
    if (n == "space") return Key::Space;
    if (n == "return" || n == "enter") return Key::Return;
    if (n == "backspace") return Key::Backspace;
    if (n == "tab") return Key::Tab;
    if (n == "left") return Key::Left;
    if (n == "right") return Key::Right;
    if (n == "up") return Key::Up;
    if (n == "down") return Key::Down;
    // Counts on the letters standing in a row in Key: "c" is A plus 2. Digits work the same way.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (n[0] - '0'));
    // A lone "f" was already taken as a letter. "f12" gives F1 plus 11, while "f0" and "f13" fall
    // through to nothing.
    if (n.size() >= 2 && n[0] == 'f') {
        int f = std::atoi(n.c_str() + 1);
        if (f >= 1 && f <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + f - 1);
    }
    return std::nullopt;
}
