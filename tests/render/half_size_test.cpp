#include <gtest/gtest.h>

#include <vector>

#include "platform/render/HalfSize.h"

using engine::PixelView;

// Each byte is the rounded mean of its 2 x 2 block; an odd last column and row stand alone.
TEST(HalfSize, EachPixelIsTheMeanOfItsBlockByteByByte) {
    // 3 x 3 pixels, pitch 4: the fourth column is never read.
    std::vector<uint32_t> from = {0x00000000, 0xff0a0b03, 0x80402010, 0xdeadbeef,
                                  0x01010101, 0xff0a0b04, 0x80402010, 0xdeadbeef,
                                  0x10203040, 0x20406080, 0xffffffff, 0xdeadbeef};
    std::vector<uint32_t> to(4, 0x12345678);
    engine::halvePixels(PixelView{from.data(), 3, 3, 4}, PixelView{to.data(), 2, 2, 2});
    EXPECT_EQ(to[0], 0x80050602u);
    EXPECT_EQ(to[1], 0x80402010u) << "the odd column: its two pixels alone";
    EXPECT_EQ(to[2], 0x18304860u) << "the odd row: its two pixels alone";
    EXPECT_EQ(to[3], 0xffffffffu) << "the corner: itself";
}
