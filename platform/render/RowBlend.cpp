#include "platform/render/RowBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

void blendRowXrgb(uint32_t* row, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const unsigned inv = 255u - a;
    const unsigned sr = r * unsigned{a} / 255u, sg = g * unsigned{a} / 255u, sb = b * unsigned{a} / 255u;
    int x = 0;
#if defined(__SSE2__)
    // Eight 16-bit channels (two pixels) at a time: n / 255 for any n below 65536 is
    // (n * 0x8081) >> 23, so the products divide exactly without a division.
    const __m128i zero = _mm_setzero_si128();
    const __m128i mul = _mm_set1_epi16(static_cast<short>(inv));
    const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
    const __m128i add = _mm_set_epi16(0, static_cast<short>(sr), static_cast<short>(sg), static_cast<short>(sb), 0,
                                      static_cast<short>(sr), static_cast<short>(sg), static_cast<short>(sb));
    const __m128i top = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; x + 4 <= count; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        __m128i lo = _mm_unpacklo_epi8(p, zero), hi = _mm_unpackhi_epi8(p, zero);
        lo = _mm_add_epi16(_mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(lo, mul), magic), 7), add);
        hi = _mm_add_epi16(_mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(hi, mul), magic), 7), add);
        const __m128i out = _mm_or_si128(_mm_andnot_si128(top, _mm_packus_epi16(lo, hi)), _mm_and_si128(p, top));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), out);
    }
#endif
    for (; x < count; ++x) {
        const uint32_t p = row[x];
        const unsigned pr = (p >> 16) & 0xff, pg = (p >> 8) & 0xff, pb = p & 0xff;
        row[x] = (p & 0xff000000u) | ((pr * inv / 255u + sr) << 16) | ((pg * inv / 255u + sg) << 8) | (pb * inv / 255u + sb);
    }
}

}  // namespace engine
