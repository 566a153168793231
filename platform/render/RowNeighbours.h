#pragma once
#include <array>

namespace engine {

// The places either side of `at` in a row of `count` (around its ends): what a tap along a row
// of looks is likeliest to ask for next. A place not in the row (-1) counts as its first. -1
// where there is none: a row of one, or the second of a row of two.
std::array<int, 2> rowNeighbours(int count, int at);

}  // namespace engine
