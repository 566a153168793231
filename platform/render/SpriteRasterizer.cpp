#include "platform/render/SpriteRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

Color sampleTexture(const RgbaImage& t, Vec2 uv) {
    if (t.width <= 0 || t.height <= 0 || t.rgba.size() < static_cast<size_t>(t.width) * t.height * 4)
        return Color::white();
    float u = uv.x, v = uv.y;
    if (u < 0 || u > 1) u -= std::floor(u);
    if (v < 0 || v > 1) v -= std::floor(v);
    // Texel centres sit at half steps; rows run top first.
    const float x = u * t.width - 0.5f, y = (1 - v) * t.height - 0.5f;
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
    const int ss = sizePx <= 96 ? 4 : (sizePx <= 256 ? 3 : 2);  // samples per pixel side
    const int S = sizePx * ss;
    const float toSamples = S / (2 * extent);

    const Mat4 inv = model.inverse();
    struct P { float x, y, z; Vec3 n; Vec2 uv; };
    std::vector<P> pts(mesh.positions.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec3 q = model.transformPoint(mesh.positions[i]);
        const Vec3 n = mesh.normals[i];
        Vec3 wn{inv.m[0][0] * n.x + inv.m[0][1] * n.y + inv.m[0][2] * n.z,
                inv.m[1][0] * n.x + inv.m[1][1] * n.y + inv.m[1][2] * n.z,
                inv.m[2][0] * n.x + inv.m[2][1] * n.y + inv.m[2][2] * n.z};
        // A mesh without uvs samples one corner of the texture everywhere, as the device does.
        Vec2 uv = mesh.uvs.size() == pts.size() ? mesh.uvs[i] : Vec2{};
        pts[i] = {(q.x + extent) * toSamples, (extent - q.y) * toSamples, q.z, wn.normalized(), uv};
    }

    // Depth test per sample keeps the nearest surface's normal; shading waits for the winners.
    const size_t count = static_cast<size_t>(S) * S;
    std::vector<float> depth(count, std::numeric_limits<float>::infinity());
    std::vector<Vec3> normal(count);
    std::vector<Vec2> uvs(texture ? count : 0);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        int ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        if (ia < 0 || ib < 0 || ic < 0 || static_cast<size_t>(std::max({ia, ib, ic})) >= pts.size()) continue;
        const P &a = pts[ia], &b = pts[ib], &c = pts[ic];
        // Samples run y down, so a front face (clockwise with y up) is counter-clockwise here.
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area == 0) continue;
        bool front = area > 0;
        if (!front && !surface.doubleSided) continue;
        float sign = front ? 1.0f : -1.0f;
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(S - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(S - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        float invArea = 1.0f / area;
        for (int y = y0; y <= y1; ++y) {
            float py = y + 0.5f;
            for (int x = x0; x <= x1; ++x) {
                float px = x + 0.5f;
                float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) * invArea;
                float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) * invArea;
                float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                float z = w0 * a.z + w1 * b.z + w2 * c.z;
                size_t s = static_cast<size_t>(y) * S + x;
                if (z >= depth[s]) continue;
                depth[s] = z;
                normal[s] = (a.n * w0 + b.n * w1 + c.n * w2) * sign;
                if (texture) uvs[s] = a.uv * w0 + b.uv * w1 + c.uv * w2;
            }
        }
    }

    Light light = lightIn;
    light.direction = lightIn.direction.normalized();
    const Vec3 toViewer{0, 0, -1};
    const float perPixel = 1.0f / (ss * ss);
    for (int py = 0; py < sizePx; ++py) {
        for (int px = 0; px < sizePx; ++px) {
            // Colours weighted by their alpha: a texture's clear parts neither tint nor cover.
            float r = 0, g = 0, b = 0, a = 0, pr = 0, pg = 0, pb = 0;
            int covered = 0;
            for (int sy = 0; sy < ss; ++sy) {
                for (int sx = 0; sx < ss; ++sx) {
                    size_t s = static_cast<size_t>(py * ss + sy) * S + (px * ss + sx);
                    if (depth[s] == std::numeric_limits<float>::infinity()) continue;
                    Color c = shade(normal[s].normalized(), toViewer, light, surface);
                    float sa = surface.color.a;
                    if (texture) {
                        Color t = sampleTexture(*texture, uvs[s]);
                        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a};
                        sa *= t.a;
                    }
                    r += c.r; g += c.g; b += c.b;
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
                o[3] = Color::to8(a * perPixel);
            }
        }
    }
    // Bleed edge colours into the empty pixels so that scaling does not darken the rim.
    for (int pass = 0; pass < 2; ++pass) {
        RgbaImage src = out;
        for (int y = 0; y < sizePx; ++y)
            for (int x = 0; x < sizePx; ++x) {
                if (src.at(x, y)[3] != 0 || (src.at(x, y)[0] | src.at(x, y)[1] | src.at(x, y)[2]) != 0) continue;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= sizePx || ny >= sizePx) continue;
                    const uint8_t* q = src.at(nx, ny);
                    if (q[3] == 0 && (q[0] | q[1] | q[2]) == 0) continue;
                    uint8_t* o = out.at(x, y);
                    o[0] = q[0]; o[1] = q[1]; o[2] = q[2];
                    break;
                }
            }
    }
    return out;
}

}  // namespace engine
