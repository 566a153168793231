/*
 * Paints two kinds of picture pixel by pixel and hands them to PictureBaker under keys built from
 * their parameters. Each shape is a signed distance turned into coverage, and over stacks the
 * layers from back to front. The bake, ready and plain texture functions of a picture share one
 * key and one painter, so they all reach the same baker entry. Their lambdas capture the
 * parameters by value because the painting may run later on another thread.
 */
#include "shell/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "shell/Look.h"
#include "shell/PictureBaker.h"

using engine::Color;
using engine::Vec2;

namespace {
// Signed distance to a box centred on the origin with corner radius r: negative inside, 0 on the
// edge. With half 0.44 and r 0.16, the point (0.5, 0) gives 0.22 + 0 - 0.16 = 0.06.
float roundBox(Vec2 p, Vec2 half, float r) {
    Vec2 d{std::fabs(p.x) - half.x + r, std::fabs(p.y) - half.y + r};
    Vec2 o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return o.length() + std::min(std::max(d.x, d.y), 0.0f) - r;
}

// Straight-alpha "over" of src onto dst.
void over(float* dst, Color src, float a) {
    float sa = src.a * a, da = dst[3];
    // Alpha 0.5 over alpha 0.5 gives 0.75. The colours are not premultiplied, so they are divided
    // by this result, and the return below avoids dividing by zero.
    float oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    dst[0] = (src.r * sa + dst[0] * da * (1 - sa)) / oa;
    dst[1] = (src.g * sa + dst[1] * da * (1 - sa)) / oa;
    dst[2] = (src.b * sa + dst[2] * da * (1 - sa)) / oa;
    dst[3] = oa;
}

// Factors above 1 brighten, hence the clamp; alpha is left alone.
Color shade(Color c, float k) { return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a}; }
}  // namespace

engine::RgbaImage paintPopitPicture(const PopitPictureLook& s) {
    const int n = std::max(16, s.size);
    engine::RgbaImage img(n, n);
    // All measures are fractions of the picture's side, so the look scales with size; px is one
    // pixel.
    const float px = 1.0f / static_cast<float>(n);
    const float margin = 0.06f, half = 0.5f - margin, radius = 0.16f;
    const float pad = 0.07f;
    const float cw = (2 * half - 2 * pad) / s.cols, ch = (2 * half - 2 * pad) / s.rows;
    // The smaller cell side sets the radius, so bubbles stay round in uneven grids. Four columns
    // and rows give cells of 0.185 and a radius of 0.074.
    const float br = std::min(cw, ch) * 0.4f;
    std::vector<float> acc(4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            Vec2 p{(x + 0.5f) * px - 0.5f, (y + 0.5f) * px - 0.5f};  // y down
            float rgba[4] = {0, 0, 0, 0};
            // Soft shadow under the body.
            float sd = roundBox(p - Vec2{0, 0.025f}, {half, half}, radius);
            // Full strength up to 0.01 inside the shadow's edge, none from 0.035 outside it;
            // squaring softens the falloff.
            float shadow = std::clamp(1.0f - (sd + 0.01f) / 0.045f, 0.0f, 1.0f);
            over(rgba, Color::rgb(0x3b2a5c, 0.22f), shadow * shadow);
            // Body, a little darker towards the bottom.
            float bd = roundBox(p, {half, half}, radius);
            // Smooths the edge over one pixel: 1 half a pixel inside, 0.5 on the edge, 0 half a
            // pixel outside.
            float cover = std::clamp(0.5f - bd / px, 0.0f, 1.0f);
            over(rgba, shade(s.body, 1.02f - 0.08f * (p.y + 0.5f)), cover);
            // The bubble of the cell this pixel is in.
            float gx = (p.x + half - pad) / cw, gy = (p.y + half - pad) / ch;
            // Without floor, the cast would turn -0.3 into 0 and draw part of a bubble in the
            // padding.
            int cx = static_cast<int>(std::floor(gx)), cy = static_cast<int>(std::floor(gy));
            if (cx >= 0 && cx < s.cols && cy >= 0 && cy < s.rows) {
                Vec2 c{-half + pad + (cx + 0.5f) * cw, -half + pad + (cy + 0.5f) * ch};
                // Measured in bubble radii, so a length of 1 is the rim.
                Vec2 d = (p - c) / br;
                float dist = d.length();
                // The colours repeat every six rows: row 6 looks like row 0.
                Color base = s.rainbow ? Look::Rainbow[cy % 6] : s.bubble;
                // A ring of shadow where the dome meets the body.
                float ring = std::clamp(1.0f - std::fabs(dist - 1.0f) / 0.12f, 0.0f, 1.0f);
                // Multiplying by cover keeps the ring inside the body.
                over(rgba, shade(base, 0.55f).withAlpha(0.35f), ring * cover);
                float bc = std::clamp(0.5f - (dist - 1.0f) * br / px, 0.0f, 1.0f);
                if (bc > 0) {
                    // Height of a unit dome above this point. Smoothed rim pixels can lie just
                    // past 1, where the root would otherwise get a negative number.
                    float z = std::sqrt(std::max(0.0f, 1.0f - std::min(dist * dist, 1.0f)));
                    engine::Vec3 nrm{d.x, d.y, z};
                    // With y pointing down, the negative x and y put the light at the upper left,
                    // the same side as the glint below.
                    engine::Vec3 light = engine::Vec3{-0.45f, -0.6f, 0.66f}.normalized();
                    float lambert = std::max(0.0f, engine::Vec3::dot(nrm, light));
                    Color lit = shade(base, 0.72f + 0.42f * lambert);
                    over(rgba, lit, bc);
                    Vec2 hl = d - Vec2{-0.35f, -0.42f};
                    float glint = std::clamp(1.0f - hl.length() / 0.32f, 0.0f, 1.0f);
                    over(rgba, Color(1, 1, 1, 0.85f), glint * glint * bc);
                }
            }
            uint8_t* o = img.at(x, y);
            // Adding 0.5 makes the cast round to nearest: 0.5 becomes 128, not 127.
            for (int i = 0; i < 3; ++i) o[i] = static_cast<uint8_t>(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f + 0.5f);
            o[3] = static_cast<uint8_t>(std::clamp(rgba[3], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return img;
}

// The baker tells pictures apart by this text alone, so a new field that changes the pixels must
// be added here too. A default look gives "popit 4x4 ffffff 1 ffffff 256", rows first.
std::string popitPictureKey(const PopitPictureLook& s) {
    char k[96];
    std::snprintf(k, sizeof k, "popit %dx%d %02x%02x%02x %d %02x%02x%02x %d", s.rows, s.cols, s.body.r8(), s.body.g8(),
                  s.body.b8(), s.rainbow ? 1 : 0, s.bubble.r8(), s.bubble.g8(), s.bubble.b8(), s.size);
    return k;
}

void bakePopitPicture(const PopitPictureLook& look) {
    PictureBaker::request(popitPictureKey(look), [look] { return paintPopitPicture(look); });
}

std::shared_ptr<engine::Texture> popitPictureTexture(const PopitPictureLook& look) {
    return PictureBaker::now(popitPictureKey(look), [look] { return paintPopitPicture(look); });
}

std::shared_ptr<engine::Texture> readyPopitPicture(const PopitPictureLook& look) {
    return PictureBaker::ready(popitPictureKey(look), [look] { return paintPopitPicture(look); });
}

engine::RgbaImage paintHexCluster(int size) {
    const int n = std::max(16, size);
    engine::RgbaImage img(n, n);
    const float px = 1.0f / static_cast<float>(n);
    const float r = 0.155f;                    // corner radius of one tile
    // About 0.268, twice the height from a tile's centre to its flat side, so full-size tiles
    // would touch.
    const float w = r * std::sqrt(3.0f);       // distance between neighbouring centres
    const Vec2 centres[7] = {{0.5f, 0.5f},
                             {0.5f, 0.5f - w}, {0.5f, 0.5f + w},
                             {0.5f - w * 0.866f, 0.5f - w * 0.5f}, {0.5f + w * 0.866f, 0.5f - w * 0.5f},
                             {0.5f - w * 0.866f, 0.5f + w * 0.5f}, {0.5f + w * 0.866f, 0.5f + w * 0.5f}};
    // Entry i colours the tile at centres[i], so both lists must keep the same order.
    const int colours[7] = {0, 1, 4, 3, 2, 5, 0};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            Vec2 p{(x + 0.5f) * px, (y + 0.5f) * px};
            float rgba[4] = {0, 0, 0, 0};
            for (int i = 0; i < 7; ++i) {
                // Distance to a flat-topped hexagon: max of the three slab distances.
                Vec2 q{std::fabs(p.x - centres[i].x), std::fabs(p.y - centres[i].y)};
                // 0.866 is half the root of 3. The 0.93 shrinks each tile to leave a gap of about
                // 0.019, or nearly 5 pixels at size 256.
                float d = std::max(q.x * 0.866f + q.y * 0.5f, q.y) - r * 0.866f * 0.93f;
                float cover = std::clamp(0.5f - d / px, 0.0f, 1.0f);
                if (cover <= 0) continue;
                // Grows towards the tile's top; the centre gets 0.5 and so keeps its plain colour.
                float rise = std::clamp(1.0f - (p.y - centres[i].y + r) / (2 * r), 0.0f, 1.0f);
                over(rgba, shade(Look::Rainbow[colours[i]], 0.9f + 0.2f * rise), cover);
            }
            uint8_t* o = img.at(x, y);
            for (int i = 0; i < 3; ++i) o[i] = static_cast<uint8_t>(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f + 0.5f);
            o[3] = static_cast<uint8_t>(std::clamp(rgba[3], 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return img;
}

// The prefix keeps these keys apart from the pop-it ones in the baker's shared map.
std::string hexClusterKey(int size) { return "hex " + std::to_string(size); }

void bakeHexCluster(int size) {
    PictureBaker::request(hexClusterKey(size), [size] { return paintHexCluster(size); });
}

std::shared_ptr<engine::Texture> hexClusterTexture(int size) {
    return PictureBaker::now(hexClusterKey(size), [size] { return paintHexCluster(size); });
}

std::shared_ptr<engine::Texture> readyHexCluster(int size) {
    return PictureBaker::ready(hexClusterKey(size), [size] { return paintHexCluster(size); });
}
