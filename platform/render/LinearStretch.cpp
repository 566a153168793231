/*
 * Stretching is split into two steps. reset() works out where target columns and rows fall in the
 * source and tabulates the columns; row() then blends four source pixels into each target pixel
 * from those tables. It reads the source at every call and checks nothing, so the pixels must
 * still be there and ok() must be true first.
 */
#include "platform/render/LinearStretch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {
constexpr int kOne = 1 << 16;  // 16.16 fixed point
constexpr int kWeight = 1 << 7;
}  // namespace

LinearStretch::Axis LinearStretch::axis(int src, int dst) {
    Axis a;
    a.count = dst;
    a.srcCount = src;
    a.step = static_cast<int>((static_cast<int64_t>(src) << 16) / dst);
    // The first target pixel's centre in the source, rounded as SDL rounds it, less half a pixel.
    const int64_t low = static_cast<int64_t>(a.step) * ((kOne / 2) & 0xffff);
    const int64_t high = static_cast<int64_t>(a.step) * ((kOne / 2) >> 16);
    // For 4 pixels stretched to 8, step is 32768 (half a pixel) and start is -16384. Target 0
    // falls before the first centre and is left padding, target 1 reads index 0 with weight 32,
    // and target 7 lands on index 3, which has no right neighbour, and is right padding.
    a.start = static_cast<int>(high + ((low + 0x8000) >> 16)) - kOne / 2;
    int sum = a.start;
    for (int i = 0; i < dst; ++i, sum += a.step) {
        if (sum < 0) ++a.leftPad;
        else if ((sum >> 16) > src - 2) ++a.rightPad;
    }
    return a;
}

void LinearStretch::Axis::at(int i, int& index, int& frac) const {
    if (i < leftPad) {
        index = 0, frac = 0;
    } else if (i > count - 1 - rightPad) {
        // Full weight on the right pixel of the last pair gives the last pixel while index + 1
        // stays inside the source.
        index = srcCount - 2, frac = kWeight;
    } else {
        const int sum = start + i * step;
        index = sum >> 16;
        frac = (sum >> 9) & (kWeight - 1);
    }
}

void LinearStretch::reset(const PixelView& src, const PixelBox& part, int dstW, int dstH) {
    src_ = src;
    part_ = part;
    ok_ = false;
    const int sw = part.x1 - part.x0, sh = part.y1 - part.y0;
    if (sw < 2 || sh < 2 || dstW <= 0 || dstH <= 0 || sw > 65535 || sh > 65535 || dstW > 65535 || dstH > 65535 ||
        part.x0 < 0 || part.y0 < 0 || part.x1 > src.width || part.y1 > src.height)
        return;
    w_ = axis(sw, dstW);
    h_ = axis(sh, dstH);
    columns_.resize(static_cast<size_t>(dstW));
    weights_.resize(static_cast<size_t>(dstW));
    for (int x = 0; x < dstW; ++x) {
        int col = 0, f = 0;
        w_.at(x, col, f);
        columns_[x] = col;
        // The halves lie in the order _mm_madd_epi16 pairs them with the left and right channel
        // values.
        weights_[x] = static_cast<uint32_t>(kWeight - f) | static_cast<uint32_t>(f) << 16;
    }
    ok_ = true;
}

void LinearStretch::row(int row, int x0, int x1, uint32_t* out) const {
    // Rows: a padded row takes one source row whole; others blend two by the row's weight.
    int index = 0, frac = 0;
    const bool padded = row < h_.leftPad || row > h_.count - 1 - h_.rightPad;
    if (padded) {
        index = row < h_.leftPad ? 0 : h_.srcCount - 1;
    } else {
        h_.at(row, index, frac);
    }
    const uint32_t* r0 = src_.pixels + static_cast<size_t>(part_.y0 + index) * src_.pitch + part_.x0;
    // With frac 0 a padded row gives r1 no weight; pointing it at r0 keeps the read off a row past
    // the part.
    const uint32_t* r1 = padded ? r0 : r0 + src_.pitch;
    const int below = frac, above = kWeight - frac;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i up = _mm_set1_epi16(static_cast<short>(above)), down = _mm_set1_epi16(static_cast<short>(below));
    for (int x = x0; x < x1; ++x) {
        const int col = columns_[x];
        // Two neighbours from each row, blended down the rows at 14 bits, then across.
        __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + col));
        __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + col));
        // At most 255 * 128 = 32640, which still fits the signed 16 bits that the multiply across
        // needs.
        __m128i k = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), up), _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), down));
        __m128i pairs = _mm_unpacklo_epi16(k, _mm_srli_si128(k, 8));  // left, right of each channel
        __m128i sum = _mm_madd_epi16(pairs, _mm_set1_epi32(static_cast<int>(weights_[x])));
        sum = _mm_srli_epi32(sum, 14);
        sum = _mm_packs_epi32(sum, sum);
        out[x - x0] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
    }
#else
    for (int x = x0; x < x1; ++x) {
        const int col = columns_[x], f = static_cast<int>(weights_[x] >> 16);
        uint32_t p = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const unsigned l = (r0[col] >> shift & 255) * above + (r1[col] >> shift & 255) * below;
            const unsigned r = (r0[col + 1] >> shift & 255) * above + (r1[col + 1] >> shift & 255) * below;
            // Left 100 and right 200 in both rows with f = 32: (12800 * 96 + 25600 * 32) >> 14 =
            // 125. The shift drops both 7-bit weights at once, rounding down.
            p |= ((l * (kWeight - f) + r * f) >> 14) << shift;
        }
        out[x - x0] = p;
    }
#endif
}

}  // namespace engine
