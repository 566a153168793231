#include <gtest/gtest.h>

#include <SDL_image.h>
#include <cstdio>
#include <unistd.h>

#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshGenerators.h"
#include "platform/render/OffscreenDevice.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/ShadedSpriteCache.h"
#include "platform/render/TextCache.h"

using namespace engine;

namespace {
float lum(Color c) { return (c.r + c.g + c.b) / 3; }
}  // namespace

// A board with raised and pressed bubbles as geometry, the same bubbles from the sprite cache, text
// and a burst, saved as render_scene.png in the test temp folder to be looked at.
TEST(RenderScene, BoardOfBubblesReadsRaisedAndGlossy) {
    OffscreenDevice d;
    TextCache text;
    Light light;
    ShadedSpriteCache sprites(d, light);
    MeshDrawer md;
    const Color kBoard = Color::rgb(0xff9ec7), kBubble = Color::rgb(0x6bb8ff);
    d.beginFrame(Color::rgb(0xfdf1e6));

    CameraView cam = CameraView::perspective({0, 0, -10}, Quat::identity(), 40, 1080.0f / 1920, 0.3f, 100);
    md.begin(cam, light);
    Mat4 board = Mat4::translate({0, 0.9f, 0}) * Mat4::rotate(Quat::euler(-12, 20, 0));
    Mesh slab = makeRoundedSlab(roundedRectOutline(3.6f, 3.6f, 0.7f, 8), 0.3f, 0.12f);
    Mesh dome = makeDome(0.27f, 0.17f, 6, 24), dimple = makeDome(0.27f, -0.12f, 4, 24);
    int g = md.group(board.transformPoint({0, 0, 0}), board.transformVector({0, 0, -1}));
    Surface body;
    body.color = kBoard;
    body.specular = 0.15f;
    md.draw(slab, board, body, {g, 0});
    auto bubbleAt = [&](int i, int j) { return board * Mat4::translate({-1.32f + j * 0.66f, 1.32f - i * 0.66f, -0.15f}); };
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) md.draw((i + j) % 4 == 3 ? dimple : dome, bubbleAt(i, j), kBubble, nullptr, {g, 1});
    md.flush(d);

    SpriteLook behind;
    behind.rotation = Quat::euler(0, 180, 0);
    behind.doubleSided = true;
    const ShadedSprite looks[3] = {sprites.get(dome, kBubble, 150), sprites.get(dimple, kBubble, 150),
                                   sprites.get(dome, kBubble, 150, behind)};
    const char* names[3] = {"raised", "pressed", "behind"};
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(looks[k]);
        d.drawTexture(*looks[k].texture, {165.0f + k * 300, 445, 150, 150});
        text.drawText(d, names[k], {100.0f + k * 300, 380, 280, 60}, 40, Color::rgb(0x5a4a6a), HAlign::Center,
                      VAlign::Middle);
    }
    text.drawText(d, "Pop them all!", {0, 1700, 1080, 150}, 90, Color::rgb(0x7a3a9a), HAlign::Center, VAlign::Middle,
                  false, true);
    text.drawText(d, "Tap every bubble, then turn the board over to pop the other side.", {140, 80, 800, 110}, 40,
                  Color::rgb(0x5a4a6a), HAlign::Center, VAlign::Top, true);
    ParticleBurst burst(5);
    ParticleSettings ps;
    ps.origin = {880, 1500};
    ps.colors = {Color::rgb(0xff6b8b), Color::rgb(0xfff06b)};
    burst.emit(ps);
    burst.update(0.2f);
    burst.draw(d);

    // A raised bubble (row 0, column 1): lit towards the upper left, a near-white highlight there,
    // shaded at the lower right. A pressed one (row 0, column 3) the other way round.
    auto probe = [&](const Mat4& at, Vec3 local) {
        Vec3 s = worldToScreen(cam, at.transformPoint(local));
        return d.pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const float r = 0.27f * 0.55f;
    Color upLeft = probe(bubbleAt(0, 1), {-r, r, -0.12f}), downRight = probe(bubbleAt(0, 1), {r, -r, -0.12f});
    EXPECT_GT(lum(upLeft), lum(downRight) + 0.2f);
    float brightest = 0;
    for (float x = -0.2f; x <= 0.2f; x += 0.02f)
        for (float y = -0.2f; y <= 0.2f; y += 0.02f) brightest = std::max(brightest, probe(bubbleAt(0, 1), {x, y, -0.15f}).r);
    EXPECT_GT(brightest, 0.85f);  // the blue's red channel is lifted by the highlight only
    Color pUp = probe(bubbleAt(0, 3), {-r, r, 0.06f}), pDown = probe(bubbleAt(0, 3), {r, -r, 0.06f});
    EXPECT_LT(lum(pUp), lum(pDown));
    // Between bubbles the board shows its own colour, lit.
    Color between = probe(bubbleAt(1, 1) * Mat4::translate({0.33f, 0, 0}), {0, 0, 0});
    EXPECT_GT(between.r, between.b);

    std::string path = testing::TempDir() + "render_scene-" + std::to_string(::getpid()) + ".png";
    ASSERT_TRUE(d.screenshot(path));
    d.endFrame();
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 1080);
    EXPECT_EQ(back->h, 1920);
    SDL_FreeSurface(back);
    std::remove(path.c_str());
}
