#pragma once
#include <string>
#include <vector>

namespace engine {

// The process-wide settings table (ad kits, device facts, remote addresses, time-outs).
// A settings file holds one `key = value` per line; lines whose first non-blank character is '#'
// are comments ('#' later in a line belongs to the value, so URLs keep their fragments). Every key
// is kept, known or not; a malformed line is logged with file and line number and skipped.
// A value that does not parse as the asked type gives the default, with a log line.
namespace Settings {
bool loadFile(const std::string& path);  // false if the file cannot be read; later values win
void set(const std::string& key, const std::string& value);
std::string get(const std::string& key, const std::string& def = "");
int getInt(const std::string& key, int def = 0);
float getFloat(const std::string& key, float def = 0.0f);
bool getBool(const std::string& key, bool def = false);  // true/false, 1/0, yes/no, any case
bool has(const std::string& key);
std::vector<std::string> keys();  // every key set, in order
void clear();
}  // namespace Settings

}  // namespace engine
