/*
 * Draws panels, shadows, gradients and framed pictures as a few quads on one render device. A
 * rounded shape's corner texture is computed on the CPU from a signed distance, uploaded, and kept
 * in a map under a key packed from its sizes and colour. The draw methods cut their target into
 * corners, edges and middle on whole units, with textures where alpha varies and flat rects
 * elsewhere. A lookup stamps its entry with the current scene number, which is how dropUnused()
 * later tells what the new screen has drawn.
 */
#include "platform/ui/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/RgbaImage.h"
#include "platform/ui/UiGeometry.h"

namespace engine {

namespace {

// Signed distance from pixel centre (x, y) to a rounded box centred at c with half size h.
float roundedBoxDistance(float x, float y, float c, float h, float radius) {
    // Measured from the centre of the corner arc, so both values are negative in the flat middle.
    // With c = h = 10 and radius 8, pixel centre (0.5, 0.5) gives 7.5 and 7.5, a distance of about
    // 2.6: outside the curve.
    float qx = std::fabs(x - c) - (h - radius);
    float qy = std::fabs(y - c) - (h - radius);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A square picture of side n whose alpha comes from the distance to a rounded box inset by `pad`.
template <class Alpha>
RgbaImage roundedPicture(int n, int pad, int radius, Alpha alphaOf, Color color = Color::white()) {
    RgbaImage img(n, n);
    // The padding shrinks the box but not the picture, which leaves room around it for a blur.
    float c = n * 0.5f, h = c - static_cast<float>(pad);
    // The shape is the same in all four quarters: one is worked out, then mirrored.
    const int half = (n + 1) / 2;
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x) {
            float d = roundedBoxDistance(x + 0.5f, y + 0.5f, c, h, static_cast<float>(radius));
            const uint8_t texel[4] = {color.r8(), color.g8(), color.b8(), Color::to8(clamp01(alphaOf(d)) * color.a)};
            for (uint8_t* px : {img.at(x, y), img.at(n - 1 - x, y), img.at(x, n - 1 - y), img.at(n - 1 - x, n - 1 - y)})
                std::memcpy(px, texel, 4);
        }
    return img;
}

// Kind takes the top 2 bits, a and b 15 bits each, and the colour the low 32. Sizes must stay
// below 32768 or they would spill into their neighbours. Colours that agree in 8 bits per channel
// share one picture.
uint64_t key(int kind, int a, int b, Color c = Color::white()) {
    uint64_t rgba = (uint64_t{c.r8()} << 24) | (uint64_t{c.g8()} << 16) | (uint64_t{c.b8()} << 8) | c.a8();
    return (static_cast<uint64_t>(kind) << 62) | (static_cast<uint64_t>(a) << 47) | (static_cast<uint64_t>(b) << 32) |
           rgba;
}

float snap(float v) { return std::round(v); }

}  // namespace

// Finds or adds the entry and marks it as drawn in this scene. A new entry comes back as an empty
// pointer for the caller to fill. The reference lasts until the entry is erased or the map
// cleared, so it should not be kept across calls.
std::shared_ptr<Texture>& UiShapes::slot(uint64_t k) {
    // Forgetting all at once is crude, but only a colour tween gets here, and it keeps going.
    if (pictures_.size() >= kMaxPictures && !pictures_.count(k)) pictures_.clear();
    Kept& kept = pictures_[k];
    kept.epoch = epoch_;
    return kept.texture;
}

namespace {
// Counts 4 bytes per texel. An entry whose texture is empty counts as nothing.
size_t bytesOf(const std::shared_ptr<Texture>& t) { return t ? static_cast<size_t>(t->width()) * t->height() * 4 : 0; }
}  // namespace

// Relies on sceneLoaded() having raised epoch_ first: entries drawn since then carry the new
// number and stay, older ones go. A texture that someone else still shares is counted here
// although it lives on.
size_t UiShapes::dropUnused() {
    size_t bytes = 0;
    std::erase_if(pictures_, [&](const auto& e) {
        if (e.second.epoch == epoch_) return false;
        bytes += bytesOf(e.second.texture);
        return true;
    });
    std::erase_if(shadows_, [&](const auto& e) {
        if (e.second.epoch == epoch_) return false;
        bytes += bytesOf(e.second.corners) + bytesOf(e.second.across) + bytesOf(e.second.down);
        return true;
    });
    return bytes;
}

std::shared_ptr<Texture> UiShapes::roundedSquare(int radiusPx, Color color) {
    radiusPx = std::clamp(radiusPx, 0, kMaxRadiusPx);
    auto& s = slot(key(1, radiusPx, 0, color));
    if (!s) {
        int n = 2 * radiusPx + kBand;
        // Alpha falls from 1 to 0 over one pixel around the edge: a pixel centre half a pixel
        // inside is opaque, one half a pixel outside is clear. Radius 8 gives a picture of side
        // 20.
        s = device_.createTexture(roundedPicture(n, 0, radiusPx, [](float d) { return 0.5f - d; }, color), false, true);
    }
    return s;
}

const UiShapes::ShadowPictures& UiShapes::shadowPictures(int radiusPx, int blurPx, Color color) {
    uint64_t k = key(2, radiusPx, blurPx, color);
    if (shadows_.size() >= kMaxPictures && !shadows_.count(k)) shadows_.clear();
    ShadowPictures& s = shadows_[k];
    s.epoch = epoch_;
    // Set corners mean the look was built earlier; the epoch is stamped before this return so that
    // reuse counts as drawing.
    if (s.corners) return s;
    // The border holds the blur outside the box and both the curve and the blur inside it.
    s.border = blurPx + std::max(radiusPx, blurPx);
    // Radius 8 and blur 12 give a border of 24 and a side of 52, with the box itself 28 wide in
    // the middle.
    int n = 2 * s.border + kBand;
    float spread = std::max(1.0f, 0.5f * static_cast<float>(blurPx));
    // Half strength exactly on the panel's edge. With blur 12 the spread is 6, so alpha is about
    // 0.002 at 12 pixels outside and 0.998 at 12 inside, where the flat middle takes over.
    auto alphaOf = [spread](float d) { return 0.5f * std::erfc(d / spread); };
    s.corners = device_.createTexture(roundedPicture(n, blurPx, radiusPx, alphaOf, color), false, true);
    // Along a straight edge the shadow only changes across it.
    float c = n * 0.5f, h = c - static_cast<float>(blurPx);
    RgbaImage across(kStrip, n), down(n, kStrip);
    for (int i = 0; i < n; ++i) {
        // The same distance and falloff as on the straight part of the corner picture, so strips
        // and corners meet without a step.
        uint8_t a = Color::to8(alphaOf(std::fabs(i + 0.5f - c) - h) * color.a);
        for (int j = 0; j < kStrip; ++j) {
            for (uint8_t* px : {across.at(j, i), down.at(i, j)}) {
                px[0] = color.r8();
                px[1] = color.g8();
                px[2] = color.b8();
                px[3] = a;
            }
        }
    }
    s.across = device_.createTexture(across, false, true);
    s.down = device_.createTexture(down, false, true);
    return s;
}

// Lays the strip along the edge at one texel per unit, cutting the last tile short in both target
// and picture: a length of 150 makes tiles of 64, 64 and 22. The part of uv along the run is
// ignored.
void UiShapes::tiles(const Texture& tex, Rect dst, Rect uv, bool alongX, Color tint) {
    if (dst.w <= 0 || dst.h <= 0) return;
    float length = alongX ? dst.w : dst.h;
    for (float at = 0; at < length; at += kStrip) {
        float part = std::min(static_cast<float>(kStrip), length - at);
        float share = part / kStrip;
        if (alongX)
            device_.drawTexture(tex, {dst.x + at, dst.y, part, dst.h}, tint, 0, {0, uv.y, share, uv.h});
        else
            device_.drawTexture(tex, {dst.x, dst.y + at, dst.w, part}, tint, 0, {uv.x, 0, uv.w, share});
    }
}

void UiShapes::roundedRect(Rect r, float radius, Color color, float fade, float scale) {
    fade = std::min(1.0f, fade);
    if (color.a <= 0 || fade <= 0 || r.w <= 0 || r.h <= 0) return;
    Color faded = color;
    faded.a *= fade;
    radius = clampCornerRadius(r, radius);
    // Dividing by scale recovers the resting radius: 12 at scale 0.5 picks the 24 pixel picture
    // that the panel uses at rest.
    int px = std::min(static_cast<int>(std::lround(radius / std::max(scale, 1e-3f))), kMaxRadiusPx);
    if (px < 1 || radius < 0.5f) {
        device_.drawRect(r, faded);
        return;
    }
    // Asked for with the unfaded colour, since fade in the key would make a new picture at each
    // step of a fade. The tint applies it instead.
    auto tex = roundedSquare(px, color);
    if (!tex) {
        device_.drawRect(r, faded);
        return;
    }
    const Color tint{1, 1, 1, fade};
    // Snapped to whole units so that the pieces meet without gaps or double blending.
    float x0 = snap(r.x), y0 = snap(r.y), x3 = snap(r.x + r.w), y3 = snap(r.y + r.h);
    // Corners take at most half the shorter side, rounded down so that opposite ones cannot
    // overlap: a side of 11 allows 5.
    float b = std::min(snap(radius), std::floor(std::min(x3 - x0, y3 - y0) * 0.5f));
    float x1 = x0 + b, x2 = x3 - b, y1 = y0 + b, y2 = y3 - b;
    float u = static_cast<float>(px) / static_cast<float>(tex->width());
    device_.drawTexture(*tex, {x0, y0, b, b}, tint, 0, {0, 0, u, u});
    device_.drawTexture(*tex, {x2, y0, b, b}, tint, 0, {1 - u, 0, u, u});
    device_.drawTexture(*tex, {x0, y2, b, b}, tint, 0, {0, 1 - u, u, u});
    device_.drawTexture(*tex, {x2, y2, b, b}, tint, 0, {1 - u, 1 - u, u, u});
    // The full-height middle column and the two side strips do not overlap, so a translucent
    // colour is blended once.
    if (x2 > x1) device_.drawRect({x1, y0, x2 - x1, y3 - y0}, faded);
    if (y2 > y1) {
        device_.drawRect({x0, y1, b, y2 - y1}, faded);
        device_.drawRect({x2, y1, b, y2 - y1}, faded);
    }
}

void UiShapes::shadow(Rect panel, float radius, float blur, Vec2 offset, Color color, float fade,
                      bool panelOpaque, float scale) {
    if (color.a <= 0 || fade <= 0 || panel.w <= 0 || panel.h <= 0) return;
    scale = std::max(scale, 1e-3f);
    radius = clampCornerRadius(panel, radius);
    // A scaled panel's shadow is its resting one, scaled with it.
    int rp = std::min(static_cast<int>(std::lround(radius / scale)), kMaxRadiusPx);
    // Unlike the radius, blur comes in resting units: it picks the picture as it is and is scaled
    // afterwards for the spread.
    int bp = std::clamp(static_cast<int>(std::lround(blur)), 1, 64);
    const ShadowPictures& pics = shadowPictures(rp, bp, color);
    if (!pics.corners || !pics.across || !pics.down) return;
    const Color tint{1, 1, 1, std::min(1.0f, fade)};
    const float n = static_cast<float>(pics.corners->width());
    const float border = static_cast<float>(pics.border);
    const float spread = scale == 1 ? static_cast<float>(bp) : bp * scale;
    float x0 = snap(panel.x + offset.x - spread), y0 = snap(panel.y + offset.y - spread);
    float x3 = snap(panel.x + offset.x + panel.w + spread), y3 = snap(panel.y + offset.y + panel.h + spread);
    const float borderUnits = scale == 1 ? border : border * scale;
    // A shadow 34 units high with a border of 24 gets 17 per half, and the whole border texture is
    // squeezed into that.
    float bx = std::min(borderUnits, std::floor((x3 - x0) * 0.5f));
    float by = std::min(borderUnits, std::floor((y3 - y0) * 0.5f));
    float x1 = x0 + bx, x2 = x3 - bx, y1 = y0 + by, y2 = y3 - by;
    // Texels per unit: 1 unless the panel is scaled or too small for two borders.
    float kx = border / bx, ky = border / by;
    float u = border / n;
    const Texture& corners = *pics.corners;
    auto corner = [&](float ax, float ay, float su, float sv) {
        if (bx > 0 && by > 0) device_.drawTexture(corners, {ax, ay, bx, by}, tint, 0, {su, sv, u, u});
    };
    // Corners are drawn whole even under an opaque panel, because its rounded corners leave part
    // of them in view.
    corner(x0, y0, 0, 0);
    corner(x2, y0, 1 - u, 0);
    corner(x0, y2, 0, 1 - u);
    corner(x2, y2, 1 - u, 1 - u);
    // Edges; under an opaque panel only the strip outside the panel shows.
    float bottom = by, top = by, left = bx, right = bx;
    if (panelOpaque) {
        // With blur 12 and an offset of -4 in y, the strip at the low side is 16 units deep and
        // the one at the high side 8. A side the panel covers fully clamps to 0 and tiles() skips
        // it.
        bottom = std::clamp(snap(panel.y) - y0, 0.0f, by);
        top = std::clamp(y3 - snap(panel.y + panel.h), 0.0f, by);
        left = std::clamp(snap(panel.x) - x0, 0.0f, bx);
        right = std::clamp(x3 - snap(panel.x + panel.w), 0.0f, bx);
    }
    // Trimmed strips keep their outer end and lose the inner one, so their texture coordinates are
    // counted from the picture's outer edge.
    tiles(*pics.across, {x1, y0, x2 - x1, bottom}, {0, 0, 1, bottom * ky / n}, true, tint);
    tiles(*pics.across, {x1, y3 - top, x2 - x1, top}, {0, 1 - top * ky / n, 1, top * ky / n}, true, tint);
    tiles(*pics.down, {x0, y1, left, y2 - y1}, {0, 0, left * kx / n, 1}, false, tint);
    tiles(*pics.down, {x3 - right, y1, right, y2 - y1}, {1 - right * kx / n, 0, right * kx / n, 1}, false, tint);
    if (!panelOpaque && x2 > x1 && y2 > y1) {
        Color deep = color;
        deep.a *= std::min(1.0f, fade);
        device_.drawRect({x1, y1, x2 - x1, y2 - y1}, deep);
    }
}

void UiShapes::verticalGradient(Rect r, Color top, Color bottom) {
    if (r.w <= 0 || r.h <= 0) return;
    float steps = std::max({std::fabs(top.r - bottom.r), std::fabs(top.g - bottom.g), std::fabs(top.b - bottom.b),
                            std::fabs(top.a - bottom.a)}) * 255.0f;
    float y0 = snap(r.y), y1 = snap(r.y + r.h);
    // One band per 8-bit step of the channel that changes most, but none thinner than about two
    // units: a change of 0.2 asks for 51 bands, and a height of 60 allows 30. Equal colours give
    // one band.
    int bands = std::clamp(static_cast<int>(std::ceil(steps)), 1, std::max(1, static_cast<int>((y1 - y0) / 2)));
    float x0 = snap(r.x), x1 = snap(r.x + r.w);
    float lo = y0;
    for (int i = 0; i < bands; ++i) {
        // A band starts where the previous one ended and the last ends exactly at y1, so rounding
        // leaves no gaps.
        float hi = i + 1 == bands ? y1 : snap(y0 + (y1 - y0) * (i + 1) / bands);
        // Band 0 is the bottom one.
        Color c = Color::lerp(bottom, top, (i + 0.5f) / bands);
        if (hi > lo) device_.drawRect({x0, lo, x1 - x0, hi - lo}, c);
        lo = hi;
    }
}

void UiShapes::nineSlice(const Texture& tex, Rect dst, float texBorder, float dstBorder, Color color) {
    if (color.a <= 0 || dst.w <= 0 || dst.h <= 0 || tex.width() <= 0 || tex.height() <= 0) return;
    float x0 = snap(dst.x), y0 = snap(dst.y), x3 = snap(dst.x + dst.w), y3 = snap(dst.y + dst.h);
    // Borders shrink to half the target when it is too small for both; the middle cells may then
    // be empty and are skipped below.
    float bx = std::min(snap(dstBorder), std::floor((x3 - x0) * 0.5f));
    float by = std::min(snap(dstBorder), std::floor((y3 - y0) * 0.5f));
    // Capped at half the picture so that opposite borders do not read the same texels.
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
