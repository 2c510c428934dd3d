// The Linear Retouch's source weighing: the cost of a source window against a
// target's, as a plain loop and as the same sums taken sixteen bytes at a
// time from copies of the target's rows.
#pragma once

#include "pixels/base/Geometry.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace Qorva {
namespace Document {
namespace Filters {
namespace LineWindow {

// One level of a fill (full or reduced resolution): its known mask and its colours.
struct Level
{
    int w = 0, h = 0;
    const unsigned char* mask = nullptr;
    const unsigned char* image = nullptr;
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    bool known(int x, int y) const { return mask[std::size_t(y) * w + x] != 0; }
    const unsigned char* pixel(int x, int y) const { return image + 3 * (std::size_t(y) * w + x); }
};

#if defined(__SSE2__)
// Per set of 8 pixels known in a target (bit i for pixel i), 0xff on the 24
// colour bytes of those pixels.
struct TripleBytes
{
    unsigned char bytes[256][24];
    TripleBytes()
    {
        for (unsigned known = 0; known < 256; ++known)
            for (int b = 0; b < 24; ++b)
                bytes[known][b] = (known >> (b / 3)) & 1u ? 0xff : 0;
    }
};

inline const TripleBytes& tripleBytes()
{
    static const TripleBytes table;
    return table;
}
#endif

// The target's window of half side k, clamped to the level, read once for
// all the centres a search weighs against it.
struct Target
{
    int k = 0, knownCount = 0;
    bool leftOut = false; // some pixels are marked 2
    std::vector<unsigned char> known, image;
    // For the weighing sixteen bytes at a time (windows at least 8 pixels
    // wide): the row's colour bytes are read in chunks of 16, the last one
    // flush with the row's end; per row and chunk, 0xff on the bytes of
    // pixels known in the target that no earlier chunk holds; and per group
    // of 8 mask bytes (the last one flush too) the bits of the pixels whose
    // unknown source rules the source out (needed), or does so with partial
    // (unknown), or is only missing then (knownBits).
    int chunks = 0, groups = 0;
    std::vector<int> chunkAt, groupAt;
    std::vector<unsigned char> rowWeight, needed, unknown, knownBits;
    // With two groups, per row the same bits of both, the second group's
    // above the first's: one compare and one test weigh the row's mask.
    // Laid out only with paired set: the loops whose count of groups is
    // fixed at two read them, the others need not pay for them.
    bool paired = false;
    std::vector<std::uint16_t> needed2, unknown2, knownBits2;
    // With wide set and rows of 32 bytes or more, the row's weights again in
    // chunks of 32 bytes, the last one flush with the row's end and zero on
    // the bytes an earlier chunk holds: the window's own match weighs them
    // 32 at a time on processors with AVX2 (wideWindowCost).
    bool wide = false;
    int wideChunks = 0;
    std::vector<int> wideAt;
    std::vector<unsigned char> wideWeight;
    // With inner below half, the square beyond inner (copied by no patch)
    // weighs only the pixels known from the start (2 marks the others):
    // the fill's own output there would pull the match towards copying it.
    void set(const Level& L, PointT<int> T, int half, int inner = INT_MAX,
             const unsigned char* initial = nullptr)
    {
        k = half;
        knownCount = 0;
        leftOut = false;
        const int side = 2 * k + 1;
        known.resize(std::size_t(side) * side);
        image.resize(3 * known.size());
        const bool rowsInside = T.x - k >= 0 && T.x + k < L.w;
        for (int j = 0; j < side; ++j) {
            const int ty = std::clamp(T.y - k + j, 0, L.h - 1);
            const std::size_t o = std::size_t(j) * side;
            if (rowsInside && inner >= half) {
                const std::size_t from = std::size_t(ty) * L.w + std::size_t(T.x - k);
                // Through pointers that cannot alias, the loop is vectorised.
                const unsigned char* __restrict m = L.mask + from;
                unsigned char* __restrict kn = &known[o];
                int count = 0;
                for (int i = 0; i < side; ++i) {
                    const unsigned char v = m[i] != 0;
                    kn[i] = v;
                    count += v;
                }
                knownCount += count;
                std::copy_n(L.image + 3 * from, 3 * side, &image[3 * o]);
                continue;
            }
            for (int i = 0; i < side; ++i) {
                const int tx = std::clamp(T.x - k + i, 0, L.w - 1);
                known[o + i] = L.known(tx, ty);
                if (inner < half && std::max(std::abs(i - k), std::abs(j - k)) > inner &&
                    (!known[o + i] || (initial && !initial[std::size_t(ty) * L.w + tx]))) {
                    known[o + i] = 2;
                    leftOut = true;
                }
                knownCount += known[o + i] == 1;
                std::copy_n(L.pixel(tx, ty), 3, &image[3 * (o + i)]);
            }
        }
        setChunks();
    }

private:
    int chunkedSide = 0;
    std::vector<unsigned char> rowBytes;
    void setChunks()
    {
        const int side = 2 * k + 1, bytes = 3 * side;
        if (side < 8) {
            chunks = groups = chunkedSide = wideChunks = 0;
            return;
        }
        if (side != chunkedSide) {
            chunkedSide = side;
            chunks = (bytes + 15) / 16;
            groups = (side + 7) / 8;
            chunkAt.resize(std::size_t(chunks));
            groupAt.resize(std::size_t(groups));
            for (int c = 0; c < chunks; ++c)
                chunkAt[std::size_t(c)] = std::min(16 * c, bytes - 16);
            for (int g = 0; g < groups; ++g)
                groupAt[std::size_t(g)] = std::min(8 * g, side - 8);
            wideChunks = bytes >= 32 ? (bytes + 31) / 32 : 0;
            wideAt.resize(std::size_t(wideChunks));
            for (int c = 0; c < wideChunks; ++c)
                wideAt[std::size_t(c)] = std::min(32 * c, bytes - 32);
        }
        const bool wideRows = wide && wideChunks > 0;
        if (wideRows) wideWeight.resize(std::size_t(side) * wideChunks * 32);
        rowWeight.resize(std::size_t(side) * chunks * 16);
        needed.resize(std::size_t(side) * groups);
        unknown.resize(needed.size());
        knownBits.resize(needed.size());
        const int lastChunk = chunks - 1, lastGroup = groups - 1;
        // The bytes of the last chunk, and the pixels of the last group, that an earlier one holds.
        const int chunkOverlap = 16 * lastChunk - chunkAt[std::size_t(lastChunk)];
        const int groupOverlap = 8 * lastGroup - groupAt[std::size_t(lastGroup)];
        rowBytes.resize(std::size_t(bytes));
        unsigned char* row = rowBytes.data();
#if defined(__SSE2__)
        const TripleBytes& triple = tripleBytes();
#endif
        for (int j = 0; j < side; ++j) {
            const unsigned char* kn = &known[std::size_t(j) * side];
#if defined(__SSE2__)
            // The groups cover the row (the last one flush with its end): each
            // lays the colour bytes of its eight pixels at once.
            for (int g = 0; g < groups; ++g) {
                const int at = groupAt[std::size_t(g)];
                const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kn + at));
                const unsigned kb = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(1)))) & 0xffu;
                std::memcpy(row + 3 * at, triple.bytes[kb], 24);
            }
#else
            for (int i = 0; i < side; ++i)
                row[3 * i] = row[3 * i + 1] = row[3 * i + 2] = kn[i] == 1 ? 0xff : 0;
#endif
            unsigned char* out = &rowWeight[std::size_t(j) * chunks * 16];
            for (int c = 0; c < chunks; ++c)
                std::copy_n(row + chunkAt[std::size_t(c)], 16, out + 16 * c);
            std::fill_n(out + 16 * lastChunk, chunkOverlap, 0);
            if (wideRows) {
                unsigned char* wideOut = &wideWeight[std::size_t(j) * wideChunks * 32];
                for (int c = 0; c < wideChunks; ++c)
                    std::copy_n(row + wideAt[std::size_t(c)], 32, wideOut + 32 * c);
                std::fill_n(wideOut + 32 * (wideChunks - 1),
                            32 * (wideChunks - 1) - wideAt[std::size_t(wideChunks - 1)], 0);
            }
            for (int g = 0; g < groups; ++g) {
                unsigned need = 0, unk = 0, kb = 0;
                const unsigned char* p = kn + groupAt[std::size_t(g)];
#if defined(__SSE2__)
                const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
                need = ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(2)))) & 0xffu;
                unk = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()))) & 0xffu;
                kb = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(1)))) & 0xffu;
#else
                for (int b = 0; b < 8; ++b) {
                    need |= unsigned(p[b] != 2) << b;
                    unk |= unsigned(p[b] == 0) << b;
                    kb |= unsigned(p[b] == 1) << b;
                }
#endif
                const unsigned keep = g == lastGroup ? ~((1u << groupOverlap) - 1) : ~0u;
                const std::size_t o = std::size_t(j) * groups + g;
                needed[o] = (unsigned char)(need & keep);
                unknown[o] = (unsigned char)(unk & keep);
                knownBits[o] = (unsigned char)(kb & keep);
            }
        }
        if (!paired || groups != 2) return;
        needed2.resize(std::size_t(side));
        unknown2.resize(needed2.size());
        knownBits2.resize(needed2.size());
        for (int j = 0; j < side; ++j) {
            const std::size_t o = std::size_t(j) * 2;
            needed2[std::size_t(j)] = std::uint16_t(needed[o] | needed[o + 1] << 8);
            unknown2[std::size_t(j)] = std::uint16_t(unknown[o] | unknown[o + 1] << 8);
            knownBits2[std::size_t(j)] = std::uint16_t(knownBits[o] | knownBits[o + 1] << 8);
        }
    }
};

#if defined(__GNUC__)
#define LARKFEN_LINE_INLINE inline __attribute__((always_inline))
#else
#define LARKFEN_LINE_INLINE inline
#endif

#if defined(__SSE2__)
// For a row of 9 pixels read as two chunks (bytes 0-15 and 11-26): per set
// of the pixels whose source is known (bit i for pixel i), 0xff on the
// chunks' bytes of those pixels, and the count of the others.
struct NineWeights
{
    alignas(16) unsigned char bytes[512][32];
    unsigned char missing[512];
    NineWeights()
    {
        for (unsigned known = 0; known < 512; ++known) {
            for (int b = 0; b < 32; ++b) {
                const int pixel = b < 16 ? b / 3 : (11 + b - 16) / 3;
                bytes[known][b] = (known >> pixel) & 1u ? 0xff : 0;
            }
            int count = 0;
            for (int i = 0; i < 9; ++i)
                count += !((known >> i) & 1u);
            missing[known] = (unsigned char)count;
        }
    }
};

inline const NineWeights& nineWeights()
{
    static const NineWeights table;
    return table;
}

// The squares of the bytes of u - v under the weight w, summed in four lanes.
LARKFEN_LINE_INLINE __m128i squaredBytes(__m128i u, __m128i v, __m128i w)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = _mm_and_si128(_mm_sub_epi8(_mm_max_epu8(u, v), _mm_min_epu8(u, v)), w);
    const __m128i lo = _mm_unpacklo_epi8(d, zero), hi = _mm_unpackhi_epi8(d, zero);
    return _mm_add_epi32(_mm_madd_epi16(lo, lo), _mm_madd_epi16(hi, hi));
}

LARKFEN_LINE_INLINE int laneSum(__m128i sum)
{
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0x4e));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xb1));
    return _mm_cvtsi128_si32(sum);
}
#endif

// One row of a window whose source lies inside the level: false when an
// unknown source pixel rules the source out.
template <bool LeftOut>
bool rowCost(const unsigned char* mask, const unsigned char* a, const unsigned char* known,
             const unsigned char* b, int side, bool partial, int& cost, int& missing)
{
    for (int i = 0; i < side; ++i) {
        if (LeftOut && known[i] == 2) continue;
        if (!mask[i]) {
            if (!partial || !known[i]) return false;
            ++missing;
            continue;
        }
        if (!known[i]) continue;
        const int d0 = int(a[3 * i]) - int(b[3 * i]), d1 = int(a[3 * i + 1]) - int(b[3 * i + 1]),
                  d2 = int(a[3 * i + 2]) - int(b[3 * i + 2]);
        cost += d0 * d0 + d1 * d1 + d2 * d2;
    }
    return true;
}

// One row of a window whose source the level clamps, pixel by pixel, as
// rowCost sums a row inside it; sy is the row before clamping.
template <bool LeftOut>
LARKFEN_LINE_INLINE bool clampedRowCost(const Level& L, int xs, int sy, int k, const unsigned char* known,
                                        const unsigned char* b, int side, bool partial, int& cost,
                                        int& missing)
{
    sy = std::clamp(sy, 0, L.h - 1);
    for (int i = 0; i < side; ++i) {
        if (LeftOut && known[i] == 2) continue;
        const int sx = std::clamp(xs - k + i, 0, L.w - 1);
        if (!L.known(sx, sy)) {
            if (!partial || !known[i]) return false;
            ++missing;
            continue;
        }
        if (!known[i]) continue;
        const unsigned char* a = L.pixel(sx, sy);
        const int d0 = int(a[0]) - int(b[3 * i]), d1 = int(a[1]) - int(b[3 * i + 1]),
                  d2 = int(a[2]) - int(b[3 * i + 2]);
        cost += d0 * d0 + d1 * d1 + d2 * d2;
    }
    return true;
}

// Whether a window weighed row by row can still come under best. The pairs
// left can only fall and the cost only rise: it cannot once the scaled cost
// reaches best, or fewer than half the pairs remain.
LARKFEN_LINE_INLINE bool mayStillWin(const Target& t, int cost, int missing, int best)
{
    if (cost >= best) return false;
    if (!missing) return true;
    const int pairs = t.knownCount - missing;
    return 2 * pairs >= t.knownCount && (long long)cost * t.knownCount < (long long)best * pairs;
}

// The cost of a window weighed whole, scaled to the target's known count
// over the pairs that remain; INT_MAX where it reaches best.
LARKFEN_LINE_INLINE int wholeCost(const Target& t, int cost, int missing, int best)
{
    if (missing == 0) return cost;
    const int pairs = t.knownCount - missing;
    if (2 * pairs < t.knownCount) return INT_MAX;
    const long long scaled = (long long)cost * t.knownCount / pairs;
    return scaled >= best ? INT_MAX : int(scaled);
}

// The cost of the window around the source centre against the target's known
// pixels; INT_MAX when a source pixel is unknown or the cost reaches best.
// clampSource also clamps the source pixels to the level. With partial, a
// source pixel may be unknown where the target's is known: the window is
// weighed on the pixels known in both, scaled to the target's known count,
// and at least half of those must remain. Pixels the target leaves out are
// never read. With Chunked, the rows of a source inside the level and
// without missing pixels are summed sixteen bytes at a time: every sum and
// every early end is the plain loop's. Inlined into a loop over many
// centres (the refinement's), whose target and bounds then stay in
// registers from one centre to the next. Groups and Chunks, when not 0, are
// the target's counts fixed when compiled: the loops over them then take no
// branch that the early ends' history could mispredict; with two groups
// (the target paired), both are weighed at once.
template <bool LeftOut, bool ClampSource, bool Chunked, int Groups = 0, int Chunks = 0>
LARKFEN_LINE_INLINE int windowCostInline(const Level& L, int xs, int ys, const Target& t, int best,
                                         bool partial)
{
    const int k = t.k, side = 2 * k + 1;
    const int groups = Groups ? Groups : t.groups, chunks = Chunks ? Chunks : t.chunks;
    const bool inside = xs >= k && ys >= k && xs + k < L.w && ys + k < L.h;
    int cost = 0, missing = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const unsigned char* ruling = partial ? t.unknown.data() : t.needed.data();
#endif
    for (int j = 0; j < side; ++j) {
        const unsigned char* known = &t.known[std::size_t(j) * side];
        const unsigned char* b = &t.image[3 * std::size_t(j) * side];
        if (inside || !ClampSource) {
            const std::size_t row = std::size_t(ys - k + j) * L.w + std::size_t(xs - k);
            const unsigned char* mask = L.mask + row;
            const unsigned char* a = L.image + 3 * row;
            bool plain = true;
#if defined(__SSE2__)
            if (Chunked) {
                // The unknown source pixels of the row, eight at a time.
                bool anyMissing = false;
                if constexpr (Groups == 2) {
                    const std::uint16_t* ruling2 = partial ? t.unknown2.data() : t.needed2.data();
                    const __m128i m = _mm_unpacklo_epi64(
                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask + t.groupAt[0])),
                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask + t.groupAt[1])));
                    const unsigned z = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(m, zero)));
                    if (z & ruling2[j]) return INT_MAX;
                    anyMissing = partial && (z & t.knownBits2[std::size_t(j)]) != 0;
                    // A 9-pixel row with missing source pixels is summed
                    // under the source's known pixels, with no branch on
                    // each pixel. Every unknown source pixel left is known
                    // in the target (the others ruled the source out):
                    // each one is missing.
                    if (Chunks == 2 && !LeftOut && anyMissing) {
                        const unsigned known9 = (~z & 0xffu) | ((~z >> 7) & 0x100u);
                        const NineWeights& nine = nineWeights();
                        const unsigned char* wgt = &t.rowWeight[std::size_t(j) * 32];
                        __m128i sum = _mm_setzero_si128();
                        for (int c = 0; c < 2; ++c) {
                            const int at = t.chunkAt[std::size_t(c)];
                            const __m128i w =
                                _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(wgt + 16 * c)),
                                              _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                  &nine.bytes[known9][16 * c])));
                            sum = _mm_add_epi32(
                                sum,
                                squaredBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at)),
                                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at)), w));
                        }
                        cost += laneSum(sum);
                        missing += nine.missing[known9];
                        plain = false;
                    }
                } else
                    for (int g = 0; g < groups; ++g) {
                        const __m128i m = _mm_loadl_epi64(
                            reinterpret_cast<const __m128i*>(mask + t.groupAt[std::size_t(g)]));
                        const unsigned z = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(m, zero))) & 0xffu;
                        const std::size_t o = std::size_t(j) * groups + g;
                        if (z & ruling[o]) return INT_MAX;
                        anyMissing |= partial && (z & t.knownBits[o]) != 0;
                    }
                if (!anyMissing) {
                    plain = false;
                    const unsigned char* wgt = &t.rowWeight[std::size_t(j) * chunks * 16];
                    __m128i sum = _mm_setzero_si128();
                    for (int c = 0; c < chunks; ++c) {
                        const int at = t.chunkAt[std::size_t(c)];
                        // |u - v| in bytes, then squared and summed in pairs.
                        sum = _mm_add_epi32(
                            sum,
                            squaredBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at)),
                                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(wgt + 16 * c))));
                    }
                    cost += laneSum(sum);
                }
            }
#endif
            if (plain && !rowCost<LeftOut>(mask, a, known, b, side, partial, cost, missing)) return INT_MAX;
        } else if (!clampedRowCost<LeftOut>(L, xs, ys - k + j, k, known, b, side, partial, cost, missing))
            return INT_MAX;
        if (!mayStillWin(t, cost, missing, best)) return INT_MAX;
    }
    return wholeCost(t, cost, missing, best);
}

#if defined(__GNUC__) && defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#define LARKFEN_LINE_HAVE_WIDE 1
#define LARKFEN_LINE_WIDE inline __attribute__((always_inline, target("avx2")))

// squaredBytes and laneSum 32 bytes at a time, for the weighings below.
LARKFEN_LINE_WIDE __m256i squaredBytes(__m256i u, __m256i v, __m256i w)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i d = _mm256_and_si256(_mm256_sub_epi8(_mm256_max_epu8(u, v), _mm256_min_epu8(u, v)), w);
    const __m256i lo = _mm256_unpacklo_epi8(d, zero), hi = _mm256_unpackhi_epi8(d, zero);
    return _mm256_add_epi32(_mm256_madd_epi16(lo, lo), _mm256_madd_epi16(hi, hi));
}

LARKFEN_LINE_WIDE int laneSum(__m256i sum)
{
    return laneSum(_mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1)));
}

// True when the processor runs the AVX2 weighing below.
inline bool wideWeighing()
{
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}

// The cost windowCostInline gives a target laid out wide, without partial
// weighing and with no left-out pixels (the window's own match), its rows
// summed 32 bytes at a time: the same sums and early ends. Groups and
// Chunks, when not 0, are the target's counts of groups and of wide chunks
// fixed when compiled. Call only where wideWeighing() holds.
template <int Groups = 0, int Chunks = 0>
LARKFEN_LINE_WIDE int wideWindowCost(const Level& L, int xs, int ys, const Target& t, int best)
{
    const int k = t.k, side = 2 * k + 1;
    const int groups = Groups ? Groups : t.groups, chunks = Chunks ? Chunks : t.wideChunks;
    const bool inside = xs >= k && ys >= k && xs + k < L.w && ys + k < L.h;
    const __m128i zero = _mm_setzero_si128();
    const __m256i zero256 = _mm256_setzero_si256();
    int cost = 0;
    for (int j = 0; j < side; ++j) {
        const unsigned char* b = &t.image[3 * std::size_t(j) * side];
        if (inside) {
            const std::size_t row = std::size_t(ys - k + j) * L.w + std::size_t(xs - k);
            const unsigned char* mask = L.mask + row;
            const unsigned char* a = L.image + 3 * row;
            // With no left-out pixels and no partial weighing any unknown
            // source pixel rules the source out: at the fixed sizes the row's
            // mask is tested in two loads, flush with its ends.
            if constexpr (Groups == 5 && Chunks == 4) {
                const __m256i m0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask));
                const __m256i m1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + side - 32));
                if (_mm256_movemask_epi8(
                        _mm256_or_si256(_mm256_cmpeq_epi8(m0, zero256), _mm256_cmpeq_epi8(m1, zero256))))
                    return INT_MAX;
            } else if constexpr (Groups == 4 && Chunks == 3) {
                const __m128i m0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask));
                const __m128i m1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + side - 16));
                if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(m0, zero), _mm_cmpeq_epi8(m1, zero))))
                    return INT_MAX;
            } else
                for (int g = 0; g < groups; ++g) {
                    const __m128i m =
                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask + t.groupAt[std::size_t(g)]));
                    const unsigned z = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(m, zero)));
                    if (z & t.needed[std::size_t(j) * groups + g]) return INT_MAX;
                }
            const unsigned char* wgt = &t.wideWeight[std::size_t(j) * chunks * 32];
            __m256i sum = zero256;
            for (int c = 0; c < chunks; ++c) {
                const int at = t.wideAt[std::size_t(c)];
                const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + at));
                const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + at));
                sum = _mm256_add_epi32(
                    sum,
                    squaredBytes(u, v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wgt + 32 * c))));
            }
            cost += laneSum(sum);
        } else {
            int missing = 0;
            if (!clampedRowCost<false>(L, xs, ys - k + j, k, &t.known[std::size_t(j) * side], b, side,
                                       /*partial=*/false, cost, missing))
                return INT_MAX;
        }
        if (cost >= best) return INT_MAX;
    }
    return cost;
}

template <int Groups = 0, int Chunks = 0>
__attribute__((target("avx2"))) int wideWindowCostOf(const Level& L, int xs, int ys, const Target& t,
                                                     int best)
{
    return wideWindowCost<Groups, Chunks>(L, xs, ys, t, best);
}

// windowCostInline for a paired target of two groups and two chunks (the
// default patch, side 9), its row's two chunks weighed as one of 32 bytes:
// the same sums, counts and early ends. Call only where wideWeighing() holds.
template <bool LeftOut, bool ClampSource>
LARKFEN_LINE_WIDE int widePairCost(const Level& L, int xs, int ys, const Target& t, int best, bool partial)
{
    // Two groups and two chunks hold only a side of 9: the second group and
    // chunk start at pixel 1 and byte 11, and every count is fixed.
    constexpr int k = 4, side = 9, group1 = 1, chunk1 = 11;
    const bool inside = xs >= k && ys >= k && xs + k < L.w && ys + k < L.h;
    const std::uint16_t* ruling2 = partial ? t.unknown2.data() : t.needed2.data();
    const __m128i zero = _mm_setzero_si128();
    int cost = 0, missing = 0;
    for (int j = 0; j < side; ++j) {
        const unsigned char* known = &t.known[std::size_t(j) * side];
        const unsigned char* b = &t.image[3 * std::size_t(j) * side];
        if (inside || !ClampSource) {
            const std::size_t row = std::size_t(ys - k + j) * L.w + std::size_t(xs - k);
            const unsigned char* mask = L.mask + row;
            const unsigned char* a = L.image + 3 * row;
            const __m128i m =
                _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask)),
                                   _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask + group1)));
            const unsigned z = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(m, zero)));
            if (z & ruling2[j]) return INT_MAX;
            const bool anyMissing = partial && (z & t.knownBits2[std::size_t(j)]) != 0;
            if (LeftOut && anyMissing) {
                if (!rowCost<LeftOut>(mask, a, known, b, side, partial, cost, missing)) return INT_MAX;
            } else {
                __m256i w =
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&t.rowWeight[std::size_t(j) * 32]));
                if (anyMissing) {
                    // As windowCostInline: each unknown source pixel left is missing.
                    const unsigned known9 = (~z & 0xffu) | ((~z >> 7) & 0x100u);
                    const NineWeights& nine = nineWeights();
                    w = _mm256_and_si256(
                        w, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(nine.bytes[known9])));
                    missing += nine.missing[known9];
                }
                const __m256i u = _mm256_inserti128_si256(
                    _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b))),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + chunk1)), 1);
                const __m256i v = _mm256_inserti128_si256(
                    _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a))),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + chunk1)), 1);
                cost += laneSum(squaredBytes(u, v, w));
            }
        } else if (!clampedRowCost<LeftOut>(L, xs, ys - k + j, k, known, b, side, partial, cost, missing))
            return INT_MAX;
        if (!mayStillWin(t, cost, missing, best)) return INT_MAX;
    }
    return wholeCost(t, cost, missing, best);
}

template <bool LeftOut, bool ClampSource>
__attribute__((target("avx2"))) int widePairCostOf(const Level& L, int xs, int ys, const Target& t, int best,
                                                   bool partial)
{
    return widePairCost<LeftOut, ClampSource>(L, xs, ys, t, best, partial);
}
#endif

template <bool LeftOut, bool ClampSource, bool Chunked, int Groups = 0, int Chunks = 0>
int windowCostOf(const Level& L, int xs, int ys, const Target& t, int best, bool partial)
{
    return windowCostInline<LeftOut, ClampSource, Chunked, Groups, Chunks>(L, xs, ys, t, best, partial);
}

// The plain loop, which the chunked weighing must match byte for byte.
inline int plainWindowCost(const Level& L, int xs, int ys, const Target& t, int best, bool clampSource,
                           bool partial = false)
{
    if (clampSource)
        return t.leftOut ? windowCostOf<true, true, false>(L, xs, ys, t, best, partial)
                         : windowCostOf<false, true, false>(L, xs, ys, t, best, partial);
    return t.leftOut ? windowCostOf<true, false, false>(L, xs, ys, t, best, partial)
                     : windowCostOf<false, false, false>(L, xs, ys, t, best, partial);
}

// One loop per case, fixed when compiled: the common targets' loop stays
// free of the test for left-out pixels (a few per cent of the tool's
// instructions otherwise). Windows narrower than a chunk take the plain loop.
inline int windowCost(const Level& L, int xs, int ys, const Target& t, int best, bool clampSource,
                      bool partial = false)
{
    if (t.chunks == 0) return plainWindowCost(L, xs, ys, t, best, clampSource, partial);
    if (clampSource)
        return t.leftOut ? windowCostOf<true, true, true>(L, xs, ys, t, best, partial)
                         : windowCostOf<false, true, true>(L, xs, ys, t, best, partial);
    return t.leftOut ? windowCostOf<true, false, true>(L, xs, ys, t, best, partial)
                     : windowCostOf<false, false, true>(L, xs, ys, t, best, partial);
}

} // namespace LineWindow
} // namespace Filters
} // namespace Document
} // namespace Qorva
