/*
 * Checks generated meshes by geometry instead of by stored vertex lists: winding against normals,
 * extents in z, and the area seen from the front. The viewer looks from -z, so a front face is one
 * whose cross product points to negative z. The area tests build a mesh, sum its front-facing
 * triangles with one helper and compare that with the outline's own area or a closed formula.
 * Holes lower the sum and overlapping front faces raise it.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/MeshGenerators.h"

using namespace engine;

namespace {

// Area of the triangles facing -z, as projected on the xy plane.
float frontArea(const Mesh& m) {
    float a = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        Vec3 p = m.positions[m.indices[t]], q = m.positions[m.indices[t + 1]], r = m.positions[m.indices[t + 2]];
        Vec3 n = Vec3::cross(q - p, r - p);
        // The z of the cross product is twice the triangle's signed area on the xy plane, so half
        // of it is added; the small threshold drops edge-on and degenerate triangles.
        if (n.z < -1e-9f) a += -n.z * 0.5f;
    }
    return a;
}

// Shoelace sum over the edges, the modulo closing the last point to the first. The absolute value
// makes clockwise and counterclockwise outlines give the same area: the L below sums to 12, so 6.
float polygonArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::fabs(a) * 0.5f;
}

const std::vector<Vec2> kLShape{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};  // not star-shaped from its centroid

}  // namespace

TEST(MeshGenerators, WindingAgreesWithNormalsEverywhere) {
    const std::pair<const char*, Mesh> meshes[] = {
        {"disc", makeDisc(1, 24)},
        {"dome", makeDome(0.5f, 0.3f, 6, 20)},
        {"hemisphere", makeDome(1, 1, 8, 24)},
        {"tall cap", makeDome(1, 1.6f, 8, 24)},
        {"dimple", makeDome(0.5f, -0.2f, 5, 20)},
        {"flat dome", makeDome(0.5f, 0, 3, 12)},
        {"slab", makeRoundedSlab(roundedRectOutline(6, 8, 1.5f), 0.5f, 0.15f)},
        {"slab no bevel", makeRoundedSlab(hexagonOutline(2, true), 0.4f, 0)},
        {"slab full bevel", makeRoundedSlab(hexagonOutline(2, false), 0.4f, 0.2f)},
        {"slab clockwise L", makeRoundedSlab({kLShape.rbegin(), kLShape.rend()}, 0.3f, 0.1f)},
        {"hexagon", makeHexagon(1, 0.3f, true)},
        {"flat hexagon", makeHexagon(1, 0, false)},
        {"quad", makeQuad(2, 1)},
    };
    for (const auto& [name, m] : meshes) {
        ASSERT_FALSE(m.empty()) << name;
        EXPECT_FALSE(m.id.empty()) << name;
        ASSERT_EQ(m.normals.size(), m.positions.size()) << name;
        ASSERT_EQ(m.uvs.size(), m.positions.size()) << name;
        int bad = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            int a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            Vec3 face = Vec3::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            // A triangle with no area has no facing direction to compare, so it is skipped.
            if (face.length() < 1e-9f) continue;
            // The three vertex normals are summed because smooth shading tilts each away from the
            // face; a sum at right angles to the face counts as bad too.
            bad += Vec3::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0;
        }
        EXPECT_EQ(bad, 0) << name;
        for (Vec3 n : m.normals) EXPECT_NEAR(n.length(), 1, 1e-4) << name;
        for (Vec2 uv : m.uvs) EXPECT_TRUE(uv.x >= -1e-4f && uv.x <= 1.0001f && uv.y >= -1e-4f && uv.y <= 1.0001f) << name;
    }
}

TEST(MeshGenerators, DomeBulgesTowardsViewerAndDimpleAway) {
    const int seg = 16;
    for (float h : {0.3f, 0.5f, -0.2f}) {
        Mesh m = makeDome(0.5f, h, 6, seg);
        float minZ = 1e9f, maxZ = -1e9f, rimR = 0;
        for (Vec3 p : m.positions) { minZ = std::min(minZ, p.z); maxZ = std::max(maxZ, p.z); }
        // Reads the last seg positions as the rim, so this relies on the generator storing that
        // ring last, just as the normal check below relies on the top being vertex 0.
        for (size_t i = m.positions.size() - seg; i < m.positions.size(); ++i) rimR = std::max(rimR, m.positions[i].xy().length());
        EXPECT_NEAR(h > 0 ? minZ : maxZ, -h, 1e-5) << h;
        // The rim lies at z = 0 and the top at -h: a height of 0.3 reaches z = -0.3, while -0.2
        // reaches +0.2.
        EXPECT_NEAR(h > 0 ? maxZ : minZ, 0, 1e-5) << h;
        EXPECT_NEAR(rimR, 0.5f, 1e-5) << h;
        EXPECT_TRUE(approx(m.normals[0], Vec3{0, 0, -1}));  // the top faces the viewer either way
        // All of a dome faces the viewer; seen from +z it shows nothing of its front.
        EXPECT_NEAR(frontArea(m), 0.5f * seg * 0.25f * std::sin(2 * kPi / seg), 1e-4f) << h;
    }
}

TEST(MeshGenerators, SlabFaceCoversOutlineAtFrontAndBack) {
    for (const auto& outline : {roundedRectOutline(6, 8, 1.5f), kLShape, hexagonOutline(1.5f, true)}) {
        Mesh m = makeRoundedSlab(outline, 0.4f, 0.1f);
        float minZ = 1e9f, maxZ = -1e9f;
        for (Vec3 p : m.positions) { minZ = std::min(minZ, p.z); maxZ = std::max(maxZ, p.z); }
        EXPECT_NEAR(minZ, -0.2f, 1e-5);
        EXPECT_NEAR(maxZ, 0.2f, 1e-5);
        // Seen from the front, face and bevel cover the outline once (no holes, no overlaps).
        EXPECT_NEAR(frontArea(m), polygonArea(outline), polygonArea(outline) * 0.01f);
        // Without a bevel the front is the flat face alone, so the tolerance is ten times tighter.
        Mesh flat = makeRoundedSlab(outline, 0.4f, 0);
        EXPECT_NEAR(frontArea(flat), polygonArea(outline), polygonArea(outline) * 1e-3f);
    }
    // Two points, three points on a line and zero thickness must each give an empty mesh. EXPECT,
    // unlike ASSERT, carries on after a failure, so the quiet setting is always put back.
    Log::setQuiet(true);
    EXPECT_TRUE(makeRoundedSlab({{0, 0}, {1, 0}}, 0.4f, 0.1f).empty());
    EXPECT_TRUE(makeRoundedSlab({{0, 0}, {1, 0}, {2, 0}}, 0.4f, 0.1f).empty());
    EXPECT_TRUE(makeRoundedSlab(kLShape, 0, 0.1f).empty());
    Log::setQuiet(false);
}

TEST(MeshGenerators, HexagonOrientationAndIds) {
    Mesh pointy = makeHexagon(1, 0.2f, true), flat = makeHexagon(1, 0.2f, false);
    float topPointy = 0, topFlat = 0;
    for (Vec3 p : pointy.positions) topPointy = std::max(topPointy, p.y);
    for (Vec3 p : flat.positions) topFlat = std::max(topFlat, p.y);
    EXPECT_NEAR(topPointy, 1, 1e-5);
    // With a flat edge on top the highest point is the apothem, about 0.866 for radius 1, not a
    // corner at 1.
    EXPECT_NEAR(topFlat, std::sqrt(3.0f) / 2, 1e-5);
    EXPECT_NEAR(frontArea(pointy), 1.5f * std::sqrt(3.0f), 1e-3);
    EXPECT_NE(pointy.id, flat.id);
    EXPECT_EQ(makeDome(0.5f, 0.2f, 4, 12).id, makeDome(0.5f, 0.2f, 4, 12).id);
    EXPECT_NE(makeDome(0.5f, 0.2f, 4, 12).id, makeDome(0.5f, -0.2f, 4, 12).id);
}
