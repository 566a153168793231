#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Settings {

// The keys a settings file may hold, so a misspelt one is reported instead of silently ignored.
// Code that reads a key declares it (a game lists its keys in one table; a mode adds its own with
// one call from its set-up). '#' in a declared key stands for a number: "cp.#.name".
void declareKeys(std::initializer_list<std::string_view> keys);
bool isKnown(const std::string& key);
std::vector<std::string> declaredKeys();
// The declared key nearest in spelling, or "" when none is close.
std::string nearestKnown(const std::string& key);
// Logs one warning per loaded key that nothing declared (naming the nearest known key) and
// returns how many keys it warned about. A key is warned about once per process.
int warnUnknownKeys();
void clearDeclaredKeys();  // tests

}  // namespace engine::Settings
