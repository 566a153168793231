#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/OffscreenDevice.h"
#include "platform/render/TextCache.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRenderer.h"
#include "sample_screen.h"

using namespace engine;

namespace {

struct UiRenderTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        Scenes::clearBuildList();
        Log::setQuiet(true);
        ASSERT_TRUE(dev.ok());
        canvas = makeCanvas("Canvas");
    }
    void draw(Color clear = Color::black()) {
        dev.beginFrame(clear);
        UiRenderer::draw(dev);
        dev.endFrame();
    }
    ::testing::AssertionResult near(Vec2 at, Color want, float tol = 3 / 255.0f) {
        Color c = dev.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        if (std::fabs(c.r - want.r) <= tol && std::fabs(c.g - want.g) <= tol && std::fabs(c.b - want.b) <= tol)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pixel at " << at.x << "," << at.y << " is " << c.r8() << ","
                                             << int(c.g8()) << "," << int(c.b8()) << ", wanted " << int(want.r8())
                                             << "," << int(want.g8()) << "," << int(want.b8());
    }
    OffscreenDevice dev;
    SceneObject* canvas = nullptr;
};

}  // namespace

TEST_F(UiRenderTest, AlphaGroupsMultiplyTheColourOfEverythingBelow) {
    SceneObject* outer = makePanel(canvas, "Outer", UiPlace::rect({0, 0, 400, 400}), Color::white(), 0);
    SceneObject* inner = makePanel(outer, "Inner", UiPlace::rect({500, 0, 400, 400}), Color::white(), 0);
    outer->addComponent<AlphaGroup>()->alpha = 0.5f;
    draw();
    EXPECT_TRUE(near({200, 200}, Color(0.5f, 0.5f, 0.5f)));
    // Inner is drawn over black, at half alpha too: the group above it applies.
    EXPECT_TRUE(near({700, 200}, Color(0.5f, 0.5f, 0.5f)));
    inner->addComponent<AlphaGroup>()->alpha = 0.5f;
    draw();
    EXPECT_TRUE(near({700, 200}, Color(0.25f, 0.25f, 0.25f)));
    // The graphic's own alpha multiplies in as well.
    inner->getComponent<Image>()->color.a = 0.5f;
    draw();
    EXPECT_TRUE(near({700, 200}, Color(0.125f, 0.125f, 0.125f)));
    // At 0 nothing of the subtree is drawn.
    outer->getComponent<AlphaGroup>()->alpha = 0;
    draw();
    EXPECT_TRUE(near({200, 200}, Color::black()));
    EXPECT_TRUE(near({700, 200}, Color::black()));
}

TEST_F(UiRenderTest, FillsCoverTheirShareOfTheRect) {
    const Color track = Color::rgb(0x204060), fill = Color::rgb(0xff8040);
    SceneObject* bar = makeProgressBar(canvas, "Bar", UiPlace::rect({100, 100, 800, 80}), track, fill, 0.5f);
    SceneObject* pie = makePanel(canvas, "Pie", UiPlace::rect({100, 400, 400, 400}), fill, 0);
    auto* pi = pie->getComponent<Image>();
    pi->type = ImageType::Filled;
    pi->fillMethod = FillMethod::Radial360;
    pi->fillOrigin = kRadialTop;
    pi->fillAmount = 0.25f;
    draw();
    EXPECT_TRUE(near({300, 140}, fill));   // a quarter along: filled
    EXPECT_TRUE(near({700, 140}, track));  // three quarters along: the track shows
    EXPECT_TRUE(near({400, 700}, fill));   // top-right quadrant of the pie
    EXPECT_TRUE(near({200, 700}, Color::black()));
    EXPECT_TRUE(near({400, 500}, Color::black()));
    bar->findChild("Fill")->getComponent<Image>()->fillAmount = 1;
    // Past whole quadrants: 0.6 from the top, clockwise, leaves the top-left quadrant's upper part.
    pi->fillAmount = 0.6f;
    draw();
    EXPECT_TRUE(near({700, 140}, fill));
    EXPECT_TRUE(near({400, 500}, fill));   // bottom-right: swept whole
    EXPECT_TRUE(near({250, 420}, fill));   // bottom-left, low: inside the part swept
    EXPECT_TRUE(near({200, 750}, Color::black()));  // top-left: not reached
    pi->fillAmount = 1;
    draw();
    EXPECT_TRUE(near({200, 750}, fill));
}

TEST_F(UiRenderTest, RoundedPanelsHaveRoundCornersAndCastShadows) {
    const Color c = Color::rgb(0x80c0ff);
    SceneObject* p = makePanel(canvas, "Panel", UiPlace::rect({200, 200, 400, 300}), c, 60, true);
    draw(Color::white());
    EXPECT_TRUE(near({205, 495}, Color::white()));  // cut off by the top-left corner's curve
    EXPECT_TRUE(near({260, 440}, c));
    EXPECT_TRUE(near({400, 202}, c));               // the straight edges reach the rect's sides
    EXPECT_TRUE(near({202, 350}, c));
    Color below = dev.pixel(400, 195);              // the shadow falls below the panel
    EXPECT_LT(below.r, 0.97f);
    EXPECT_TRUE(near({400, 600}, Color::white()));  // and not far above it
    p->getComponent<Image>()->shadow = false;
    draw(Color::white());
    EXPECT_TRUE(near({400, 195}, Color::white()));
    // Translucent: the corners blend like the middle (they are pictures, the middle is a rect).
    p->getComponent<Image>()->color = Color(0, 0, 1, 0.5f);
    draw(Color::white());
    Color middle = dev.pixel(400, 350);
    EXPECT_NEAR(middle.r, 0.5f, 0.01f);
    EXPECT_TRUE(near({230, 470}, middle, 2 / 255.0f));
    EXPECT_TRUE(near({570, 230}, middle, 2 / 255.0f));
}

// A dialog popping in scales and fades its panel, shadow and text every frame: they are drawn from
// the pictures of their resting look, not painted anew each frame.
TEST_F(UiRenderTest, ScalingAndFadingPanelsReuseTheirRestingPictures) {
    const Color c = Color::rgb(0x80c0ff);
    SceneObject* p = makePanel(canvas, "Panel", UiPlace::center({600, 400}), c, 60, true);
    auto* group = p->addComponent<AlphaGroup>();
    makeText(p, "Label", "Daily gift!", 60, Color::black(), HAlign::Center);
    draw(Color::white());
    const size_t bytes = Texture::liveBytes();
    const int renders = UiRenderer::textCache().renders();
    for (float s : {0.6f, 0.73f, 0.81f, 0.9f, 0.97f, 1.04f, 1.1f, 1.02f}) {
        p->transform.localScale = {s, s, 1};
        group->alpha = s / 1.1f;
        draw(Color::white());
    }
    EXPECT_EQ(Texture::liveBytes(), bytes);
    EXPECT_EQ(UiRenderer::textCache().renders(), renders);
    // Drawn at its scaled size: at half size the panel covers the middle and not its resting edges.
    p->transform.localScale = {0.5f, 0.5f, 1};
    group->alpha = 1;
    draw(Color::white());
    EXPECT_TRUE(near({540 - 140, 960}, c));
    EXPECT_TRUE(near({540 - 250, 960}, Color::white()));
    EXPECT_TRUE(near({540 - 140, 960 + 85}, c));
    EXPECT_TRUE(near({540 - 147, 960 + 97}, Color::white()));  // a corner, curved at half the radius
    EXPECT_EQ(Texture::liveBytes(), bytes);
}

TEST_F(UiRenderTest, ScrollViewClipsItsContent) {
    SceneObject* view = makeScrollView(canvas, "List", UiPlace::rect({100, 600, 600, 400}), 1200);
    SceneObject* content = view->getComponent<ScrollView>()->content.get();
    makePanel(content, "Long", UiPlace::fill(), Color::rgb(0x40ff80), 0);
    draw();
    EXPECT_TRUE(near({400, 800}, Color::rgb(0x40ff80)));
    EXPECT_TRUE(near({400, 560}, Color::black()));  // content goes on below the viewport, unseen
    EXPECT_EQ(dev.clip(), (Rect{0, 0, 1080, 1920})) << "every pushed clip is popped";
}

TEST_F(UiRenderTest, CanvasesDrawInSortingOrder) {
    SceneObject* top = makeCanvas("Top", 10);
    makePanel(top, "Red", UiPlace::rect({0, 0, 200, 200}), Color::rgb(0xff0000), 0);
    makePanel(canvas, "Blue", UiPlace::rect({0, 0, 200, 200}), Color::rgb(0x0000ff), 0);  // made first, sorted lower
    makePanel(makeCanvas("Later"), "Green", UiPlace::rect({100, 0, 200, 200}), Color::rgb(0x00ff00), 0);
    draw();
    EXPECT_TRUE(near({50, 100}, Color::rgb(0xff0000)));
    EXPECT_TRUE(near({150, 100}, Color::rgb(0xff0000)));
    EXPECT_TRUE(near({250, 100}, Color::rgb(0x00ff00)));
    top->getComponent<Canvas>()->sortingOrder = -1;
    draw();
    EXPECT_TRUE(near({50, 100}, Color::rgb(0x0000ff)));
    EXPECT_TRUE(near({150, 100}, Color::rgb(0x00ff00)));
}

// The canvases in play: those made, copied from a template or activated since, in sorting order and
// then creation order; not a template, a deactivated one or one being destroyed.
TEST_F(UiRenderTest, CanvasListFollowsCopiesActivationAndDestruction) {
    auto& w = World::get();
    SceneObject* kept = w.createTemplate("Kept");
    kept->addComponent<Canvas>()->sortingOrder = 5;
    SceneObject* b = makeCanvas("B");
    SceneObject* copy = w.instantiate(*kept);
    SceneObject* c = makeCanvas("C");
    auto names = [] {
        std::vector<std::string> out;
        for (Canvas* k : Canvas::inDrawOrder()) out.push_back(k->object().name);
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Canvas", "B", "C", copy->name}));
    b->setActive(false);
    w.destroy(c);
    EXPECT_EQ(names(), (std::vector<std::string>{"Canvas", copy->name}));
    b->setActive(true);
    World::get().frame(Time::kFixedStep60);
    EXPECT_EQ(names(), (std::vector<std::string>{"Canvas", "B", copy->name}));
}

TEST_F(UiRenderTest, TextIsDrawnAndMeasured) {
    if (!UiRenderer::textCache().available(true)) GTEST_SKIP() << "no font";
    SceneObject* panel = makePanel(canvas, "Panel", UiPlace::rect({0, 0, 1080, 300}), Color::white(), 0);
    SceneObject* label = makeText(panel, "Label", "Hello", 80, Color::black(), HAlign::Left);
    auto* t = label->getComponent<Text>();
    t->bold = true;
    float w = t->preferredWidth();
    EXPECT_GT(w, 80 * 1.5f);
    EXPECT_LT(w, 80 * 5.0f);
    draw();
    // Ink in the first character's cell, none past the end of the word.
    int dark = 0, darkPast = 0;
    for (int x = 0; x < 1080; ++x)
        for (int y = 100; y < 200; y += 4) {
            bool ink = dev.pixel(x, y).r < 0.5f;
            if (x < w) dark += ink;
            else darkPast += ink;
        }
    EXPECT_GT(dark, 50);
    EXPECT_EQ(darkPast, 0);
}

TEST_F(UiRenderTest, SampleScreen) {
    World::reset();
    sample::Screen s = sample::build();
    World::get().frame(Time::kFixedStep60);
    draw();
    auto path = std::filesystem::temp_directory_path() / ("ui_sample_screen-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(dev.screenshot(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
    std::filesystem::remove(path);
    // The play button shows its colour around its label; the card is white inside.
    Rect play = s.play->canvasRect();
    EXPECT_TRUE(near({play.x + 40, play.center().y}, sample::kMint));
    Rect card = s.card->canvasRect();
    EXPECT_TRUE(near({card.x + card.w * 0.5f, card.y + 240}, Color::white()));
}

// Between screens the UI's pictures and strings that the new screen does not draw go; what it
// draws stays and still looks right, and a dropped look is made again when it comes back.
TEST_F(UiRenderTest, PicturesOfTheLastScreenGoOnceTheNextOneHasDrawn) {
    const Color a = Color::rgb(0x80c0ff), b = Color::rgb(0xff9f6e);
    SceneObject* first = makePanel(canvas, "First", UiPlace::rect({100, 100, 400, 300}), a, 60, true);
    makeText(first, "Label", "Left behind", 60, Color::black(), HAlign::Center);
    draw(Color::white());
    UiRenderer::sceneLoaded();
    const size_t before = Texture::liveBytes();
    first->setActive(false);
    SceneObject* second = makePanel(canvas, "Second", UiPlace::rect({600, 100, 400, 300}), b, 40, true);
    draw(Color::white());
    const size_t withBoth = Texture::liveBytes();
    EXPECT_GT(withBoth, before);
    const size_t dropped = UiRenderer::dropUnused();
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(withBoth - Texture::liveBytes(), dropped);
    EXPECT_EQ(UiRenderer::dropUnused(), 0u);  // what this screen draws stays
    draw(Color::white());
    EXPECT_TRUE(near({800, 250}, b));
    EXPECT_TRUE(near({603, 397}, Color::white()));  // its corner still round
    second->setActive(false);
    first->setActive(true);
    draw(Color::white());
    EXPECT_TRUE(near({160, 380}, a));
    EXPECT_TRUE(near({103, 397}, Color::white()));
}

// A dialog's texts rendered ahead, while its template is hidden: shown later, popping in and at
// rest, it renders no string of its own (plain, wrapped, shadowed and in a hidden part alike).
TEST_F(UiRenderTest, TextsWarmedAheadAreTheOnesTheDialogDraws) {
    if (!UiRenderer::textCache().available(true)) GTEST_SKIP() << "no font";
    SceneObject* p = makePanel(canvas, "Dialog", UiPlace::center({800, 900}), Color::white(), 40, true);
    makeText(p, "Title", "Warm title", 84, Color::rgb(0xff7a93), HAlign::Center,
             UiPlace::at({0.5f, 1}, {0, -80}, {700, 100}))->getComponent<Text>()->bold = true;
    auto* body = makeText(p, "Body", "A sentence long enough to wrap over a few lines here", 48, Color::black(),
                          HAlign::Center, UiPlace::at({0.5f, 0.5f}, {0, 0}, {500, 300}))->getComponent<Text>();
    body->wrap = true;
    SceneObject* after = makeGroup(p, "After", UiPlace::fill());
    after->setActive(false);
    makeText(after, "Shadowed", "Shadowed", 64, Color::white(), HAlign::Center,
             UiPlace::at({0.5f, 0}, {0, 150}, {440, 160}))->getComponent<Text>()->shadow = true;
    p->setActive(false);
    draw();
    const int before = UiRenderer::textCache().renders();
    EXPECT_EQ(UiRenderer::warm(dev, *p), 4);  // title, body, the shadowed text and its shadow
    EXPECT_EQ(UiRenderer::warm(dev, *p), 0);  // already there

    const int warmed = UiRenderer::textCache().renders();
    EXPECT_EQ(warmed, before + 4);
    p->setActive(true);
    after->setActive(true);
    for (float s : {0.5f, 0.8f, 1.05f, 1.0f}) {
        p->transform.localScale = {s, s, 1};
        draw();
    }
    EXPECT_EQ(UiRenderer::textCache().renders(), warmed);
}

// Warming ahead waits a few frames (not the load's) and skips a subtree gone by then.
TEST_F(UiRenderTest, WarmingAheadWaitsAndSkipsWhatWasDestroyed) {
    if (!UiRenderer::textCache().available(true)) GTEST_SKIP() << "no font";
    SceneObject* kept = makeText(canvas, "Kept", "Kept for later", 52, Color::black(), HAlign::Left);
    SceneObject* gone = makeText(canvas, "Gone", "Gone before warming", 52, Color::black(), HAlign::Left);
    kept->setActive(false);
    gone->setActive(false);
    const int before = UiRenderer::textCache().renders();
    UiRenderer::warmAhead(*gone);
    UiRenderer::warmAhead(*kept);
    World::get().destroy(gone);
    draw();
    EXPECT_EQ(UiRenderer::textCache().renders(), before);
    for (int i = 0; i < 8; ++i) draw();
    EXPECT_EQ(UiRenderer::textCache().renders(), before + 1);
}

// A grid of labels that may show late appears over a few frames, a share of them each; a text
// that may not is drawn in the first frame however many wait before it.
TEST_F(UiRenderTest, LabelsThatMayShowLateAreSpreadOverFramesAndAllArrive) {
    if (!UiRenderer::textCache().available()) GTEST_SKIP() << "no font";
    constexpr int kLabels = 90;
    for (int i = 0; i < kLabels; ++i) {
        SceneObject* o = makeText(canvas, "Cell " + std::to_string(i), std::to_string(i / 10) + "," + std::to_string(i % 10),
                                  30, Color::black(), HAlign::Center,
                                  UiPlace::rect({20.0f + (i % 10) * 100, 200.0f + (i / 10) * 100, 90, 60}));
        o->getComponent<Text>()->mayShowLate = true;
    }
    makeText(canvas, "Title", "Read me now", 60, Color::rgb(0xff0000), HAlign::Center,
             UiPlace::rect({100, 1500, 800, 120}));
    auto inked = [&](Rect r) {  // some pixel of the rect darker than the white under it
        for (int y = static_cast<int>(r.y); y < r.y + r.h; y += 2)
            for (int x = static_cast<int>(r.x); x < r.x + r.w; x += 2)
                if (dev.pixel(x, y).g < 0.5f) return true;
        return false;
    };
    const int before = UiRenderer::textCache().renders();
    draw(Color::white());
    const int first = UiRenderer::textCache().renders() - before;
    EXPECT_GT(first, 1);
    EXPECT_LT(first, kLabels / 2) << "the first frame renders only a share of the labels";
    EXPECT_TRUE(inked({100, 1500, 800, 120})) << "the title is there at once";
    EXPECT_FALSE(inked({920, 1000, 90, 60})) << "the last label waits";
    for (int i = 0; i < 10; ++i) draw(Color::white());
    EXPECT_EQ(UiRenderer::textCache().renders() - before, kLabels + 1);
    EXPECT_TRUE(inked({920, 1000, 90, 60})) << "the last label arrived";
}
