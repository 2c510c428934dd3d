// The AVX2 build of the 8-bit precalculated fast path, eight pixels at a
// time in three steps: the axis tables are read pixel by pixel (hardware
// gathers proved slower than plain loads), the tetrahedra and node
// weights of all eight are found lane-wise, and then pixels j and j + 4
// share a vector holding each one's four output words per node in its own
// half, so weighting, both roundings and the reordering into the output
// layout are done for all their output samples at once. Built with -mavx2
// and called only when the processor has it.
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

// The low and the high halves of eight 64-bit table entries, in pixel order.
inline void Split8(const std::uint64_t* p, __m256i& low, __m256i& high)
{
    const __m256 a = _mm256_load_ps(reinterpret_cast<const float*>(p));
    const __m256 b = _mm256_load_ps(reinterpret_cast<const float*>(p + 4));
    // The shuffles take pixels 0, 1, 4, 5 into the low half and 2, 3, 6, 7 into the high one.
    low = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, 0x88)), 0xD8);
    high = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, 0xDD)), 0xD8);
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
    const __m256i low = _mm256_set1_epi32(0xFFFF);
    const __m256i half = _mm256_set1_epi32(0x7FFF);
    const __m256i sign = _mm256_set1_epi32(int(0x80000000u));
    const __m256i one = _mm256_set1_epi32(1);
    // (q 255 + 32895) >> 16 is (q + 128) / 257 for every word q (checked over
    // the whole range), and q 255 is a shift and a subtraction: no multiply.
    const __m256i toByteHalf = _mm256_set1_epi32(32895);
    __m256i stride[3];
    for (int t = 0; t < 3; ++t)
        stride[t] = _mm256_set1_epi32(self.m_strides[t]);

    // The table entries of eight pixels are read one by one into memory and
    // loaded back as vectors. Loaded right after the stores they would wait
    // for them (a wide load is not forwarded from narrow stores), so the
    // entries of the next eight are read while this eight is worked.
    alignas(32) std::uint64_t cells[2][3][8];
    alignas(32) std::int32_t at[4][8];
    unsigned char extras[2][8];
    const auto lookUp = [&](const unsigned char* block, int buffer) {
        for (int j = 0; j < 8; ++j) {
            const unsigned char* q = block + j * InStride;
            const int in[3] = {q[i0], q[i1], q[i2]};
            for (int t = 0; t < 3; ++t)
                cells[buffer][t][j] = self.m_cells[t][in[t]];
            if (OutStride > Outputs) extras[buffer][j] = InStride > 3 ? q[inExtra] : 0xFF;
        }
    };
    int p = 0;
    if (count >= 8) lookUp(s, 0);
    for (; p + 8 <= count; p += 8, s += 8 * InStride, d += 8 * OutStride) {
        // Every input byte of the next eight is read before this eight's
        // output is written, and an output no larger than its input ends
        // before the next input starts, so a conversion in place stays correct.
        const int cur = (p >> 3) & 1;
        if (p + 16 <= count) lookUp(s + 8 * InStride, cur ^ 1);
        __m256i r[3], step[3], offset[3];
        for (int t = 0; t < 3; ++t) {
            __m256i rs;
            Split8(cells[cur][t], offset[t], rs);
            r[t] = _mm256_and_si256(rs, low);
            step[t] = _mm256_and_si256(_mm256_cmpgt_epi32(rs, low), stride[t]);
        }
        // The tetrahedron: the axis of the largest rest first (x before y
        // before z on ties), the smallest last (z before y before x), so the
        // two differ whenever it matters; where rests tie, the tied axes'
        // order does not change the sum (see TetrahedronOf).
        const __m256i r1 = _mm256_max_epi32(r[0], _mm256_max_epi32(r[1], r[2]));
        const __m256i r3 = _mm256_min_epi32(r[0], _mm256_min_epi32(r[1], r[2]));
        const __m256i r2 =
            _mm256_sub_epi32(_mm256_add_epi32(r[0], _mm256_add_epi32(r[1], r[2])), _mm256_add_epi32(r1, r3));
        const __m256i o3 = _mm256_add_epi32(step[0], _mm256_add_epi32(step[1], step[2]));
        const __m256i o1 =
            _mm256_blendv_epi8(_mm256_blendv_epi8(step[2], step[1], _mm256_cmpeq_epi32(r[1], r1)), step[0],
                               _mm256_cmpeq_epi32(r[0], r1));
        const __m256i last =
            _mm256_blendv_epi8(_mm256_blendv_epi8(step[0], step[1], _mm256_cmpeq_epi32(r[1], r3)), step[2],
                               _mm256_cmpeq_epi32(r[2], r3));
        const __m256i node = _mm256_add_epi32(offset[0], _mm256_add_epi32(offset[1], offset[2]));
        _mm256_store_si256(reinterpret_cast<__m256i*>(at[0]), node);
        _mm256_store_si256(reinterpret_cast<__m256i*>(at[1]), _mm256_add_epi32(node, o1));
        _mm256_store_si256(reinterpret_cast<__m256i*>(at[2]),
                           _mm256_add_epi32(node, _mm256_sub_epi32(o3, last)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(at[3]), _mm256_add_epi32(node, o3));
        // The weights 0xFFFF - r1, r1 - r2, r2 - r3, r3 transposed: wj holds
        // pixel j's four in its low half and pixel j + 4's in its high half.
        const __m256i w0 = _mm256_sub_epi32(low, r1), w1 = _mm256_sub_epi32(r1, r2),
                      w2 = _mm256_sub_epi32(r2, r3);
        const __m256i t0 = _mm256_unpacklo_epi32(w0, w1), t1 = _mm256_unpacklo_epi32(w2, r3);
        const __m256i t2 = _mm256_unpackhi_epi32(w0, w1), t3 = _mm256_unpackhi_epi32(w2, r3);
        const __m256i weights[4] = {_mm256_unpacklo_epi64(t0, t1), _mm256_unpackhi_epi64(t0, t1),
                                    _mm256_unpacklo_epi64(t2, t3), _mm256_unpackhi_epi64(t2, t3)};

        // Pixels j and j + 4 come out in dword j of the low and the high half.
        __m256i out = _mm256_setzero_si256();
        for (int j = 0; j < 4; ++j) {
            const __m256i w = weights[j];
            const __m256i n0 = NodePair(grid + at[0][j], grid + at[0][j + 4]);
            __m256i x = _mm256_add_epi32(_mm256_mullo_epi32(n0, _mm256_shuffle_epi32(w, 0x00)), half);
            x = _mm256_add_epi32(x, _mm256_mullo_epi32(NodePair(grid + at[1][j], grid + at[1][j + 4]),
                                                       _mm256_shuffle_epi32(w, 0x55)));
            x = _mm256_add_epi32(x, _mm256_mullo_epi32(NodePair(grid + at[2][j], grid + at[2][j + 4]),
                                                       _mm256_shuffle_epi32(w, 0xAA)));
            x = _mm256_add_epi32(x, _mm256_mullo_epi32(NodePair(grid + at[3][j], grid + at[3][j + 4]),
                                                       _mm256_shuffle_epi32(w, 0xFF)));
            // As Precalc8Bit::ByteOf: round up where x < c0 0xFFFF (unsigned,
            // compared with the sign bits flipped).
            const __m256i c0 = _mm256_sub_epi32(_mm256_slli_epi32(n0, 16), n0);
            const __m256i below = _mm256_cmpgt_epi32(_mm256_xor_si256(c0, sign), _mm256_xor_si256(x, sign));
            const __m256i y = _mm256_add_epi32(x, _mm256_and_si256(below, _mm256_set1_epi32(0xFFFE)));
            const __m256i q =
                _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(y, _mm256_srli_epi32(y, 16)), one), 16);
            const __m256i bytes = _mm256_srli_epi32(
                _mm256_add_epi32(_mm256_sub_epi32(_mm256_slli_epi32(q, 8), q), toByteHalf), 16);
            if (OutStride <= 4) {
                const __m256i packed = _mm256_shuffle_epi8(bytes, shuffle);
                out = _mm256_or_si256(out, j == 0   ? packed
                                           : j == 1 ? _mm256_bslli_epi128(packed, 4)
                                           : j == 2 ? _mm256_bslli_epi128(packed, 8)
                                                    : _mm256_bslli_epi128(packed, 12));
            } else {
                // Five samples: the four colour bytes through memory, the extra one apart.
                const __m256i packed = _mm256_shuffle_epi8(bytes, shuffle);
                std::uint64_t pa = std::uint64_t(_mm_cvtsi128_si64(_mm256_castsi256_si128(packed)));
                std::uint64_t pb = std::uint64_t(_mm_cvtsi128_si64(_mm256_extracti128_si256(packed, 1)));
                pa |= std::uint64_t(extras[cur][j]) << (8 * outExtra);
                pb |= std::uint64_t(extras[cur][j + 4]) << (8 * outExtra);
                std::memcpy(d + j * OutStride, &pa, OutStride);
                std::memcpy(d + (j + 4) * OutStride, &pb, OutStride);
            }
        }
        if (OutStride == 4) {
            if (OutStride > Outputs) {
                // Widened, extra sample j lands in dword j of the low half (j < 4) or
                // dword j - 4 of the high half: pixel j's place either way.
                const __m256i e =
                    _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(extras[cur])));
                out = _mm256_or_si256(out, _mm256_sll_epi32(e, _mm_cvtsi32_si128(8 * outExtra)));
            }
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), out);
        } else if (OutStride == 3) {
            const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0,
                                                  1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
            const __m256i packed = _mm256_shuffle_epi8(out, pack);
            const __m128i lo = _mm256_castsi256_si128(packed), hi = _mm256_extracti128_si256(packed, 1);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), lo);
            const int loTail = _mm_extract_epi32(lo, 2);
            std::memcpy(d + 8, &loTail, 4);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 12), hi);
            const int hiTail = _mm_extract_epi32(hi, 2);
            std::memcpy(d + 20, &hiTail, 4);
        }
    }
    for (; p < count; ++p, s += InStride, d += OutStride) {
        unsigned char b[4];
        Precalc8Bit::PixelBytes<Outputs>(grid, Precalc8Bit::CellOf(ax[s[i0]], ay[s[i1]], az[s[i2]]), b);
        const unsigned char extra = InStride > 3 ? s[inExtra] : 0xFF;
        for (int k = 0; k < Outputs; ++k)
            d[self.m_outIndex[k]] = b[k];
        if (OutStride > Outputs) d[outExtra] = extra;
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
