/*
 * Wraps around the row's ends by remainder: of five places, place 0 gives 1 and 4.
 */
#include "platform/render/RowNeighbours.h"

namespace engine {

std::array<int, 2> rowNeighbours(int count, int at) {
    if (count < 2) return {-1, -1};
    if (at < 0 || at >= count) at = 0;
    const int next = (at + 1) % count, before = (at + count - 1) % count;
    return {next, before == next ? -1 : before};
}

}  // namespace engine
