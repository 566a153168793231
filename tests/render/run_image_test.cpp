#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "platform/render/RunImage.h"

using namespace engine;

namespace {

// A flat picture with a few specks and a row of noise: repeats, short lists, and runs that break
// a repeat in the middle of a row.
RgbaImage specks(int w, int h) {
    RgbaImage img(w, h);
    std::mt19937 rng(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            const bool noise = y == h / 2, speck = (x * 7 + y * 3) % 97 == 0 || x == w - 1;
            p[0] = noise ? static_cast<uint8_t>(rng()) : speck ? 9 : 200;
            p[1] = noise ? static_cast<uint8_t>(rng()) : 120;
            p[2] = static_cast<uint8_t>(x < 2 ? 0 : 60);
            p[3] = static_cast<uint8_t>(y == 0 ? 0 : 255);
        }
    return img;
}

}  // namespace

// Unpacked whole or in bands of any rows, the runs give the picture back byte for byte; a flat
// picture is kept in a small share of its bytes; a run longer than a count holds is split.
TEST(RunImage, UnpacksToThePictureExactly) {
    for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {300, 120}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const RgbaImage img = specks(w, h);
        const RunImage runs = packRuns(img);
        ASSERT_TRUE(runs);
        EXPECT_EQ(unpackRuns(runs).rgba, img.rgba);
        std::vector<uint8_t> band(static_cast<size_t>(w) * 4 * 7);
        for (int y = 0; y < h; y += 7) {
            runs.unpack(y, y + 7, band.data(), static_cast<size_t>(w) * 4);
            for (int r = 0; r < 7 && y + r < h; ++r)
                EXPECT_TRUE(std::equal(band.begin() + static_cast<ptrdiff_t>(r) * w * 4, band.begin() + static_cast<ptrdiff_t>(r + 1) * w * 4,
                                       img.at(0, y + r)))
                    << "row " << y + r;
        }
        if (w >= 300) {
            EXPECT_LT(runs.size(), img.rgba.size() / 4);
        }
    }
    RgbaImage wide(RunImage::kMaxRun * 2 + 5, 1);
    for (size_t i = 3; i < wide.rgba.size(); i += 4) wide.rgba[i] = 255;
    const RunImage runs = packRuns(wide);
    EXPECT_EQ(unpackRuns(runs).rgba, wide.rgba);
    EXPECT_LT(runs.size(), 64u);
    EXPECT_FALSE(packRuns(RgbaImage{}));
}
