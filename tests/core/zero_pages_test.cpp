#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/core/ZeroPages.h"

using namespace engine;

namespace {
size_t residentPages(void* at, size_t length) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in((length + page - 1) / page);
    if (mincore(at, length, in.data()) != 0) return SIZE_MAX;
    size_t n = 0;
    for (unsigned char c : in) n += c & 1;
    return n;
}
}  // namespace

// A block zeroed up front and written here and there: only its zero pages go, and every byte
// reads as it did (the written ones as written, the rest as zero).
TEST(ZeroPages, GivesBackOnlyPagesThatReadAsZero) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE)), pages = 64, length = pages * page;
    const auto before = ZeroPages::anonymous();
    auto* block = static_cast<unsigned char*>(
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(block, MAP_FAILED);
    std::memset(block, 0, length);  // as a library zeroing its block does: every page resident
    ASSERT_EQ(residentPages(block, length), pages);
    const size_t written[] = {0, 5, 6, 63};  // the first, a pair and the last
    for (size_t p : written) block[p * page + page / 2] = static_cast<unsigned char>(p + 1);
    block[40 * page + page - 1] = 9;  // a page whose only byte is its last

    const ZeroPages::Range found = ZeroPages::newBlock(before, length);
    EXPECT_EQ(found.begin, reinterpret_cast<uintptr_t>(block));
    EXPECT_EQ(found.end, reinterpret_cast<uintptr_t>(block) + length);
    EXPECT_EQ(ZeroPages::newBlock(before, length + page).end, 0u);  // no stretch of that length

    EXPECT_EQ(ZeroPages::release(block, length), (pages - 5) * page);
    EXPECT_EQ(residentPages(block, length), 5u);
    for (size_t p : written) EXPECT_EQ(block[p * page + page / 2], p + 1);
    EXPECT_EQ(block[40 * page + page - 1], 9);
    size_t nonZero = 0;
    for (size_t i = 0; i < length; ++i) nonZero += block[i] != 0;
    EXPECT_EQ(nonZero, 5u);
    munmap(block, length);
}
