#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/MeshGenerators.h"
#include "platform/render/SpriteRasterizer.h"
#include "platform/render/TintLayers.h"

using namespace engine;

namespace {

// A plate whose uvs run evenly over its x and y, seen straight on.
Mesh plate() {
    Mesh m = makeRoundedSlab(roundedRectOutline(3, 2, 0.4f), 0.3f, 0.1f);
    m.uvs.clear();
    for (Vec3 p : m.positions) m.uvs.push_back({p.x / 3 + 0.5f, p.y / 2 + 0.5f});
    return m;
}

// Soft diagonal bands, so that a uv read wrongly shows in whole regions.
RgbaImage bands() {
    RgbaImage img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = img.at(x, y);
            const float w = 0.5f + 0.5f * std::sin(static_cast<float>(x + 2 * y) * 0.2f);
            p[0] = static_cast<uint8_t>(120 + 120 * w), p[1] = static_cast<uint8_t>(200 - 90 * w), p[2] = 160, p[3] = 255;
        }
    return img;
}

}  // namespace

// The layers in a texture look as the mesh painted with it, from in front and from behind; uvs
// that are no plane give no textured picture.
TEST(TintLayers, TexturedLookMatchesThePaintedOne) {
    const Mesh mesh = plate();
    const RgbaImage tex = bands();
    Surface s;
    s.color = Color::rgb(0xffe0f0);
    s.specular = 0.55f;
    s.shininess = 36;
    Light light;
    light.direction = Vec3{-0.4f, -0.5f, 1}.normalized();
    for (const Mat4& model : {Mat4::identity(), Mat4::rotate(Quat::angleAxis(180, Vec3::up()))}) {
        const int size = 200;
        const float extent = meshExtent(mesh, model) * size / (size - 2.0f);
        const TintLayers layers = makeTintLayers(mesh, model, s, light, size, extent);
        ASSERT_TRUE(layers.uvs.has_value());
        const RgbaImage made = tint(layers, s.color, tex);
        const RgbaImage painted = rasterizeShaded(mesh, model, s, light, size, extent, &tex);
        ASSERT_EQ(made.width, painted.width);
        double sum = 0;
        int covered = 0, off = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const uint8_t *a = made.at(x, y), *b = painted.at(x, y);
                if (b[3] < 255) continue;
                ++covered;
                const int d = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2]), std::abs(a[3] - b[3])});
                sum += d;
                off += d > 12;
            }
        ASSERT_GT(covered, size * size / 3);
        EXPECT_LT(sum / covered, 2.0);
        EXPECT_LT(off, covered / 200) << "only where the bevel's light changes within a pixel";
    }
    Mesh twisted = mesh;
    twisted.uvs[twisted.uvs.size() / 2].x += 0.3f;
    EXPECT_FALSE(planarUvs(twisted, Mat4::identity(), 100, 2).has_value());
    TintLayers plain = makeTintLayers(twisted, Mat4::identity(), s, light, 100, 2);
    EXPECT_TRUE(tint(plain, s.color, tex).rgba.empty());
}
