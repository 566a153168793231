/*
 * Lays a colour or a row of picture pixels over a row of 32-bit pixels, in integer arithmetic.
 * Each public function first offers the row to a vector loop, which takes whole groups of pixels
 * and returns how many it has passed; a plain loop then finishes the rest one by one. The vector
 * and plain forms must therefore give the same bytes, truncation included, or the end of a row
 * would differ from its body. Whoever changes one form has to change its twins.
 */
#include "platform/render/RowBlend.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// The colour is premultiplied once for the whole row, and inv is the weight left to what lies
// beneath. Red 200 at alpha 128 gives sr = 25600 / 255 = 100 and inv = 127; over a red of 50 that
// is 50 * 127 / 255 + 100 = 24 + 100 = 124. As sr is at most a and the other term at most 255 - a,
// no channel carries into the next.
struct Blend {
    unsigned inv, sr, sg, sb;
    Blend(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
        : inv(255u - a), sr(r * unsigned{a} / 255u), sg(g * unsigned{a} / 255u), sb(b * unsigned{a} / 255u) {}
    uint32_t pixel(uint32_t p) const {
        const unsigned pr = (p >> 16) & 0xff, pg = (p >> 8) & 0xff, pb = p & 0xff;
        return (p & 0xff000000u) | ((pr * inv / 255u + sr) << 16) | ((pg * inv / 255u + sg) << 8) | (pb * inv / 255u + sb);
    }
};

// 16-bit channels: n / 255 for any n below 65536 is (n * 0x8081) >> 23, so the products divide
// exactly without a division. The channel sums never pass 255.
#if defined(__x86_64__)
__attribute__((target("avx2"))) int blendAvx2(uint32_t* row, int count, const Blend& k) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i mul = _mm256_set1_epi16(static_cast<short>(k.inv));
    const __m256i magic = _mm256_set1_epi16(static_cast<short>(0x8081));
    // The lanes are listed from the highest down, so blue ends up lowest, as in the unpacked
    // pixels. The zero leaves the top byte's lane without a colour.
    const __m256i add = _mm256_set_epi16(0, static_cast<short>(k.sr), static_cast<short>(k.sg), static_cast<short>(k.sb), 0,
                                         static_cast<short>(k.sr), static_cast<short>(k.sg), static_cast<short>(k.sb), 0,
                                         static_cast<short>(k.sr), static_cast<short>(k.sg), static_cast<short>(k.sb), 0,
                                         static_cast<short>(k.sr), static_cast<short>(k.sg), static_cast<short>(k.sb));
    const __m256i top = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        __m256i lo = _mm256_unpacklo_epi8(p, zero), hi = _mm256_unpackhi_epi8(p, zero);
        // mulhi keeps the upper 16 bits of the product, a shift by 16, and the further 7 make up
        // the 23. A product of 6350 becomes 3187, then 24, as 6350 / 255 does.
        lo = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(lo, mul), magic), 7), add);
        hi = _mm256_add_epi16(_mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(hi, mul), magic), 7), add);
        // Unpack and pack both work within each 128-bit half, so the pixels come back in place.
        const __m256i out = _mm256_or_si256(_mm256_andnot_si256(top, _mm256_packus_epi16(lo, hi)), _mm256_and_si256(p, top));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), out);
    }
    return x;
}
#endif

#if defined(__SSE2__)
// The steps of blendAvx2 at half the width. After it, this loop takes a group of four from what is
// left: a row of 15 goes as 8, then 4, then 3 single pixels.
int blendSse2(uint32_t* row, int count, const Blend& k) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i mul = _mm_set1_epi16(static_cast<short>(k.inv));
    const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
    const __m128i add = _mm_set_epi16(0, static_cast<short>(k.sr), static_cast<short>(k.sg), static_cast<short>(k.sb), 0,
                                      static_cast<short>(k.sr), static_cast<short>(k.sg), static_cast<short>(k.sb));
    const __m128i top = _mm_set1_epi32(static_cast<int>(0xff000000u));
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        __m128i lo = _mm_unpacklo_epi8(p, zero), hi = _mm_unpackhi_epi8(p, zero);
        lo = _mm_add_epi16(_mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(lo, mul), magic), 7), add);
        hi = _mm_add_epi16(_mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(hi, mul), magic), 7), add);
        // The arithmetic has scaled the top byte too, so it is masked out and the pixel's own put
        // back.
        const __m128i out = _mm_or_si128(_mm_andnot_si128(top, _mm_packus_epi16(lo, hi)), _mm_and_si128(p, top));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), out);
    }
    return x;
}
#endif

// Alpha 255 and 0 are taken apart because the shift divides by 256, not 255: an opaque 255 would
// come out as 254, and a target of 100 under a clear pixel as 99. In between, 200 at alpha 128
// over 100 gives 100 + 49 = 149.
inline uint32_t overPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= (((s >> shift & 255) * a >> 8) + ((d >> shift & 255) * (255 - a) >> 8)) << shift;
    return out;
}

#if defined(__x86_64__)
// Four pixels a lane as 16-bit channels: (s * a >> 8) + (d * (255 - a) >> 8).
__attribute__((target("avx2"), always_inline)) inline __m256i overHalf(__m256i s16, __m256i d16) {
    // Copies each pixel's alpha, its highest lane, over all four of its lanes. The products are at
    // most 255 * 255 = 65025, so their low 16 bits hold them whole.
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff);
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s16, a), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a)), 8));
}

__attribute__((target("avx2"))) int overAvx2(const uint32_t* src, uint32_t* dst, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        const __m256i alpha = _mm256_and_si256(s, full);
        if (_mm256_testz_si256(alpha, alpha)) continue;  // all clear
        // The mask has a bit for each of the 32 bytes, so -1 means that all eight pixels are
        // opaque and can be stored without reading the target.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, full)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
        __m256i out = _mm256_packus_epi16(overHalf(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                                          overHalf(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
        // Opaque pixels are the picture's, clear ones the target's.
        out = _mm256_blendv_epi8(out, s, _mm256_cmpeq_epi32(alpha, full));
        out = _mm256_blendv_epi8(out, d, _mm256_cmpeq_epi32(alpha, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), out);
    }
    return x;
}
#endif

inline unsigned div255(unsigned n) { return (n * 0x8081u) >> 23; }  // exact for n < 65536

// The order of the truncated divisions is part of the result. With colour and alpha both tinted by
// 128, an opaque 200 becomes 100, then 50 once premultiplied by the alpha of 128; a target of 80
// keeps 80 * 127 / 255 = 39, which makes 89.
inline uint32_t tintedPixel(uint32_t s, uint32_t d, const unsigned (&mod)[4]) {
    const unsigned sa = div255((s >> 24) * mod[3]);
    uint32_t out = d & 0xff000000u;
    for (int c = 0, shift = 0; c < 3; ++c, shift += 8) {
        const unsigned sc = div255(div255((s >> shift & 255) * mod[c]) * sa);
        out |= (sc + div255((d >> shift & 255) * (255 - sa))) << shift;
    }
    return out;
}

#if defined(__x86_64__)
__attribute__((target("avx2"), always_inline)) inline __m256i div255x16(__m256i n) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(n, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Four pixels a lane as 16-bit channels: tinted, premultiplied by the tinted alpha, laid over.
__attribute__((target("avx2"), always_inline)) inline __m256i tintedHalf(__m256i s16, __m256i d16, __m256i mod) {
    // Alpha is tinted along with the colours here, so the shuffle below spreads the tinted alpha,
    // not the picture's.
    s16 = div255x16(_mm256_mullo_epi16(s16, mod));
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff);
    s16 = div255x16(_mm256_mullo_epi16(s16, a));
    d16 = div255x16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a)));
    return _mm256_add_epi16(s16, d16);
}

// Unlike overAvx2 this has no short way for opaque pixels, since the tint may change their colour
// or make them translucent. Clear ones can still be skipped: their alpha stays zero under any
// tint.
__attribute__((target("avx2"))) int tintedAvx2(const uint32_t* src, uint32_t* dst, int count, const unsigned (&mod)[4]) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i top = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const short b = static_cast<short>(mod[0]), g = static_cast<short>(mod[1]), r = static_cast<short>(mod[2]),
                a = static_cast<short>(mod[3]);
    const __m256i m = _mm256_set_epi16(a, r, g, b, a, r, g, b, a, r, g, b, a, r, g, b);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
        const __m256i alpha = _mm256_and_si256(s, top);
        if (_mm256_testz_si256(alpha, alpha)) continue;  // all clear
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + x));
        const __m256i out = _mm256_packus_epi16(tintedHalf(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), m),
                                                tintedHalf(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), m));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), _mm256_or_si256(_mm256_andnot_si256(top, out), _mm256_and_si256(d, top)));
    }
    return x;
}
#endif

// The AVX2 functions are compiled for that instruction set whatever the rest of the build targets,
// so they may be called only after this check. The processor is asked once and the answer kept.
bool hasAvx2() {
#if defined(__x86_64__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

}  // namespace

void blendPictureRow(const uint32_t* src, uint32_t* dst, int count) {
    int x = 0;
#if defined(__x86_64__)
    if (hasAvx2()) x = overAvx2(src, dst, count);
#endif
    for (; x < count; ++x) dst[x] = overPixel(src[x], dst[x]);
}

void blendTintedRow(const uint32_t* src, uint32_t* dst, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const unsigned mod[4] = {b, g, r, a};  // in the pixel's byte order
    int x = 0;
#if defined(__x86_64__)
    if (hasAvx2()) x = tintedAvx2(src, dst, count, mod);
#endif
    for (; x < count; ++x) dst[x] = tintedPixel(src[x], dst[x], mod);
}

void blendRowXrgb(uint32_t* row, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const Blend k(r, g, b, a);
    int x = 0;
#if defined(__x86_64__)
    if (hasAvx2()) x = blendAvx2(row, count, k);
#endif
#if defined(__SSE2__)
    // The SSE2 loop starts at row + x and counts from there, hence the addition. It needs no check
    // at run time, as the macro means the build already targets SSE2.
    x += blendSse2(row + x, count - x, k);
#endif
    for (; x < count; ++x) row[x] = k.pixel(row[x]);
}

}  // namespace engine
