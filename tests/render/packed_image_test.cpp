#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/PackedImage.h"

using engine::PackedImage;
using engine::RgbaImage;

namespace {
// Flat bands, a gradient down the rows, a one-pixel speck, runs that differ only in alpha, and a
// last column unlike the one before it.
RgbaImage fixture(int w, int h) {
    RgbaImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = static_cast<uint8_t>(x < w / 2 ? 200 : 40);
            p[1] = static_cast<uint8_t>(y * 3);
            p[2] = 90;
            p[3] = static_cast<uint8_t>(x < w / 3 ? 255 : 128);
        }
    img.at(w / 4, h / 2)[2] = 91;
    img.at(w - 1, 0)[0] = 7;
    return img;
}
}  // namespace

TEST(PackedImage, UnpacksToTheSameBytesWholeAndInBands) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{1, 1}, Case{1, 5}, Case{7, 1}, Case{64, 40}}) {
        const RgbaImage img = fixture(c.w, c.h);
        const PackedImage packed(img);
        ASSERT_EQ(packed.width(), c.w);
        ASSERT_EQ(packed.height(), c.h);
        EXPECT_EQ(packed.unpack(0, c.h).rgba, img.rgba) << c.w << "x" << c.h;
        const int top = c.h / 2;
        const RgbaImage band = packed.unpack(top, c.h - top);
        ASSERT_EQ(band.height, c.h - top);
        EXPECT_TRUE(std::equal(band.rgba.begin(), band.rgba.end(), img.at(0, top))) << c.w << "x" << c.h;
    }
}

TEST(PackedImage, AFlatPictureIsARunARowAndBandsOutsideAreClamped) {
    RgbaImage flat(1080, 480);
    std::fill(flat.rgba.begin(), flat.rgba.end(), uint8_t{200});
    const PackedImage packed(flat);
    EXPECT_LT(packed.bytes(), flat.rgba.size() / 100);

    const RgbaImage clamped = packed.unpack(470, 30);
    EXPECT_EQ(clamped.height, 10);
    EXPECT_TRUE(packed.unpack(480, 5).rgba.empty());
    EXPECT_TRUE(PackedImage(RgbaImage()).empty());
}

// Each pixel of the smaller picture is the mean of the block it covers, blocks of one or two
// pixels where the sizes do not divide; a size no smaller than the picture gives it back as it is.
TEST(PackedImage, ShrunkTakesTheMeanOfTheBlockEachPixelCovers) {
    RgbaImage img(5, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = static_cast<uint8_t>(x * 50), p[1] = static_cast<uint8_t>(y * 100), p[2] = 7, p[3] = 255;
        }
    const PackedImage packed(img);
    struct Case {
        int w, h;
        std::vector<uint8_t> reds, greens;  // row by row
    } cases[] = {
        {2, 1, {25, 150}, {50, 50}},                           // columns 0-1 and 2-4, both rows
        {5, 1, {0, 50, 100, 150, 200}, {50, 50, 50, 50, 50}},  // rows only
        {3, 2, {0, 75, 175, 0, 75, 175}, {0, 0, 0, 100, 100, 100}},
        {9, 4, {0, 50, 100, 150, 200, 0, 50, 100, 150, 200}, {0, 0, 0, 0, 0, 100, 100, 100, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const RgbaImage s = packed.shrunk(c.w, c.h);
        ASSERT_EQ(static_cast<size_t>(s.width) * s.height, c.reds.size());
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const size_t i = static_cast<size_t>(y) * s.width + x;
                EXPECT_EQ(s.at(x, y)[0], c.reds[i]) << x << "," << y;
                EXPECT_EQ(s.at(x, y)[1], c.greens[i]) << x << "," << y;
                EXPECT_EQ(s.at(x, y)[2], 7);
            }
    }
    EXPECT_TRUE(packed.shrunk(0, 3).rgba.empty());
}
