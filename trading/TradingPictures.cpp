/*
 * Paints the trading screen's pictures on the CPU and hands them out as textures. warmUp paints
 * toys, hands, glow and text-free backdrop strips in the background into one Painted; cached or
 * backdropStrip later turns a picture into a texture on request and keeps it in the Store under a
 * string key. Single pictures give up their pixels at that point, while strips stay packed. The
 * end panels follow the same path with background work of their own. The functions below share the
 * Store without a lock, so they belong on one thread.
 */
#include "trading/TradingPictures.h"

#include <array>
#include <future>
#include <memory>
#include <map>
#include <tuple>
#include <string>
#include <utility>

#include "platform/core/SharedWork.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/PackedImage.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TextCache.h"
#include "platform/ui/UiRenderer.h"
#include "shell/Look.h"
#include "shell/Pictures.h"
#include "trading/Paint.h"
#include "trading/TableLayout.h"

using engine::Color;
using engine::RgbaImage;
using engine::Vec2;
using paint::Picture;

namespace TradingPictures {
namespace {

const Color kOutline = Color::rgb(0x4a3b66);
// Your side is mint everywhere (glove, mat, score), theirs coral.
const Color kYourGlove = Color::rgb(0x6fe0bf), kTheirGlove = Color::rgb(0xff8fa6);

// A glossy bubble: a darker ring, the dome and a glint at the upper left.
void bubble(Picture& p, Vec2 c, float r, Color col) {
    p.fill(c.x - r, c.y - r, c.x + r, c.y + r, [=](Vec2 q) { return paint::circle(q, c, r); }, paint::shade(col, 0.78f));
    const float ri = r * 0.8f;
    // Only the upper half of the dome brightens: the factor is 1 from the centre down and climbs
    // to 1.25 at the top edge.
    p.fillWith(c.x - ri, c.y - ri, c.x + ri, c.y + ri, [=](Vec2 q) { return paint::circle(q, c, ri); },
               [=](Vec2 q) { return paint::shade(col, 1.0f + 0.25f * std::clamp(-(q.y - c.y) / ri, 0.0f, 1.0f)); });
    const Vec2 g = c + Vec2{-0.35f, -0.38f} * r;
    const float rg = r * 0.26f;
    p.fill(g.x - rg, g.y - rg, g.x + rg, g.y + rg, [=](Vec2 q) { return paint::circle(q, g, rg); }, Color(1, 1, 1, 0.8f));
}

// A soft shadow that seats a toy on the table.
void seat(Picture& p, float cx, float cy, float rx, float ry) {
    // The feather of 6 is in pixels and does not scale with the toy, so a larger picture gets a
    // relatively crisper shadow.
    p.fill(cx - rx, cy - ry, cx + rx, cy + ry, [=](Vec2 q) { return paint::ellipse(q, {cx, cy}, {rx, ry}); },
           Color::rgb(0x3b2a5c, 0.22f), 6);
}

// Bubbles in rainbow rows wherever they fit inside a shape.
template <class Sdf>
void bubblesInside(Picture& p, Sdf inside, float x0, float y0, float x1, float y1, float pitch, float r) {
    // Odd rows shift by half a pitch, which packs the bubbles like bricks. A bubble is kept when
    // its centre lies deeper inside than 1.15 r: with r = 9 that is more than 10.35 px, leaving a
    // margin of body around it. The colour follows the row and repeats after six. The test relies
    // on inside returning a true distance in pixels, not just a sign.
    int row = 0;
    for (float y = y0; y <= y1; y += pitch, ++row)
        for (float x = x0 + (row % 2 ? pitch * 0.5f : 0); x <= x1; x += pitch)
            if (inside({x, y}) < -r * 1.15f) bubble(p, {x, y}, r, Look::Rainbow[row % 6]);
}

// Coordinates are laid out on a 160 unit square and multiplied by s, so n = 320 doubles every
// measure; the other toys painted with a Picture here do the same. Later fills cover earlier ones,
// so parts are listed from back to front.
RgbaImage dimple(int n) {
    Picture p(n, n);
    const float s = static_cast<float>(n) / 160.0f;
    seat(p, 80 * s, 130 * s, 58 * s, 12 * s);
    const Vec2 ring{80 * s, 40 * s};
    // The absolute value turns the disc's distance into a distance from its rim, and subtracting
    // 4.5 gives that rim a thickness: a ring from radius 10.5 to 19.5, just inside the box of 20.
    p.fill(ring.x - 20 * s, ring.y - 20 * s, ring.x + 20 * s, ring.y + 20 * s,
           [=](Vec2 q) { return std::fabs(paint::circle(q, ring, 15 * s)) - 4.5f * s; }, Color::rgb(0xc9b8e8));
    const Vec2 c{80 * s, 92 * s};
    const Vec2 half{62 * s, 38 * s};
    p.fill(c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y, [=](Vec2 q) { return paint::roundBox(q, c, half, 36 * s); },
           paint::shade(Look::Lavender, 0.8f));
    // Four units smaller on each side than the body beneath, so the darker colour stays visible as
    // a rim.
    const Vec2 h2{58 * s, 34 * s};
    p.fill(c.x - h2.x, c.y - h2.y, c.x + h2.x, c.y + h2.y, [=](Vec2 q) { return paint::roundBox(q, c, h2, 33 * s); }, Look::Lavender);
    bubble(p, {55 * s, 92 * s}, 23 * s, Look::Rainbow[2]);
    bubble(p, {105 * s, 92 * s}, 23 * s, Look::Rainbow[4]);
    return p.take();
}

RgbaImage squishy(int n, bool sad = false) {
    Picture p(n, n);
    const float s = static_cast<float>(n) / 160.0f;
    seat(p, 80 * s, 138 * s, 60 * s, 12 * s);
    const Vec2 c{80 * s, 92 * s};
    const Vec2 r{66 * s, 54 * s};
    p.fill(c.x - r.x, c.y - r.y, c.x + r.x, c.y + r.y, [=](Vec2 q) { return paint::ellipse(q, c, r); }, paint::shade(Look::Peach, 0.85f));
    const Vec2 ri{62 * s, 50 * s};
    // The blend factor is 0 at the top of the inner ellipse (y = 42) and 1 at its bottom (y =
    // 142).
    p.fillWith(c.x - ri.x, c.y - ri.y, c.x + ri.x, c.y + ri.y, [=](Vec2 q) { return paint::ellipse(q, c, ri); },
               [=](Vec2 q) { return paint::mix(Color::rgb(0xffe3a3), Color::rgb(0xffc27a), (q.y - c.y + ri.y) / (2 * ri.y)); });
    // A round shine, a face and rosy cheeks.
    p.fill(40 * s, 50 * s, 80 * s, 76 * s, [=](Vec2 q) { return paint::ellipse(q, {60 * s, 62 * s}, {18 * s, 9 * s}); },
           Color(1, 1, 1, 0.6f));
    for (float ex : {62.0f, 98.0f})
        p.fill((ex - 8) * s, 82 * s, (ex + 8) * s, 98 * s, [=](Vec2 q) { return paint::circle(q, {ex * s, 90 * s}, 6.5f * s); }, kOutline);
    // A smile, or upside down a frown.
    const Vec2 mouth{80 * s, (sad ? 114 : 98) * s};
    // This box has to hold both mouths: the smile's arc hangs down from y = 98 to about 112, the
    // frown's rises from 114 to about 100.
    p.fill(64 * s, 96 * s, 96 * s, 118 * s,
           [=](Vec2 q) {
               float ring = std::fabs(paint::circle(q, mouth, 11 * s)) - 2.6f * s;
               bool away = sad ? q.y > mouth.y : q.y < mouth.y;
               // On the unwanted half the result is at least the distance to the mouth's centre
               // line, which is positive there, so that half of the ring is cut away. For the
               // smile the upper half goes, for the frown the lower.
               return away ? std::max(ring, std::fabs(mouth.y - q.y)) : ring;
           },
           kOutline);
    for (float bx : {44.0f, 116.0f})
        p.fill((bx - 14) * s, 96 * s, (bx + 14) * s, 114 * s, [=](Vec2 q) { return paint::ellipse(q, {bx * s, 105 * s}, {12 * s, 7 * s}); },
               Color::rgb(0xff7a93, 0.45f));
    return p.take();
}

RgbaImage slimeJar(int n) {
    Picture p(n, n);
    const float s = static_cast<float>(n) / 160.0f;
    seat(p, 80 * s, 144 * s, 52 * s, 10 * s);
    const Vec2 jar{80 * s, 96 * s}, jh{48 * s, 50 * s};
    p.fill(jar.x - jh.x, jar.y - jh.y, jar.x + jh.x, jar.y + jh.y, [=](Vec2 q) { return paint::roundBox(q, jar, jh, 20 * s); },
           Color::rgb(0x9fc9e8));
    const Vec2 gh{44 * s, 46 * s};
    p.fill(jar.x - gh.x, jar.y - gh.y, jar.x + gh.x, jar.y + gh.y, [=](Vec2 q) { return paint::roundBox(q, jar, gh, 17 * s); },
           Color::rgb(0xe6f4ff));
    // The slime, with a wobbly top and a few bubbles in it.
    const Vec2 sl{80 * s, 108 * s}, sh{40 * s, 32 * s};
    p.fillWith(sl.x - sh.x, sl.y - sh.y - 8 * s, sl.x + sh.x, sl.y + sh.y,
               [=](Vec2 q) {
                   float box = paint::roundBox(q, sl, sh, 14 * s);
                   // Positive above a sine line that swings 4 units around y = 76. Taking the
                   // larger of this and the box distance keeps what is both inside the box and
                   // under the line.
                   float wave = (sl.y - sh.y + 4 * s * std::sin(q.x / (9 * s))) - q.y;
                   return std::max(box, wave);
               },
               [=](Vec2 q) { return paint::mix(Color::rgb(0x8ff0a4), Color::rgb(0x3cc47a), (q.y - 76 * s) / (64 * s)); });
    for (auto [bx, by, br] : {std::tuple{64.0f, 112.0f, 6.0f}, {94.0f, 124.0f, 8.0f}, {84.0f, 98.0f, 4.5f}})
        p.fill((bx - br) * s, (by - br) * s, (bx + br) * s, (by + br) * s, [=](Vec2 q) { return paint::circle(q, {bx * s, by * s}, br * s); },
               Color(1, 1, 1, 0.55f));
    p.fill(44 * s, 60 * s, 54 * s, 130 * s, [=](Vec2 q) { return paint::capsule(q, {49 * s, 66 * s}, {49 * s, 124 * s}, 3.5f * s); },
           Color(1, 1, 1, 0.7f));
    const Vec2 lid{80 * s, 42 * s}, lh{52 * s, 15 * s};
    p.fill(lid.x - lh.x, lid.y - lh.y, lid.x + lh.x, lid.y + lh.y, [=](Vec2 q) { return paint::roundBox(q, lid, lh, 8 * s); },
           paint::shade(Look::Coral, 0.85f));
    const Vec2 lh2{49 * s, 11 * s};
    // The lighter lid is lower in height and moved up by 3: it spans y = 28 to 50 over a base from
    // 27 to 57, so the darker base shows as a thick lower lip.
    p.fill(lid.x - lh2.x, lid.y - lh2.y - 3 * s, lid.x + lh2.x, lid.y + lh2.y,
           [=](Vec2 q) { return paint::roundBox(q, lid - Vec2{0, 3 * s}, lh2, 7 * s); }, Look::Coral);
    return p.take();
}

RgbaImage spinner(int n) {
    Picture p(n, n);
    const float s = static_cast<float>(n) / 160.0f;
    seat(p, 80 * s, 140 * s, 58 * s, 10 * s);
    const Vec2 c{80 * s, 82 * s};
    Vec2 lobes[3];
    for (int i = 0; i < 3; ++i) {
        // Angles of -90, 30 and 150 degrees put one lobe on top and two below, evenly spread
        // around the hub.
        float a = (-90.0f + 120.0f * static_cast<float>(i)) * engine::kDeg2Rad;
        lobes[i] = c + Vec2{std::cos(a), std::sin(a)} * (44 * s);
    }
    // Joins hub, lobes and arms into one distance by taking the smallest. grow is added to every
    // radius, so the same function gives both the outline and the body. The lambda copies the
    // lobes, so it does not depend on the loop variable or on later changes.
    auto body = [=](Vec2 q, float grow) {
        float d = paint::circle(q, c, 28 * s + grow);
        for (const Vec2& l : lobes) {
            d = std::min(d, paint::circle(q, l, 28 * s + grow));
            d = std::min(d, paint::capsule(q, c, l, 16 * s + grow));
        }
        return d;
    };
    // The outline goes first, grown by 3 units; the body laid over it leaves just that border
    // showing.
    p.fill(0, 0, static_cast<float>(n), static_cast<float>(n), [=](Vec2 q) { return body(q, 3 * s); }, paint::shade(Look::Sky, 0.7f));
    p.fillWith(0, 0, static_cast<float>(n), static_cast<float>(n), [=](Vec2 q) { return body(q, 0); },
               [=](Vec2 q) { return paint::shade(Look::Sky, 1.0f + 0.3f * std::clamp((c.y - q.y) / (70 * s), 0.0f, 1.0f)); });
    // Drawn as separate discs on each lobe, a dark socket of radius 15 and a pale weight of radius
    // 10, after the body so that it does not cover them.
    for (const Vec2& l : lobes) {
        p.fill(l.x - 17 * s, l.y - 17 * s, l.x + 17 * s, l.y + 17 * s, [=](Vec2 q) { return paint::circle(q, l, 15 * s); },
               paint::shade(Look::Sky, 0.62f));
        p.fill(l.x - 12 * s, l.y - 12 * s, l.x + 12 * s, l.y + 12 * s, [=](Vec2 q) { return paint::circle(q, l, 10 * s); },
               Color::rgb(0xdfe9f5));
    }
    p.fill(c.x - 20 * s, c.y - 20 * s, c.x + 20 * s, c.y + 20 * s, [=](Vec2 q) { return paint::circle(q, c, 18 * s); },
           paint::shade(Look::Lemon, 0.8f));
    bubble(p, c, 14 * s, Look::Lemon);
    return p.take();
}

RgbaImage cube(int n) {
    Picture p(n, n);
    const float s = static_cast<float>(n) / 160.0f;
    seat(p, 80 * s, 142 * s, 56 * s, 10 * s);
    const Vec2 top{80 * s, 26 * s}, mid{80 * s, 64 * s}, bottom{80 * s, 140 * s};
    const Vec2 left{28 * s, 45 * s}, right{132 * s, 45 * s}, leftLow{28 * s, 112 * s}, rightLow{132 * s, 112 * s};
    // Neighbouring faces use the same corner values, so their edges coincide. Each polygon is then
    // grown by half a pixel below: with edges exactly on the line, both soft edges would be partly
    // clear and the shadow behind would show through as a seam.
    const std::vector<Vec2> topFace{top, right, mid, left}, leftFace{left, mid, bottom, leftLow},
        rightFace{mid, right, rightLow, bottom};
    const Color base = Look::Mint;
    // The three shades, 1.3 for the top, 1 for the left and 0.78 for the right, are what makes the
    // flat polygons read as a solid lit from above.
    p.fill(0, 0, static_cast<float>(n), static_cast<float>(n), [&](Vec2 q) { return paint::polygon(q, topFace) - 0.5f; }, paint::shade(base, 1.3f));
    p.fill(0, 0, static_cast<float>(n), static_cast<float>(n), [&](Vec2 q) { return paint::polygon(q, leftFace) - 0.5f; }, base);
    p.fill(0, 0, static_cast<float>(n), static_cast<float>(n), [&](Vec2 q) { return paint::polygon(q, rightFace) - 0.5f; }, paint::shade(base, 0.78f));
    // A dial on top, buttons on the left, a switch on the right.
    const Vec2 dial{80 * s, 45 * s};
    p.fill(dial.x - 20 * s, dial.y - 12 * s, dial.x + 20 * s, dial.y + 12 * s,
           [=](Vec2 q) { return paint::ellipse(q, dial, {18 * s, 10 * s}); }, Look::Coral);
    for (auto [bx, by] : {std::pair{45.0f, 76.0f}, {64.0f, 86.0f}, {45.0f, 100.0f}, {64.0f, 110.0f}})
        p.fill((bx - 8) * s, (by - 8) * s, (bx + 8) * s, (by + 8) * s,
               [=](Vec2 q) { return paint::ellipse(q, {bx * s, by * s}, {6 * s, 7 * s}); }, Color::rgb(0xffffff, 0.9f));
    p.fill(94 * s, 74 * s, 120 * s, 112 * s, [=](Vec2 q) { return paint::capsule(q, {104 * s, 94 * s}, {114 * s, 88 * s}, 7 * s); },
           Look::Lemon);
    return p.take();
}

// Describes the toy and leaves the painting to paintPopitPicture, so changes to the shared drawing
// helpers above do not alter this one.
RgbaImage popSquare(int n) {
    PopitPictureLook look;
    look.rows = 4;
    look.cols = 4;
    look.body = Color::rgb(0xfff6fb);
    look.size = n;
    return paintPopitPicture(look);
}

RgbaImage popHeart(int n) {
    Picture p(n, n);
    const float s = static_cast<float>(n) / 160.0f;
    seat(p, 80 * s, 142 * s, 58 * s, 10 * s);
    const Vec2 c{80 * s, 86 * s};
    const float size = 112 * s;
    auto shape = [=](Vec2 q) { return paint::heart(q, c, size); };
    // The distance is in pixels because heart multiplies by size again, so subtracting 3 * s gives
    // a border of 3 units whatever the size of the heart.
    p.fill(0, 0, static_cast<float>(n), static_cast<float>(n), [=](Vec2 q) { return shape(q) - 3 * s; }, paint::shade(Look::Coral, 0.78f));
    p.fill(0, 0, static_cast<float>(n), static_cast<float>(n), shape, Color::rgb(0xff9db3));
    // Bubbles of radius 9 at a pitch of 21 leave 3 units between neighbours in a row. The box may
    // be generous, since the shape itself rejects centres that fall outside.
    bubblesInside(p, shape, 24 * s, 42 * s, 136 * s, 140 * s, 21 * s, 9 * s);
    return p.take();
}

RgbaImage popStar(int n) {
    Picture p(n, n);
    const float s = static_cast<float>(n) / 160.0f;
    seat(p, 80 * s, 144 * s, 58 * s, 10 * s);
    const auto pts = paint::star({80 * s, 84 * s}, 76 * s, 36 * s, 5);
    // Keeps its own copy of the vertices, so the lambda can be passed on by value without
    // referring to a local vector.
    auto shape = [pts](Vec2 q) { return paint::polygon(q, pts); };
    p.fill(0, 0, static_cast<float>(n), static_cast<float>(n), [&](Vec2 q) { return shape(q) - 3 * s; }, paint::shade(Look::Lemon, 0.72f));
    p.fill(0, 0, static_cast<float>(n), static_cast<float>(n), shape, Color::rgb(0xffe27a));
    bubblesInside(p, shape, 20 * s, 20 * s, 140 * s, 140 * s, 20 * s, 8.5f * s);
    return p.take();
}

// The parts of a glove, as one distance; `grow` thickens every part (the outline).
float glove(Vec2 q, float grow) {
    float d = paint::capsule(q, {100, 32}, {100, 122}, 23 + grow);                 // index finger, pointing
    // Half size and corner radius must grow together: their difference, which places the corner
    // centres, then stays the same and the edge moves outwards by exactly grow on all sides. The
    // cuffs below use the same pairing, with 5 added to both.
    d = std::min(d, paint::roundBox(q, {104, 170}, {66 + grow, 54 + grow}, 42 + grow));  // the fist
    d = std::min(d, paint::capsule(q, {132, 128}, {150, 142}, 20 + grow));         // curled fingers
    d = std::min(d, paint::capsule(q, {152, 150}, {160, 168}, 18 + grow));
    d = std::min(d, paint::capsule(q, {48, 186}, {72, 140}, 19 + grow));           // thumb
    return d;
}

RgbaImage glovePicture(Color base) {
    Picture p(kHandW, kHandH);
    const float w = static_cast<float>(kHandW), h = static_cast<float>(kHandH);
    // These measures are fixed pixels of the kHandW by kHandH picture, unlike the toys' scaled
    // ones, so changing those constants crops or pads the glove instead of resizing it.
    p.fill(0, 0, w, h, [](Vec2 q) { return glove(q, 5); }, kOutline);
    // The shade runs from 1.30 at the upper left to 0.90 at (200, 230), so it passes from
    // lightening to darkening within one glove.
    p.fillWith(0, 0, w, h, [](Vec2 q) { return glove(q, 0); },
               [base](Vec2 q) { return paint::shade(base, 1.22f - 0.32f * (q.y / 230.0f) + 0.08f * (1 - q.x / 200.0f)); });
    // Seams between the curled fingers, a shine on the pointing one.
    for (float y : {136.0f, 158.0f})
        p.fill(112, y - 4, 140, y + 4, [y](Vec2 q) { return paint::capsule(q, {118, y}, {134, y + 4}, 2.2f); }, kOutline.withAlpha(0.55f));
    p.fill(86, 36, 98, 100, [](Vec2 q) { return paint::capsule(q, {92, 42}, {92, 94}, 5); }, Color(1, 1, 1, 0.45f));
    // The cuff.
    const Vec2 cuff{102, 236}, ch{62, 20};
    p.fill(cuff.x - ch.x - 6, cuff.y - ch.y - 6, cuff.x + ch.x + 6, cuff.y + ch.y + 6,
           [=](Vec2 q) { return paint::roundBox(q, cuff, ch + Vec2{5, 5}, 17); }, kOutline);
    // Painted last so that the cuff hides the fist's lower edge: the fist ends at y = 224 and the
    // cuff starts at 216.
    p.fill(cuff.x - ch.x, cuff.y - ch.y, cuff.x + ch.x, cuff.y + ch.y, [=](Vec2 q) { return paint::roundBox(q, cuff, ch, 12); },
           Color::rgb(0xfffaf2));
    return p.take();
}

float openHand(Vec2 q, float grow) {
    float d = paint::roundBox(q, {110, 112}, {62 + grow, 58 + grow}, 40 + grow);  // palm
    // Four fingers at y = 66, 96, 126 and 156, the outer two shorter. Each is 28 thick at a pitch
    // of 30, so bodies stay 2 px apart; grown by 5 for the outline they overlap, and the gap
    // between the fingers shows as a dark line.
    for (int i = 0; i < 4; ++i) {
        float y = 66 + 30 * static_cast<float>(i);
        float reach = i == 0 || i == 3 ? 222 : 240;
        d = std::min(d, paint::capsule(q, {150, y}, {reach, y}, 14 + grow));
    }
    d = std::min(d, paint::capsule(q, {120, 60}, {168, 24}, 15 + grow));  // thumb up
    return d;
}

RgbaImage openHandPicture(Color base) {
    Picture p(kSweepW, kSweepH);
    const float w = static_cast<float>(kSweepW), h = static_cast<float>(kSweepH);
    p.fill(0, 0, w, h, [](Vec2 q) { return openHand(q, 5); }, kOutline);
    p.fillWith(0, 0, w, h, [](Vec2 q) { return openHand(q, 0); },
               [base](Vec2 q) { return paint::shade(base, 1.2f - 0.3f * (q.y / 200.0f)); });
    // The hand points right, so its cuff stands upright at the left, from x = 18 to 62, over the
    // palm's edge at 48.
    const Vec2 cuff{40, 112}, ch{22, 58};
    p.fill(cuff.x - ch.x - 6, cuff.y - ch.y - 6, cuff.x + ch.x + 6, cuff.y + ch.y + 6,
           [=](Vec2 q) { return paint::roundBox(q, cuff, ch + Vec2{5, 5}, 17); }, kOutline);
    p.fill(cuff.x - ch.x, cuff.y - ch.y, cuff.x + ch.x, cuff.y + ch.y, [=](Vec2 q) { return paint::roundBox(q, cuff, ch, 12); },
           Color::rgb(0xfffaf2));
    return p.take();
}

// Canvas units (y up) to backdrop pixels (y down).
Vec2 px(float x, float y) { return {x, 1920.0f - y}; }

void pad(Picture& p, float cx, float cy, Color col) {
    using namespace TableLayout;
    // Everything below is relative to this centre in backdrop pixels. For a pad at canvas y 825 it
    // is row 1095, and the face covers rows 1015 to 1175.
    const Vec2 c = px(cx, cy), half{kPadW / 2, kPadH / 2};
    const Vec2 lip = c + Vec2{0, 12};
    p.fill(c.x - half.x - 20, c.y - half.y - 10, c.x + half.x + 20, c.y + half.y + 40,
           [=](Vec2 q) { return paint::roundBox(q, c + Vec2{0, 22}, half, 44); }, Color::rgb(0x3b2a5c, 0.25f), 14);
    // The same box as the face but 12 rows lower, so only a darker strip along the bottom stays
    // visible and gives the button its thickness.
    p.fill(lip.x - half.x, lip.y - half.y, lip.x + half.x, lip.y + half.y, [=](Vec2 q) { return paint::roundBox(q, lip, half, 44); },
           paint::shade(col, 0.72f));
    p.fillWith(c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y, [=](Vec2 q) { return paint::roundBox(q, c, half, 44); },
               [=](Vec2 q) { return paint::shade(col, 1.12f - 0.16f * (q.y - c.y + half.y) / (2 * half.y)); });
    const Vec2 hl{half.x - 34, 10};
    p.fill(c.x - hl.x - 10, c.y - half.y + 8, c.x + hl.x + 10, c.y - half.y + 42,
           [=](Vec2 q) { return paint::roundBox(q, {c.x, c.y - half.y + 24}, hl, 10); }, Color(1, 1, 1, 0.28f));
}

void mat(Picture& p, float y0, float y1, Color col) {
    using namespace TableLayout;
    // The upper canvas edge y1 becomes the smaller row, so it has to go into the top-left corner
    // a. Your mat, 300 to 640, covers rows 1280 to 1620; swapped arguments would give a negative
    // half size.
    const Vec2 a = px(kMatX0, y1), b = px(kMatX1, y0);
    const Vec2 c = (a + b) * 0.5f, half = (b - a) * 0.5f;
    p.fill(a.x, a.y, b.x, b.y, [=](Vec2 q) { return paint::roundBox(q, c, half, 56); }, paint::shade(col, 0.9f));
    // Size and radius both shrink by 8, which keeps the rim equally wide around the corners.
    p.fill(a.x, a.y, b.x, b.y, [=](Vec2 q) { return paint::roundBox(q, c, half - Vec2{8, 8}, 48); }, col);
}

const Color kTheirMat = Color::rgb(0xffdfe6), kYourMat = Color::rgb(0xd5f5ea);
// Indexed together with kPadX and the label names, so the order Add, Deal, End must match in all
// three.
const Color kPadColours[3] = {Look::Sky, Look::Mint, Look::Coral};

}  // namespace

RgbaImage paintToy(Toys::Kind kind, int size) {
    // Without a default case, compilers that check enum switches can point out a Kind added to
    // Toys but not painted here. The return after the switch serves values outside the enum.
    switch (kind) {
        case Toys::Kind::Dimple: return dimple(size);
        case Toys::Kind::Squishy: return squishy(size);
        case Toys::Kind::SlimeJar: return slimeJar(size);
        case Toys::Kind::Spinner: return spinner(size);
        case Toys::Kind::Cube: return cube(size);
        case Toys::Kind::PopSquare: return popSquare(size);
        case Toys::Kind::PopHeart: return popHeart(size);
        case Toys::Kind::PopStar: return popStar(size);
    }
    return RgbaImage(size, size);
}

RgbaImage paintSadSquishy(int size) { return squishy(size, true); }

RgbaImage paintHand(bool player) { return glovePicture(player ? kYourGlove : kTheirGlove); }
RgbaImage paintSweepHand() { return openHandPicture(kYourGlove); }

RgbaImage paintPadGlow() {
    using namespace TableLayout;
    const int w = static_cast<int>(kPadW), h = static_cast<int>(kPadH);
    Picture p(w, h);
    // Pulled in by 1 px so that the soft edge fits inside the picture and is not cut off at its
    // border. The corner radius of 44 is the one pad uses, so the glow covers the button's face.
    const Vec2 c{kPadW / 2, kPadH / 2}, half = c - Vec2{1, 1};
    p.fill(0, 0, kPadW, kPadH, [=](Vec2 q) { return paint::roundBox(q, c, half, 44); }, Color::white());
    return p.take();
}

RgbaImage paintBackdropShapes(int top, int rows) {
    using namespace TableLayout;
    const Color above = Look::BackgroundAlt, below = Look::Background;
    // The band keeps full-picture coordinates: shapes below are placed as if all 1920 rows were
    // there, and those outside the band are skipped. Strips painted separately therefore join
    // without a visible seam.
    Picture p(1080, rows, Color::clear(), top);
    RgbaImage& base = p.pixels();
    for (int y = top; y < top + rows; ++y) {
        // The blend factor uses the row in the whole picture, 0 at row 0 and 1 at row 1919, while
        // the write below subtracts top because it goes straight to the buffer. Alpha is set to
        // 255 here, so what is blended on top keeps the backdrop opaque.
        Color c = paint::mix(above, below, static_cast<float>(y) / 1919.0f);
        const uint8_t row[4] = {c.r8(), c.g8(), c.b8(), 255};
        for (int x = 0; x < 1080; ++x) std::copy(row, row + 4, base.at(x, y - top));
    }
    // A few soft bubbles floating on the floor.
    struct Deco {
        float x, y, r;
        int colour;
    };
    for (const Deco& d : {Deco{70, 1880, 90, 0}, Deco{1020, 1720, 70, 4}, Deco{40, 260, 60, 3}, Deco{1040, 140, 80, 2}})
        p.fill(d.x - d.r, 1920 - d.y - d.r, d.x + d.r, 1920 - d.y + d.r,
               [=](Vec2 q) { return paint::circle(q, {d.x, 1920 - d.y}, d.r); }, Look::Rainbow[d.colour].withAlpha(0.2f));

    // The table: a shadow, a wooden rim and a cream top.
    const Vec2 a = px(kTableX0, kTableY1), b = px(kTableX1, kTableY0);
    const Vec2 c = (a + b) * 0.5f, half = (b - a) * 0.5f;
    p.fill(a.x - 30, a.y, b.x + 30, b.y + 50, [=](Vec2 q) { return paint::roundBox(q, c + Vec2{0, 22}, half, 70); },
           Color::rgb(0x3b2a5c, 0.28f), 24);
    p.fill(a.x, a.y, b.x, b.y, [=](Vec2 q) { return paint::roundBox(q, c, half, 70); }, Color::rgb(0xe9a97c));
    // Moved up by 6 while losing 20 in half height, this layer sits 14 px inside the table at the
    // top and 26 px at the bottom, so the rim looks thicker towards the viewer.
    p.fill(a.x, a.y, b.x, b.y, [=](Vec2 q) { return paint::roundBox(q, c - Vec2{0, 6}, half - Vec2{16, 20}, 56); },
           Color::rgb(0xf6c9a0));
    p.fillWith(a.x, a.y, b.x, b.y, [=](Vec2 q) { return paint::roundBox(q, c - Vec2{0, 6}, half - Vec2{30, 34}, 46); },
               [=](Vec2 q) { return paint::mix(Color::rgb(0xfffaf0), Color::rgb(0xfff0dc), (q.y - a.y) / (b.y - a.y)); });

    // Mats and pads lie on the table top, so they follow it; any earlier and its fills would cover
    // them.
    mat(p, kTheirMatY0, kTheirMatY1, kTheirMat);
    mat(p, kYourMatY0, kYourMatY1, kYourMat);
    for (int i = 0; i < 3; ++i) pad(p, kPadX[i], kPadY, kPadColours[i]);
    return p.take();
}

// Works on one band in place. A label that crosses the border between two strips is stamped into
// both, and blend drops the rows that belong to the other one, so the halves meet.
void addBackdropLabels(RgbaImage& img, int top) {
    using namespace TableLayout;
    // Only the labels that reach this band's rows are rendered (each is well under 80 rows tall).
    auto reaches = [&](float y) { return y + 80 > static_cast<float>(top) && y - 80 < static_cast<float>(top + img.height); };
    Picture p(std::move(img), top);
    auto& text = engine::UiRenderer::textCache();
    const char* names[3] = {"ADD", "DEAL", "END"};
    for (int i = 0; i < 3; ++i) {
        const Vec2 c = px(kPadX[i], kPadY);
        if (!reaches(c.y)) continue;
        // A faint dark copy 4 rows lower goes first and acts as the drop shadow of the white text.
        p.stampCentred(text.paint(names[i], 62, true, Color::rgb(0x3b2a5c, 0.25f)), c.x, c.y + 4);
        p.stampCentred(text.paint(names[i], 62, true, Color::white()), c.x, c.y);
    }
    // Between each mat and the buttons, where toys never lie.
    const Vec2 theirs = px(540, kTheirMatY0 - 30), yours = px(540, kYourMatY1 + 30);
    if (reaches(theirs.y)) p.stampCentred(text.paint("THEIR PILE", 34, true, paint::shade(kTheirMat, 0.62f)), theirs.x, theirs.y);
    if (reaches(yours.y)) p.stampCentred(text.paint("YOUR PILE", 34, true, paint::shade(kYourMat, 0.62f)), yours.x, yours.y);
    img = p.take();
}

RgbaImage paintBackdrop() {
    // The same two steps as for a strip, shapes and then labels, on a single image.
    RgbaImage img = paintBackdropShapes();
    addBackdropLabels(img);
    return img;
}

namespace {
// Everything but the text, painted on a low-priority thread: SDL_ttf is not safe to share, so the
// labels are laid on the backdrop on the main thread when its texture is made. The main thread
// takes the pixels once painting is over, and lets each go once it is a texture.
struct Painted {
    // In the order of Toys::kAll, because toy() uses the same index for both.
    std::vector<RgbaImage> toys;
    RgbaImage mine, theirs, sweep, glow;
    // The backdrop's strips, each painted on its own and kept packed (a twentieth of its pixels'
    // bytes) until the tap on the game makes it a texture; kept for the next visit too.
    std::array<engine::PackedImage, kBackdropStrips> backdrop;
};
// The end panels' pictures, shown seconds into a game at the earliest: painted once it shows.
struct Panels {
    RgbaImage won, lost;
};
// kBackdropStrips must divide 1920 without a remainder; the division would otherwise round down
// and leave the last rows of the screen in no strip.
constexpr int kStripRows = 1920 / kBackdropStrips;
struct Store {
    engine::SharedWork<Painted> painting;
    engine::SharedWork<Panels> panels;
    // An entry can exist with an empty pointer, since a lookup by [] creates it before the texture
    // is made. Code that only inspects the map has to test the pointer as well as the key.
    std::map<std::string, std::shared_ptr<engine::Texture>> textures;
    uint64_t device = 0;
};
Store& store() {
    static Store s;
    return s;
}
Painted& painted() {
    // Starts the painting if nobody has yet, so this also works for a caller that skipped warmUp.
    // The upload functions check ready() first and get here only with finished work.
    warmUp();
    return *store().painting.get();
}

size_t bytesOf(const Painted& p) {
    size_t n = p.mine.rgba.size() + p.theirs.rgba.size() + p.sweep.rgba.size() + p.glow.rgba.size();
    for (const auto& strip : p.backdrop) n += strip.bytes();
    for (const auto& t : p.toys) n += t.rgba.size();
    return n;
}

// Textures belong to one device: a new device starts them afresh.
Store& onDevice(const engine::RenderDevice& dev) {
    Store& s = store();
    if (s.device != dev.serial()) {
        // Only textures are dropped. Pixels already given up stay empty, which is how cached
        // learns that it must paint again, while the packed strips remain usable as they are.
        s.textures.clear();
        s.device = dev.serial();
    }
    return s;
}

// A texture made once from its pixels, which then go (a new device paints them again).
template <class Take>
std::shared_ptr<engine::Texture> cached(const std::string& key, Take take, bool opaque = false) {
    auto* dev = engine::Graphics::device();
    if (!dev) return nullptr;
    Store& s = onDevice(*dev);
    auto& slot = s.textures[key];
    if (slot) return slot;
    RgbaImage& img = take();
    // Emptying the work makes the next take() start a fresh batch, so the second pass finds pixels
    // and the recursion ends. img refers into the old batch and must not be used after the reset.
    if (img.rgba.empty()) {  // taken by an earlier device: paint them all again
        s.painting = {};
        return cached(key, take, opaque);
    }
    slot = dev->createTexture(img, opaque);
    // img refers to the picture inside Painted, so this assignment frees the real pixels; from
    // here the texture is the copy in use.
    img = RgbaImage();
    return slot;
}

// Shared by the functions that create, look up and erase strips, so that they agree on the key.
std::string stripKey(int index) { return "backdrop" + std::to_string(index); }
}  // namespace

void warmUp() {
    Store& s = store();
    // Repeated calls cost only this check, both while painting runs and after it is done.
    if (s.painting.valid()) return;
    // The job writes to its own Painted and reads constants, not the Store, so it needs no lock.
    // Text must stay out of it.
    s.painting = engine::SharedWork<Painted>::start([] {
        auto p = std::make_shared<Painted>();
        for (const auto& t : Toys::kAll) p->toys.push_back(paintToy(t.kind, kToyPixels));
        p->mine = paintHand(true);
        p->theirs = paintHand(false);
        p->sweep = paintSweepHand();
        for (int i = 0; i < kBackdropStrips; ++i)
            p->backdrop[static_cast<size_t>(i)] = engine::PackedImage(paintBackdropShapes(i * kStripRows, kStripRows));
        p->glow = paintPadGlow();
        return p;
    });
}

void release() {
    Store& s = store();
    // Drops the Store's share of each texture; one still held elsewhere lives until its holder
    // lets go.
    s.textures.clear();
    s.painting = {};  // painting under way finishes and is dropped
    s.panels = {};
}

void warmPanels() {
    Store& s = store();
    if (s.panels.valid()) return;
    s.panels = engine::SharedWork<Panels>::start([] {
        auto p = std::make_shared<Panels>();
        p->won = paintToy(Toys::Kind::PopStar, kPanelPixels);
        p->lost = paintSadSquishy(kPanelPixels);
        return p;
    });
}

bool ready() {
    // Speaks for the main batch alone; the panels have their own check in readyPanelPicture.
    return store().painting.finished();
}

void nearby(bool near) {
    if (!near) release();
    if (near) warmUp();
}

void leftGame() {
    Store& s = store();
    // Removes what only the game screen's backdrop and end panels need. Toy, hand and glow
    // textures stay, and so do the packed strips, so the next visit can rebuild the backdrop
    // without painting it.
    for (int i = 0; i < kBackdropStrips; ++i) s.textures.erase(stripKey(i));
    s.textures.erase("won");
    s.textures.erase("lost");
    // The panels' pixels go along with their textures, so the next request paints both again.
    s.panels = {};
}

size_t heldBytes() {
    Store& s = store();
    size_t n = 0;
    for (const auto& [key, t] : s.textures) n += t->bytes();
    // Work still under way counts as nothing: its pictures are being filled by another thread and
    // may not be read yet.
    if (s.painting.finished())
        n += bytesOf(*s.painting.get());
    if (s.panels.finished())
        n += s.panels.get()->won.rgba.size() + s.panels.get()->lost.rgba.size();
    return n;
}

std::shared_ptr<engine::Texture> toy(int index) {
    if (index < 0 || index >= Toys::kCount) return nullptr;
    // The explicit reference in the return type matters: without it the lambda would return a
    // copy, and cached would clear that copy while the original pixels stayed in memory.
    return cached("toy" + std::to_string(index), [index]() -> RgbaImage& { return painted().toys[static_cast<size_t>(index)]; });
}
std::shared_ptr<engine::Texture> hand(bool player) {
    return cached(player ? "hand-mine" : "hand-theirs", [player]() -> RgbaImage& { return player ? painted().mine : painted().theirs; });
}
std::shared_ptr<engine::Texture> panelPicture(bool won) {
    auto* dev = engine::Graphics::device();
    if (!dev) return nullptr;
    Store& s = onDevice(*dev);
    auto& slot = s.textures[won ? "won" : "lost"];
    if (slot) return slot;
    // Does nothing when the panels were warmed before; otherwise this call starts the painting and
    // needs its result at once. readyPanelPicture is the variant for callers that would rather try
    // again later.
    warmPanels();
    Panels& p = *s.panels.get();
    RgbaImage& img = won ? p.won : p.lost;
    if (img.rgba.empty()) {  // taken by an earlier device: paint them again
        // Both panels are painted as a pair, so the reset brings back the other one's pixels too.
        // The second pass then finds this one filled.
        s.panels = {};
        return panelPicture(won);
    }
    slot = dev->createTexture(img);
    img = RgbaImage();
    return slot;
}

std::shared_ptr<engine::Texture> readyPanelPicture(bool won) {
    auto* dev = engine::Graphics::device();
    if (!dev) return nullptr;
    Store& s = onDevice(*dev);
    auto it = s.textures.find(won ? "won" : "lost");
    if (it != s.textures.end() && it->second) return it->second;
    warmPanels();
    // Gives nothing while the panels are being painted, but the work has been started above, so
    // asking again on later frames eventually yields the texture.
    if (!s.panels.finished()) return nullptr;
    return panelPicture(won);
}
std::shared_ptr<engine::Texture> padGlow() {
    return cached("glow", []() -> RgbaImage& { return painted().glow; });
}
std::shared_ptr<engine::Texture> sweepHand() {
    return cached("sweep", []() -> RgbaImage& { return painted().sweep; });
}
std::shared_ptr<engine::Texture> backdropStrip(int index) {
    auto* dev = engine::Graphics::device();
    if (!dev || index < 0 || index >= kBackdropStrips) return nullptr;
    Store& s = onDevice(*dev);
    auto& slot = s.textures[stripKey(index)];
    if (slot) return slot;
    // The packed strip is only read, so it can serve any number of devices and needs no check for
    // emptied pixels as in cached. Labels need plain pixels to blend into, hence the unpacking,
    // and the labelled result is packed anew below.
    RgbaImage img = painted().backdrop[static_cast<size_t>(index)].unpack(0, kStripRows);
    addBackdropLabels(img, index * kStripRows);
    // Drawn straight from its runs: a few hundred kilobytes where its pixels would be 2 MB.
    slot = dev->createPackedTexture(std::make_shared<const engine::PackedImage>(img));
    return slot;
}

bool uploadBackdrop() {
    auto* dev = engine::Graphics::device();
    if (!dev || !ready()) return false;
    Store& s = onDevice(*dev);
    // Makes at most one strip per call, which lets a caller spread the work over frames. True
    // means a strip was made and there may be more; false means none is missing, painting is
    // unfinished, or a texture could not be made.
    for (int i = 0; i < kBackdropStrips; ++i) {
        auto it = s.textures.find(stripKey(i));
        if (it == s.textures.end() || !it->second) return backdropStrip(i) != nullptr;
    }
    return false;
}

bool uploadAhead() {
    auto* dev = engine::Graphics::device();
    if (!dev || !ready()) return false;
    Store& s = onDevice(*dev);
    // Looks up with find, so checking does not add empty entries. The keys used below must equal
    // those in toy, hand, sweepHand and padGlow: a mismatch would look missing for good, and this
    // function would keep returning true without reaching the later pictures.
    auto missing = [&s](const std::string& key) {
        auto it = s.textures.find(key);
        return it == s.textures.end() || !it->second;
    };
    // One texture per call here too, toys first. Backdrop strips and panels are left to
    // uploadBackdrop and readyPanelPicture.
    for (int i = 0; i < Toys::kCount; ++i)
        if (missing("toy" + std::to_string(i))) return toy(i) != nullptr;
    if (missing("hand-mine")) return hand(true) != nullptr;
    if (missing("hand-theirs")) return hand(false) != nullptr;
    if (missing("sweep")) return sweepHand() != nullptr;
    if (missing("glow")) return padGlow() != nullptr;
    return false;
}

}  // namespace TradingPictures
