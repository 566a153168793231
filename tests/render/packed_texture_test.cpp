#include <gtest/gtest.h>

#include <memory>

#include "platform/render/OffscreenDevice.h"
#include "platform/render/PackedImage.h"

using namespace engine;

namespace {

// An opaque picture of flat bands, a gradient down the rows, specks and a ring: long runs and
// single pixels, none alike from one column to the next at the bands' edges.
RgbaImage backdrop(int w, int h) {
    RgbaImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.at(x, y);
            const int dx = x - w / 2, dy = y - h / 2, d2 = dx * dx + dy * dy;
            const bool ring = d2 > 900 && d2 < 1600;
            p[0] = static_cast<uint8_t>(ring ? 250 : (x < w / 3 ? 30 : 200));
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = static_cast<uint8_t>((x * 7 + y) % 97 == 0 ? 255 : 60 + (x / 50) * 10);
            p[3] = 255;
        }
    return img;
}

struct Pair {
    std::shared_ptr<Texture> packed, plain;
};

Pair make(OffscreenDevice& d, const RgbaImage& img) {
    return {d.createPackedTexture(std::make_shared<const PackedImage>(img)), d.createTexture(img, true)};
}

RgbaImage drawn(OffscreenDevice& d, const std::function<void()>& draws) {
    d.beginFrame(Color::rgb(0x203040));
    draws();
    d.endFrame();  // a recorded frame reaches the target here
    return d.capture();
}

int differing(const RgbaImage& a, const RgbaImage& b) {
    int n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
    return n;
}

}  // namespace

// Copied one to one (placed anywhere, a part of it, over the target's edge, through a clip,
// recorded or not), a packed picture lands the very pixels its ordinary texture does, and keeps
// only its runs.
TEST(PackedTexture, OneToOneCopiesLandTheSamePixelsStraightFromTheRuns) {
    const RgbaImage img = backdrop(300, 200);
    struct Case {
        const char* what;
        Rect dst, uv;
        bool clipped;
    } cases[] = {
        {"whole", {40, 60, 300, 200}, {0, 0, 1, 1}, false},
        {"a part", {400, 600, 150, 50}, {0.5f, 0.25f, 0.5f, 0.25f}, false},
        {"over the left and top edges", {-120, 1800, 300, 200}, {0, 0, 1, 1}, false},
        {"over the right edge", {900, 100, 300, 200}, {0, 0, 1, 1}, false},
        {"through a clip", {500, 1000, 300, 200}, {0, 0, 1, 1}, true},
    };
    for (bool recorded : {false, true}) {
        OffscreenDevice d;
        ASSERT_TRUE(d.ok());
        d.setSkipUnchanged(recorded);
        Pair t = make(d, img);
        ASSERT_TRUE(t.packed && t.plain);
        EXPECT_LT(t.packed->bytes(), img.rgba.size() / 4);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (recorded ? ", recorded" : ""));
            auto draw = [&](const Texture& tex) {
                return drawn(d, [&] {
                    d.drawRect({0, 0, 1080, 1920}, Color::rgb(0x808080));
                    if (c.clipped) d.pushClip({560, 1030, 170, 90});
                    d.drawTexture(tex, c.dst, Color::white(), 0, c.uv);
                    if (c.clipped) d.popClip();
                });
            };
            const RgbaImage want = draw(*t.plain);
            EXPECT_EQ(differing(draw(*t.packed), want), 0);
            EXPECT_TRUE(t.packed->packed()) << "made pixels it did not need";
        }
    }
}

// Where a copy is not one to one the picture gets pixels the first time, and its runs go: drawn
// larger, turned or tinted, pixels of its own size that draw as the ordinary texture's; drawn whole
// and smaller, pixels at the drawn size, each the mean of those it covers.
TEST(PackedTexture, OtherDrawsMakePixelsOnceAtTheSizeTheyNeed) {
    const RgbaImage img = backdrop(300, 200);
    struct Case {
        const char* what;
        Rect dst;
        Color tint;
        float turn;
    } cases[] = {
        {"larger", {10, 10, 600, 400}, Color::white(), 0},
        {"turned", {300, 700, 300, 200}, Color::white(), 30},
        {"tinted", {300, 1200, 300, 200}, Color(1, 0.5f, 0.5f), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OffscreenDevice d;
        Pair t = make(d, img);
        const RgbaImage want = drawn(d, [&] { d.drawTexture(*t.plain, c.dst, c.tint, c.turn); });
        EXPECT_EQ(differing(drawn(d, [&] { d.drawTexture(*t.packed, c.dst, c.tint, c.turn); }), want), 0);
        EXPECT_FALSE(t.packed->packed());
        EXPECT_EQ(t.packed->bytes(), img.rgba.size());
    }

    OffscreenDevice d;
    Pair t = make(d, img);
    const RgbaImage got = drawn(d, [&] { d.drawTexture(*t.packed, {0, 1920 - 100, 150, 100}); });
    EXPECT_FALSE(t.packed->packed());
    EXPECT_EQ(t.packed->bytes(), 150u * 100 * 4);
    const RgbaImage small = PackedImage(img).shrunk(150, 100);
    int off = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x)
            for (int k = 0; k < 3; ++k) off += got.at(x, y)[k] != small.at(x, y)[k];
    EXPECT_EQ(off, 0);
}

TEST(PackedTexture, AnEmptyPictureMakesNoTexture) {
    OffscreenDevice d;
    EXPECT_FALSE(d.createPackedTexture(nullptr));
    EXPECT_FALSE(d.createPackedTexture(std::make_shared<const PackedImage>(RgbaImage())));
}
