// Runs of half floats into clamped singles: with the processor's half
// conversion eight at a time where it has one, the portable form elsewhere.
// Both give exactly LoadArrayFloat16::Value.
#include "formats/tiff/TiffSampleLayouts.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QORVA_HALF_RUNS_X86 1
#endif

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

void PortableRun(const quint16* in, float* out, size_t count)
{
    for (size_t k = 0; k < count; ++k)
        out[k] = LoadArrayFloat16::Value(in, k);
}

#ifdef QORVA_HALF_RUNS_X86
// The processor converts every half exactly. Value differs from that where
// DecodeFloat16 does: a half of exponent 0 keeps its fraction bits as the
// single's (a tiny single, where the processor gives the half's own
// subnormal), and exponent 31 gives a large finite value where the processor
// gives infinity or NaN; after the clamp to 1 only the first differs, so
// those lanes take DecodeFloat16's bits. Negative halves, -0 included, give +0.
__attribute__((target("avx2,f16c"))) void ConvertingRun(const quint16* in, float* out, size_t count)
{
    const __m128i magnitudeMask = _mm_set1_epi16(0x7FFF);
    const __m256i exponentMask = _mm256_set1_epi32(0x7C00);
    const __m256i signMask = _mm256_set1_epi32(0x8000);
    const __m256i zero = _mm256_setzero_si256();
    const __m256 one = _mm256_set1_ps(1.0f);
    size_t k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
        const __m128i magnitude = _mm_and_si128(h, magnitudeMask);
        const __m256i wide = _mm256_cvtepu16_epi32(h);
        const __m256i wideMagnitude = _mm256_cvtepu16_epi32(magnitude);
        __m256 value = _mm256_cvtph_ps(magnitude);
        const __m256i noExponent = _mm256_cmpeq_epi32(_mm256_and_si256(wide, exponentMask), zero);
        value = _mm256_blendv_ps(value, _mm256_castsi256_ps(_mm256_slli_epi32(wideMagnitude, 13)),
                                 _mm256_castsi256_ps(noExponent));
        // min gives its second operand for NaN: 1, as Value's comparison does.
        value = _mm256_min_ps(value, one);
        const __m256i positive = _mm256_cmpeq_epi32(_mm256_and_si256(wide, signMask), zero);
        value = _mm256_and_ps(value, _mm256_castsi256_ps(positive));
        _mm256_storeu_ps(out + k, value);
    }
    PortableRun(in + k, out + k, count - k);
}

bool HasHalfConversion()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("f16c");
}
#endif

} // namespace

void LoadArrayFloat16::Run(const quint16* in, float* out, size_t count)
{
#ifdef QORVA_HALF_RUNS_X86
    static const bool converts = HasHalfConversion();
    if (converts) return ConvertingRun(in, out, count);
#endif
    PortableRun(in, out, count);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
