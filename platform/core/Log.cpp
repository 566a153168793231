/*
 * Sends the three levels through write(), which keeps the bare line in one shared list and prints
 * it with its level; searches scan that list.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace engine::Log {
namespace {
std::vector<std::string>& store() {
    // Built on first use, so logging works during static initialization too.
    static std::vector<std::string> s;
    return s;
}
bool g_quiet = false;
constexpr size_t kMaxLines = 20000;  // a long session must not grow without bound

void write(const char* level, std::string_view line) {
    auto& s = store();
    // At 20000 lines the oldest 10000 go, so count() stops seeing them and positions in lines()
    // shift.
    if (s.size() >= kMaxLines) s.erase(s.begin(), s.begin() + kMaxLines / 2);
    s.emplace_back(line);
    if (!g_quiet) std::fprintf(stderr, "[%s] %.*s\n", level, static_cast<int>(line.size()), line.data());
}
}  // namespace

void info(std::string_view line) { write("info", line); }
void warn(std::string_view line) { write("warn", line); }
void error(std::string_view line) { write("error", line); }
const std::vector<std::string>& lines() { return store(); }
bool contains(std::string_view text) { return count(text) > 0; }
size_t count(std::string_view text) {
    size_t n = 0;
    for (const auto& l : store()) n += l.find(text) != std::string::npos;
    return n;
}
void clear() { store().clear(); }
void setQuiet(bool quiet) { g_quiet = quiet; }
}  // namespace engine::Log
