#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Assets.h"
#include "platform/render/LargePictureCache.h"
#include "platform/render/NullDevice.h"
#include "platform/render/SpriteRasterizer.h"
#include "platform/render/TintLayers.h"
#include "popit/BoardData.h"
#include "popit/BoardMesh.h"
#include "popit/Boards.h"
#include "popit/Geometry.h"

using engine::Vec2;

namespace {

float cross(Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Every committed board's face: the triangles cover the body exactly once (all turn the same way
// and their areas add up to the outline's less the holes'), none pokes out, and after refining no
// inner edge is long.
TEST(BoardMesh, FacesCoverEveryBodyOnceInShortTriangles) {
    auto boards = popit::loadBoardsFile(engine::Assets::path("boards/boards.txt"));
    ASSERT_EQ(boards.size(), static_cast<size_t>(popit::kBoardCount));
    for (const auto& b : boards) {
        SCOPED_TRACE(b.name);
        std::vector<Vec2> outline = BoardMesh::densify(b.outline, BoardMesh::kMaxEdge), pts = outline;
        std::vector<std::vector<Vec2>> holes;
        float want = std::fabs(popit::signedArea(b.outline));
        for (const auto& h : b.holes) {
            holes.push_back(BoardMesh::densify(h, BoardMesh::kMaxEdge));
            pts.insert(pts.end(), holes.back().begin(), holes.back().end());
            want -= std::fabs(popit::signedArea(h));
        }
        std::vector<int> tris = BoardMesh::triangulate(outline, holes);
        BoardMesh::refine(pts, tris, BoardMesh::kMaxEdge);
        float area = 0, longestInner = 0;
        int flipped = 0, outside = 0;
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            Vec2 a = pts[static_cast<size_t>(tris[i])], c1 = pts[static_cast<size_t>(tris[i + 1])], c2 = pts[static_cast<size_t>(tris[i + 2])];
            float twice = cross(a, c1, c2);
            flipped += twice < -1e-6f;
            area += twice / 2;
            // Flat slivers along a straight border are harmless (they cover nothing).
            outside += std::fabs(twice) > 1e-5f && !popit::insideBoard(b, (a + c1 + c2) / 3);
            for (auto [p, q] : {std::pair{a, c1}, std::pair{c1, c2}, std::pair{c2, a}}) {
                bool border = popit::distanceToBoardEdge(b, p) < 1e-4f && popit::distanceToBoardEdge(b, q) < 1e-4f &&
                              popit::distanceToBoardEdge(b, (p + q) / 2) < 1e-3f;
                if (!border) longestInner = std::max(longestInner, Vec2::distance(p, q));
            }
        }
        EXPECT_EQ(flipped, 0);
        EXPECT_EQ(outside, 0);
        EXPECT_NEAR(area, want, want * 1e-3f);
        EXPECT_LE(longestInner, BoardMesh::kMaxEdge + 1e-4f);
    }
}

}  // namespace

namespace {

// The board's face as built: the plate triangles on the face side, seen along z, cover the body
// inside its rounded rim once (none turned over, none missing, where a narrow part or a sharp
// corner pinches the rim's inset).
TEST(BoardMesh, EveryBodyFaceIsWhole) {
    auto boards = popit::loadBoardsFile(engine::Assets::path("boards/boards.txt"));
    ASSERT_EQ(boards.size(), static_cast<size_t>(popit::kBoardCount));
    for (const auto& b : boards) {
        SCOPED_TRACE(b.name);
        BoardMesh::Body body = BoardMesh::makeBody(b, Boards::kThickness, Boards::kBevel);
        const auto& m = body.plates;
        float area = 0;
        int flipped = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            auto p = [&](size_t k) { return m.positions[static_cast<size_t>(m.indices[i + k])]; };
            if (p(0).z > 0) continue;  // the back plate
            float twice = cross(p(0).xy(), p(1).xy(), p(2).xy());
            area += std::fabs(twice) / 2;
            flipped += twice > 1e-6f;
        }
        // The body less a band about as wide as the bevel along every edge.
        float want = std::fabs(popit::signedArea(b.outline)), perimeter = 0;
        for (const auto& h : b.holes) want -= std::fabs(popit::signedArea(h));
        auto addPerimeter = [&](const std::vector<Vec2>& ring) {
            for (size_t i = 0; i < ring.size(); ++i) perimeter += Vec2::distance(ring[i], ring[(i + 1) % ring.size()]);
        };
        addPerimeter(b.outline);
        for (const auto& h : b.holes) addPerimeter(h);
        EXPECT_NEAR(area, want - perimeter * Boards::kBevel, perimeter * Boards::kBevel * 0.5f);
        EXPECT_TRUE(flipped == 0 || flipped == static_cast<int>(m.indices.size() / 6)) << flipped;
    }
}

}  // namespace

// A swatch's colour on a board's face comes from colour-free layers: within a level of the face
// shaded in that colour, on a one-colour and a multi-coloured board's shape, dark, light or
// saturated. The rim, where the light clamps unevenly within a pixel, is not made that way.
TEST(BoardMesh, FaceInASwatchColourFromItsLayersIsWithinALevel) {
    using namespace engine;
    const Mat4 model = Mat4::rotate(Quat::identity());
    Surface s;
    s.specular = 0.26f;
    s.shininess = 14;
    const Light light;
    const int size = 240;
    for (int id : {32, 2}) {
        auto plates = Boards::plates(id);
        ASSERT_NE(plates, nullptr);
        const float extent = meshExtent(*plates, model) * size / (size - 2.0f);
        TintLayers layers = makeTintLayers(*plates, model, s, light, size, extent);
        ASSERT_TRUE(layers);
        for (uint32_t rgb : {0xff7aa8u, 0x5fd3a0u, 0xffd84cu, 0x3f6fd8u, 0xffffffu, 0x202020u}) {
            SCOPED_TRACE(std::to_string(id) + " " + std::to_string(rgb));
            s.color = Color::rgb(rgb);
            RgbaImage painted = rasterizeShaded(*plates, model, s, light, size, extent);
            RgbaImage tinted = tint(layers, s.color);
            ASSERT_EQ(tinted.rgba.size(), painted.rgba.size());
            int most = 0;
            for (size_t i = 0; i < painted.rgba.size(); i += 4)
                if (painted.rgba[i + 3] != 0)
                    for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(painted.rgba[i + c] - tinted.rgba[i + c]));
            EXPECT_LE(most, 1);
        }
    }
    NullDevice d;
    PicturePainter painter;
    LargePictureCache cache(d, light);
    cache.setPainter(&painter);
    SpriteLook look;
    cache.paintLayersAhead(Boards::rim(32), size, look);
    painter.waitIdle();
    cache.collect();
    EXPECT_EQ(cache.layerBytes(), 0u);
}

// A board's rim is kept as a ring of strips, a fraction of its square; its face, whole, with its
// opaque core.
TEST(BoardMesh, RimIsKeptAsARingAndTheFaceWhole) {
    using namespace engine;
    NullDevice d;
    LargePictureCache cache(d, Light{});
    SpriteLook look;
    look.specular = 0.26f;
    look.shininess = 14;
    const int size = 400;
    for (int id : {32, 2}) {
        SCOPED_TRACE(id);
        LargePicture rim = cache.get(Boards::rim(id), Color::rgb(0xff7aa8), size, look);
        ASSERT_TRUE(rim.whole.ring);
        EXPECT_FALSE(rim.whole.texture);
        EXPECT_EQ(rim.whole.width(), size);
        EXPECT_LT(rim.whole.ring->bytes(), static_cast<size_t>(size) * size * 4 / 5);
        LargePicture face = cache.get(Boards::plates(id), Color::rgb(0xff7aa8), size, look);
        ASSERT_TRUE(face.whole.texture);
        EXPECT_FALSE(face.whole.ring);
        EXPECT_GT(face.corePx.w * face.corePx.h, 0.25f * size * size);
    }
}
