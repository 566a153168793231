#include <gtest/gtest.h>

#include <set>

#include "popit/BoardPainter.h"
#include "popit/Boards.h"

namespace {

uint32_t rgbAt(const engine::RgbaImage& img, int x, int y) {
    const uint8_t* p = img.at(x, y);
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

}  // namespace

// A multi-coloured body painted at the size it is drawn has sharp edges between its colours:
// down the middle of the rainbow square each band meets the next within a pixel or two, and the
// rest of every band is its own plain colour (no halo of the neighbours bleeding in).
TEST(BoardPainter, BodyTextureBandsMeetInAPixelOrTwo) {
    const popit::BoardDef* square = Boards::get(0);
    ASSERT_NE(square, nullptr);
    ASSERT_TRUE(square->multiColor());
    const int size = 900;
    engine::RgbaImage img = BoardPainter::bodyTexture(*square, size);
    std::set<uint32_t> plain;
    for (size_t g = 0; g < square->groups.size(); ++g) {
        engine::Color c = engine::Color::lerp(square->groups[g].color, engine::Color::white(), 0.22f);
        plain.insert(uint32_t(c.r8()) << 16 | uint32_t(c.g8()) << 8 | c.b8());
    }
    int mixedRun = 0, longestMixed = 0, bands = 0;
    uint32_t last = 0;
    for (int y = 0; y < size; ++y) {
        uint32_t c = rgbAt(img, size / 2, y);
        if (plain.count(c)) {
            if (c != last) ++bands;
            last = c;
            mixedRun = 0;
        } else {
            longestMixed = std::max(longestMixed, ++mixedRun);
        }
    }
    EXPECT_EQ(bands, static_cast<int>(square->groups.size()));
    EXPECT_LE(longestMixed, 2);
}
