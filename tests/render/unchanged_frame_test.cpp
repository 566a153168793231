#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/Log.h"
#include "platform/render/NullDevice.h"
#include "platform/render/OffscreenDevice.h"

using namespace engine;

namespace {

const Color kBack = Color::rgb(0x102030), kRed{1, 0, 0}, kGreen{0, 1, 0};

RgbaImage solid(int n, uint8_t r, uint8_t g, uint8_t b) {
    RgbaImage img(n, n);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = r, img.rgba[i + 1] = g, img.rgba[i + 2] = b, img.rgba[i + 3] = 255;
    }
    return img;
}

// What a steady screen draws each frame: a rect, a picture under a clip, two triangles.
struct Scene {
    Color clear = kBack;
    Rect rect{100, 100, 200, 100};
    Color rectColor = kRed;
    std::shared_ptr<Texture> tex;
    Rect texDst{400, 400, 64, 64};
    Rect clip{0, 0, 1080, 1000};
    std::vector<Vertex2D> tri{{{600, 600}, kGreen, {}}, {{700, 600}, kGreen, {}}, {{650, 700}, kGreen, {}}};
    bool extraRect = false;
    Vec2 warp[4] = {{100, 1200}, {300, 1220}, {300, 1480}, {100, 1500}};
    Color warpTint = Color::white();

    void draw(RenderDevice& d) const {
        d.beginFrame(clear);
        d.drawRect(rect, rectColor);
        d.pushClip(clip);
        d.drawTexture(*tex, texDst);
        d.popClip();
        d.drawTriangles(tri, {}, nullptr);
        d.drawWarped(*tex, warp, {0, 0, 1, 1}, warpTint);
        if (extraRect) d.drawRect({900, 900, 10, 10}, kGreen);
        d.endFrame();
    }
};

}  // namespace

TEST(UnchangedFrames, EveryKindOfChangeReachesTheTarget) {
    struct Case {
        const char* what;
        std::function<void(Scene&, RenderDevice&)> change;
    };
    const std::vector<Case> cases = {
        {"clear colour", [](Scene& s, RenderDevice&) { s.clear = kGreen; }},
        {"rect moved a hair", [](Scene& s, RenderDevice&) { s.rect.x += 0.01f; }},
        {"rect colour", [](Scene& s, RenderDevice&) { s.rectColor.a = 0.99f; }},
        {"picture moved", [](Scene& s, RenderDevice&) { s.texDst.y -= 1; }},
        {"another picture of the same pixels", [](Scene& s, RenderDevice& d) { s.tex = d.createTexture(solid(8, 0, 0, 255)); }},
        {"picture's pixels replaced",
         [](Scene& s, RenderDevice& d) {
             RgbaImage px = solid(2, 255, 255, 0);
             d.updateTexture(*s.tex, 0, 0, 2, 2, px.rgba.data(), 8);
         }},
        {"clip", [](Scene& s, RenderDevice&) { s.clip.h -= 1; }},
        {"triangle corner", [](Scene& s, RenderDevice&) { s.tri[2].pos.y += 0.001f; }},
        {"triangle colour", [](Scene& s, RenderDevice&) { s.tri[0].color = kRed; }},
        {"warped corner", [](Scene& s, RenderDevice&) { s.warp[3].x += 0.01f; }},
        {"warped tint", [](Scene& s, RenderDevice&) { s.warpTint.g = 0.9f; }},
        {"one more draw", [](Scene& s, RenderDevice&) { s.extraRect = true; }},
        {"invalidated", [](Scene&, RenderDevice& d) { d.invalidate(); }},
    };
    for (const Case& c : cases) {
        NullDevice d;
        d.setSkipUnchanged(true);
        Scene s;
        s.tex = d.createTexture(solid(8, 0, 0, 255));
        s.draw(d);
        EXPECT_TRUE(d.lastFramePresented()) << "the first frame always draws";
        s.draw(d);
        EXPECT_FALSE(d.lastFramePresented()) << c.what << ": the same frame again";
        EXPECT_EQ(d.framesPresented(), 1);
        c.change(s, d);
        s.draw(d);
        EXPECT_TRUE(d.lastFramePresented()) << c.what;
        EXPECT_EQ(d.framesPresented(), 2) << c.what;
        s.draw(d);
        EXPECT_FALSE(d.lastFramePresented()) << c.what << ": settled again";
    }
}

// A target that skips unchanged frames, and the scene with a warpable picture on it.
struct Skipping {
    OffscreenDevice d;
    Scene s;
    Skipping() {
        d.setSkipUnchanged(true);
        s.tex = d.createTexture(solid(8, 0, 0, 255), false, true);
    }
};

TEST(UnchangedFrames, SkippedFramesKeepThePictureAndTheCountOfDraws) {
    Skipping t;
    ASSERT_TRUE(t.d.ok());
    OffscreenDevice& d = t.d;
    Scene& s = t.s;
    s.draw(d);
    ASSERT_TRUE(d.lastFramePresented());
    const int calls = d.drawCalls();
    EXPECT_EQ(calls, 4);
    EXPECT_LT(std::fabs(d.pixel(150, 150).r - 1), 0.02f);
    EXPECT_LT(std::fabs(d.pixel(200, 1350).b - 1), 0.02f) << "the warped picture, replayed";
    s.draw(d);
    EXPECT_FALSE(d.lastFramePresented());
    EXPECT_EQ(d.drawCalls(), calls);
    EXPECT_LT(std::fabs(d.pixel(150, 150).r - 1), 0.02f) << "the target still shows the frame";
    // Moved: the old place is cleared, the new one drawn.
    s.rect.x = 500;
    s.draw(d);
    EXPECT_TRUE(d.lastFramePresented());
    EXPECT_LT(std::fabs(d.pixel(150, 150).r - kBack.r), 0.02f);
    EXPECT_LT(std::fabs(d.pixel(550, 150).r - 1), 0.02f);
}

// Letting go of the buffers' spare room between frames keeps the last frame to compare with.
TEST(UnchangedFrames, ReleasingScratchKeepsTheLastFrame) {
    Skipping t;
    ASSERT_TRUE(t.d.ok());
    OffscreenDevice& d = t.d;
    Scene& s = t.s;
    s.draw(d);
    d.releaseScratch();
    s.draw(d);
    EXPECT_FALSE(d.lastFramePresented()) << "the same frame after the release";
    s.tri[2].pos.y += 1;
    d.releaseScratch();
    s.draw(d);
    EXPECT_TRUE(d.lastFramePresented());
    EXPECT_LT(std::fabs(d.pixel(150, 150).r - 1), 0.02f);
    EXPECT_LT(std::fabs(d.pixel(650, 640).g - 1), 0.02f) << "the triangle drawn again";
}

TEST(UnchangedFrames, RecordedFramesKeepTheirPicturesAliveAndAnswerClips) {
    OffscreenDevice d;
    ASSERT_TRUE(d.ok());
    d.setSkipUnchanged(true);
    d.beginFrame(kBack);
    d.pushClip({10, 10, 100, 100});
    EXPECT_EQ(d.clip(), (Rect{10, 10, 100, 100}));
    {
        auto tex = d.createTexture(solid(8, 0, 255, 0));
        d.drawTexture(*tex, {20, 20, 50, 50});
    }  // the caller let go of the picture before the frame was run
    d.popClip();
    d.endFrame();
    EXPECT_LT(std::fabs(d.pixel(40, 40).g - 1), 0.02f);
    EXPECT_LT(std::fabs(d.pixel(40, 40).r), 0.02f);
}

namespace {

// A screen of many draws, and a dialog over it that pops in: a dim, a panel that grows, a turned
// picture and a triangle, all moving a little every frame.
struct DialogOverScreen {
    std::shared_ptr<Texture> tex;
    Color under = kRed;
    bool dialog = false;
    int step = 0;
    int confetti = 40;  // small pieces flying over it

    void draw(RenderDevice& d) const {
        d.beginFrame(kBack);
        for (int i = 0; i < 12; ++i) d.drawRect({40.0f + i * 80, 200.0f + i * 100, 70, 300}, i == 5 ? under : kGreen);
        d.pushClip({0, 0, 1080, 900});
        d.drawTexture(*tex, {100, 700, 400, 400});
        d.popClip();
        if (!dialog) return d.endFrame();
        d.drawRect({0, 0, 1080, 1920}, {0, 0, 0, 0.45f});
        const float grow = 300.0f + 13.5f * step;
        d.drawRect({540 - grow, 960 - grow * 0.7f, 2 * grow, 1.4f * grow}, {1, 0.9f, 0.6f, 1});
        d.drawTexture(*tex, {300.0f + 7 * step, 900, 180, 120}, Color::white(), 15.0f * step);
        const float y = 1300.0f - 9 * step;
        d.drawTriangles({{{200, y}, kGreen, {}}, {{500, y}, kGreen, {}}, {{350, y + 200}, kRed, {}}}, {}, nullptr);
        for (int i = 0; i < confetti; ++i)
            d.drawRect({static_cast<float>((i * 97 + step * 11) % 1040), static_cast<float>((i * 53 + step * 29) % 1880), 14, 22},
                       i % 2 ? kRed : kGreen);
        d.endFrame();
    }
};

}  // namespace

TEST(UnchangedFrames, ADialogOverAStillScreenIsDrawnOverACopyWithTheSamePixels) {
    OffscreenDevice kept, full;
    ASSERT_TRUE(kept.ok() && full.ok());
    kept.setSkipUnchanged(true);
    kept.setBackdropMinCost(0);  // this screen is cheap to draw: a copy whatever its draws cost
    DialogOverScreen s, ref;
    s.tex = kept.createTexture(solid(8, 40, 90, 255));
    ref.tex = full.createTexture(solid(8, 40, 90, 255));
    auto same = [&](const char* when) {
        ref.under = s.under, ref.dialog = s.dialog, ref.step = s.step, ref.confetti = s.confetti;
        ref.draw(full);
        ASSERT_TRUE(kept.capture().rgba == full.capture().rgba) << when << ", step " << s.step;
        if (kept.lastFramePresented()) {
            EXPECT_EQ(kept.drawCalls(), full.drawCalls()) << when;
        }
    };
    s.draw(kept);
    same("the screen alone");
    s.dialog = true;
    // The copy's pages are mapped off the frame: the frames go on as before until they are there.
    for (int tries = 0; tries < 500 && !kept.keepsBackdrop(); ++tries) {
        ++s.step;
        s.draw(kept);
        same("popping in");
        if (!kept.keepsBackdrop()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(kept.keepsBackdrop());
    for (int i = 0; i < 6; ++i) {
        ++s.step;
        s.draw(kept);
        same("drawn over the copy");
    }
    EXPECT_GE(kept.backdropReuses(), 6);
    s.draw(kept);
    EXPECT_FALSE(kept.lastFramePresented()) << "an unchanged frame is still not drawn";
    same("unchanged");

    // The screen under the dialog changes: the copy goes and the frame is drawn whole.
    s.under = Color{0, 0, 1, 1};
    s.draw(kept);
    EXPECT_FALSE(kept.keepsBackdrop());
    same("the screen under it changed");
    // Still moving over it, the frames begin the same again: a copy is kept anew (and more pieces
    // fly than are listed one by one).
    s.confetti = 300;
    for (int tries = 0; tries < 500 && kept.backdropReuses() < 10; ++tries) {
        ++s.step;
        s.draw(kept);
        same("popping in over the changed screen");
        if (!kept.keepsBackdrop()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(kept.backdropReuses(), 10);
    const int reuses = kept.backdropReuses();
    s.dialog = false;
    s.draw(kept);
    same("the dialog gone");
    EXPECT_FALSE(kept.keepsBackdrop());
    EXPECT_EQ(kept.backdropReuses(), reuses);
}

TEST(UnchangedFrames, DrawsCheaperThanTheLeastWorthACopyAreDrawnAgainEachFrame) {
    OffscreenDevice d, full;
    ASSERT_TRUE(d.ok() && full.ok());
    d.setSkipUnchanged(true);
    d.setBackdropMinCost(1e6);
    DialogOverScreen s, ref;
    s.tex = d.createTexture(solid(8, 40, 90, 255));
    ref.tex = full.createTexture(solid(8, 40, 90, 255));
    s.draw(d);
    s.dialog = ref.dialog = true;
    for (int i = 0; i < 12; ++i) {
        s.step = ref.step = i;
        s.draw(d);
        ref.draw(full);
        EXPECT_FALSE(d.keepsBackdrop()) << "frame " << i;
        ASSERT_TRUE(d.capture().rgba == full.capture().rgba) << "frame " << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // time enough for a copy's pages to be mapped
    }
    EXPECT_EQ(d.backdropReuses(), 0);
}
