#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "platform/render/NullDevice.h"
#include "platform/render/OffscreenDevice.h"
#include "platform/render/PictureWarp.h"

using namespace engine;

namespace {

// A picture whose every texel names itself: red is x, green is y.
struct Labelled {
    int n;
    std::vector<uint32_t> px;
    explicit Labelled(int size) : n(size), px(static_cast<size_t>(size) * size) {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) px[y * n + x] = 0xff000000u | static_cast<uint32_t>(x) << 16 | y << 8 | 0x40;
    }
    PixelView view() { return {px.data(), n, n, n}; }
};

struct Target {
    int w, h;
    std::vector<uint32_t> px;
    Target(int width, int height, uint32_t fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
    PixelView view() { return {px.data(), w, h, w}; }
    uint32_t at(int x, int y) const { return px[y * w + x]; }
};

bool inside(const Vec2 q[4], double x, double y) {
    int pos = 0, neg = 0;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = q[i], b = q[(i + 1) % 4];
        double c = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        pos += c > 1e-9, neg += c < -1e-9;
    }
    return pos == 0 || neg == 0;
}

}  // namespace

TEST(PictureWarp, CornersLandExactlyAndTheInverseGoesBack) {
    const std::vector<std::array<Vec2, 4>> quads = {
        {{{10, 20}, {110, 20}, {110, 70}, {10, 70}}},                // a scaled rectangle
        {{{100, 50}, {400, 80}, {400, 620}, {100, 650}}},            // a turned plate in perspective
        {{{300, 10}, {590, 300}, {300, 590}, {10, 300}}},            // a diamond
        {{{0, 0}, {50, 5}, {60, 60}, {-5, 40}}},                     // any convex quad
    };
    for (const auto& q : quads) {
        Homography h, inv;
        ASSERT_TRUE(rectToQuad(2, 3, 66, 35, q.data(), h));
        const Vec2 corners[4] = {{2, 3}, {66, 3}, {66, 35}, {2, 35}};
        for (int i = 0; i < 4; ++i) {
            Vec2 p = h.apply(corners[i]);
            EXPECT_NEAR(p.x, q[i].x, 1e-3) << i;
            EXPECT_NEAR(p.y, q[i].y, 1e-3) << i;
        }
        ASSERT_TRUE(h.inverse(inv));
        Vec2 back = inv.apply(h.apply({17.5f, 29}));
        EXPECT_NEAR(back.x, 17.5f, 1e-3);
        EXPECT_NEAR(back.y, 29, 1e-3);
    }
}

TEST(PictureWarp, DegenerateQuadsAndRectanglesDrawNothing) {
    const std::vector<std::array<Vec2, 4>> bad = {
        {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}},          // edge-on: a line
        {{{5, 5}, {5, 5}, {5, 5}, {5, 5}}},             // a point
        {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}},         // crossed (a bow tie)
        {{{0, 0}, {10, 0}, {2, 2}, {0, 10}}},           // not convex
        {{{0, 0}, {NAN, 0}, {10, 10}, {0, 10}}},        // not a number
    };
    Labelled pic(8);
    for (const auto& q : bad) {
        Homography h;
        EXPECT_FALSE(rectToQuad(0, 0, 8, 8, q.data(), h));
        Target t(40, 40, 0xff000000u);
        EXPECT_EQ(warpPicture(pic.view(), {0, 0, 8, 8}, true, q.data(), t.view(), {0, 0, 40, 40}, {}), 0);
        for (uint32_t p : t.px) ASSERT_EQ(p, 0xff000000u);
    }
    Homography h;
    const Vec2 ok[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_FALSE(rectToQuad(4, 0, 4, 8, ok, h)) << "an empty rectangle";
}

TEST(PictureWarp, RowsCoverPixelCentresInsideTheQuadWithinTheClip) {
    const Vec2 q[4] = {{2.4f, 1}, {7.6f, 1}, {7.6f, 9}, {2.4f, 9}};
    int x0 = 0, x1 = 0;
    ASSERT_TRUE(quadRow(q, 4, 0, 100, x0, x1));
    EXPECT_EQ(x0, 2);  // centre 2.5 is inside, 1.5 not
    EXPECT_EQ(x1, 8);  // centre 7.5 inside, 8.5 not
    ASSERT_TRUE(quadRow(q, 4, 4, 6, x0, x1));
    EXPECT_EQ(x0, 4);
    EXPECT_EQ(x1, 6);
    EXPECT_FALSE(quadRow(q, 9, 0, 100, x0, x1)) << "centre 9.5 is below the quad";
    EXPECT_FALSE(quadRow(q, 4, 8, 100, x0, x1)) << "clipped away";
}

// Every pixel takes the texel the exact projective map names (within the half texel that linear
// steps between exact points may move it), only inside the quad and the clip; the rest is untouched.
TEST(PictureWarp, PerspectiveMatchesTheExactMapPixelForPixel) {
    Labelled pic(200);
    const Vec2 q[4] = {{30, 12}, {290, 40}, {290, 330}, {30, 372}};
    const PixelBox part{20, 10, 180, 190}, clip{0, 0, 300, 350};
    Target t(320, 400, 0xff123456u);
    Homography toDst, toSrc;
    ASSERT_TRUE(rectToQuad(20, 10, 180, 190, q, toDst));
    ASSERT_TRUE(toDst.inverse(toSrc));
    const int visited = warpPicture(pic.view(), part, true, q, t.view(), clip, {});
    EXPECT_GT(visited, 60000);
    int drawn = 0;
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            const uint32_t p = t.at(x, y);
            const bool in = inside(q, x + 0.5, y + 0.5) && x < clip.x1 && y < clip.y1;
            if (!in) {
                ASSERT_EQ(p, 0xff123456u) << x << "," << y;
                continue;
            }
            ++drawn;
            Vec2 s = toSrc.apply({x + 0.5f, y + 0.5f});
            const int tx = static_cast<int>(p >> 16 & 255), ty = static_cast<int>(p >> 8 & 255);
            ASSERT_LE(std::fabs(tx + 0.5f - s.x), 1.0f) << x << "," << y;
            ASSERT_LE(std::fabs(ty + 0.5f - s.y), 1.0f) << x << "," << y;
            ASSERT_TRUE(tx >= part.x0 && tx < part.x1 && ty >= part.y0 && ty < part.y1) << "read outside the part";
        }
    EXPECT_EQ(drawn, visited);
}

// Blending and shade, in quads narrow enough to use both the four-at-a-time path and the one-by-one.
TEST(PictureWarp, BlendsByAlphaAndShadesEachChannel) {
    struct Case {
        const char* what;
        uint32_t texel;
        bool opaque;
        WarpShade shade;
        uint32_t want;  // over 0xff204060
    };
    WarpShade half, doubled, redOnly;
    half.mul[0] = half.mul[1] = half.mul[2] = 128;
    doubled.mul[0] = doubled.mul[1] = doubled.mul[2] = 512;
    redOnly.mul[1] = redOnly.mul[2] = 0;
    const std::vector<Case> cases = {
        {"opaque texel replaces", 0xffc08040u, false, {}, 0xffc08040u},
        {"clear texel leaves the target", 0x00ffffffu, false, {}, 0xff204060u},
        {"half alpha blends", 0x80ffffffu, false, {}, 0xff8f9fafu},
        {"opaque picture ignores alpha", 0x00c08040u, true, {}, 0xffc08040u},
        {"half shade", 0xffc08040u, false, half, 0xff604020u},
        {"double shade saturates", 0xffc08040u, false, doubled, 0xffffff80u},
        {"one channel", 0xffc08040u, false, redOnly, 0xffc00000u},
    };
    for (const Case& c : cases) {
        for (int width : {1, 3, 4, 7, 16, 23}) {
            std::vector<uint32_t> texels(16, c.texel);
            PixelView src{texels.data(), 4, 4, 4};
            Target t(32, 4, 0xff204060u);
            const Vec2 q[4] = {{0, 0}, {static_cast<float>(width), 0}, {static_cast<float>(width), 4}, {0, 4}};
            warpPicture(src, {0, 0, 4, 4}, c.opaque, q, t.view(), {0, 0, 32, 4}, c.shade);
            for (int x = 0; x < width; ++x) {
                const uint32_t p = t.at(x, 2);
                for (int shift : {0, 8, 16})
                    EXPECT_NEAR(static_cast<int>(p >> shift & 255), static_cast<int>(c.want >> shift & 255), 1)
                        << c.what << ", width " << width << ", pixel " << x;
            }
            EXPECT_EQ(t.at(width, 2), 0xff204060u) << c.what;
        }
    }
}

// Eight pixels at a time and four at a time give the same pixels: a turned picture whose texels run
// through every alpha, blended, shaded, faded and opaque.
TEST(PictureWarp, WideAndNarrowPathsDrawTheSamePixels) {
    const int n = 64;
    std::vector<uint32_t> texels(static_cast<size_t>(n) * n);
    for (int i = 0; i < n * n; ++i) {
        const uint32_t alpha = i % 5 == 0 ? 255u : i % 7 == 0 ? 0u : static_cast<uint32_t>(i * 37 % 256);
        texels[i] = alpha << 24 | static_cast<uint32_t>(i * 2654435761u) >> 8;
    }
    WarpShade lit, faded;
    lit.mul[0] = 300, lit.mul[1] = 200, lit.mul[2] = 256;
    faded.mul[0] = faded.mul[1] = faded.mul[2] = 230;
    faded.alphaMul = 150;
    const Vec2 q[4] = {{7, 3}, {140, 21}, {133, 90}, {11, 117}};
    for (bool opaque : {false, true})
        for (const WarpShade& shade : {WarpShade{}, lit, faded}) {
            Target wide(150, 120, 0xff336699u), narrow(150, 120, 0xff336699u);
            warpPicture({texels.data(), n, n, n}, {0, 0, n, n}, opaque, q, wide.view(), {0, 0, 150, 120}, shade);
            setWarpWide(false);
            warpPicture({texels.data(), n, n, n}, {0, 0, n, n}, opaque, q, narrow.view(), {0, 0, 150, 120}, shade);
            setWarpWide(true);
            ASSERT_EQ(wide.px, narrow.px) << "opaque " << opaque << ", alpha " << shade.alphaMul << ", red " << shade.mul[0];
        }
}

// Straight alpha over straight alpha: a part over clear pixels keeps its own colour and cover, over
// opaque ones blends, and both half covered give the sum of their covers.
TEST(PictureWarp, LaysPicturesOverEachOther) {
    uint32_t part[4] = {0xffff0000u, 0x80ff0000u, 0x00ff0000u, 0x80ff0000u};
    uint32_t dst[4] = {0xff0000ffu, 0x00000000u, 0xff0000ffu, 0x800000ffu};
    layOver({part, 4, 1, 4}, {dst, 4, 1, 4}, 0, 0);
    EXPECT_EQ(dst[0], 0xffff0000u) << "opaque replaces";
    EXPECT_EQ(dst[1], 0x80ff0000u) << "over clear: the part as it is";
    EXPECT_EQ(dst[2], 0xff0000ffu) << "clear leaves the target";
    EXPECT_NEAR(static_cast<int>(dst[3] >> 24), 191, 1) << "half over half: three quarters";
    EXPECT_GT(dst[3] >> 16 & 255, dst[3] & 255) << "the top one weighs more";
    uint32_t small[4] = {0xff00ff00u, 0xff00ff00u, 0xff00ff00u, 0xff00ff00u};
    uint32_t big[9] = {};
    layOver({small, 2, 2, 2}, {big, 3, 3, 3}, 2, -1);  // hangs over the right and the top
    EXPECT_EQ(big[2], 0xff00ff00u);
    EXPECT_EQ(big[1], 0u);
    EXPECT_EQ(big[5], 0u);
}

namespace {

RgbaImage quadrants(int n) {
    RgbaImage img(n, n);
    const uint8_t px[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const uint8_t* c = px[(x * 2 / n) + 2 * (y * 2 / n)];
            std::copy(c, c + 4, img.at(x, y));
        }
    return img;
}

bool near(Color a, Color b, float eps = 6.0f / 255) {
    return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps;
}

}  // namespace

// On the device: the picture stays upright (y up) with its corners where asked, tinted; a texture
// made without `warpable` takes the mesh of triangles and shows the same; a quad with no area
// draws nothing and counts no call.
TEST(RenderDevice, WarpedPictureLandsUprightOnEitherPath) {
    OffscreenDevice d;
    ASSERT_TRUE(d.ok());
    const Color back = Color::rgb(0x102030);
    const Vec2 corners[4] = {{200, 300}, {700, 340}, {700, 900}, {200, 960}};  // bottom-left first, y up
    for (bool warpable : {true, false}) {
        SCOPED_TRACE(warpable ? "span rasteriser" : "triangles");
        auto tex = d.createTexture(quadrants(64), false, warpable);
        ASSERT_TRUE(tex);
        d.beginFrame(back);
        d.drawWarped(*tex, corners, {0, 0, 1, 1}, Color{1, 0.5f, 1, 1});
        EXPECT_EQ(d.drawCalls(), 1);
        d.endFrame();
        // Picture rows go top first: its top-left quarter (red) is near the top-left corner.
        EXPECT_TRUE(near(d.pixel(215, 935), {1, 0, 0}));
        EXPECT_TRUE(near(d.pixel(685, 860), {0, 0.5f, 0}));
        EXPECT_TRUE(near(d.pixel(215, 320), {0, 0, 1}));
        EXPECT_TRUE(near(d.pixel(685, 355), {1, 0.5f, 1}));
        EXPECT_TRUE(near(d.pixel(190, 600), back)) << "outside the quad";
        EXPECT_TRUE(near(d.pixel(710, 600), back));
        // Edge-on: nothing.
        const Vec2 line[4] = {{400, 300}, {400, 300}, {400, 900}, {400, 900}};
        d.beginFrame(back);
        d.drawWarped(*tex, line, {0, 0, 1, 1});
        EXPECT_EQ(d.drawCalls(), 0);
        d.endFrame();
        EXPECT_TRUE(near(d.pixel(400, 600), back));
    }
    NullDevice n;
    auto tex = n.createTexture(quadrants(8), false, true);
    n.beginFrame(back);
    n.drawWarped(*tex, corners, {0, 0, 1, 1});
    EXPECT_EQ(n.drawCalls(), 1);
    n.endFrame();
}

// A picture composed into an earlier one of the same size is that one, with the new parts only
// (the old ones' pixels do not linger) and a new version; one of another size, or still held
// elsewhere, is not written over.
TEST(RenderDevice, ComposesIntoAnEarlierPictureInPlace) {
    OffscreenDevice d;
    ASSERT_TRUE(d.ok());
    auto base = d.createTexture(quadrants(64), false, true);
    RgbaImage dot(8, 8);
    for (size_t i = 0; i < dot.rgba.size(); i += 4) dot.rgba[i + 1] = dot.rgba[i + 3] = 255;  // opaque green
    auto part = d.createTexture(dot, false, true);
    ASSERT_TRUE(base && part);
    auto first = d.composeTextures(*base, {{part.get(), 4, 4}});
    ASSERT_TRUE(first);
    const uint64_t version = first->version();
    auto again = d.composeTextures(*base, {{part.get(), 40, 40}}, first);
    ASSERT_EQ(again, first);
    EXPECT_NE(first->version(), version);
    auto fresh = d.composeTextures(*base, {{part.get(), 40, 40}});
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, first);
    auto shown = [&](const Texture& t, int x, int y) {
        d.beginFrame(Color::black());
        d.drawTexture(t, {0, 0, 64, 64});
        d.endFrame();
        return d.pixel(x, y);
    };
    for (auto [x, y] : {std::pair{8, 8}, {44, 20}, {20, 44}, {60, 60}})
        EXPECT_TRUE(near(shown(*again, x, y), shown(*fresh, x, y))) << x << "," << y;
    EXPECT_TRUE(near(shown(*again, 8, 55), {1, 0, 0})) << "the first part is gone";
    auto other = d.createTexture(quadrants(32), false, true);
    EXPECT_NE(d.composeTextures(*other, {{part.get(), 0, 0}}, first), first);
    auto held = first;
    EXPECT_NE(d.composeTextures(*base, {{part.get(), 0, 0}}, first), first);
}
