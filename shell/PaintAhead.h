#pragma once
#include <cstddef>
#include <functional>
#include <string>

// What the mode selection holds painted ahead for the modes one tap away (what each mode's first
// frame needs), kept within one byte budget. Each mode says what it holds; once the painting is
// over, a mode selection over the budget says so in one log line, naming what each holds.
namespace PaintAhead {
constexpr size_t kBudget = 16u << 20;

// `heldBytes`: what the mode holds ahead now (pixels and textures). A mode added again is replaced.
void add(const std::string& mode, std::function<size_t()> heldBytes);
size_t heldBytes();
// True within the budget; otherwise logs it.
bool check();
}  // namespace PaintAhead
