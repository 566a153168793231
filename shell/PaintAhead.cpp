/*
 * Sums what the registered modes report and compares it with the budget. The callbacks run afresh
 * on each query, so the totals follow the current state.
 */
#include "shell/PaintAhead.h"

#include <cstdio>
#include <map>

#include "platform/core/Log.h"

namespace PaintAhead {
namespace {
std::map<std::string, std::function<size_t()>>& modes() {
    static std::map<std::string, std::function<size_t()>> m;
    return m;
}
std::string mb(size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1048576.0);
    return text;
}
}  // namespace

void add(const std::string& mode, std::function<size_t()> heldBytes) { modes()[mode] = std::move(heldBytes); }

size_t heldBytes() {
    size_t n = 0;
    // An empty callback counts as 0, since calling it would throw.
    for (const auto& [mode, held] : modes()) n += held ? held() : 0;
    return n;
}

bool check() {
    const size_t total = heldBytes();
    // A total of exactly kBudget still passes.
    if (total <= kBudget) return true;
    std::string line = "Paint ahead: " + mb(total) + " held for the modes, over the " + mb(kBudget) + " budget:";
    for (const auto& [mode, held] : modes()) line += " " + mode + " " + mb(held ? held() : 0) + ";";
    // Drops the semicolon after the last mode.
    line.pop_back();
    engine::Log::warn(line);
    return false;
}
}  // namespace PaintAhead
