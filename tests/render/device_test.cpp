#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/render/NullDevice.h"
#include "platform/render/OffscreenDevice.h"
#include "platform/render/PackedImage.h"
#include "platform/render/WindowDevice.h"

using namespace engine;

namespace {

bool near(Color a, Color b, float eps = 2.5f / 255) {
    return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps;
}

const Color kBack = Color::rgb(0x102030);
const Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

// A picture in quarters: top row red, green; bottom row blue, white. (SDL's software triangles
// cannot sample pictures of a few pixels exactly, so it is not 2 x 2.)
RgbaImage quadrants() {
    const int n = 32;
    RgbaImage img(n, n);
    const uint8_t px[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const uint8_t* c = px[(x * 2 / n) + 2 * (y * 2 / n)];
            std::copy(c, c + 4, img.at(x, y));
        }
    return img;
}

}  // namespace

TEST(OffscreenDevice, RectLandsYUpAndClipsNest) {
    OffscreenDevice d;
    ASSERT_TRUE(d.ok());
    d.beginFrame(kBack);
    d.drawRect({100, 200, 50, 40}, kRed);  // y up: near the bottom of the picture
    EXPECT_TRUE(near(d.pixel(100, 200), kRed));
    EXPECT_TRUE(near(d.pixel(149, 239), kRed));
    EXPECT_TRUE(near(d.pixel(150, 239), kBack));
    EXPECT_TRUE(near(d.pixel(149, 240), kBack));
    EXPECT_TRUE(near(d.pixel(100, 199), kBack));

    // Nested clips intersect; popping restores the outer one.
    d.pushClip({500, 500, 200, 200});
    d.pushClip({600, 400, 300, 200});  // leaves 600..700 x 500..600
    d.drawRect({0, 0, 1080, 1920}, kGreen);
    EXPECT_TRUE(near(d.pixel(650, 550), kGreen));
    EXPECT_TRUE(near(d.pixel(550, 550), kBack));
    EXPECT_TRUE(near(d.pixel(650, 450), kBack));
    EXPECT_TRUE(near(d.pixel(650, 650), kBack));
    d.popClip();
    d.drawRect({0, 0, 1080, 1920}, kBlue);
    EXPECT_TRUE(near(d.pixel(550, 650), kBlue));
    EXPECT_TRUE(near(d.pixel(450, 650), kBack));
    d.popClip();
    EXPECT_EQ(d.clip(), (Rect{0, 0, 1080, 1920}));

    // A clip with nothing left drops draws without counting them.
    int calls = d.drawCalls();
    d.pushClip({0, 0, 10, 10});
    d.pushClip({20, 20, 10, 10});
    d.drawRect({0, 0, 1080, 1920}, kRed);
    EXPECT_EQ(d.drawCalls(), calls);
    d.popClip();
    d.popClip();
    d.endFrame();
    EXPECT_EQ(d.drawCalls(), 3);
}

TEST(OffscreenDevice, TextureUvTintAndTrianglesKeepPictureUpright) {
    OffscreenDevice d;
    auto tex = d.createTexture(quadrants());
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 32);
    d.beginFrame(kBack);
    d.drawTexture(*tex, {0, 0, 200, 200}, Color::white());
    EXPECT_TRUE(near(d.pixel(20, 180), kRed));      // top left of the picture at the top left of dst
    EXPECT_TRUE(near(d.pixel(180, 180), kGreen));
    EXPECT_TRUE(near(d.pixel(20, 20), kBlue));
    EXPECT_TRUE(near(d.pixel(180, 20), Color::white()));

    // srcUv is y up: the upper-right quarter is the green pixel; the tint multiplies.
    d.drawTexture(*tex, {300, 0, 100, 100}, Color{0.5f, 0.5f, 0.5f}, 0, {0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(near(d.pixel(350, 50), Color{0, 0.5f, 0}, 3.0f / 255));

    // A quarter turn counter-clockwise brings the top-right (green) to the top-left.
    d.drawTexture(*tex, {500, 0, 200, 200}, Color::white(), 90);
    EXPECT_TRUE(near(d.pixel(520, 180), kGreen));
    EXPECT_TRUE(near(d.pixel(520, 20), kRed));

    // Triangles sample with the same y-up uv.
    std::vector<Vertex2D> v{{{800, 0}, Color::white(), {0, 0}}, {{1000, 0}, Color::white(), {1, 0}},
                            {{1000, 200}, Color::white(), {1, 1}}, {{800, 200}, Color::white(), {0, 1}}};
    d.drawTriangles(v, {0, 2, 1, 0, 3, 2}, tex.get());
    EXPECT_TRUE(near(d.pixel(820, 180), kRed));
    EXPECT_TRUE(near(d.pixel(980, 20), Color::white()));
    d.endFrame();
}

// A part of a picture known to be opaque is copied over what is under it, with or without the
// streaming picture's fast path (one to one, or scaled), inside the clip, in the frame's order,
// and warped (a warpable picture); the picture's other draws still blend.
TEST(OffscreenDevice, OpaquePartReplacesWhatIsUnderItAndOtherDrawsStillBlend) {
    RgbaImage half(40, 40);
    for (size_t i = 0; i < half.rgba.size(); i += 4) {
        half.rgba[i + 1] = 255;  // green, half covering
        half.rgba[i + 3] = 128;
    }
    for (bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "recorded" : "direct");
        OffscreenDevice d;
        d.setSkipUnchanged(recorded);
        for (bool warpable : {true, false}) {
            auto tex = d.createTexture(half, false, warpable);
            ASSERT_TRUE(tex);
            d.beginFrame(kBack);
            d.drawRect({0, 0, 400, 400}, kRed);
            d.drawTexture(*tex, {10, 10, 40, 40}, Color::white(), 0, {0, 0, 1, 1}, true);
            d.drawTexture(*tex, {100, 10, 80, 80}, Color::white(), 0, {0, 0, 1, 1}, true);  // scaled
            d.pushClip({200, 10, 20, 40});
            d.drawTexture(*tex, {200, 10, 40, 40}, Color::white(), 0, {0, 0, 1, 1}, true);
            d.popClip();
            d.drawTexture(*tex, {300, 10, 40, 40});
            const Vec2 quad[4] = {{400, 10}, {440, 10}, {440, 50}, {400, 50}};
            d.drawWarped(*tex, quad, {0, 0, 1, 1}, Color::white(), true);
            d.drawWarped(*tex, quad, {0, 0, 1, 1});  // over it: blended
            d.endFrame();
            EXPECT_TRUE(near(d.pixel(30, 30), kGreen));
            EXPECT_TRUE(near(d.pixel(140, 50), kGreen));
            EXPECT_TRUE(near(d.pixel(210, 30), kGreen));
            EXPECT_TRUE(near(d.pixel(230, 30), kRed));  // outside the clip
            EXPECT_TRUE(near(d.pixel(320, 30), Color{0.5f, 0.5f, 0}, 3.0f / 255));
            if (warpable) {
                EXPECT_TRUE(near(d.pixel(420, 30), kGreen));
            }
        }
    }
}

TEST(OffscreenDevice, ScreenshotReadsBackAsPng) {
    OffscreenDevice d;
    d.beginFrame(kBack);
    d.drawRect({0, 1820, 100, 100}, Color::rgb(0xff8800));  // top-left corner of the picture
    std::string path = testing::TempDir() + "render_shot-" + std::to_string(::getpid()) + ".png";
    std::remove(path.c_str());
    ASSERT_TRUE(d.screenshot(path));
    d.endFrame();
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 1080);
    EXPECT_EQ(s->h, 1920);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    auto px = [&](int x, int y) { return static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4; };
    EXPECT_EQ(px(50, 50)[0], 0xff);
    EXPECT_EQ(px(50, 50)[1], 0x88);
    EXPECT_EQ(px(50, 50)[2], 0x00);
    EXPECT_EQ(px(50, 500)[2], 0x30);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    std::remove(path.c_str());
    EXPECT_FALSE(d.screenshot("/nonexistent-dir/x.png"));
}

TEST(RenderDevice, CountsCallsAndRefusesBadInput) {
    NullDevice n;
    OffscreenDevice o;
    auto own = n.createTexture(quadrants());
    auto foreign = o.createTexture(quadrants());
    Log::setQuiet(true);
    Log::clear();
    n.beginFrame(kBack);
    n.drawRect({0, 0, 10, 10}, kRed);
    n.drawTexture(*own, {0, 0, 10, 10});
    std::vector<Vertex2D> tri{{{0, 0}, kRed, {}}, {{0, 10}, kRed, {}}, {{10, 0}, kRed, {}}};
    n.drawTriangles(tri, {}, nullptr);
    n.drawTriangles(tri, {0, 1, 5}, nullptr);        // index out of range
    n.drawTriangles(tri, {0, 1}, nullptr);           // not whole triangles
    n.drawTexture(*foreign, {0, 0, 10, 10});          // made by another device
    n.popClip();                                      // nothing pushed
    n.endFrame();
    EXPECT_EQ(n.drawCalls(), 3);
    EXPECT_EQ(n.framesPresented(), 1);
    EXPECT_TRUE(Log::contains("out of range"));
    EXPECT_TRUE(Log::contains("another device"));
    EXPECT_TRUE(Log::contains("popClip"));
    EXPECT_EQ(n.createTexture(nullptr, 4, 4), nullptr);
    EXPECT_EQ(n.createTexture(RgbaImage{}), nullptr);
    n.beginFrame(kBack);
    EXPECT_EQ(n.drawCalls(), 0);
    Log::setQuiet(false);
}

TEST(OffscreenDevice, UpdatesPartOfATexture) {
    OffscreenDevice d;
    RgbaImage blue(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = blue.at(x, y);
            p[2] = p[3] = 255;
        }
    for (int look = 0; look < 4; ++look) {
        // Opaque or not, and warpable (its pixels written in place) or not.
        const bool opaque = look % 2 == 1;
        auto tex = d.createTexture(quadrants(), opaque, look >= 2);
        ASSERT_TRUE(tex);
        // The top-left quarter (red) turns blue; the rest stays.
        ASSERT_TRUE(d.updateTexture(*tex, 0, 0, 16, 16, blue.rgba.data(), 16 * 4));
        d.beginFrame(kBack);
        d.drawTexture(*tex, {0, 0, 200, 200});
        EXPECT_TRUE(near(d.pixel(20, 180), kBlue)) << look;
        EXPECT_TRUE(near(d.pixel(180, 180), kGreen)) << look;
        EXPECT_TRUE(near(d.pixel(20, 20), kBlue)) << look;
        d.endFrame();
        Log::setQuiet(true);
        Log::clear();
        EXPECT_FALSE(d.updateTexture(*tex, 20, 0, 16, 16, blue.rgba.data(), 16 * 4));  // past the right edge
        EXPECT_TRUE(Log::contains("cannot update"));
        Log::setQuiet(false);
    }
    NullDevice other;
    auto foreign = other.createTexture(quadrants());
    Log::setQuiet(true);
    EXPECT_FALSE(d.updateTexture(*foreign, 0, 0, 16, 16, blue.rgba.data(), 16 * 4));
    Log::setQuiet(false);
}

// The clear waits for the first draw, is skipped under an opaque full-canvas backdrop, and on the
// offscreen target covers only what the last frame drew: whatever the order, no pixel of an
// earlier frame may show through.
TEST(OffscreenDevice, ClearLeavesNoStalePixels) {
    using Cleared = RenderDevice::Cleared;
    OffscreenDevice d;
    RgbaImage white(8, 8);
    std::fill(white.rgba.begin(), white.rgba.end(), 255);
    auto solid = d.createTexture(white, true), blended = d.createTexture(white, false);
    const Rect canvas{0, 0, 1080, 1920};
    struct Frame {
        const char* what;
        Color clear;
        std::function<void()> draw;
        Cleared cleared;
        std::vector<std::pair<Vec2, Color>> expect;
    };
    const Frame frames[] = {
        {"a red corner", kBack, [&] { d.drawRect({0, 0, 100, 100}, kRed); }, Cleared::Whole,
         {{{50, 50}, kRed}, {{540, 960}, kBack}}},
        {"a green corner elsewhere", kBack, [&] { d.drawRect({980, 1820, 100, 100}, kGreen); }, Cleared::Part,
         {{{50, 50}, kBack}, {{1030, 1870}, kGreen}}},
        {"a turned blue square", kBack, [&] { d.drawTexture(*solid, {400, 800, 200, 200}, kBlue, 45); }, Cleared::Part,
         {{{1030, 1870}, kBack}, {{500, 900}, kBlue}, {{500, 1035}, kBlue}}},
        {"nothing", kBack, [] {}, Cleared::Part, {{{500, 900}, kBack}, {{500, 1035}, kBack}}},
        {"an opaque backdrop, then a mark", kBack,
         [&] { d.drawRect(canvas, kGreen); d.drawRect({0, 0, 10, 10}, kRed); }, Cleared::Skipped,
         {{{540, 960}, kGreen}, {{5, 5}, kRed}}},
        {"nothing after the backdrop", kBack, [] {}, Cleared::Whole, {{{540, 960}, kBack}, {{5, 5}, kBack}}},
        {"an opaque picture over the canvas", kBack, [&] { d.drawTexture(*solid, canvas, kBlue); }, Cleared::Skipped,
         {{{540, 960}, kBlue}}},
        {"another clear colour", kRed, [&] { d.drawRect({0, 0, 10, 10}, kGreen); }, Cleared::Whole,
         {{{540, 960}, kRed}, {{5, 5}, kGreen}}},
        {"a see-through backdrop", kBlue, [&] { d.drawRect(canvas, Color{0, 1, 0, 0.5f}); }, Cleared::Whole,
         {{{540, 960}, Color{0, 0.5f, 0.5f}}}},
        {"a blended picture over the canvas", kBlue, [&] { d.drawTexture(*blended, canvas, kRed); }, Cleared::Part,
         {{{540, 960}, kRed}}},
        {"a backdrop inside a clip", kBack,
         [&] { d.pushClip({0, 0, 540, 1920}); d.drawRect(canvas, kGreen); d.popClip(); }, Cleared::Whole,
         {{{270, 960}, kGreen}, {{810, 960}, kBack}}},
        {"a backdrop short of the top", kBack, [&] { d.drawRect({0, 0, 1080, 1900}, kGreen); }, Cleared::Part,
         {{{540, 960}, kGreen}, {{540, 1910}, kBack}}},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        d.beginFrame(f.clear);
        EXPECT_EQ(d.lastClear(), Cleared::Pending);
        f.draw();
        d.endFrame();
        EXPECT_EQ(d.lastClear(), f.cleared);
        for (const auto& [at, want] : f.expect)
            EXPECT_TRUE(near(d.pixel(static_cast<int>(at.x), static_cast<int>(at.y)), want, 3.0f / 255)) << at.x << "," << at.y;
    }
    // Read before anything is drawn, the frame shows its clear colour.
    d.beginFrame(kGreen);
    EXPECT_TRUE(near(d.pixel(540, 960), kGreen));
    d.endFrame();
}

TEST(OffscreenDevice, TextureOutlivingItsDeviceIsHarmless) {
    std::shared_ptr<Texture> tex;
    {
        OffscreenDevice d;
        tex = d.createTexture(quadrants());
        ASSERT_NE(tex->handle(), nullptr);
    }
    EXPECT_EQ(tex->handle(), nullptr);
    tex.reset();
}

TEST(CanvasMapping, LetterboxesPortraitCanvas) {
    struct Case { int w, h; Vec2 windowPoint; Vec2 canvas; bool inside; };
    const Case cases[] = {
        {540, 960, {0, 0}, {0, 1920}, true},             // exact half size, no bars
        {540, 960, {270, 480}, {540, 960}, true},
        {1000, 960, {230, 0}, {0, 1920}, true},          // bars left and right of 540 wide
        {1000, 960, {100, 480}, {-260, 960}, false},
        {1000, 960, {800, 480}, {1140, 960}, false},
        {540, 1200, {270, 120}, {540, 1920}, true},      // bars above and below
        {540, 1200, {270, 50}, {540, 2060}, false},
    };
    for (const Case& c : cases) {
        CanvasMapping m = letterbox(c.w, c.h);
        Vec2 p = m.toCanvas(c.windowPoint);
        EXPECT_TRUE(approx(p, c.canvas, 0.01f)) << c.w << "x" << c.h << " at " << c.windowPoint.x << "," << c.windowPoint.y
                                                << " gave " << p.x << "," << p.y;
        EXPECT_EQ(m.insideCanvas(p), c.inside);
        EXPECT_TRUE(approx(m.toTarget(p), c.windowPoint, 0.01f));
    }
}

TEST(WindowDevice, ParsesSizeOption) {
    EXPECT_EQ(parseWindowSize("720x1280"), std::make_pair(720, 1280));
    EXPECT_EQ(parseWindowSize("540X960"), std::make_pair(540, 960));
    for (const char* bad : {"", "x", "720", "720x", "x1280", "72ax1280", "720x1280x", "-5x100", "10x10", "720 x 1280"})
        EXPECT_FALSE(parseWindowSize(bad)) << bad;
}

TEST(WindowDevice, OpensOrSaysWhyNot) {
    Log::setQuiet(true);
    WindowDevice w;
    Log::setQuiet(false);
    if (!w.ok()) GTEST_SKIP() << "no window under this video driver";
    w.beginFrame(kBack);
    w.drawRect({0, 0, 540, 960}, kRed);
    bool inside = false;
    Vec2 c = w.windowToCanvas(10, 950, &inside);  // bottom-left of a 540 x 960 client
    EXPECT_TRUE(inside);
    EXPECT_NEAR(c.x, 21, 1.5);
    EXPECT_NEAR(c.y, 19, 1.5);
    std::string path = testing::TempDir() + "render_window.png";
    EXPECT_TRUE(w.screenshot(path));
    w.endFrame();
}

// A packed picture in a window that shows the canvas at half is made at half with its upload: the
// first frame that draws it has nothing left to shrink.
TEST(WindowDevice, PackedPictureIsMadeAtTheWindowsSizeWithItsUpload) {
    Log::setQuiet(true);
    WindowDevice w;  // 540 x 960
    Log::setQuiet(false);
    if (!w.ok()) GTEST_SKIP() << "no window under this video driver";
    RgbaImage img = quadrants();
    auto tex = w.createPackedTexture(std::make_shared<const PackedImage>(img));
    ASSERT_TRUE(tex);
    EXPECT_FALSE(tex->packed());
    EXPECT_EQ(tex->bytes(), 16u * 16 * 4);
    w.beginFrame(kBack);
    w.drawTexture(*tex, {100, 100, 32, 32});
    w.endFrame();
    EXPECT_EQ(tex->bytes(), 16u * 16 * 4);
}

// In a window the canvas is scaled: rects and pictures that meet on a canvas edge falling between
// two pixels (a pill button's two corners, its middle and its ends) still meet, with no seam of
// what is under them.
TEST(WindowDevice, PiecesMeetingBetweenPixelsLeaveNoSeam) {
    Log::setQuiet(true);
    WindowDevice w;  // 540 x 960: half a pixel a canvas unit
    Log::setQuiet(false);
    if (!w.ok()) GTEST_SKIP() << "no window under this video driver";
    RgbaImage white(8, 8);
    for (size_t i = 0; i < white.rgba.size(); ++i) white.rgba[i] = 255;
    auto tex = w.createTexture(white);
    ASSERT_TRUE(tex);
    w.beginFrame(kBack);
    w.drawTexture(*tex, {101, 101, 101, 101});  // ends at 202: a whole pixel
    w.drawTexture(*tex, {101, 202, 101, 101});
    w.drawRect({202, 101, 101, 101}, Color::white());  // starts at 101 px, ends at 151.5
    w.drawRect({303, 101, 101, 101}, Color::white());
    w.drawTexture(*tex, {101, 303, 101, 101});
    std::string path = testing::TempDir() + "render_window_seams.png";
    ASSERT_TRUE(w.screenshot(path));
    w.endFrame();
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_TRUE(shot);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    ASSERT_TRUE(rgba);
    // Every pixel whose centre lies in a canvas rect across a seam is covered (y up in the canvas).
    auto uncovered = [&](Rect r) {
        Rect t = w.mapping().toTargetRect(r);
        int n = 0;
        for (int y = static_cast<int>(std::ceil(t.y - 0.5f)); y + 0.5f < t.y + t.h; ++y)
            for (int x = static_cast<int>(std::ceil(t.x - 0.5f)); x + 0.5f < t.x + t.w; ++x)
                n += static_cast<const uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4] < 128;
        return n;
    };
    EXPECT_EQ(uncovered({110, 150, 80, 100}), 0) << "between the two pictures";
    EXPECT_EQ(uncovered({110, 250, 80, 100}), 0) << "between a picture and the next";
    EXPECT_EQ(uncovered({250, 110, 100, 80}), 0) << "between the rects";
    EXPECT_EQ(uncovered({150, 110, 100, 80}), 0) << "between a picture and a rect";
    SDL_FreeSurface(rgba);
}

namespace {
// The window's pixels (RGB888) of the frame being drawn.
std::vector<uint32_t> windowPixels(WindowDevice& w) {
    int tw = 0, th = 0;
    SDL_GetRendererOutputSize(w.renderer(), &tw, &th);
    std::vector<uint32_t> px(static_cast<size_t>(tw) * th);
    SDL_RenderSetClipRect(w.renderer(), nullptr);
    EXPECT_EQ(SDL_RenderReadPixels(w.renderer(), nullptr, SDL_PIXELFORMAT_RGB888, px.data(), tw * 4), 0);
    return px;
}

SDL_Point pixelSize(const Texture& t) {
    SDL_Point p{0, 0};
    SDL_QueryTexture(t.handle(), nullptr, nullptr, &p.x, &p.y);
    return p;
}
}  // namespace

// A window at half the canvas keeps a picture drawn whole at half its size at half: within a level
// of the pixels SDL's own stretch gave in every draw, a quarter of the bytes. One shown larger
// stays whole.
TEST(WindowDevice, PicturesShownAtHalfAreKeptAtHalfAsSdlStretchedThem) {
    Log::setQuiet(true);
    WindowDevice w;
    Log::setQuiet(false);
    if (!w.ok() || !w.software()) GTEST_SKIP() << "no software window under this video driver";
    ASSERT_FLOAT_EQ(w.mapping().scale, 0.5f);
    RgbaImage img(200, 160);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = static_cast<uint8_t>(x * 5);
            p[1] = static_cast<uint8_t>(y * 3);
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = static_cast<uint8_t>(x < 100 ? 255 : (x * 7 + y) & 255);
        }
    auto shown = w.createTexture(img), large = w.createTexture(img);
    ASSERT_TRUE(shown && large);
    const size_t before = Texture::liveBytes();
    w.beginFrame(kBack);
    w.drawTexture(*shown, {100, 300, 200, 160});  // 100 x 80 window pixels
    w.drawTexture(*large, {500, 300, 400, 320});  // its own size in the window
    const std::vector<uint32_t> drawn = windowPixels(w);
    w.endFrame();
    EXPECT_EQ(shown->width(), 200);
    EXPECT_EQ(pixelSize(*shown).x, 100);
    EXPECT_EQ(pixelSize(*shown).y, 80);
    EXPECT_EQ(pixelSize(*large).x, 200);
    EXPECT_EQ(before - Texture::liveBytes(), 200u * 160 * 4 - 100u * 80 * 4);

    // SDL's software renderer drawing the whole picture stretched into the same window pixels.
    SDL_Surface* ref = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(ref);
    SDL_SetRenderDrawColor(sdl, kBack.r8(), kBack.g8(), kBack.b8(), 255);
    SDL_RenderClear(sdl);
    SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 200, 160);
    std::vector<uint32_t> argb(200 * 160);
    SDL_ConvertPixels(200, 160, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), 800, SDL_PIXELFORMAT_ARGB8888, argb.data(), 800);
    SDL_UpdateTexture(t, nullptr, argb.data(), 800);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    const SDL_Rect to{50, 730, 100, 80};  // canvas (100, 300) is 1920 - 300 - 160 from the top
    SDL_RenderCopy(sdl, t, nullptr, &to);
    SDL_RenderPresent(sdl);
    // Each block's mean, rounded once, where SDL's fixed-point stretch rounds twice.
    int most = 0;
    for (int y = to.y; y < to.y + to.h; ++y)
        for (int x = to.x; x < to.x + to.w; ++x) {
            const uint32_t a = drawn[static_cast<size_t>(y) * 540 + x];
            const uint32_t b = static_cast<const uint32_t*>(ref->pixels)[static_cast<size_t>(y) * (ref->pitch / 4) + x];
            for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int(a >> shift & 255) - int(b >> shift & 255)));
        }
    EXPECT_LE(most, 1);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(ref);
}

// A halved picture that streams (the warp reads it) still streams, warps, and takes new pixels.
TEST(WindowDevice, AHalvedPictureStillWarpsAndTakesNewPixels) {
    Log::setQuiet(true);
    WindowDevice w;
    Log::setQuiet(false);
    if (!w.ok() || !w.software()) GTEST_SKIP() << "no software window under this video driver";
    RgbaImage red(128, 128);
    for (size_t i = 0; i < red.rgba.size(); i += 4) red.rgba[i] = red.rgba[i + 3] = 255;
    auto tex = w.createTexture(red, false, true);
    ASSERT_TRUE(tex);
    w.beginFrame(kBack);
    w.drawTexture(*tex, {0, 0, 128, 128});
    w.endFrame();
    int access = 0;
    SDL_QueryTexture(tex->handle(), nullptr, &access, nullptr, nullptr);
    EXPECT_EQ(pixelSize(*tex).x, 64);
    EXPECT_EQ(access, SDL_TEXTUREACCESS_STREAMING);
    RgbaImage blue(64, 128);  // the left half
    for (size_t i = 0; i < blue.rgba.size(); i += 4) blue.rgba[i + 2] = blue.rgba[i + 3] = 255;
    ASSERT_TRUE(w.updateTexture(*tex, 0, 0, 64, 128, blue.rgba.data(), 64 * 4));
    w.beginFrame(kBack);
    const Vec2 quad[4] = {{200, 400}, {456, 400}, {456, 656}, {200, 656}};  // 128 x 128 window pixels
    w.drawWarped(*tex, quad, {0, 0, 1, 1});
    const std::vector<uint32_t> px = windowPixels(w);
    w.endFrame();
    auto at = [&](float cx, float cy) { return px[static_cast<size_t>(std::lround((1920 - cy) * 0.5f)) * 540 + std::lround(cx * 0.5f)]; };
    EXPECT_EQ(at(250, 500) & 0xffffffu, 0x0000ffu) << "the new left half";
    EXPECT_EQ(at(400, 600) & 0xffffffu, 0xff0000u) << "the right half as it was";
}

// Rects are filled and blended by the device itself: the very pixels SDL's own fill gives, clips,
// fractional edges and rows whose length is no multiple of four included.
TEST(OffscreenDevice, RectsFillAndBlendAsSdlsFill) {
    engine::OffscreenDevice dev;
    ASSERT_TRUE(dev.ok());
    const int w = engine::RenderDevice::kCanvasWidth, h = engine::RenderDevice::kCanvasHeight;
    engine::RgbaImage under(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = under.at(x, y);
            p[0] = static_cast<uint8_t>(x * 7 + y);
            p[1] = static_cast<uint8_t>(y * 3);
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = 255;
        }
    auto picture = dev.createTexture(under, true);
    SDL_Surface* ref = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, under.rgba.data(), w * 4, SDL_PIXELFORMAT_RGB888, ref->pixels, ref->pitch);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(ref);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    struct Case {
        engine::Rect r;
        engine::Color c;
    } cases[] = {{{0, 0, 1080, 1920}, engine::Color(0.16f, 0.12f, 0.24f, 0.45f)},
                 {{100.4f, 200.6f, 500.7f, 300.2f}, engine::Color(1, 1, 1, 0.5f)},
                 {{-50, 1800, 300, 400}, engine::Color(1, 0.5f, 0, 0.02f)},
                 {{300, 300, 0.4f, 0.4f}, engine::Color(0, 0, 1, 0.99f)},
                 {{600.5f, 120.2f, 3.7f, 900}, engine::Color(0.2f, 0.9f, 0.3f, 1)},    // opaque and narrow
                 {{20, 20, 1040, 1880}, engine::Color(0.3f, 0.6f, 0.9f, 0.003f)},     // rounds to nothing
                 {{700.3f, 900.9f, 203, 7}, engine::Color(0.99f, 0.01f, 0.5f, 0.7f)}};
    dev.beginFrame(engine::Color::black());
    dev.drawTexture(*picture, {0, 0, static_cast<float>(w), static_cast<float>(h)});
    dev.pushClip({50, 50, 900, 1700});
    for (const Case& c : cases) dev.drawRect(c.r, c.c);
    dev.popClip();
    engine::RgbaImage got = dev.capture();
    dev.endFrame();
    SDL_Rect clip{50, h - 1750, 900, 1700};
    SDL_RenderSetClipRect(sdl, &clip);
    for (const Case& c : cases) {
        SDL_SetRenderDrawColor(sdl, c.c.r8(), c.c.g8(), c.c.b8(), c.c.a8());
        SDL_FRect fr{c.r.x, h - c.r.y - c.r.h, c.r.w, c.r.h};
        SDL_RenderFillRectF(sdl, &fr);
    }
    SDL_RenderFlush(sdl);
    engine::RgbaImage want(w, h);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, ref->pixels, ref->pitch, SDL_PIXELFORMAT_RGBA32, want.rgba.data(), w * 4);
    int differ = 0;
    for (size_t i = 0; i < got.rgba.size(); i += 4)
        differ += got.rgba[i] != want.rgba[i] || got.rgba[i + 1] != want.rgba[i + 1] || got.rgba[i + 2] != want.rgba[i + 2];
    EXPECT_EQ(differ, 0);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(ref);
}

// A translucent picture copied at its own size is blended by our rows: the pixels SDL's own copy
// gives (within a level, should SDL round otherwise elsewhere), for every alpha over every shade,
// whole and in part, through a clip and past the edge.
TEST(OffscreenDevice, BlendedCopiesMatchSdlsOwn) {
    engine::OffscreenDevice dev;
    ASSERT_TRUE(dev.ok());
    const int w = engine::RenderDevice::kCanvasWidth, h = engine::RenderDevice::kCanvasHeight;
    engine::RgbaImage under(256, 256), over(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t* u = under.at(x, y);
            u[0] = static_cast<uint8_t>(y), u[1] = static_cast<uint8_t>(255 - y), u[2] = static_cast<uint8_t>(x * 5), u[3] = 255;
            uint8_t* o = over.at(x, y);
            o[0] = static_cast<uint8_t>(x * 3 + y), o[1] = static_cast<uint8_t>(y * 7), o[2] = static_cast<uint8_t>(x ^ y);
            o[3] = static_cast<uint8_t>(y % 3 == 0 ? 0 : y % 3 == 1 ? 255 : x);
        }
    auto back = dev.createTexture(under, true);
    auto pic = dev.createTexture(over);
    dev.beginFrame(engine::Color::black());
    dev.drawTexture(*back, {0, 0, 256, 256});
    dev.drawTexture(*pic, {0, 0, 256, 256});
    dev.pushClip({10, 20, 200, 150});
    dev.drawTexture(*pic, {40, 30, 128, 64}, engine::Color::white(), 0, {0.25f, 0.5f, 0.5f, 0.25f});
    dev.popClip();
    dev.drawTexture(*pic, {1000, 1800, 256, 256});  // mostly past the corner
    const engine::RgbaImage ours = dev.capture();
    dev.endFrame();

    SDL_Surface* ref = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(ref);
    auto upload = [&](const engine::RgbaImage& img, Uint32 format) {
        SDL_Texture* t = SDL_CreateTexture(sdl, format, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        std::vector<uint8_t> px(img.rgba.size());
        SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.width * 4, format, px.data(),
                          img.width * 4);
        SDL_UpdateTexture(t, nullptr, px.data(), img.width * 4);
        return t;
    };
    SDL_Texture* sback = upload(under, SDL_PIXELFORMAT_RGB888);
    SDL_Texture* spic = upload(over, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetTextureBlendMode(spic, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_Rect whole{0, h - 256, 256, 256}, part{64, 64, 128, 64}, inPart{40, h - 94, 128, 64}, corner{1000, -136, 256, 256};
    SDL_RenderCopy(sdl, sback, nullptr, &whole);
    SDL_RenderCopy(sdl, spic, nullptr, &whole);
    SDL_Rect clip{10, h - 170, 200, 150};
    SDL_RenderSetClipRect(sdl, &clip);
    SDL_RenderCopy(sdl, spic, &part, &inPart);
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_RenderCopy(sdl, spic, nullptr, &corner);
    SDL_RenderFlush(sdl);
    engine::RgbaImage sdls(w, h);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, ref->pixels, ref->pitch, SDL_PIXELFORMAT_RGBA32, sdls.rgba.data(), w * 4);
    int differ = 0;
    for (size_t i = 0; i < ours.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) differ += std::abs(ours.rgba[i + c] - sdls.rgba[i + c]) > 1;
    EXPECT_EQ(differ, 0);
    SDL_DestroyTexture(sback);
    SDL_DestroyTexture(spic);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(ref);
}

// Stretched and tinted copies of a translucent picture are our rows: the very pixels SDL's own
// stretch and blend give, for shrunk and grown copies, tinted and faded ones (at their own size
// too), large ones, parts of pictures, copies over the target's edge and through a clip, drawn
// again, and after the picture's pixels change.
TEST(OffscreenDevice, StretchedCopiesMatchSdlsOwn) {
    engine::OffscreenDevice dev;
    ASSERT_TRUE(dev.ok());
    const int w = engine::RenderDevice::kCanvasWidth, h = engine::RenderDevice::kCanvasHeight;
    const int n = 97;
    engine::RgbaImage art(n, n), after(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* p = art.at(x, y);
            p[0] = static_cast<uint8_t>(x * 5), p[1] = static_cast<uint8_t>(y * 3), p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = static_cast<uint8_t>((x + y) * 2 < 256 ? (x + y) * 2 : 255);
            uint8_t* q = after.at(x, y);
            q[0] = p[2], q[1] = p[0], q[2] = p[1], q[3] = static_cast<uint8_t>(255 - p[3] / 2);
        }
    auto picture = dev.createTexture(art);
    SDL_Surface* ref = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(ref);
    SDL_Texture* same = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
    SDL_SetTextureBlendMode(same, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(same, SDL_ScaleModeLinear);
    auto upload = [&](const engine::RgbaImage& img) {
        std::vector<uint8_t> argb(static_cast<size_t>(n) * n * 4);
        SDL_ConvertPixels(n, n, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), n * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), n * 4);
        SDL_UpdateTexture(same, nullptr, argb.data(), n * 4);
    };
    struct Case {
        engine::Rect dst;
        engine::Color tint;
        engine::Rect uv;
    } cases[] = {{{100, 100, 48, 48}, engine::Color::white(), {0, 0, 1, 1}},
                 {{200.6f, 300.3f, 250.2f, 120.7f}, engine::Color::white(), {0, 0, 1, 1}},
                 {{500, 500, 66, 20}, engine::Color(1, 0.5f, 0.25f, 0.6f), {0, 0, 1, 1}},
                 {{700, 900, 64, 8}, engine::Color::white(), {0, 0, 0.5f, 0.25f}},
                 {{-30, 1800, 200, 180}, engine::Color::white(), {0, 0, 1, 1}},  // over the target's edge
                 {{40, 1000, 300, 300}, engine::Color::white(), {0, 0, 1, 1}},  // through the clip
                 {{400, 100, 600, 520}, engine::Color(1, 1, 1, 0.7f), {0, 0, 1, 1}},  // large, faded
                 {{150, 700, 61, 33}, engine::Color(1, 1, 1, 0.35f), {0, 0, 1, 1}},
                 {{620, 700, 97, 97}, engine::Color(0.8f, 0.9f, 1, 0.5f), {0, 0, 1, 1}},  // its own size, tinted
                 {{760, 700, 97, 97}, engine::Color(1, 1, 1, 0.01f), {0, 0, 1, 1}}};
    const engine::Rect clipRect{0, 0, 1080, 1200};
    auto ours = [&]() {
        dev.beginFrame(engine::Color::rgb(0x203040));
        dev.pushClip(clipRect);
        for (const Case& c : cases) dev.drawTexture(*picture, c.dst, c.tint, 0, c.uv);
        dev.popClip();
        engine::RgbaImage got = dev.capture();
        dev.endFrame();
        return got;
    };
    auto sdls = [&]() {
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, 0x20, 0x30, 0x40, 255);
        SDL_RenderClear(sdl);
        SDL_Rect clip{0, h - 1200, 1080, 1200};
        SDL_RenderSetClipRect(sdl, &clip);
        for (const Case& c : cases) {
            SDL_SetTextureColorMod(same, c.tint.r8(), c.tint.g8(), c.tint.b8());
            SDL_SetTextureAlphaMod(same, c.tint.a8());
            SDL_Rect part{static_cast<int>(std::lround(c.uv.x * n)), static_cast<int>(std::lround((1 - c.uv.y - c.uv.h) * n)),
                          0, 0};
            part.w = static_cast<int>(std::lround((c.uv.x + c.uv.w) * n)) - part.x;
            part.h = static_cast<int>(std::lround((1 - c.uv.y) * n)) - part.y;
            SDL_FRect fr{c.dst.x, h - c.dst.y - c.dst.h, c.dst.w, c.dst.h};
            SDL_RenderCopyF(sdl, same, &part, &fr);
        }
        SDL_RenderFlush(sdl);
        engine::RgbaImage want(w, h);
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, ref->pixels, ref->pitch, SDL_PIXELFORMAT_RGBA32, want.rgba.data(), w * 4);
        return want;
    };
    auto differing = [](const engine::RgbaImage& a, const engine::RgbaImage& b) {
        int differ = 0;
        for (size_t i = 0; i < a.rgba.size(); i += 4)
            differ += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
        return differ;
    };
    upload(art);
    const engine::RgbaImage want = sdls();
    EXPECT_EQ(differing(ours(), want), 0) << "first drawing";
    EXPECT_EQ(differing(ours(), want), 0) << "from the kept stretches";
    ASSERT_TRUE(dev.updateTexture(*picture, 0, 0, n, n, after.rgba.data(), n * 4));
    upload(after);
    const engine::RgbaImage changed = sdls();
    EXPECT_GT(differing(changed, want), 1000);
    EXPECT_EQ(differing(ours(), changed), 0) << "after the pixels changed";
    SDL_DestroyTexture(same);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(ref);
}
