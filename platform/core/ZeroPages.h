#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Gives back to the system the pages of a block that still read as zero: a library that zeroes a
// large block up front and then uses a little of it keeps the rest resident for nothing. A page
// given back reads as zero again when next touched, so nothing changes but the resident size.
// Only for memory no other thread is writing while it runs.
namespace ZeroPages {

struct Range {
    uintptr_t begin = 0, end = 0;
};

// The process's private anonymous mappings now (from /proc/self/maps), in address order.
std::vector<Range> anonymous();
// Bytes given back from [begin, begin + length) (whole pages inside it only).
size_t release(void* begin, size_t length);
// The one stretch of anonymous memory mapped since `before` that is exactly `length` bytes long
// (a block the heap took straight from the system), or an empty range when there is not exactly one.
Range newBlock(const std::vector<Range>& before, size_t length);

}  // namespace ZeroPages
}  // namespace engine
