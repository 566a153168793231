#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/render/MeshGenerators.h"
#include "platform/render/LargePictureCache.h"
#include "platform/render/NullDevice.h"
#include "platform/render/PicturePainter.h"
#include "platform/render/ShadedSpriteCache.h"
#include "platform/render/SpriteRasterizer.h"
#include "platform/render/TintLayers.h"

using namespace engine;

namespace {
float lum(const uint8_t* p) { return (p[0] + p[1] + p[2]) / (3 * 255.0f); }
}  // namespace

TEST(SpriteRasterizer, DomeIsRoundGlossyAndLitFromTheLight) {
    Mesh dome = makeDome(0.5f, 0.3f, 10, 40);
    Light light;  // from the upper left
    Surface m;
    m.color = Color::rgb(0x4080ff);
    const int size = 64;
    RgbaImage img = rasterizeShaded(dome, Mat4::identity(), m, light, size, 0.5f * size / (size - 2.0f));
    ASSERT_EQ(img.width, size);
    EXPECT_EQ(img.at(size / 2, size / 2)[3], 255);     // solid inside
    EXPECT_EQ(img.at(1, 1)[3], 0);                     // clear outside the circle
    EXPECT_EQ(img.at(size - 2, size - 2)[3], 0);
    int partial = 0;  // the rim is smooth: a ring of pixels neither clear nor solid
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) partial += img.at(x, y)[3] > 0 && img.at(x, y)[3] < 255;
    EXPECT_GT(partial, 100);
    // Upper left (towards the light) is brighter than lower right; the highlight nears white.
    EXPECT_GT(lum(img.at(size / 3, size / 3)), lum(img.at(2 * size / 3, 2 * size / 3)) + 0.15f);
    // Only the highlight lifts red this far above the blue's own red (0.25 lit at most to ~0.3).
    int reddest = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) reddest = std::max(reddest, static_cast<int>(img.at(x, y)[0]));
    EXPECT_GT(reddest, 128);
    // A dimple is lit the other way round: its lower right wall faces the light.
    RgbaImage dimple = rasterizeShaded(makeDome(0.5f, -0.2f, 8, 32), Mat4::identity(), m, light, size,
                                       0.5f * size / (size - 2.0f));
    EXPECT_LT(lum(dimple.at(size / 3, size / 3)), lum(dimple.at(2 * size / 3, 2 * size / 3)));
}

// The clear pixels around the shape carry the edge's colour two pixels out (so that a scaled copy
// does not darken its rim), and no further.
TEST(SpriteRasterizer, EdgeColourBleedsTwoPixelsOut) {
    Surface m;
    m.color = Color::rgb(0x40c080);
    m.specular = 0;
    const int size = 40;
    // A small square in the middle of a large empty picture.
    RgbaImage img = rasterizeShaded(makeQuad(0.2f, 0.2f), Mat4::identity(), m, Light{}, size, 1.0f);
    int left = size, right = -1;
    const int y = size / 2;
    for (int x = 0; x < size; ++x)
        if (img.at(x, y)[3] > 0) left = std::min(left, x), right = std::max(right, x);
    ASSERT_LT(left, right);
    for (int x : {left - 1, left - 2, right + 1, right + 2}) {
        EXPECT_EQ(img.at(x, y)[3], 0) << x;
        EXPECT_GT(img.at(x, y)[1], 0) << x;
    }
    for (int x : {left - 3, right + 3}) EXPECT_EQ(img.at(x, y)[1], 0) << x;
    EXPECT_GT(img.at(left, y - (right - left) / 2 - 2)[1], 0);  // above the square too
}

// The colour-free layers are the red channels of the two pictures they stand for (grey without a
// highlight, black with it) and their coverage, byte for byte: on a dome (every normal differs) and
// on a slab (a flat face, kept as runs of one pixel, a small share of its square), seen from the
// front and the back, at sizes with 4, 3 and 2 samples a side and many bands.
TEST(TintLayers, AreTheTwoPicturesChannelsExactly) {
    const Mesh dome = makeDome(0.5f, 0.3f, 10, 40);
    const Mesh slab = makeRoundedSlab(roundedRectOutline(1.6f, 1.2f, 0.3f), 0.2f, 0.08f);
    const Light light;
    for (const Mesh* mesh : {&dome, &slab}) {
        for (int size : {48, 150, 300}) {
            for (bool back : {false, true}) {
                SCOPED_TRACE(std::string(mesh == &dome ? "dome " : "slab ") + std::to_string(size) +
                             (back ? " back" : " front"));
                const Mat4 model = Mat4::rotate(back ? Quat::angleAxis(180, Vec3::up()) : Quat::identity());
                Surface s;
                s.specular = 0.4f;
                s.shininess = 20;
                s.doubleSided = back;
                const float extent = meshExtent(*mesh, model) * size / (size - 2.0f);
                TintLayers layers = makeTintLayers(*mesh, model, s, light, size, extent);
                ASSERT_EQ(layers.width, size);
                Surface grey = s, black = s;
                grey.color = {TintLayers::kLightScale, TintLayers::kLightScale, TintLayers::kLightScale, 1};
                grey.specular = 0;
                black.color = {0, 0, 0, 1};
                RgbaImage lit = rasterizeShaded(*mesh, model, grey, light, size, extent);
                RgbaImage shine = rasterizeShaded(*mesh, model, black, light, size, extent);
                int differ = 0;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x) {
                        const uint8_t* l = layers.at(x, y);
                        differ += l[0] != lit.at(x, y)[0] || l[1] != shine.at(x, y)[0] || l[2] != lit.at(x, y)[3];
                    }
                EXPECT_EQ(differ, 0);
                EXPECT_LT(layers.pixels.size(), static_cast<size_t>(size) * size * 3) << "the clear corners are not kept";
                if (mesh == &slab && size >= 150) {
                    EXPECT_LT(layers.bytes(), static_cast<size_t>(size) * size) << "a flat face is kept as runs, under a byte a pixel";
                }
                const Rect core = largestOpaqueRect(lit);
                EXPECT_EQ(layers.core.x, core.x);
                EXPECT_EQ(layers.core.w, core.w);
                EXPECT_EQ(layers.core.h, core.h);
            }
        }
    }
}

TEST(ShadedSpriteCache, RendersEachKeyOnce) {
    NullDevice d;
    ShadedSpriteCache cache(d, Light{}, 3);
    Mesh dome = makeDome(0.5f, 0.3f, 6, 24), dimple = makeDome(0.5f, -0.2f, 6, 24);
    Color pink = Color::rgb(0xff80c0), mint = Color::rgb(0x80ffc0);
    ShadedSprite a = cache.get(dome, pink, 48);
    ASSERT_TRUE(a);
    EXPECT_EQ(a.texture->width(), 48);
    EXPECT_NEAR(a.extent, 0.5f * 48 / 46, 1e-4);
    EXPECT_EQ(cache.get(dome, pink, 48).texture, a.texture);
    EXPECT_EQ(cache.renders(), 1);
    SpriteLook behind;
    behind.rotation = Quat::euler(0, 180, 0);
    behind.doubleSided = true;
    for (ShadedSprite s : {cache.get(dome, mint, 48), cache.get(dome, pink, 32), cache.get(dome, pink, 48, behind),
                           cache.get(dimple, pink, 48)})
        EXPECT_NE(s.texture, a.texture);
    EXPECT_EQ(cache.renders(), 5);
    EXPECT_EQ(cache.size(), 3u);  // bounded: the oldest went
    cache.get(dome, pink, 48);
    EXPECT_EQ(cache.renders(), 6);
    cache.setLight(Light{});
    EXPECT_EQ(cache.size(), 0u);
    Rect r = a.rectAt({500, 600}, 100);
    EXPECT_NEAR(r.w, 2 * a.extent * 100, 1e-3);
    EXPECT_NEAR(r.center().x, 500, 1e-3);
}

// Off the frame: a picture asked for is empty until painted, then there without a second paint;
// one painted ahead is a hit when asked for; ahead work stays within the byte budget; pictures
// painted for one cache never land in another sharing the painter.
TEST(ShadedSpriteCache, PaintsOffTheFrameAndAheadWithinItsBudget) {
    NullDevice d;
    PicturePainter painter;
    ShadedSpriteCache cache(d, Light{}), other(d, Light{});
    cache.setPainter(&painter);
    other.setPainter(&painter);
    auto dome = std::make_shared<Mesh>(makeDome(0.5f, 0.3f, 6, 24));
    ASSERT_FALSE(dome->id.empty());
    const Color pink = Color::rgb(0xff80c0), mint = Color::rgb(0x80ffc0);

    EXPECT_FALSE(cache.get(dome, pink, 48));
    EXPECT_TRUE(painter.wanting());
    painter.waitIdle();
    EXPECT_TRUE(painter.wanting());  // finished but not taken yet
    EXPECT_FALSE(other.collect());
    EXPECT_TRUE(cache.collect());
    EXPECT_FALSE(painter.wanting());
    ShadedSprite a = cache.get(dome, pink, 48);
    ASSERT_TRUE(a);
    EXPECT_EQ(a.texture->width(), 48);
    EXPECT_EQ(cache.renders(), 1);

    cache.paintAhead(dome, mint, 48);
    EXPECT_FALSE(painter.wanting());  // ahead work is not waited for
    painter.waitIdle();
    cache.collect();
    EXPECT_TRUE(cache.get(dome, mint, 48));
    EXPECT_EQ(cache.renders(), 2);

    // A picture that would not fit beside what is kept is not painted ahead.
    const int big = 600;  // 1.4 MB: two are over the 2 MB budget
    cache.paintAhead(dome, pink, big);
    painter.waitIdle();
    cache.collect();
    cache.paintAhead(dome, mint, big);
    painter.waitIdle();
    cache.collect();
    EXPECT_EQ(cache.renders(), 3);
    EXPECT_LE(cache.bytes(), ShadedSpriteCache::kBytes);
    // One a coming frame is sure to show is painted whatever the budget holds.
    cache.paintSoon(dome, mint, big);
    painter.waitIdle();
    cache.collect();
    EXPECT_TRUE(cache.find(*dome, mint, big));
    EXPECT_EQ(cache.renders(), 4);
}

// Past the byte budget what nothing shows goes first, oldest first: a picture on show (held by what
// draws it) stays, ready when it is asked for again.
TEST(ShadedSpriteCache, KeepsWhatIsOnShowPastItsBudget) {
    NullDevice d;
    ShadedSpriteCache cache(d, Light{});
    const Mesh dome = makeDome(0.5f, 0.3f, 6, 24);
    const int size = 400;  // 640 KB: four are past the budget
    auto colour = [](int i) { return Color::rgb(0x402010u * static_cast<uint32_t>(i + 1)); };
    const ShadedSprite shown = cache.get(dome, colour(0), size);
    ASSERT_TRUE(shown);
    for (int i = 1; i < 6; ++i) ASSERT_TRUE(cache.get(dome, colour(i), size));
    EXPECT_EQ(cache.find(dome, colour(0), size).texture, shown.texture);
    EXPECT_FALSE(cache.find(dome, colour(1), size));
    EXPECT_TRUE(cache.find(dome, colour(5), size));
    EXPECT_LE(cache.bytes(), ShadedSpriteCache::kBytes);
    EXPECT_EQ(cache.renders(), 6);
}

namespace {
std::shared_ptr<Mesh> slab() {
    std::vector<Vec2> square{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    auto m = std::make_shared<Mesh>(makeRoundedSlab(square, 0.3f, 0.1f));
    m->id = "test-slab";
    return m;
}
}  // namespace

// Once a face's layers are painted ahead, a new colour is tinted from them on the painter's thread
// before anything else (there a frame or two later), and the picture painted in full replaces its
// pixels.
// Without a painter the tint is made in the frame that asks.
TEST(LargePictureCache, ANewColourIsTintedFromTheLayersFirstThenPainted) {
    NullDevice d;
    PicturePainter painter;
    LargePictureCache cache(d, Light{});
    cache.setPainter(&painter);
    auto mesh = slab();
    SpriteLook look;
    look.specular = 0.26f;
    look.shininess = 14;
    const int size = 300;
    cache.paintLayersAhead(mesh, size, look);
    painter.waitIdle();
    cache.collect();
    EXPECT_GT(cache.layerBytes(), 0u);

    // The painter held, so that the tint and the full picture queue up behind a gate.
    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    auto started = std::make_shared<std::atomic<bool>>(false);
    painter.submit("hold", [gate, started] {
        *started = true;
        gate.wait();
        return PicturePainter::Painted{};
    });
    while (!*started) std::this_thread::yield();
    const Color mint = Color::rgb(0x5fd3a0);
    bool soon = false;
    EXPECT_FALSE(cache.get(mesh, mint, size, look, nullptr, &soon));
    EXPECT_TRUE(soon);
    std::promise<void> next;
    std::shared_future<void> gate2 = next.get_future().share();
    auto between = std::make_shared<std::atomic<bool>>(false);
    painter.submit("between", [gate2, between] {  // ahead: after the tint, before the full picture
        *between = true;
        gate2.wait();
        return PicturePainter::Painted{};
    }, true);
    open.set_value();
    while (!*between) std::this_thread::yield();
    EXPECT_TRUE(cache.collect());
    LargePicture quick = cache.get(mesh, mint, size, look);
    ASSERT_TRUE(quick);
    EXPECT_GT(quick.corePx.w, 0);
    EXPECT_EQ(quick.whole.texture->width(), size);
    const uint64_t quickPixels = quick.whole.texture->version();
    next.set_value();
    painter.waitIdle();
    EXPECT_TRUE(cache.collect());
    LargePicture full = cache.get(mesh, mint, size, look);
    ASSERT_TRUE(full);
    // Into the same texture: never two of them at once.
    EXPECT_EQ(full.whole.texture, quick.whole.texture);
    EXPECT_GT(full.whole.texture->version(), quickPixels);
    EXPECT_EQ(cache.renders(), 2);

    cache.setPainter(nullptr);
    EXPECT_TRUE(cache.get(mesh, Color::rgb(0xff80c0), size, look)) << "tinted in the frame";
}

// A picture is painted ahead when it fits in the budget beside what is kept, counted once: with
// room for two, the second is painted, a third is not.
TEST(LargePictureCache, PaintsAheadWhatFitsBesideWhatIsKept) {
    NullDevice d;
    PicturePainter painter;
    const int size = 200;
    const size_t picture = static_cast<size_t>(size) * size * 4;
    LargePictureCache cache(d, Light{}, 2 * picture + picture / 2);
    cache.setPainter(&painter);
    auto mesh = slab();
    SpriteLook look;
    const Color colours[3] = {Color::rgb(0xff80c0), Color::rgb(0x80ffc0), Color::rgb(0x80c0ff)};
    for (const Color& c : colours) {
        cache.paintAhead(mesh, c, size, look);
        painter.waitIdle();
        cache.collect();
    }
    EXPECT_EQ(cache.renders(), 2);
    EXPECT_TRUE(cache.find(mesh, colours[0], size, look));
    EXPECT_TRUE(cache.find(mesh, colours[1], size, look));
    EXPECT_FALSE(cache.find(mesh, colours[2], size, look));
}

// Wanted pictures go before those ahead, and those before refinements; one queued ahead that is
// then wanted moves up instead of waiting behind the rest.
TEST(PicturePainter, WantedFirstThenAheadThenLastAndAskingAgainMovesUp) {
    PicturePainter painter;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    auto job = [](int tag) {
        return [tag] {
            PicturePainter::Painted p;
            p.extent = static_cast<float>(tag);
            return p;
        };
    };
    auto started = std::make_shared<std::atomic<bool>>(false);
    painter.submit("hold", [gate, started] {
        *started = true;
        gate.wait();
        return PicturePainter::Painted{};
    });
    while (!*started) std::this_thread::yield();  // in hand
    painter.submit("refine", job(4), true, 0, true);
    painter.submit("ahead1", job(2), true);
    painter.submit("ahead2", job(3), true);
    painter.submit("wanted", job(1));
    painter.submit("ahead2", job(3));  // now wanted: before ahead1
    EXPECT_TRUE(painter.inFlight("ahead2"));
    release.set_value();
    painter.waitIdle();
    std::vector<std::string> order;
    for (const auto& p : painter.takeDone()) order.push_back(p.key);
    // Wanted ones newest first: after a few quick changes of look, the one on show now.
    EXPECT_EQ(order, (std::vector<std::string>{"hold", "ahead2", "wanted", "ahead1", "refine"}));
}

// A cache that lets its pictures go (its screen is left, or the light changed) drops what it still
// waits for: its queued jobs never run, its finished pictures go, and asking again is taken up.
// Another owner's work is untouched.
TEST(PicturePainter, DropForgetsAnOwnersQueuedAndFinishedWork) {
    PicturePainter painter;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    auto ran = std::make_shared<std::atomic<int>>(0);
    auto job = [ran] {
        return [ran] {
            ++*ran;
            return PicturePainter::Painted{};
        };
    };
    auto started = std::make_shared<std::atomic<bool>>(false);
    painter.submit("hold", [gate, started] {
        *started = true;
        gate.wait();
        return PicturePainter::Painted{};
    }, false, 1);
    while (!*started) std::this_thread::yield();
    painter.submit("mine", job(), false, 1);
    painter.submit("mine ahead", job(), true, 1);
    painter.submit("theirs", job(), true, 2);
    painter.drop(1);
    EXPECT_FALSE(painter.inFlight("mine"));
    EXPECT_FALSE(painter.inFlight("mine ahead"));
    release.set_value();
    painter.waitIdle();
    EXPECT_EQ(*ran, 1);  // theirs
    painter.drop(1);     // the picture that was in hand, finished since
    EXPECT_TRUE(painter.takeDone(1).empty());
    ASSERT_EQ(painter.takeDone(2).size(), 1u);
    painter.submit("mine", job(), false, 1);
    painter.waitIdle();
    EXPECT_EQ(*ran, 2);
}
