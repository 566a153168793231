#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine log. Lines go to stderr (unless quiet) and are kept so that tests and scripted play
// can read them.
namespace Log {
void info(std::string_view line);
void warn(std::string_view line);
void error(std::string_view line);
const std::vector<std::string>& lines();
bool contains(std::string_view text);  // some line so far contains text
size_t count(std::string_view text);   // lines that contain text
void clear();
void setQuiet(bool quiet);
}  // namespace Log

}  // namespace engine
