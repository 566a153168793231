/*
 * Draws a mesh into a lit picture on the CPU. rasterizeShaded gives rasterizeBands a callback that
 * averages the covered samples of one pixel row, lighting each by its normal and multiplying by
 * sampleTexture's colour when there is a texture. bleedEdges runs last, on the resolved pixels.
 * meshExtent measures the mesh in the same units as the extent argument, so its result makes the
 * mesh just fill the picture.
 */
#include "platform/render/SpriteRasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/SampleBands.h"

namespace engine {

using namespace bands;

Color sampleTexture(const RgbaImage& t, Vec2 uv) {
    // White leaves the lit colour unchanged when the texture is empty or its buffer is shorter
    // than its size claims.
    if (t.width <= 0 || t.height <= 0 || t.rgba.size() < static_cast<size_t>(t.width) * t.height * 4)
        return Color::white();
    float u = uv.x, v = uv.y;
    // 1.25 becomes 0.25 and -0.25 becomes 0.75. Exactly 1 is kept: taking its floor away would
    // give 0 and jump to the opposite edge.
    if (u < 0 || u > 1) u -= std::floor(u);
    if (v < 0 || v > 1) v -= std::floor(v);
    // Texel centres sit at half steps; rows run top first.
    const float x = u * t.width - 0.5f, y = (1 - v) * t.height - 0.5f;
    // With a width of 4, u = 0.5 gives x = 1.5, so texels 1 and 2 weigh half each.
    const float fx0 = std::floor(x), fy0 = std::floor(y), fx = x - fx0, fy = y - fy0;
    const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
    float r = 0, g = 0, b = 0, a = 0;
    // Premultiplied, so that a clear texel's colour does not bleed in.
    auto add = [&](int xi, int yi, float w) {
        const uint8_t* p = t.at(std::clamp(xi, 0, t.width - 1), std::clamp(yi, 0, t.height - 1));
        const float pa = p[3] * w;
        r += p[0] * pa, g += p[1] * pa, b += p[2] * pa, a += pa;
    };
    add(x0, y0, (1 - fx) * (1 - fy));
    add(x0 + 1, y0, fx * (1 - fy));
    add(x0, y0 + 1, (1 - fx) * fy);
    add(x0 + 1, y0 + 1, fx * fy);
    if (a <= 0) return {0, 0, 0, 0};
    // The sums hold colour byte times alpha byte times weight, so dividing by 255 * a removes both
    // the alpha and the byte scale.
    const float k = 1.0f / (255 * a);
    return {r * k, g * k, b * k, a / 255};
}

float meshExtent(const Mesh& mesh, const Mat4& model) {
    float e = 0;
    for (Vec3 p : mesh.positions) {
        Vec3 q = model.transformPoint(p);
        e = std::max(e, std::max(std::fabs(q.x), std::fabs(q.y)));
    }
    return e;
}

RgbaImage rasterizeShaded(const Mesh& mesh, const Mat4& model, const Surface& surface, const Light& lightIn,
                          int sizePx, float extent, const RgbaImage* texture) {
    RgbaImage out;
    if (sizePx <= 0 || sizePx > 4096 || !(extent > 0) || mesh.normals.size() != mesh.positions.size()) return out;
    out = RgbaImage(sizePx, sizePx);
    Light light = lightIn;
    light.direction = lightIn.direction.normalized();
    const Vec3 toViewer{0, 0, -1};
    Vec3 lastNormal{0, 0, 0};
    // Matches lastShade to lastNormal before the first sample. Both live outside the callback, so
    // a run of samples with equal normals is shaded once, even across rows.
    Color lastShade = shade(lastNormal, toViewer, light, surface);
    auto resolve = [&](const Samples& sm, int ss, int py) {
        const float perPixel = 1.0f / (ss * ss);
        for (int px = 0; px < sizePx; ++px) {
            // Colours weighted by their alpha: a texture's clear parts neither tint nor cover.
            float r = 0, g = 0, b = 0, a = 0, pr = 0, pg = 0, pb = 0;
            int covered = 0;
            for (int sy = 0; sy < ss; ++sy) {
                for (int sx = 0; sx < ss; ++sx) {
                    size_t s = sm.at(py * ss + sy, px * ss + sx);
                    if (!sm.covered(s)) continue;
                    if (!(sm.normal[s] == lastNormal)) {
                        lastNormal = sm.normal[s];
                        lastShade = shade(lastNormal.normalized(), toViewer, light, surface);
                    }
                    Color c = lastShade;
                    float sa = surface.color.a;
                    if (texture) {
                        Color t = sampleTexture(*texture, sm.uvs[s]);
                        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a};
                        sa *= t.a;
                    }
                    r += c.r; g += c.g; b += c.b;
                    // Two sums are kept, plain and weighted by alpha, because the choice between
                    // them waits for the pixel's total alpha.
                    pr += c.r * sa; pg += c.g * sa; pb += c.b * sa; a += sa;
                    ++covered;
                }
            }
            uint8_t* o = out.at(px, py);
            if (covered) {
                // All clear: keep the plain mean, so that the edge bleeding below has a colour to spread.
                float k = a > 0 ? 1.0f / a : 1.0f / covered;
                if (a > 0) r = pr, g = pg, b = pb;
                o[0] = Color::to8(r * k); o[1] = Color::to8(g * k); o[2] = Color::to8(b * k);
                // Divided by all ss * ss samples, not just the covered ones: two opaque samples
                // out of four give half alpha, which smooths the outline.
                o[3] = Color::to8(a * perPixel);
            }
        }
    };
    rasterizeBands(mesh, model, surface.doubleSided, sizePx, extent, texture != nullptr, resolve);
    uint8_t* px = out.rgba.data();
    // A pixel counts as empty only when all four bytes are zero. Just the three colour bytes are
    // copied, so filled pixels stay fully transparent.
    bleedEdges(
        sizePx, [px](size_t i) { const uint8_t* p = px + i * 4; return p[3] == 0 && (p[0] | p[1] | p[2]) == 0; },
        [px](size_t to, size_t from) { std::copy_n(px + from * 4, 3, px + to * 4); });
    return out;
}

}  // namespace engine
