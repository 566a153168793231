#include "platform/render/TintLayers.h"

#include <algorithm>

#include "platform/render/LargePictureCache.h"
#include "platform/render/SpriteRasterizer.h"

namespace engine {

TintLayers makeTintLayers(const Mesh& mesh, const Mat4& model, const Surface& surface, const Light& light, int sizePx,
                          float extent) {
    // Grey without a highlight gives the light; black with it the highlight alone. Neither clamps.
    Surface grey = surface, black = surface;
    grey.texture = black.texture = nullptr;
    grey.color = {TintLayers::kLightScale, TintLayers::kLightScale, TintLayers::kLightScale, 1};
    grey.specular = 0;
    black.color = {0, 0, 0, 1};
    RgbaImage lit = rasterizeShaded(mesh, model, grey, light, sizePx, extent);
    TintLayers out;
    if (lit.rgba.empty()) return out;
    RgbaImage shine = rasterizeShaded(mesh, model, black, light, sizePx, extent);
    out.width = lit.width;
    out.height = lit.height;
    out.extent = extent;
    out.ambient = light.ambient;
    out.core = largestOpaqueRect(lit);
    const size_t n = static_cast<size_t>(out.width) * out.height;
    out.pixels.resize(n * 3);
    for (size_t i = 0; i < n; ++i) {
        out.pixels[i * 3] = lit.rgba[i * 4];
        out.pixels[i * 3 + 1] = shine.rgba[i * 4];
        out.pixels[i * 3 + 2] = lit.rgba[i * 4 + 3];
    }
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
