#include "platform/render/TintLayers.h"

#include <algorithm>
#include <cmath>

#include "platform/render/LargePictureCache.h"
#include "platform/render/SampleBands.h"
#include "platform/render/SpriteRasterizer.h"

namespace engine {

using namespace bands;

namespace {

// Three bytes a pixel into runs (see TintLayers::Run): three or more of the same pixel are one
// repeating run; the others are listed as they are.
void encodeRuns(const uint8_t* px, int n, std::vector<uint8_t>& out) {
    auto same = [&](int a, int b) { return px[a * 3] == px[b * 3] && px[a * 3 + 1] == px[b * 3 + 1] && px[a * 3 + 2] == px[b * 3 + 2]; };
    auto head = [&](int count, bool repeats) {
        const int h = count | (repeats ? 0x8000 : 0);
        out.push_back(static_cast<uint8_t>(h & 255));
        out.push_back(static_cast<uint8_t>(h >> 8));
    };
    int listed = 0, from = 0;  // a listed run being gathered: its length and first pixel
    auto flush = [&] {
        if (!listed) return;
        head(listed, false);
        out.insert(out.end(), px + from * 3, px + (from + listed) * 3);
        listed = 0;
    };
    for (int x = 0; x < n;) {
        int r = 1;
        while (x + r < n && r < TintLayers::kMaxRun && same(x, x + r)) ++r;
        if (r >= 3) {
            flush();
            head(r, true);
            out.insert(out.end(), px + x * 3, px + x * 3 + 3);
            x += r;
            continue;
        }
        if (!listed) from = x;
        const int take = std::min(r, TintLayers::kMaxRun - listed);
        listed += take;
        x += take;
        if (listed == TintLayers::kMaxRun) flush();
    }
    flush();
}

}  // namespace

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
    // Each row from its first to its last pixel that holds anything, in runs.
    out.rows.resize(static_cast<size_t>(sizePx));
    std::vector<uint8_t> runs;
    for (int y = 0; y < sizePx; ++y) {
        const uint8_t* row = &px[static_cast<size_t>(y) * sizePx * 3];
        auto holds = [&](int x) { return (row[x * 3] | row[x * 3 + 1] | row[x * 3 + 2]) != 0; };
        int x0 = 0, x1 = sizePx;
        while (x0 < x1 && !holds(x0)) ++x0;
        while (x1 > x0 && !holds(x1 - 1)) --x1;
        out.rows[static_cast<size_t>(y)] = {x0, x1, runs.size()};
        encodeRuns(row + static_cast<size_t>(x0) * 3, x1 - x0, runs);
    }
    out.pixels.assign(runs.begin(), runs.end());  // exactly as long: the layers are kept a while
    out.uvs = planarUvs(mesh, model, sizePx, extent);
    return out;
}

RgbaImage tint(const TintLayers& layers, Color color) { return unpackRuns(tintRuns(layers, color)); }

RunImage tintRuns(const TintLayers& layers, Color color) {
    RunImage out;
    if (!layers) return out;
    out.width = layers.width;
    out.height = layers.height;
    out.rowAt.reserve(static_cast<size_t>(layers.height));
    // The light as stored is the red channel's; the others differ by their ambient.
    const float k = 1.0f / (255.0f * TintLayers::kLightScale);
    const float dg = layers.ambient.g - layers.ambient.r, db = layers.ambient.b - layers.ambient.r;
    // A pixel not kept is one with nothing: it takes the colour of none of the light.
    const uint8_t none[4] = {Color::to8(0), Color::to8(std::min(1.0f, color.g * dg)), Color::to8(std::min(1.0f, color.b * db)), 0};
    auto lit = [&](const uint8_t* p, uint8_t* o) {
        const float l = p[0] * k, h = p[1] * (1.0f / 255.0f);
        o[0] = Color::to8(std::min(1.0f, color.r * l + h));
        o[1] = Color::to8(std::min(1.0f, color.g * (l + dg) + h));
        o[2] = Color::to8(std::min(1.0f, color.b * (l + db) + h));
        o[3] = p[2];
    };
    std::vector<uint8_t> listed;
    for (int y = 0; y < layers.height; ++y) {
        const TintLayers::Row& r = layers.rows[static_cast<size_t>(y)];
        out.startRow();
        out.repeat(none, r.x0);
        layers.forRuns(y, [&](int, const TintLayers::Run& run) {
            if (run.repeats) {
                uint8_t one[4];
                lit(run.px, one);
                out.repeat(one, run.count);
                return;
            }
            listed.resize(static_cast<size_t>(run.count) * 4);
            for (int i = 0; i < run.count; ++i) lit(run.px + i * 3, &listed[static_cast<size_t>(i) * 4]);
            out.list(listed.data(), run.count);
        });
        out.repeat(none, layers.width - r.x1);
    }
    out.bytes.shrink_to_fit();
    return out;
}

RgbaImage tint(const TintLayers& layers, Color color, const RgbaImage& texture) {
    if (!layers.uvs || texture.width <= 0 || texture.height <= 0 ||
        texture.rgba.size() < static_cast<size_t>(texture.width) * texture.height * 4)
        return {};
    bool opaque = true;
    for (size_t i = 3; i < texture.rgba.size() && opaque; i += 4) opaque = texture.rgba[i] == 255;
    RgbaImage out(layers.width, layers.height);
    // One pass: the lit colour (as tint makes it) times the texel, as the painter multiplies them.
    // Light and highlight come in bytes, so each channel's part of them is a table.
    const float k = 1.0f / (255.0f * TintLayers::kLightScale);
    const float ch[3] = {color.r, color.g, color.b};
    const float amb[3] = {0, layers.ambient.g - layers.ambient.r, layers.ambient.b - layers.ambient.r};
    float lit[3][256];
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v) lit[c][v] = ch[c] * (static_cast<float>(v) * k + amb[c]);
    const int tw = texture.width, th = texture.height;
    const UvPlane& uv = *layers.uvs;
    auto paint = [&](int x, int y, const uint8_t* p, uint8_t* o) {
        if ((p[0] | p[1] | p[2]) == 0) return;  // nothing there, not even a colour bled from the edge
        const float h = p[1] * (1.0f / 255.0f);
        float shade[3];
        for (int c = 0; c < 3; ++c) shade[c] = std::min(1.0f, lit[c][p[0]] + h);
        const Vec2 at = uv.origin + uv.perX * static_cast<float>(x) + uv.perY * static_cast<float>(y);
        float t[4];
        if (opaque) {
            // sampleTexture's bilinear filter, for texels that are all opaque.
            float u = at.x, v = at.y;
            if (u < 0 || u > 1) u -= std::floor(u);
            if (v < 0 || v > 1) v -= std::floor(v);
            const float fx = u * tw - 0.5f, fy = (1 - v) * th - 0.5f;  // at least -0.5
            const int x0 = static_cast<int>(fx + 1) - 1, y0 = static_cast<int>(fy + 1) - 1;
            const float wx = fx - static_cast<float>(x0), wy = fy - static_cast<float>(y0);
            const int xa = x0 < 0 ? 0 : x0, xb = x0 + 1 >= tw ? tw - 1 : x0 + 1;
            const int ya = y0 < 0 ? 0 : y0, yb = y0 + 1 >= th ? th - 1 : y0 + 1;
            const uint8_t *q00 = texture.at(xa, ya), *q10 = texture.at(xb, ya), *q01 = texture.at(xa, yb),
                          *q11 = texture.at(xb, yb);
            const float w00 = (1 - wx) * (1 - wy), w10 = wx * (1 - wy), w01 = (1 - wx) * wy, w11 = wx * wy;
            for (int c = 0; c < 3; ++c)
                t[c] = (q00[c] * w00 + q10[c] * w10 + q01[c] * w01 + q11[c] * w11) * (1.0f / 255.0f);
            t[3] = 1;
        } else {
            const Color tc = sampleTexture(texture, at);
            t[0] = tc.r, t[1] = tc.g, t[2] = tc.b, t[3] = tc.a;
        }
        o[0] = Color::to8(shade[0] * t[0]);
        o[1] = Color::to8(shade[1] * t[1]);
        o[2] = Color::to8(shade[2] * t[2]);
        o[3] = Color::to8(p[2] * (1.0f / 255.0f) * t[3]);
    };
    for (int y = 0; y < out.height; ++y)
        layers.forRuns(y, [&](int x, const TintLayers::Run& run) {
            for (int i = 0; i < run.count; ++i) paint(x + i, y, run.repeats ? run.px : run.px + i * 3, out.at(x + i, y));
        });
    return out;
}

std::optional<UvPlane> planarUvs(const Mesh& mesh, const Mat4& model, int sizePx, float extent) {
    const size_t n = mesh.positions.size();
    if (n < 3 || mesh.uvs.size() != n || sizePx <= 0 || !(extent > 0)) return std::nullopt;
    // uv = a * x + b * y + c over the turned mesh's x and y, fitted by least squares, then held to
    // every vertex.
    double sxx = 0, sxy = 0, syy = 0, sx = 0, sy = 0, su[3] = {0, 0, 0}, sv[3] = {0, 0, 0};
    std::vector<Vec2> xy(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec3 q = model.transformPoint(mesh.positions[i]);
        xy[i] = {q.x, q.y};
        const double x = q.x, y = q.y, u = mesh.uvs[i].x, v = mesh.uvs[i].y;
        sxx += x * x, sxy += x * y, syy += y * y, sx += x, sy += y;
        su[0] += u * x, su[1] += u * y, su[2] += u;
        sv[0] += v * x, sv[1] += v * y, sv[2] += v;
    }
    const double m[3][3] = {{sxx, sxy, sx}, {sxy, syy, sy}, {sx, sy, static_cast<double>(n)}};
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (std::fabs(det) < 1e-12) return std::nullopt;
    auto solve = [&](const double r[3], double out[3]) {
        for (int k = 0; k < 3; ++k) {
            double c[3][3];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) c[i][j] = j == k ? r[i] : m[i][j];
            out[k] = (c[0][0] * (c[1][1] * c[2][2] - c[1][2] * c[2][1]) - c[0][1] * (c[1][0] * c[2][2] - c[1][2] * c[2][0]) +
                      c[0][2] * (c[1][0] * c[2][1] - c[1][1] * c[2][0])) / det;
        }
    };
    double a[3], b[3];
    solve(su, a);
    solve(sv, b);
    for (size_t i = 0; i < n; ++i) {
        const double u = a[0] * xy[i].x + a[1] * xy[i].y + a[2], v = b[0] * xy[i].x + b[1] * xy[i].y + b[2];
        if (std::fabs(u - mesh.uvs[i].x) > 1e-4 || std::fabs(v - mesh.uvs[i].y) > 1e-4) return std::nullopt;
    }
    // Pixel (x, y) centre: mesh x = (x + 0.5) * step - extent, mesh y = extent - (y + 0.5) * step.
    const double step = 2.0 * extent / sizePx, x0 = 0.5 * step - extent, y0 = extent - 0.5 * step;
    UvPlane p;
    p.origin = {static_cast<float>(a[0] * x0 + a[1] * y0 + a[2]), static_cast<float>(b[0] * x0 + b[1] * y0 + b[2])};
    p.perX = {static_cast<float>(a[0] * step), static_cast<float>(b[0] * step)};
    p.perY = {static_cast<float>(-a[1] * step), static_cast<float>(-b[1] * step)};
    return p;
}

}  // namespace engine
