#include "platform/render/RowBlend.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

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
    const __m256i add = _mm256_set_epi16(0, static_cast<short>(k.sr), static_cast<short>(k.sg), static_cast<short>(k.sb), 0,
                                         static_cast<short>(k.sr), static_cast<short>(k.sg), static_cast<short>(k.sb), 0,
                                         static_cast<short>(k.sr), static_cast<short>(k.sg), static_cast<short>(k.sb), 0,
                                         static_cast<short>(k.sr), static_cast<short>(k.sg), static_cast<short>(k.sb));
    const __m256i top = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        __m256i lo = _mm256_unpacklo_epi8(p, zero), hi = _mm256_unpackhi_epi8(p, zero);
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
        const __m128i out = _mm_or_si128(_mm_andnot_si128(top, _mm_packus_epi16(lo, hi)), _mm_and_si128(p, top));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), out);
    }
    return x;
}
#endif

bool hasAvx2() {
#if defined(__x86_64__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

}  // namespace

void blendRowXrgb(uint32_t* row, int count, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const Blend k(r, g, b, a);
    int x = 0;
#if defined(__x86_64__)
    if (hasAvx2()) x = blendAvx2(row, count, k);
#endif
#if defined(__SSE2__)
    x += blendSse2(row + x, count - x, k);
#endif
    for (; x < count; ++x) row[x] = k.pixel(row[x]);
}

}  // namespace engine
