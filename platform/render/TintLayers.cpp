#include "platform/render/TintLayers.h"

#include <algorithm>

#include "platform/render/LargePictureCache.h"
#include "platform/render/SampleBands.h"
#include "platform/render/SpriteRasterizer.h"

namespace engine {

using namespace bands;

TintLayers makeTintLayers(const Mesh& mesh, const Mat4& model, const Surface& surface, const Light& lightIn, int sizePx,
                          float extent) {
    // Grey without a highlight gives the light; black with it the highlight alone. Neither clamps.
    // Both are shaded in one pass over the samples, straight into the layers: as the two pictures
    // rasterizeShaded would paint, their red channels and coverage, without either picture.
    Surface grey = surface, black = surface;
    grey.texture = black.texture = nullptr;
    grey.color = {TintLayers::kLightScale, TintLayers::kLightScale, TintLayers::kLightScale, 1};
    grey.specular = 0;
    black.color = {0, 0, 0, 1};
    TintLayers out;
    if (sizePx <= 0 || sizePx > 4096 || !(extent > 0) || mesh.normals.size() != mesh.positions.size()) return out;
    const size_t n = static_cast<size_t>(sizePx) * sizePx;
    // Beside the layers, whether each picture's colour would be non-zero in any channel: the
    // edge bleeding goes by that, and the layers keep only one channel of each.
    constexpr uint8_t kLitColour = 1, kShineColour = 2;
    std::vector<uint8_t> px(n * 3, 0), colours(n, 0);
    Light light = lightIn;
    light.direction = lightIn.direction.normalized();
    const Vec3 toViewer{0, 0, -1};
    Vec3 lastNormal{0, 0, 0};
    Color litShade = shade(lastNormal, toViewer, light, grey), shineShade = shade(lastNormal, toViewer, light, black);
    auto resolve = [&](const Samples& sm, int ss, int py) {
        const float perPixel = 1.0f / (ss * ss);
        for (int x = 0; x < sizePx; ++x) {
            float lr = 0, lg = 0, lb = 0, sr = 0, sg = 0, sb = 0, a = 0;
            int covered = 0;
            for (int sy = 0; sy < ss; ++sy) {
                for (int sx = 0; sx < ss; ++sx) {
                    size_t s = sm.at(py * ss + sy, x * ss + sx);
                    if (!sm.covered(s)) continue;
                    if (!(sm.normal[s] == lastNormal)) {
                        lastNormal = sm.normal[s];
                        litShade = shade(lastNormal.normalized(), toViewer, light, grey);
                        shineShade = shade(lastNormal.normalized(), toViewer, light, black);
                    }
                    lr += litShade.r; lg += litShade.g; lb += litShade.b;
                    sr += shineShade.r; sg += shineShade.g; sb += shineShade.b;
                    a += 1.0f;
                    ++covered;
                }
            }
            if (!covered) continue;
            const float k = 1.0f / a;
            const size_t i = static_cast<size_t>(py) * sizePx + x;
            uint8_t* o = &px[i * 3];
            o[0] = Color::to8(lr * k);
            o[1] = Color::to8(sr * k);
            o[2] = Color::to8(a * perPixel);
            colours[i] = static_cast<uint8_t>(((o[0] | Color::to8(lg * k) | Color::to8(lb * k)) != 0 ? kLitColour : 0) |
                                              ((o[1] | Color::to8(sg * k) | Color::to8(sb * k)) != 0 ? kShineColour : 0));
        }
    };
    if (!rasterizeBands(mesh, model, surface.doubleSided, sizePx, extent, false, resolve)) return out;
    // Each picture bleeds on its own, as it would have painted alone.
    for (int layer = 0; layer < 2; ++layer) {
        const uint8_t flag = layer == 0 ? kLitColour : kShineColour;
        uint8_t* p = px.data();
        uint8_t* c = colours.data();
        bleedEdges(
            sizePx, [=](size_t i) { return p[i * 3 + 2] == 0 && p[i * 3 + layer] == 0 && !(c[i] & flag); },
            [=](size_t to, size_t from) {
                p[to * 3 + layer] = p[from * 3 + layer];
                c[to] = static_cast<uint8_t>(c[to] | (c[from] & flag));
            });
    }
    out.width = out.height = sizePx;
    out.extent = extent;
    out.ambient = light.ambient;
    out.core = largestOpaqueRect(px.data(), sizePx, sizePx, 3, 2);
    out.pixels = std::move(px);
    return out;
}

RgbaImage tint(const TintLayers& layers, Color color) {
    RgbaImage out(layers.width, layers.height);
    // The light as stored is the red channel's; the others differ by their ambient.
    const float k = 1.0f / (255.0f * TintLayers::kLightScale);
    const float dg = layers.ambient.g - layers.ambient.r, db = layers.ambient.b - layers.ambient.r;
    const size_t n = static_cast<size_t>(layers.width) * layers.height;
    const uint8_t* p = layers.pixels.data();
    uint8_t* o = out.rgba.data();
    for (size_t i = 0; i < n; ++i, p += 3, o += 4) {
        const float l = p[0] * k, h = p[1] * (1.0f / 255.0f);
        o[0] = Color::to8(std::min(1.0f, color.r * l + h));
        o[1] = Color::to8(std::min(1.0f, color.g * (l + dg) + h));
        o[2] = Color::to8(std::min(1.0f, color.b * (l + db) + h));
        o[3] = p[2];
    }
    return out;
}

}  // namespace engine
