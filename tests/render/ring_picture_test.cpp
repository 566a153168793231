#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/OffscreenDevice.h"
#include "platform/render/RingPicture.h"

using namespace engine;

namespace {

// A picture painted by a coverage function (0..1 a pixel): covered pixels get a colour that
// changes across the picture; the clear pixels beside them keep a bled colour, as painted
// pictures do.
RgbaImage paint(int size, const std::function<float(float, float)>& coverage) {
    RgbaImage img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float a = coverage(x + 0.5f, y + 0.5f);
            uint8_t* p = img.at(x, y);
            if (a <= 0) continue;
            p[0] = static_cast<uint8_t>(40 + x * 200 / size);
            p[1] = static_cast<uint8_t>(40 + y * 200 / size);
            p[2] = 180;
            p[3] = static_cast<uint8_t>(std::lround(std::min(a, 1.0f) * 255));
        }
    for (int y = 0; y < size; ++y)
        for (int x = 1; x + 1 < size; ++x)
            if (img.at(x, y)[3] == 0 && img.at(x + 1, y)[3] > 0) std::memcpy(img.at(x, y), img.at(x + 1, y), 3);
    return img;
}

float ring(float x, float y, float cx, float cy, float outer, float inner) {
    const float d = std::hypot(x - cx, y - cy);
    return std::clamp(outer - d, 0.0f, 1.0f) * std::clamp(d - inner, 0.0f, 1.0f);
}

float squareRing(float x, float y, int size, int band) {
    const float m = 2, e = std::min({x - m, y - m, size - m - x, size - m - y});
    return e < 0 ? 0 : e < band ? 1 : 0;
}

bool lit(const RgbaImage& img, int x, int y) {
    uint32_t v;
    std::memcpy(&v, img.at(x, y), 4);
    return v != 0;
}

}  // namespace

// Every pixel with a byte set lies in exactly one strip and the strips stay inside the picture;
// a ring's hollow is left out, a solid picture is one strip, a clear one none.
TEST(RingPicture, StripsHoldEveryPixelOnceAndLeaveTheHollowOut) {
    constexpr int n = 300;
    struct Case {
        std::string name;
        std::function<float(float, float)> coverage;
        float mostShare;
        size_t mostStrips;
    };
    const std::vector<Case> cases = {
        {"square ring", [](float x, float y) { return squareRing(x, y, n, 20); }, 0.3f, 4},
        {"round ring", [](float x, float y) { return ring(x, y, 150, 150, 140, 120); }, 0.4f, 60},
        // A bear's head: two ears beside the top of a big ring, all one outline's band.
        {"ears", [](float x, float y) {
             return std::max({ring(x, y, 150, 170, 125, 105), ring(x, y, 55, 55, 50, 30), ring(x, y, 245, 55, 50, 30)});
         }, 0.5f, 80},
        {"ring with a speck inside", [](float x, float y) {
             return std::max(squareRing(x, y, n, 12), std::abs(x - 150) < 3 && std::abs(y - 140) < 3 ? 0.5f : 0.0f);
         }, 0.25f, 8},
        {"solid", [](float, float) { return 1.0f; }, 1.0f, 1},
        {"clear", [](float, float) { return 0.0f; }, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RgbaImage img = paint(n, c.coverage);
        const std::vector<PixelBox> boxes = ringStrips(img);
        EXPECT_LE(boxes.size(), c.mostStrips);
        EXPECT_LE(stripShare(boxes, n, n), c.mostShare + 1e-6f);
        std::vector<int> holders(static_cast<size_t>(n) * n, 0);
        for (const PixelBox& b : boxes) {
            ASSERT_FALSE(b.empty());
            ASSERT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= n && b.y1 <= n);
            for (int y = b.y0; y < b.y1; ++y)
                for (int x = b.x0; x < b.x1; ++x) ++holders[static_cast<size_t>(y) * n + x];
        }
        int lost = 0, twice = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const int h = holders[static_cast<size_t>(y) * n + x];
                twice += h > 1;
                lost += h == 0 && lit(img, x, y);
            }
        EXPECT_EQ(lost, 0);
        EXPECT_EQ(twice, 0);
    }
}

// Drawn strip by strip, a ring shows the pixels the whole picture does: cropped, unscaled, and
// through a drawWarped map (there within the odd texel where two strips meet).
TEST(RingPicture, DrawsTheSamePixelsAsTheWholePicture) {
    OffscreenDevice d;
    ASSERT_TRUE(d.ok());
    constexpr int n = 320;
    const RgbaImage img = paint(n, [](float x, float y) {
        return std::max(ring(x, y, 170, 160, 150, 128), ring(x, y, 60, 60, 55, 35));
    });
    const std::vector<PixelBox> boxes = ringStrips(img);
    ASSERT_GT(boxes.size(), 2u);
    auto ringPic = uploadRing(d, img, boxes);
    auto whole = d.createTexture(img, false, true);
    ASSERT_TRUE(ringPic && whole);
    EXPECT_LT(ringPic->bytes(), img.rgba.size() / 2);
    // A backdrop with some change in it, so that a pixel blended twice or not at all shows.
    std::vector<uint8_t> backPx(static_cast<size_t>(1080) * 1920 * 4);
    for (size_t i = 0; i < backPx.size(); i += 4) {
        backPx[i] = static_cast<uint8_t>(i / 4 % 1080 / 5);
        backPx[i + 1] = static_cast<uint8_t>(i / 4 / 1080 / 8);
        backPx[i + 2] = 90;
        backPx[i + 3] = 255;
    }
    auto back = d.createTexture(backPx.data(), 1080, 1920, true);
    ASSERT_TRUE(back);
    auto frame = [&](const std::function<void()>& draw) {
        d.beginFrame(Color::white());
        d.drawTexture(*back, {0, 0, 1080, 1920});
        draw();
        d.endFrame();
        return d.capture();
    };
    const Rect square{400, 700, n, n};
    for (const Rect crop : {Rect{0, 0, n, n}, Rect{37, 15, 200, 251}}) {
        SCOPED_TRACE(crop.x);
        const RgbaImage want = frame([&] {
            d.drawTexture(*whole, {square.x + crop.x, square.y + crop.y, crop.w, crop.h}, Color::white(), 0,
                          {crop.x / n, crop.y / n, crop.w / n, crop.h / n});
        });
        const RgbaImage got = frame([&] { drawRing(d, *ringPic, square, crop); });
        EXPECT_TRUE(want.rgba == got.rgba);
    }
    const Vec2 quad[4] = {{300, 500}, {760, 560}, {740, 1000}, {320, 1100}};
    const Rect uv{0.05f, 0.1f, 0.9f, 0.85f};
    const RgbaImage want = frame([&] { d.drawWarped(*whole, quad, uv, Color{1.2f, 1, 0.8f, 1}); });
    const RgbaImage got = frame([&] { drawRingWarped(d, *ringPic, quad, uv, Color{1.2f, 1, 0.8f, 1}); });
    int differ = 0, drawn = 0;
    for (size_t i = 0; i < want.rgba.size(); i += 4) {
        drawn += std::memcmp(&want.rgba[i], &backPx[i], 3) != 0;
        differ += std::memcmp(&want.rgba[i], &got.rgba[i], 4) != 0;
    }
    EXPECT_GT(drawn, 10000);
    EXPECT_LE(differ, drawn / 100);
}
