/*
 * Holds settings as text in one process-wide table, filled from files and by set(). Values are
 * converted only when a typed getter asks, so a malformed value shows up at the read, as a warning
 * and the default. The table has no lock.
 */
#include "platform/services/Settings.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <string_view>

namespace engine::Settings {
namespace {
std::map<std::string, std::string>& table() {
    static std::map<std::string, std::string> t;
    return t;
}

// Returns a view into the caller's text, which must outlive it. Dropping '\r' lets files with CRLF
// line ends read the same.
std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

template <typename T>
T parsed(const std::string& key, T def, const char* what) {
    const auto it = table().find(key);
    if (it == table().end()) return def;
    const std::string_view v = trim(it->second);
    T out{};
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole value must be consumed: "12" gives 12, while "12px" stops at the 'p' and gives the
    // default, as does a number out of range for T.
    if (ec == std::errc() && end == v.data() + v.size() && !v.empty()) return out;
    Log::warn("Settings: " + key + " is not " + what + "; using the default");  // values may be keys: not logged
    return def;
}
}  // namespace

// Adds to the table without clearing it, so a key loaded later replaces the earlier value.
bool loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::warn("Settings: cannot read " + path + "; using defaults");
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string_view text = trim(line);
        // '#' starts a comment only at the front of a line; in "a = 1 # x" the value is "1 # x".
        if (text.empty() || text.front() == '#') continue;
        // Splits at the first '=', so "a = b=c" gives key "a" and value "b=c".
        const size_t eq = text.find('=');
        const std::string_view key = eq == std::string_view::npos ? "" : trim(text.substr(0, eq));
        if (key.empty()) {
            Log::warn("Settings: " + path + ":" + std::to_string(number) + ": expected 'key = value', skipped");
            continue;
        }
        set(std::string(key), std::string(trim(text.substr(eq + 1))));
    }
    return true;
}

void set(const std::string& key, const std::string& value) { table()[key] = value; }

// Returns the text as stored; unlike the typed getters, it does not trim a value given to set().
std::string get(const std::string& key, const std::string& def) {
    const auto it = table().find(key);
    return it == table().end() ? def : it->second;
}

int getInt(const std::string& key, int def) { return parsed<int>(key, def, "an integer"); }
float getFloat(const std::string& key, float def) { return parsed<float>(key, def, "a number"); }

bool getBool(const std::string& key, bool def) {
    const auto it = table().find(key);
    if (it == table().end()) return def;
    std::string v(trim(it->second));
    // Lower-casing a copy makes "Yes" and "TRUE" match while the stored text keeps its case.
    std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
    if (v == "true" || v == "1" || v == "yes") return true;
    if (v == "false" || v == "0" || v == "no") return false;
    Log::warn("Settings: " + key + " is not true/false; using the default");
    return def;
}

bool has(const std::string& key) { return table().count(key) > 0; }
std::vector<std::string> keys() {
    std::vector<std::string> out;
    // The map is ordered, so the keys come out sorted.
    for (const auto& [key, value] : table()) out.push_back(key);
    return out;
}
void clear() { table().clear(); }
}  // namespace engine::Settings
