#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshGenerators.h"
#include "platform/render/NullDevice.h"
#include "platform/render/OffscreenDevice.h"

using namespace engine;

namespace {

constexpr float kAspect = 1080.0f / 1920.0f;

// A camera at z = -10 looking +z that shows x in [-2.8125, 2.8125] and y in [-5, 5].
CameraView orthoCam() { return CameraView::orthographic({0, 0, -10}, Quat::identity(), 5, kAspect, 0.1f, 100); }
CameraView perspCam() { return CameraView::perspective({0, 0, -10}, Quat::identity(), 60, kAspect, 0.1f, 100); }

Light flatLight() {
    Light l;
    l.direction = {0, 0, 1};
    l.intensity = 0;
    l.ambient = Color::white();  // colours come through unchanged
    return l;
}

Mesh triangle(Vec3 a, Vec3 b, Vec3 c) {
    Mesh m;
    m.id = "tri";
    m.positions = {a, b, c};
    m.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    m.indices = {0, 1, 2};
    return m;
}

Surface plain(Color c) {
    Surface m;
    m.color = c;
    m.specular = 0;
    return m;
}

bool near(Color a, Color b, float eps = 3.0f / 255) {
    return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps && std::fabs(a.b - b.b) <= eps;
}

const Color kBack{0, 0, 0}, kRed{1, 0, 0}, kBlue{0, 0, 1};

}  // namespace

TEST(MeshDrawer, CullsBackFacesUnlessDoubleSided) {
    // Clockwise from the camera faces it; the same corners reversed face away.
    Mesh front = triangle({-1, -1, 0}, {0, 1, 0}, {1, -1, 0});
    Mesh back = triangle({-1, -1, 0}, {1, -1, 0}, {0, 1, 0});
    for (const CameraView& cam : {orthoCam(), perspCam()}) {
        OffscreenDevice d;
        MeshDrawer md;
        d.beginFrame(kBack);
        md.begin(cam, flatLight());
        md.draw(back, Mat4::identity(), plain(kBlue));
        md.draw(front, Mat4::translate({0, 2, 0}), plain(kRed));
        EXPECT_EQ(md.stats().culledBack, 1);
        md.flush(d);
        Vec3 s = worldToScreen(cam, {0, 0, 0}), s2 = worldToScreen(cam, {0, 2, 0});
        EXPECT_TRUE(near(d.pixel(static_cast<int>(s.x), static_cast<int>(s.y)), kBack));
        EXPECT_TRUE(near(d.pixel(static_cast<int>(s2.x), static_cast<int>(s2.y)), kRed));

        Surface twoSided = plain(kBlue);
        twoSided.doubleSided = true;
        md.draw(back, Mat4::identity(), twoSided);
        md.flush(d);
        EXPECT_TRUE(near(d.pixel(static_cast<int>(s.x), static_cast<int>(s.y)), kBlue));
        // Half a turn about y shows the back of the front triangle: culled.
        md.draw(front, Mat4::rotate(Quat::euler(0, 180, 0)), plain(kRed));
        EXPECT_EQ(md.stats().culledBack, 2);
        d.endFrame();
    }
}

TEST(MeshDrawer, PaintsBackToFrontWhateverTheSubmissionOrder) {
    Mesh big = triangle({-2, -2, 0}, {0, 2, 0}, {2, -2, 0});
    for (bool nearFirst : {true, false}) {
        for (const CameraView& cam : {orthoCam(), perspCam()}) {
            OffscreenDevice d;
            MeshDrawer md;
            d.beginFrame(kBack);
            md.begin(cam, flatLight());
            auto nearRed = [&] { md.draw(big, Mat4::translate({0, 0, -1}), plain(kRed)); };
            auto farBlue = [&] { md.draw(big, Mat4::translate({0.5f, 0, 3}), plain(kBlue)); };
            if (nearFirst) { nearRed(); farBlue(); } else { farBlue(); nearRed(); }
            md.flush(d);
            EXPECT_EQ(d.drawCalls(), 1);  // untextured triangles share one call
            Vec3 s = worldToScreen(cam, {0, 0, -1});
            EXPECT_TRUE(near(d.pixel(static_cast<int>(s.x), static_cast<int>(s.y)), kRed)) << nearFirst;
            d.endFrame();
        }
    }
}

TEST(MeshDrawer, PaintsManyLayersInDepthOrder) {
    // Enough triangles for the frame-wide sort to take its fast path: 600 squares stacked on one
    // spot in shuffled depths, each its own colour; the nearest must show.
    Mesh quad = makeQuad(1, 1);
    OffscreenDevice d;
    MeshDrawer md;
    d.beginFrame(kBack);
    md.begin(orthoCam(), flatLight());
    const int n = 600;
    int nearest = -1;
    float nearestZ = 1e9f;
    for (int i = 0; i < n; ++i) {
        float z = static_cast<float>((i * 7919 + 123) % n) * 0.05f;  // a permutation of depths
        if (z < nearestZ) { nearestZ = z; nearest = i; }
        md.draw(quad, Mat4::translate({0, 0, z}), plain(Color{(i & 255) / 255.0f, (i >> 8) * 0.4f, 128 / 255.0f}));
    }
    md.flush(d);
    Color c = d.pixel(540, 960);
    EXPECT_TRUE(near(c, Color{(nearest & 255) / 255.0f, (nearest >> 8) * 0.4f, 128 / 255.0f}, 0.5f / 255))
        << c.r * 255 << " " << c.g * 255 << " " << c.b * 255 << " for square " << nearest;
    d.endFrame();
}

TEST(MeshDrawer, DropsWhatIsBehindTheCameraAndBatchesByTexture) {
    NullDevice d;
    auto texA = d.createTexture(RgbaImage(2, 2)), texB = d.createTexture(RgbaImage(2, 2));
    Mesh quad = makeQuad(1, 1);
    MeshDrawer md;
    d.beginFrame(kBack);
    md.begin(perspCam(), flatLight());
    md.draw(quad, Mat4::translate({0, 0, -20}), plain(kRed));  // behind the camera
    EXPECT_EQ(md.pendingTriangles(), 0u);
    EXPECT_EQ(md.stats().culledOutside, 2);
    // Three depths: A far, B middle, A near; sorted, they need three calls, not two.
    md.draw(quad, Mat4::translate({0, 0, 5}), kRed, texA.get());
    md.draw(quad, Mat4::translate({0, 0, 3}), kRed, texB.get());
    md.draw(quad, Mat4::translate({0, 0, 1}), kRed, texA.get());
    md.draw(quad, Mat4::translate({1, 0, 0.9f}), kRed, texA.get());
    md.flush(d);
    EXPECT_EQ(d.drawCalls(), 3);
}

TEST(MeshDrawer, SortGroupShowsTheBubblesOfTheSideInView) {
    // A board with a bubble near the far edge of its face and one on its back. Turned 60 degrees
    // the face is in view; by triangle depth alone the face bubble would sort behind the board's
    // big face triangles. Turned 120 degrees the back is in view and the face bubble must hide.
    Mesh board = makeRoundedSlab(roundedRectOutline(4, 4, 0.5f), 0.2f, 0.05f);
    Mesh dome = makeDome(0.25f, 0.15f, 4, 16);
    const Color kGreen{0, 1, 0};
    for (float turn : {60.0f, 120.0f}) {
        Mat4 boardWorld = Mat4::rotate(Quat::euler(0, turn, 0));
        float side = turn < 90 ? -1.0f : 1.0f;  // keep both bubbles on the board's far edge
        Mat4 faceDome = boardWorld * Mat4::translate({1.7f * side, 0, -0.1f});
        Mat4 backDome = boardWorld * Mat4::translate({1.7f * side, 0, 0.1f}) * Mat4::rotate(Quat::euler(0, 180, 0));
        OffscreenDevice d;
        MeshDrawer md;
        d.beginFrame(kBack);
        md.begin(perspCam(), flatLight());
        int g = md.group(boardWorld.transformPoint({0, 0, 0}), boardWorld.transformVector({0, 0, -1}));
        md.draw(dome, faceDome, plain(kRed), {g, 1});
        md.draw(board, boardWorld, plain(kBlue), {g, 0});
        md.draw(dome, backDome, plain(kGreen), {g, -1});
        md.flush(d);
        Vec3 faceTop = worldToScreen(md.camera(), faceDome.transformPoint({0, 0, -0.15f}));
        Vec3 backTop = worldToScreen(md.camera(), backDome.transformPoint({0, 0, -0.15f}));
        Color atFace = d.pixel(static_cast<int>(faceTop.x), static_cast<int>(faceTop.y));
        Color atBack = d.pixel(static_cast<int>(backTop.x), static_cast<int>(backTop.y));
        if (turn < 90) {
            EXPECT_TRUE(near(atFace, kRed)) << turn;
            EXPECT_TRUE(near(atBack, kBlue)) << turn;
        } else {
            EXPECT_TRUE(near(atBack, kGreen)) << turn;
            EXPECT_TRUE(near(atFace, kBlue)) << turn;
        }
        d.endFrame();
    }
}

TEST(MeshDrawer, LightsTheSideFacingTheLight) {
    Mesh dome = makeDome(1, 1, 8, 24);
    Light light;
    light.direction = Vec3{1, 0, 1}.normalized();  // from the left
    OffscreenDevice d;
    MeshDrawer md;
    d.beginFrame(kBack);
    md.begin(orthoCam(), light);
    Surface m = plain(Color{0.8f, 0.8f, 0.8f});
    md.draw(dome, Mat4::identity(), m);
    md.flush(d);
    Vec3 left = worldToScreen(md.camera(), {-0.7f, 0, -0.5f}), right = worldToScreen(md.camera(), {0.7f, 0, -0.5f});
    Color l = d.pixel(static_cast<int>(left.x), static_cast<int>(left.y));
    Color r = d.pixel(static_cast<int>(right.x), static_cast<int>(right.y));
    EXPECT_GT(l.r, r.r + 0.2f);
    EXPECT_NEAR(r.r, 0.8f * light.ambient.r, 0.03f);  // the far side gets ambient only
}

// The lit-sphere atlas grows as colours come and repaints when the light changes; each new cell must
// reach the texture, or a dome shows whatever the texture held there.
TEST(MeshDrawer, PerPixelLightKeepsUpWithNewColoursAndLights) {
    Mesh dome = makeDome(0.5f, 0.5f, 6, 24);
    Light key, dim;
    dim.intensity = 0.4f;
    dim.direction = Vec3{-0.3f, -0.2f, 1}.normalized();
    const Surface red = plain(Color{0.9f, 0.2f, 0.2f}), blue = plain(Color{0.2f, 0.3f, 0.9f});
    const Vec3 left{-1, 0, 0}, right{1, 0, 0};
    struct Frame { Light light; std::vector<std::pair<Surface, Vec3>> domes; };
    const Frame frames[] = {
        {key, {{red, left}}},
        {key, {{red, left}, {blue, right}}},  // a second cell on the texture made for the first
        {dim, {{blue, right}, {red, left}}},  // repainted from the first cell, in the other order
    };
    OffscreenDevice d;
    MeshDrawer md;
    for (const Frame& f : frames) {
        d.beginFrame(kBack);
        md.begin(orthoCam(), f.light);
        for (const auto& [s, at] : f.domes) md.draw(dome, Mat4::translate(at), s);
        md.flush(d);
        for (const auto& [s, at] : f.domes) {
            Vec3 top = worldToScreen(md.camera(), at + Vec3{0, 0, -0.5f});
            Color want = shade({0, 0, -1}, {0, 0, -1}, Light{f.light.direction.normalized(), f.light.color,
                                                             f.light.intensity, f.light.ambient}, s);
            Color got = d.pixel(static_cast<int>(top.x), static_cast<int>(top.y));
            EXPECT_TRUE(near(got, want, 6.0f / 255)) << got.r << " " << got.g << " " << got.b;
        }
        d.endFrame();
    }
    // Let go of with its screen, it paints again when next drawn with.
    const size_t held = Texture::liveBytes();
    md.releaseAtlas();
    EXPECT_LE(Texture::liveBytes() + 4u * LitSphereAtlas::kCell * LitSphereAtlas::kColumns * LitSphereAtlas::kCell, held);
    d.beginFrame(kBack);
    md.begin(orthoCam(), key);
    md.draw(dome, Mat4::translate(right), blue);
    md.flush(d);
    Vec3 top = worldToScreen(md.camera(), right + Vec3{0, 0, -0.5f});
    EXPECT_TRUE(near(d.pixel(static_cast<int>(top.x), static_cast<int>(top.y)), shade({0, 0, -1}, {0, 0, -1}, key, blue),
                     6.0f / 255));
    d.endFrame();
}

// The atlas's texture holds only the rows of cells in use (to a power of two): colours past them
// make it again, taller, and every dome, on either row and in a frame that drew before the new row came, still
// looks up its own cell (a lookup laid out for the whole atlas shows the wrong colour or none).
TEST(MeshDrawer, AtlasGrowsARowAtATimeAndEveryColourStaysRight) {
    Mesh dome = makeDome(0.3f, 0.3f, 6, 24);
    const Light key;
    OffscreenDevice d;
    MeshDrawer md;
    auto colour = [](int i) { return plain(Color{0.1f + 0.04f * i, 0.9f - 0.035f * i, 0.3f + 0.05f * (i % 3)}); };
    auto at = [](int i) { return Vec3{-2.1f + 0.7f * (i % 7), 3.5f - 1.0f * (i / 7), 0}; };
    const size_t row = size_t{LitSphereAtlas::kCell} * LitSphereAtlas::kColumns * LitSphereAtlas::kCell * 4;
    for (int count : {3, 8, 9, 20}) {
        d.beginFrame(kBack);
        md.begin(orthoCam(), key);
        for (int i = 0; i < count; ++i) md.draw(dome, Mat4::translate(at(i)), colour(i));
        md.flush(d);
        for (int i = 0; i < count; ++i) {
            // The top and a point towards the upper left, where the lookup leaves the cell's centre.
            for (Vec3 n : {Vec3{0, 0, -1}, Vec3{-0.5f, 0.5f, -0.7071f}}) {
                Vec3 p = worldToScreen(md.camera(), at(i) + n * 0.3f);
                Color want = shade(n, {0, 0, -1}, key, colour(i));
                Color got = d.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
                EXPECT_TRUE(near(got, want, 8.0f / 255)) << count << " colours, dome " << i << ": " << got.r << " "
                                                         << got.g << " " << got.b;
            }
        }
        d.endFrame();
        const size_t rows = std::bit_ceil(static_cast<size_t>(count + LitSphereAtlas::kColumns - 1) / LitSphereAtlas::kColumns);
        EXPECT_EQ(md.atlasBytes(), rows * row + static_cast<size_t>(count) * row / LitSphereAtlas::kColumns) << count;
    }
}

// A board at rest readies the cells of its turn: warm() paints each opaque untextured surface once,
// and what it painted is what the first geometry frame shows.
TEST(MeshDrawer, WarmPaintsEachSurfaceOnceAheadOfItsFirstDraw) {
    OffscreenDevice d;
    MeshDrawer md;
    Light key;
    const Surface blue = plain(Color{0.2f, 0.3f, 0.9f});
    Surface seeThrough = blue, textured = blue;
    seeThrough.color.a = 0.5f;
    auto tex = d.createTexture(RgbaImage(4, 4));
    textured.texture = tex.get();
    md.begin(orthoCam(), key);
    EXPECT_TRUE(md.warm(blue, d));
    EXPECT_FALSE(md.warm(blue, d));
    EXPECT_FALSE(md.warm(seeThrough, d));
    EXPECT_FALSE(md.warm(textured, d));

    Mesh dome = makeDome(0.5f, 0.5f, 6, 24);
    d.beginFrame(kBack);
    md.begin(orthoCam(), key);
    md.draw(dome, Mat4::identity(), blue);
    md.flush(d);
    Vec3 top = worldToScreen(md.camera(), {0, 0, -0.5f});
    Color want = shade({0, 0, -1}, {0, 0, -1}, key, blue);
    EXPECT_TRUE(near(d.pixel(static_cast<int>(top.x), static_cast<int>(top.y)), want, 6.0f / 255));
    d.endFrame();
    EXPECT_FALSE(md.warm(blue, d));  // the same camera and light: still painted
}

// Draws of one mesh at one turn share their atlas lookups; a draw at another turn must not take them.
TEST(MeshDrawer, SharedLookupsFollowTheTurn) {
    Mesh dome = makeDome(0.6f, 0.5f, 6, 24);
    const Surface s = plain(Color{0.8f, 0.6f, 0.3f});
    const Mat4 flat = Mat4::translate({-1.2f, 0, 0}), moved = Mat4::translate({1.2f, 0, 0});
    const Mat4 turned = moved * Mat4::rotate(Quat::euler(0, 50, 0));
    OffscreenDevice d;
    MeshDrawer md;
    auto shot = [&](std::initializer_list<const Mat4*> worlds) {
        d.beginFrame(kBack);
        md.begin(perspCam(), Light{});
        for (const Mat4* w : worlds) md.draw(dome, *w, s);
        md.flush(d);
        RgbaImage img = d.capture();
        d.endFrame();
        return img;
    };
    const RgbaImage alone = shot({&turned}), after = shot({&flat, &turned}), twice = shot({&flat, &moved});
    const RgbaImage movedAlone = shot({&moved});
    int differ = 0, differMoved = 0;
    for (int y = 0; y < 1920; y += 2)
        for (int x = 560; x < 1080; x += 2) {  // the right-hand dome
            differ += std::memcmp(alone.at(x, y), after.at(x, y), 3) != 0;
            differMoved += std::memcmp(movedAlone.at(x, y), twice.at(x, y), 3) != 0;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(differMoved, 0);
}

// Between screens the atlas (a 4 MB texture) goes when the new screen draws nothing lit, stays
// when it does; once gone, a lit draw paints its cell anew, not a stale one.
TEST(MeshDrawer, AtlasGoesWithTheScreensThatDrawLitAndComesBackRight) {
    OffscreenDevice d;
    MeshDrawer md;
    Light key;
    const Surface red = plain(Color{0.9f, 0.2f, 0.2f});
    Mesh dome = makeDome(0.5f, 0.5f, 6, 24);
    auto frame = [&] {
        d.beginFrame(kBack);
        md.begin(orthoCam(), key);
        md.draw(dome, Mat4::identity(), red);
        md.flush(d);
        Vec3 top = worldToScreen(md.camera(), {0, 0, -0.5f});
        Color got = d.pixel(static_cast<int>(top.x), static_cast<int>(top.y));
        d.endFrame();
        return got;
    };
    const Color want = shade({0, 0, -1}, {0, 0, -1}, key, red);
    EXPECT_TRUE(near(frame(), want, 6.0f / 255));
    md.sceneLoaded();
    frame();  // this screen draws lit too
    EXPECT_EQ(md.dropUnused(), 0u);
    const size_t before = engine::Texture::liveBytes();
    md.sceneLoaded();  // and this one draws nothing lit
    const size_t atlasBytes = size_t{LitSphereAtlas::kCell} * LitSphereAtlas::kColumns * LitSphereAtlas::kCell * 4;  // one row
    EXPECT_EQ(md.dropUnused(), atlasBytes);
    EXPECT_EQ(before - engine::Texture::liveBytes(), atlasBytes);
    EXPECT_TRUE(near(frame(), want, 6.0f / 255));
}
