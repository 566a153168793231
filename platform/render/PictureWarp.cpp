/*
 * Draws a rectangle of a picture into a strictly convex quad of a target, with perspective.
 * warpPicture() clamps its boxes and inverts the map from rectangle to quad, so that warpRows()
 * can go over target rows, ask quadRow() for the pixels inside and look up the texels behind them.
 * A row is filled by rowPlain() or, where the processor has it, rowAvx2(); both step along the
 * spans of RowWarp and share the shading and blending rules of Put. layOver() stands apart: it
 * lays a picture unwarped over a target that may itself be partly clear.
 */
#include "platform/render/PictureWarp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

Vec2 Homography::apply(Vec2 p) const {
    double w = m[2][0] * p.x + m[2][1] * p.y + m[2][2];
    if (std::fabs(w) < 1e-300) w = 1e-300;
    return {static_cast<float>((m[0][0] * p.x + m[0][1] * p.y + m[0][2]) / w),
            static_cast<float>((m[1][0] * p.x + m[1][1] * p.y + m[1][2]) / w)};
}

// The adjugate over the determinant. out has to be a different matrix from this one, since its
// entries are written while m is still being read; when the determinant is nearly zero or not
// finite, out stays untouched.
bool Homography::inverse(Homography& out) const {
    const auto& a = m;
    double c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1], c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2],
           c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    double det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    if (!std::isfinite(det) || std::fabs(det) < 1e-300) return false;
    double k = 1 / det;
    out.m[0][0] = c00 * k;
    out.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * k;
    out.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * k;
    out.m[1][0] = c01 * k;
    out.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * k;
    out.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * k;
    out.m[2][0] = c02 * k;
    out.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * k;
    out.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * k;
    return true;
}

namespace {

double cross(Vec2 o, Vec2 a, Vec2 b) {
    // Positive when the turn from a to b around o goes from x towards y, negative the other way, 0
    // when the three lie on a line.
    return static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x);
}

// Twice the signed area, or 0 when the quad is not strictly convex.
double convexArea(const Vec2 q[4]) {
    double area = 0;
    int positive = 0, negative = 0;
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(q[i].x) || !std::isfinite(q[i].y)) return 0;
        double c = cross(q[i], q[(i + 1) % 4], q[(i + 2) % 4]);
        positive += c > 0;
        negative += c < 0;
        area += static_cast<double>(q[i].x) * q[(i + 1) % 4].y - static_cast<double>(q[(i + 1) % 4].x) * q[i].y;
    }
    // Four turns the same way make a strictly convex quad. A bow tie turns both ways and three
    // corners on a line give a 0, so both are refused.
    if (positive != 4 && negative != 4) return 0;
    // The sign tells the winding: a 10 x 10 square gives 200 or, with its corners in the other
    // order, -200.
    return std::fabs(area) < 1e-6 ? 0 : area;
}

}  // namespace

// The corners go (x0, y0) to q[0], (x1, y0) to q[1], (x1, y1) to q[2] and (x0, y1) to q[3]; either
// winding will do.
bool rectToQuad(float x0, float y0, float x1, float y1, const Vec2 q[4], Homography& out) {
    // Written as negations so that a NaN edge is refused too.
    if (!(x1 > x0) || !(y1 > y0) || convexArea(q) == 0) return false;
    // The unit square onto the quad (the classic closed form), after the rectangle onto the square.
    const double dx1 = q[1].x - q[2].x, dx2 = q[3].x - q[2].x, dx3 = q[0].x - q[1].x + q[2].x - q[3].x;
    const double dy1 = q[1].y - q[2].y, dy2 = q[3].y - q[2].y, dy3 = q[0].y - q[1].y + q[2].y - q[3].y;
    double g = 0, h = 0;
    // dx3 and dy3 measure how far the quad is from a parallelogram. For (0,0), (4,0), (6,2), (2,2)
    // the sums are 0 - 4 + 6 - 2 = 0 and 0 - 0 + 2 - 2 = 0, so g and h stay 0 and the map is
    // affine.
    if (dx3 != 0 || dy3 != 0) {
        double det = dx1 * dy2 - dx2 * dy1;
        if (std::fabs(det) < 1e-12) return false;
        g = (dx3 * dy2 - dx2 * dy3) / det;
        h = (dx1 * dy3 - dx3 * dy1) / det;
    }
    Homography sq;
    sq.m[0][0] = q[1].x - q[0].x + g * q[1].x;
    sq.m[0][1] = q[3].x - q[0].x + h * q[3].x;
    sq.m[0][2] = q[0].x;
    sq.m[1][0] = q[1].y - q[0].y + g * q[1].y;
    sq.m[1][1] = q[3].y - q[0].y + h * q[3].y;
    sq.m[1][2] = q[0].y;
    sq.m[2][0] = g;
    sq.m[2][1] = h;
    sq.m[2][2] = 1;
    // Multiplies in the step from rectangle to unit square, x to (x - x0) * sx: with x0 = 10 and
    // x1 = 30, x = 20 becomes 0.5. The third column takes up the offsets.
    const double sx = 1.0 / (x1 - x0), sy = 1.0 / (y1 - y0);
    for (int r = 0; r < 3; ++r) {
        double a = sq.m[r][0], b = sq.m[r][1];
        out.m[r][0] = a * sx;
        out.m[r][1] = b * sy;
        out.m[r][2] = sq.m[r][2] - a * sx * x0 - b * sy * y0;
    }
    return true;
}

// Finds the pixels [x0, x1) of row y whose centres lie in the quad. The row starts as the whole
// clip range and the edges cut it from the left or right; convexity is what makes one interval
// enough.
bool quadRow(const Vec2 q[4], int y, int clipX0, int clipX1, int& x0, int& x1) {
    const double area = convexArea(q);
    if (area == 0) return false;
    const double sign = area > 0 ? 1 : -1, yc = y + 0.5;
    double lo = clipX0 + 0.5, hi = clipX1 - 0.5;  // pixel centres allowed
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = q[i], b = q[(i + 1) % 4];
        // Inside is where sign * cross(b - a, p - a) >= 0: A * x + B >= 0 along the row.
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double A = -ey * sign, B = (ex * (yc - a.y) + ey * a.x) * sign;
        // A * x + B >= 0 solved for x: a positive A bounds x from below, a negative one from
        // above.
        if (A > 0) {
            lo = std::max(lo, -B / A);
        } else if (A < 0) {
            hi = std::min(hi, -B / A);
        } else if (B < 0) {
            // An edge along the row has no crossing, and here the whole row lies on its outer
            // side.
            return false;
        }
    }
    if (!(lo <= hi)) return false;
    // From centres back to pixel indices: lo = 2.3 gives ceil(1.8) = 2 and hi = 5.6 gives
    // floor(5.1) + 1 = 6, so pixels 2 to 5 with centres 2.5 to 5.5.
    x0 = static_cast<int>(std::ceil(lo - 0.5));
    x1 = static_cast<int>(std::floor(hi - 0.5)) + 1;
    x0 = std::max(x0, clipX0);
    x1 = std::min(x1, clipX1);
    return x0 < x1;
}

namespace {

constexpr int kSpan = 16;  // pixels between exact perspective divisions
constexpr int kAheadRows = 4;  // rows ahead that the texels are fetched for
bool g_wide = true;

inline uint32_t blend(uint32_t src, uint32_t dst, uint32_t a) {
    // Straight alpha over: two channels at a time, with the usual /255 by (x + 1 + (x >> 8)) >> 8.
    const uint32_t ia = 255 - a;
    // One channel by numbers: 200 over 100 at a = 128 is 25600 + 12700 + 128 = 38428, plus its own
    // high byte 150 is 38578, and >> 8 gives 150. The weights add up to 255, so a sum stays below
    // 65536 and can't carry into the channel above.
    uint32_t rb = (src & 0xff00ff) * a + (dst & 0xff00ff) * ia + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xff00ff)) >> 8) & 0xff00ff;
    uint32_t g = (src & 0xff00) * a + (dst & 0xff00) * ia + 0x8000;
    g = ((g + ((g >> 8) & 0xff00)) >> 8) & 0xff00;
    return rb | g;
}

// Puts texels over the target: shaded, then blended by their alpha (255 when opaque), four at a
// time where it can.
class Put {
public:
    Put(const WarpShade& sh, bool opaque) : opaque_(opaque) {
        // Multipliers in 1/128ths: a channel of up to 255 times up to 256 stays within 16 bits.
        for (int i = 0; i < 3; ++i) mul_[i] = std::clamp(sh.mul[i], 0, 512) >> 1;
        // Alpha can be scaled down but not up: 256 becomes 128, which is 1 in 1/128ths, while a
        // colour multiplier may reach 256, which is 2.
        mul_[3] = std::clamp(sh.alphaMul, 0, 256) >> 1;
        whole_ = mul_[3] == 128;
#if defined(__SSE2__)
        // B, G, R, A in memory order, for two pixels.
        mulv_ = _mm_setr_epi16(static_cast<short>(mul_[2]), static_cast<short>(mul_[1]), static_cast<short>(mul_[0]),
                               static_cast<short>(mul_[3]), static_cast<short>(mul_[2]), static_cast<short>(mul_[1]),
                               static_cast<short>(mul_[0]), static_cast<short>(mul_[3]));
#endif
    }

    // Shades s and lays it over d. A scaled alpha of 0 returns d as it is; otherwise the pixel
    // comes out opaque, whatever alpha d had.
    uint32_t one(uint32_t s, uint32_t d) const {
        const uint32_t a = ((opaque_ ? 255 : s >> 24) * mul_[3]) >> 7;
        if (a == 0) return d;
        const uint32_t r = std::min(255u, ((s >> 16 & 255) * mul_[0]) >> 7);
        const uint32_t g = std::min(255u, ((s >> 8 & 255) * mul_[1]) >> 7);
        const uint32_t b = std::min(255u, ((s & 255) * mul_[2]) >> 7);
        const uint32_t c = r << 16 | g << 8 | b;
        return 0xff000000u | (a >= 255 ? c : blend(c, d, a));
    }

#if defined(__SSE2__)
    // Four texels over four target pixels.
    void four(uint32_t* out, __m128i s) const {
        const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
        const __m128i opaqueAlpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
        if (opaque_) s = _mm_or_si128(s, opaqueAlpha);
        const __m128i alpha = _mm_srli_epi32(s, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) return;  // all clear
        if (whole_ && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_set1_epi32(255))) == 0xffff) {
            // All opaque (most of a picture): the shaded texels replace the target.
            const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), mulv_), 7);
            const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), mulv_), 7);
            // The pack saturates, which does the clamping that one() does with min: 200 at a
            // multiplier of 256 is 400 and packs to 255.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(_mm_packus_epi16(lo, hi), opaqueAlpha));
            return;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        const __m128i lo = blend2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), c255, c128);
        const __m128i hi = blend2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), c255, c128);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_or_si128(_mm_packus_epi16(lo, hi), opaqueAlpha));
    }
#endif

    int mul(int i) const { return static_cast<int>(mul_[i]); }  // R, G, B, alpha in 1/128ths
    bool opaque() const { return opaque_; }
    bool whole() const { return whole_; }

private:
#if defined(__SSE2__)
    // Two pixels as 16-bit channels: the source shaded (and clamped), then over the target.
    __m128i blend2(__m128i s, __m128i d, __m128i c255, __m128i c128) const {
        // The clamp has to come before the blend: with the source at most 255, the weighted sum
        // plus 128 fits an unsigned 16-bit lane.
        s = _mm_min_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, mulv_), 7), c255);
        // Copies the fourth channel of both pixels, the scaled alpha, across their four lanes as
        // the weight.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
        const __m128i x =
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(c255, a))), c128);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    }
    __m128i mulv_;
#endif
    uint32_t mul_[4];
    bool opaque_, whole_ = true;  // whole_: alpha is not scaled down
};

// One row's run of target pixels [x0, x1) and where its texels are: the perspective divided every
// kSpan pixels and stepped linearly between.
struct RowWarp {
    const uint32_t* texels;
    ptrdiff_t srcPitch;
    int64_t uLo, uHi, vLo, vHi;  // 16.16, kept inside the part's texels
    // The sums for a centre xc are m00 * xc + bu, m10 * xc + bv and m20 * xc + bw; warpRows() sets
    // the b terms anew for each row it fills.
    double m00, m10, m20, bu, bv, bw;
    double au, av, aw;  // what kAheadRows rows down adds to the sums of bu, bv, bw

    void at(int x, int32_t& u, int32_t& v) const {
        const double xc = x + 0.5, w = m20 * xc + bw;
        // 16.16 fixed point: position 3.25 becomes 212992, and >> 16 gives texel 3. A w that is
        // not positive takes k = 0, and the clamp then brings the result into the part. Held in 32
        // bits, this needs parts that end at texel 32768 or before.
        const double k = w > 1e-12 ? 65536.0 / w : 0.0;
        u = static_cast<int32_t>(std::clamp(static_cast<int64_t>((m00 * xc + bu) * k), uLo, uHi));
        v = static_cast<int32_t>(std::clamp(static_cast<int64_t>((m10 * xc + bv) * k), vLo, vHi));
    }
    // The span from x (n pixels) starting at (u, v): its steps and where the next one starts.
    void span(int x, int n, int x1, int32_t u, int32_t v, int32_t& ue, int32_t& ve, int32_t& du, int32_t& dv) const {
        // To the next span's first centre, or (the last span) to this one's last centre, so that
        // no step aims at a point outside the quad.
        const bool last = x + n == x1;
        // A span that others follow takes 16 steps to the next one's first centre; a last span of
        // 5 pixels takes 4 steps to its own last centre. With one pixel the max avoids a division
        // by zero.
        const int steps = last ? std::max(1, n - 1) : n;
        const double xc = (last ? x1 - 1 : x + n) + 0.5, w = m20 * xc + bw, su = m00 * xc + bu, sv = m10 * xc + bv;
        const double k = w > 1e-12 ? 65536.0 / w : 0.0;
        ue = static_cast<int32_t>(std::clamp(static_cast<int64_t>(su * k), uLo, uHi));
        ve = static_cast<int32_t>(std::clamp(static_cast<int64_t>(sv * k), vLo, vHi));
        // Both ends are clamped to the part and the division rounds towards zero, so the pixels
        // stepped between them stay in the part too and need no clamp of their own.
        du = (ue - u) / steps;
        dv = (ve - v) / steps;
        // Rows of the picture slant across the target's, so each row reaches texels the rows above
        // did not: fetch the ones this stretch wants a few rows down, which leaves them time to
        // come however busy the memory is (the same row a few spans on comes too soon).
        const double w2 = w + aw, k2 = w2 > 1e-12 ? 65536.0 / w2 : 0.0;
        const int64_t pu = std::clamp(static_cast<int64_t>((su + au) * k2), uLo, uHi);
        const int64_t pv = std::clamp(static_cast<int64_t>((sv + av) * k2), vLo, vHi);
        // Half a span's travel back from the far point, so the two fetches cover the middle and
        // the end of the stretch.
        const int64_t mu = std::clamp(pu - (int64_t{ue} - u) / 2, uLo, uHi);
        const int64_t mv = std::clamp(pv - (int64_t{ve} - v) / 2, vLo, vHi);
        __builtin_prefetch(texels + (pv >> 16) * srcPitch + (pu >> 16));
        __builtin_prefetch(texels + (mv >> 16) * srcPitch + (mu >> 16));
    }
    uint32_t texel(int32_t u, int32_t v) const { return texels[(v >> 16) * srcPitch + (u >> 16)]; }
};

void rowPlain(const RowWarp& r, uint32_t* out, int x0, int x1, const Put& put) {
    int32_t u = 0, v = 0;
    r.at(x0, u, v);
    for (int x = x0; x < x1; x += kSpan) {
        const int n = std::min(kSpan, x1 - x);
        int32_t ue = 0, ve = 0, du = 0, dv = 0;
        r.span(x, n, x1, u, v, ue, ve, du, dv);
        uint32_t* o = out + x;
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= n; i += 4, o += 4) {
            const uint32_t t0 = r.texel(u, v), t1 = r.texel(u + du, v + dv);
            const uint32_t t2 = r.texel(u + 2 * du, v + 2 * dv), t3 = r.texel(u + 3 * du, v + 3 * dv);
            put.four(o, _mm_setr_epi32(static_cast<int>(t0), static_cast<int>(t1), static_cast<int>(t2),
                                       static_cast<int>(t3)));
            u += 4 * du;
            v += 4 * dv;
        }
#endif
        for (; i < n; ++i, ++o, u += du, v += dv) *o = put.one(r.texel(u, v), *o);
        // Taking the exact end instead of the stepped value keeps rounding errors from adding up
        // across spans.
        u = ue;
        v = ve;
    }
}

#if defined(__x86_64__)
// The attribute lets these functions use AVX2 whatever the build's own target, so rowFill() must
// ask the processor before it hands out rowAvx2().
#define AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline
// 16-bit channels times the shade, in 1/128ths.
AVX2_INLINE __m256i shade8(__m256i s16, __m256i mulv) { return _mm256_srli_epi16(_mm256_mullo_epi16(s16, mulv), 7); }
// As Put::blend2, four pixels a lane.
AVX2_INLINE __m256i blend8(__m256i s16, __m256i d16, __m256i mulv) {
    const __m256i c255 = _mm256_set1_epi16(255), c128 = _mm256_set1_epi16(128);
    s16 = _mm256_min_epi16(shade8(s16, mulv), c255);
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff);
    const __m256i x =
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s16, a), _mm256_mullo_epi16(d16, _mm256_sub_epi16(c255, a))), c128);
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}
#undef AVX2_INLINE

// The same eight pixels at a time: the texel offsets worked out together and gathered, the shade
// and the blend in 16-bit lanes, each pixel exactly as rowPlain makes it.
__attribute__((target("avx2"))) void rowAvx2(const RowWarp& r, uint32_t* out, int x0, int x1, const Put& put) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaqueAlpha = _mm256_set1_epi32(static_cast<int>(0xff000000u)), full = _mm256_set1_epi32(255);
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i pitch = _mm256_set1_epi32(static_cast<int>(r.srcPitch));
    const __m256i mulv = _mm256_setr_epi16(
        static_cast<short>(put.mul(2)), static_cast<short>(put.mul(1)), static_cast<short>(put.mul(0)), static_cast<short>(put.mul(3)),
        static_cast<short>(put.mul(2)), static_cast<short>(put.mul(1)), static_cast<short>(put.mul(0)), static_cast<short>(put.mul(3)),
        static_cast<short>(put.mul(2)), static_cast<short>(put.mul(1)), static_cast<short>(put.mul(0)), static_cast<short>(put.mul(3)),
        static_cast<short>(put.mul(2)), static_cast<short>(put.mul(1)), static_cast<short>(put.mul(0)), static_cast<short>(put.mul(3)));
    const bool opaque = put.opaque(), whole = put.whole();
    const int* texels = reinterpret_cast<const int*>(r.texels);
    int32_t u = 0, v = 0;
    r.at(x0, u, v);
    for (int x = x0; x < x1; x += kSpan) {
        const int n = std::min(kSpan, x1 - x);
        int32_t ue = 0, ve = 0, du = 0, dv = 0;
        r.span(x, n, x1, u, v, ue, ve, du, dv);
        uint32_t* o = out + x;
        int i = 0;
        for (; i + 8 <= n; i += 8, o += 8) {
            const __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(steps, _mm256_set1_epi32(du)));
            const __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(steps, _mm256_set1_epi32(dv)));
            // Row times pitch plus column, in pixels; the gather scales by 4 bytes.
            const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(vv, 16), pitch), _mm256_srai_epi32(uu, 16));
            __m256i s = _mm256_i32gather_epi32(texels, at, 4);
            // Stepped ahead of the continues below, which would otherwise leave u and v behind the
            // target pointer.
            u += 8 * du;
            v += 8 * dv;
            if (opaque) s = _mm256_or_si256(s, opaqueAlpha);
            const __m256i alpha = _mm256_srli_epi32(s, 24);
            const int clear = _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero));
            if (clear == -1) continue;
            auto* to = reinterpret_cast<__m256i*>(o);
            if (whole && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, full)) == -1) {
                // Unpacking and packing both work within 128-bit halves, so the pixels come back
                // in their own order.
                const __m256i lo = shade8(_mm256_unpacklo_epi8(s, zero), mulv), hi = shade8(_mm256_unpackhi_epi8(s, zero), mulv);
                _mm256_storeu_si256(to, _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaqueAlpha));
                continue;
            }
            const __m256i d = _mm256_loadu_si256(to);
            const __m256i lo = blend8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), mulv);
            const __m256i hi = blend8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), mulv);
            _mm256_storeu_si256(to, _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaqueAlpha));
        }
        for (; i < n; ++i, ++o, u += du, v += dv) *o = put.one(r.texel(u, v), *o);
        u = ue;
        v = ve;
    }
}
#endif

using RowFill = void (*)(const RowWarp&, uint32_t*, int, int, const Put&);

RowFill rowFill() {
#if defined(__x86_64__)
    // The processor is asked once; g_wide is read on each call, so setWarpWide() takes effect from
    // the next warpRows().
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && g_wide) return rowAvx2;
#endif
    return rowPlain;
}

int warpRows(const PixelView& src, PixelBox part, const Vec2 q[4], const PixelView& dst, PixelBox clip,
             const Homography& toSrc, const Put& put) {
    float qy0 = q[0].y, qy1 = q[0].y;
    for (int i = 1; i < 4; ++i) qy0 = std::min(qy0, q[i].y), qy1 = std::max(qy1, q[i].y);
    // Rows whose centres the quad's height spans: 2.2 to 5.4 gives ceil(1.7) = 2 and floor(4.9) +
    // 1 = 5, so rows 2 to 4.
    const int y0 = std::max(clip.y0, static_cast<int>(std::ceil(qy0 - 0.5f)));
    const int y1 = std::min(clip.y1, static_cast<int>(std::floor(qy1 - 0.5f)) + 1);
    const auto& m = toSrc.m;
    // The upper limits are one unit of 16.16 below the part's edge: a part ending at 64 gives
    // 4194303, and >> 16 makes it texel 63. So the part's neighbours in src are not sampled.
    RowWarp r{src.pixels,
              src.pitch,
              int64_t{part.x0} << 16,
              (int64_t{part.x1} << 16) - 1,
              int64_t{part.y0} << 16,
              (int64_t{part.y1} << 16) - 1,
              m[0][0],
              m[1][0],
              m[2][0],
              0,
              0,
              0,
              m[0][1] * kAheadRows,
              m[1][1] * kAheadRows,
              m[2][1] * kAheadRows};
    const RowFill fill = rowFill();
    int visited = 0;
    for (int y = y0; y < y1; ++y) {
        int x0 = 0, x1 = 0;
        if (!quadRow(q, y, clip.x0, clip.x1, x0, x1)) continue;
        // Counts the pixels gone over, including those whose texel turns out clear.
        visited += x1 - x0;
        const double yc = y + 0.5;
        r.bu = m[0][1] * yc + m[0][2];
        r.bv = m[1][1] * yc + m[1][2];
        r.bw = m[2][1] * yc + m[2][2];
        fill(r, dst.pixels + static_cast<ptrdiff_t>(y) * dst.pitch, x0, x1, put);
    }
    return visited;
}

}  // namespace

void setWarpWide(bool on) { g_wide = on; }

// Unlike the warp, this works out an alpha for the target, with separate rules for clear, opaque
// and partly clear pixels. x and y may be negative; what overhangs the target is cut off.
void layOver(const PixelView& part, const PixelView& dst, int x, int y) {
    if (!part.pixels || !dst.pixels) return;
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst.width, x + part.width), y1 = std::min(dst.height, y + part.height);
    for (int ty = y0; ty < y1; ++ty) {
        // Shifted by -x so that target columns index it: with x = 5, from[5] is the part's first
        // pixel.
        const uint32_t* from = part.pixels + static_cast<ptrdiff_t>(ty - y) * part.pitch - x;
        uint32_t* to = dst.pixels + static_cast<ptrdiff_t>(ty) * dst.pitch;
        for (int tx = x0; tx < x1; ++tx) {
            const uint32_t s = from[tx], sa = s >> 24;
            if (sa == 0) continue;
            const uint32_t d = to[tx], da = d >> 24;
            if (sa == 255 || da == 0) {
                to[tx] = s;
                continue;
            }
            if (da == 255) {
                to[tx] = 0xff000000u | blend(s, d, sa);
                continue;
            }
            // Both partly covered: the colour weighs each by how much of it shows.
            const uint32_t under = da * (255 - sa) / 255, oa = sa + under;
            // Alphas of 128 each give under = 128 * 127 / 255 = 63 and oa = 191. A channel of 200
            // over 100 is then (25600 + 6300 + 95) / 191 = 167, the 95 being oa / 2 for rounding.
            auto ch = [&](int shift) {
                return ((((s >> shift) & 255) * sa + ((d >> shift) & 255) * under + oa / 2) / oa) << shift;
            };
            to[tx] = oa << 24 | ch(16) | ch(8) | ch(0);
        }
    }
}

int warpPicture(const PixelView& src, PixelBox part, bool opaque, const Vec2 q[4], const PixelView& dst, PixelBox clip,
                const WarpShade& shade) {
    if (!src.pixels || !dst.pixels) return 0;
    // The corners of q stand for the corners of the part as clamped here. The row fills read src
    // with no bounds but this box.
    part = {std::max(part.x0, 0), std::max(part.y0, 0), std::min(part.x1, src.width), std::min(part.y1, src.height)};
    clip = {std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, dst.width), std::min(clip.y1, dst.height)};
    if (part.empty() || clip.empty()) return 0;
    Homography toDst, toSrc;
    // A quad that is not strictly convex, or a map that can't be inverted, leaves the target
    // unchanged and counts 0 pixels.
    if (!rectToQuad(static_cast<float>(part.x0), static_cast<float>(part.y0), static_cast<float>(part.x1),
                    static_cast<float>(part.y1), q, toDst) ||
        !toDst.inverse(toSrc))
        return 0;
    return warpRows(src, part, q, dst, clip, toSrc, Put(shade, opaque));
}

}  // namespace engine
