// Runs of integer samples: 12-bit samples into the plane's 16-bit range,
// with byte shuffles eight samples at a time where the processor has them,
// and 32-bit samples into floats four at a time. Each gives exactly its
// layout's Value.
#include "formats/tiff/TiffSampleLayouts.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QORVA_PACKED_RUNS_X86 1
#endif
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

void PortableRun(const quint16* words, size_t first, quint16* out, size_t count)
{
    for (size_t n = 0; n < count; ++n)
        out[n] = LoadArray12pixel::Value(words, first + n);
}

#ifdef QORVA_PACKED_RUNS_X86
// `bytes` holds an even sample first, so each pair of samples is three whole
// bytes: the first sample the top twelve bits of bytes 0 and 1 read big
// endian, the second the low twelve of bytes 1 and 2. The shuffle puts each
// sample's two bytes into its own word; a shift or a mask finishes it.
// Scaling by 65535 / 4095 with truncation is 16 * code + code / 273, and
// code / 273 is (code * 3841) >> 20 for every 12-bit code.
__attribute__((target("ssse3"))) size_t ShuffledRun(const quint8* bytes, quint16* out, size_t count)
{
    const __m128i order = _mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
    const __m128i firstOfPair = _mm_setr_epi16(-1, 0, -1, 0, -1, 0, -1, 0);
    const __m128i low12 = _mm_set1_epi16(0x0FFF);
    const __m128i reciprocal = _mm_set1_epi16(3841);
    size_t k = 0;
    // A load takes sixteen bytes for the twelve of eight samples; eleven
    // samples still to go keep all sixteen inside the data.
    for (; k + 11 <= count; k += 8) {
        const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k / 2 * 3));
        const __m128i pairs = _mm_shuffle_epi8(raw, order);
        const __m128i code = _mm_or_si128(_mm_and_si128(firstOfPair, _mm_srli_epi16(pairs, 4)),
                                          _mm_andnot_si128(firstOfPair, _mm_and_si128(pairs, low12)));
        const __m128i scaled =
            _mm_add_epi16(_mm_slli_epi16(code, 4), _mm_srli_epi16(_mm_mulhi_epu16(code, reciprocal), 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), scaled);
    }
    return k;
}
#endif

} // namespace

void LoadArray12pixel::RunFrom(const quint16* words, size_t first, quint16* out, size_t count)
{
#ifdef QORVA_PACKED_RUNS_X86
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles && count > 0) {
        // An odd first sample starts mid-byte; after it every pair is whole.
        size_t done = 0;
        if (first % 2) {
            out[0] = Value(words, first);
            done = 1;
        }
        const quint8* bytes = reinterpret_cast<const quint8*>(words) + (first + done) / 2 * 3;
        done += ShuffledRun(bytes, out + done, count - done);
        return PortableRun(words, first + done, out + done, count - done);
    }
#endif
    PortableRun(words, first, out, count);
}

// A 32-bit sample is its top and bottom 16 bits, each converted exactly as
// a signed integer; their sum is exact before its one rounding, so it is
// the correctly rounded float of the whole sample, as Value's conversion
// gives. Scaling by 2^-32 is exact.
void LoadArray32::Run(const quint32* in, float* out, size_t count)
{
    size_t k = 0;
#ifdef __SSE2__
    const __m128i low16 = _mm_set1_epi32(0xFFFF);
    const __m128 top = _mm_set1_ps(65536.0f);
    const __m128 scale = _mm_set1_ps(0x1p-32f);
    for (; k + 4 <= count; k += 4) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
        const __m128 high = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(u, 16)), top);
        const __m128 low = _mm_cvtepi32_ps(_mm_and_si128(u, low16));
        _mm_storeu_ps(out + k, _mm_mul_ps(_mm_add_ps(high, low), scale));
    }
#endif
    for (; k < count; ++k)
        out[k] = Value(in, k);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
