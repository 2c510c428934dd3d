// The AVX2 build of the 8-bit precalculated fast path: two pixels share one
// vector, each holding its four nodes' output words in its own half, so the
// weighting, both roundings and the reordering into the output layout are
// done for all output samples of both at once. Built with -mavx2 and called
// only when the processor has it.
#include "color/xform/cPrecalc8Bit.h"

#include <immintrin.h>

#include <cstring>

namespace Qorva {
namespace CMM {

namespace {

// The four words from node on, widened: pixel a's in the low half, b's in the high.
inline __m256i NodePair(const std::uint16_t* a, const std::uint16_t* b)
{
    const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
    const __m128i hi = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b));
    return _mm256_cvtepu16_epi32(_mm_unpacklo_epi64(lo, hi));
}

inline __m128i Weights(const Precalc8Bit::sCell& c)
{
    return _mm_setr_epi32(int(c.w0), int(c.w1), int(c.w2), int(c.w3));
}

} // namespace

template <int InStride, int Outputs, int OutStride>
void cPrecalc8Bit::RunAvx2(const cPrecalc8Bit& self, const unsigned char* s, unsigned char* d, int count)
{
    const sAxis* ax = self.m_axes[0];
    const sAxis* ay = self.m_axes[1];
    const sAxis* az = self.m_axes[2];
    const int i0 = self.m_inIndex[0], i1 = self.m_inIndex[1], i2 = self.m_inIndex[2];
    const int inExtra = self.m_inExtra, outExtra = self.m_outExtra;
    const std::uint16_t* grid = self.m_grid.data();

    // Byte 4k of each half holds output k; the shuffle puts it at its memory
    // index and leaves the extra sample's place zero.
    alignas(16) unsigned char order[16];
    std::memset(order, 0x80, sizeof order);
    for (int k = 0; k < Outputs; ++k)
        order[self.m_outIndex[k]] = static_cast<unsigned char>(4 * k);
    const __m128i order128 = _mm_load_si128(reinterpret_cast<const __m128i*>(order));
    const __m256i shuffle = _mm256_set_m128i(order128, order128);
    const __m256i half = _mm256_set1_epi32(0x7FFF);
    const __m256i sign = _mm256_set1_epi32(int(0x80000000u));
    const __m256i upMask = _mm256_set1_epi32(0xFFFE);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i toByte = _mm256_set1_epi32(0xFF01);

    int p = 0;
    for (; p + 2 <= count; p += 2, s += 2 * InStride, d += 2 * OutStride) {
        const Precalc8Bit::sCell a = Precalc8Bit::CellOf(ax[s[i0]], ay[s[i1]], az[s[i2]]);
        const Precalc8Bit::sCell b =
            Precalc8Bit::CellOf(ax[s[InStride + i0]], ay[s[InStride + i1]], az[s[InStride + i2]]);
        const std::uint16_t* na = grid + a.node;
        const std::uint16_t* nb = grid + b.node;
        const __m256i w = _mm256_set_m128i(Weights(b), Weights(a));
        const __m256i n0 = NodePair(na, nb);
        __m256i x = _mm256_add_epi32(_mm256_mullo_epi32(n0, _mm256_shuffle_epi32(w, 0x00)), half);
        x = _mm256_add_epi32(
            x, _mm256_mullo_epi32(NodePair(na + a.o1, nb + b.o1), _mm256_shuffle_epi32(w, 0x55)));
        x = _mm256_add_epi32(
            x, _mm256_mullo_epi32(NodePair(na + a.o2, nb + b.o2), _mm256_shuffle_epi32(w, 0xAA)));
        x = _mm256_add_epi32(
            x, _mm256_mullo_epi32(NodePair(na + a.o3, nb + b.o3), _mm256_shuffle_epi32(w, 0xFF)));
        // As ByteOf: round up where x < c0 0xFFFF (unsigned, compared with the sign bits flipped).
        const __m256i c0 = _mm256_sub_epi32(_mm256_slli_epi32(n0, 16), n0);
        const __m256i below = _mm256_cmpgt_epi32(_mm256_xor_si256(c0, sign), _mm256_xor_si256(x, sign));
        const __m256i y = _mm256_add_epi32(x, _mm256_and_si256(below, upMask));
        const __m256i q =
            _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(y, _mm256_srli_epi32(y, 16)), one), 16);
        const __m256i bytes =
            _mm256_shuffle_epi8(_mm256_srli_epi32(_mm256_mullo_epi32(q, toByte), 24), shuffle);
        std::uint64_t pa = std::uint64_t(_mm_cvtsi128_si64(_mm256_castsi256_si128(bytes)));
        std::uint64_t pb = std::uint64_t(_mm_cvtsi128_si64(_mm256_extracti128_si256(bytes, 1)));
        if (OutStride > Outputs) {
            const unsigned ea = InStride > 3 ? s[inExtra] : 0xFF,
                           eb = InStride > 3 ? s[InStride + inExtra] : 0xFF;
            pa |= std::uint64_t(ea) << (8 * outExtra);
            pb |= std::uint64_t(eb) << (8 * outExtra);
        }
        // Exactly each pixel's own bytes, in order: a conversion in place must
        // not overwrite samples it has still to read.
        std::memcpy(d, &pa, OutStride);
        std::memcpy(d + OutStride, &pb, OutStride);
    }
    for (; p < count; ++p, s += InStride, d += OutStride) {
        unsigned char b[4];
        Precalc8Bit::PixelBytes<Outputs>(grid, Precalc8Bit::CellOf(ax[s[i0]], ay[s[i1]], az[s[i2]]), b);
        for (int k = 0; k < Outputs; ++k)
            d[self.m_outIndex[k]] = b[k];
        if (OutStride > Outputs) d[outExtra] = InStride > 3 ? s[inExtra] : 0xFF;
    }
}

template void cPrecalc8Bit::RunAvx2<3, 3, 3>(const cPrecalc8Bit&, const unsigned char*, unsigned char*, int);
template void cPrecalc8Bit::RunAvx2<3, 3, 4>(const cPrecalc8Bit&, const unsigned char*, unsigned char*, int);
template void cPrecalc8Bit::RunAvx2<3, 4, 4>(const cPrecalc8Bit&, const unsigned char*, unsigned char*, int);
template void cPrecalc8Bit::RunAvx2<3, 4, 5>(const cPrecalc8Bit&, const unsigned char*, unsigned char*, int);
template void cPrecalc8Bit::RunAvx2<4, 3, 3>(const cPrecalc8Bit&, const unsigned char*, unsigned char*, int);
template void cPrecalc8Bit::RunAvx2<4, 3, 4>(const cPrecalc8Bit&, const unsigned char*, unsigned char*, int);
template void cPrecalc8Bit::RunAvx2<4, 4, 4>(const cPrecalc8Bit&, const unsigned char*, unsigned char*, int);
template void cPrecalc8Bit::RunAvx2<4, 4, 5>(const cPrecalc8Bit&, const unsigned char*, unsigned char*, int);

} // namespace CMM
} // namespace Qorva
