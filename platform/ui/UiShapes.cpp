#include "platform/ui/UiShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RgbaImage.h"
#include "platform/ui/UiGeometry.h"

namespace engine {

namespace {

// Signed distance from pixel centre (x, y) to a rounded box centred at c with half size h.
float roundedBoxDistance(float x, float y, float c, float h, float radius) {
    float qx = std::fabs(x - c) - (h - radius);
    float qy = std::fabs(y - c) - (h - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A square picture of side n whose alpha comes from the distance to a rounded box inset by `pad`.
template <class Alpha>
RgbaImage roundedPicture(int n, int pad, int radius, Alpha alphaOf) {
    RgbaImage img(n, n);
    float c = n * 0.5f, h = c - static_cast<float>(pad);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float d = roundedBoxDistance(x + 0.5f, y + 0.5f, c, h, static_cast<float>(radius));
            uint8_t* px = img.at(x, y);
            px[0] = px[1] = px[2] = 255;
            px[3] = Color::to8(alphaOf(d));
        }
    return img;
}

uint64_t key(int kind, int a, int b) {
    return (static_cast<uint64_t>(kind) << 48) | (static_cast<uint64_t>(a) << 24) | static_cast<uint64_t>(b);
}

float snap(float v) { return std::round(v); }

}  // namespace

std::shared_ptr<Texture> UiShapes::roundedSquare(int radiusPx) {
    radiusPx = std::clamp(radiusPx, 0, kMaxRadiusPx);
    auto& slot = pictures_[key(1, radiusPx, 0)];
    if (!slot) {
        int n = 2 * radiusPx + kBand;
        slot = device_.createTexture(roundedPicture(n, 0, radiusPx, [](float d) { return 0.5f - d; }));
    }
    return slot;
}

std::shared_ptr<Texture> UiShapes::shadowPicture(int radiusPx, int blurPx) {
    auto& slot = pictures_[key(2, radiusPx, blurPx)];
    if (!slot) {
        // The border holds the blur outside the box and both the curve and the blur inside it.
        int border = blurPx + std::max(radiusPx, blurPx);
        int n = 2 * border + kBand;
        float spread = std::max(1.0f, 0.5f * static_cast<float>(blurPx));
        slot = device_.createTexture(
            roundedPicture(n, blurPx, radiusPx, [spread](float d) { return 0.5f * std::erfc(d / spread); }));
    }
    return slot;
}

void UiShapes::roundedRect(Rect r, float radius, Color color) {
    if (color.a <= 0 || r.w <= 0 || r.h <= 0) return;
    radius = clampCornerRadius(r, radius);
    int px = std::min(static_cast<int>(std::lround(radius)), kMaxRadiusPx);
    if (px < 1) {
        device_.drawRect(r, color);
        return;
    }
    auto tex = roundedSquare(px);
    if (!tex) {
        device_.drawRect(r, color);
        return;
    }
    // Snapped to whole units so that the pieces meet without gaps or double blending.
    float x0 = snap(r.x), y0 = snap(r.y), x3 = snap(r.x + r.w), y3 = snap(r.y + r.h);
    float b = std::min(snap(radius), std::floor(std::min(x3 - x0, y3 - y0) * 0.5f));
    float x1 = x0 + b, x2 = x3 - b, y1 = y0 + b, y2 = y3 - b;
    float u = static_cast<float>(px) / static_cast<float>(tex->width());
    device_.drawTexture(*tex, {x0, y0, b, b}, color, 0, {0, 0, u, u});
    device_.drawTexture(*tex, {x2, y0, b, b}, color, 0, {1 - u, 0, u, u});
    device_.drawTexture(*tex, {x0, y2, b, b}, color, 0, {0, 1 - u, u, u});
    device_.drawTexture(*tex, {x2, y2, b, b}, color, 0, {1 - u, 1 - u, u, u});
    if (x2 > x1) device_.drawRect({x1, y0, x2 - x1, y3 - y0}, color);
    if (y2 > y1) {
        device_.drawRect({x0, y1, b, y2 - y1}, color);
        device_.drawRect({x2, y1, b, y2 - y1}, color);
    }
}

void UiShapes::shadow(Rect r, float radius, float blur, Color color) {
    if (color.a <= 0 || r.w <= 0 || r.h <= 0) return;
    radius = clampCornerRadius(r, radius);
    int rp = std::min(static_cast<int>(std::lround(radius)), kMaxRadiusPx);
    int bp = std::clamp(static_cast<int>(std::lround(blur)), 1, 64);
    auto tex = shadowPicture(rp, bp);
    if (!tex) return;
    float border = static_cast<float>(bp + std::max(rp, bp));
    Rect dst{r.x - bp, r.y - bp, r.w + 2.0f * bp, r.h + 2.0f * bp};
    nineSlice(*tex, dst, border, border, color);
}

void UiShapes::nineSlice(const Texture& tex, Rect dst, float texBorder, float dstBorder, Color color) {
    if (color.a <= 0 || dst.w <= 0 || dst.h <= 0 || tex.width() <= 0 || tex.height() <= 0) return;
    float x0 = snap(dst.x), y0 = snap(dst.y), x3 = snap(dst.x + dst.w), y3 = snap(dst.y + dst.h);
    float bx = std::min(snap(dstBorder), std::floor((x3 - x0) * 0.5f));
    float by = std::min(snap(dstBorder), std::floor((y3 - y0) * 0.5f));
    float u = std::min(0.5f, texBorder / static_cast<float>(tex.width()));
    float v = std::min(0.5f, texBorder / static_cast<float>(tex.height()));
    const float xs[4] = {x0, x0 + bx, x3 - bx, x3};
    const float ys[4] = {y0, y0 + by, y3 - by, y3};
    const float us[4] = {0, u, 1 - u, 1};
    const float vs[4] = {0, v, 1 - v, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            float w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
            if (w <= 0 || h <= 0) continue;
            device_.drawTexture(tex, {xs[i], ys[j], w, h}, color, 0, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]});
        }
}

}  // namespace engine
