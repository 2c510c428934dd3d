// The contiguous magic wand's condition over the source's tiles.
#include "raster/select/cMagicWand.h"

#include "raster/select/WandSource.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Qorva {
namespace DataStorage {

namespace {

// Bit i set where the sample row[i] is within tol of seed, for the 64 samples
// of a tile row: the per-row test the fill asks once instead of one call per element.
template <class T> std::uint64_t withinBits(const T* row, T seed, T tol)
{
    unsigned char ok[64];
    for (int i = 0; i < 64; ++i)
        ok[i] = WandSample<T>::within(row[i], seed, tol) ? 0xFF : 0;
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    // Each pass packs 16 flags and shifts them to their place: sample 37 is byte 5 of block 2, so
    // it lands on bit 5 + 32 = 37.
    for (int k = 0; k < 4; ++k) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ok + 16 * k));
        bits |= std::uint64_t(static_cast<unsigned int>(_mm_movemask_epi8(x))) << (16 * k);
    }
#else
    for (int i = 0; i < 64; ++i)
        bits |= std::uint64_t(ok[i] & 1) << i;
#endif
    return bits;
}

#if defined(__SSE2__)
// 8 bits: |a - seed| <= tol is seed - tol <= a <= seed + tol on the clamped
// range, which unsigned byte minimum and maximum test sixteen at a time.
template <>
std::uint64_t withinBits<unsigned char>(const unsigned char* row, unsigned char seed, unsigned char tol)
{
    // Both bounds are clamped before the narrowing cast, which would otherwise wrap: seed 250 with
    // tol 20 gives hi 255, not 270 cut down to 14; seed 10 gives lo 0 and hi 30.
    const __m128i lo = _mm_set1_epi8(static_cast<char>(seed > tol ? seed - tol : 0));
    const __m128i hi = _mm_set1_epi8(static_cast<char>(255 - seed > tol ? seed + tol : 255));
    std::uint64_t bits = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16 * k));
        // x is at least lo when max(x, lo) is x, and at most hi when min(x, hi) is x. SSE2
        // compares bytes for order only as signed, which would put 128..255 below 0.
        const __m128i in =
            _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(x, lo), x), _mm_cmpeq_epi8(_mm_min_epu8(x, hi), x));
        bits |= std::uint64_t(static_cast<unsigned int>(_mm_movemask_epi8(in))) << (16 * k);
    }
    return bits;
}
#endif

} // namespace

// The cursors, buffers and seed colours run in parallel, one entry per channel of the list. The
// buffers stay null until prepareTile and the colours stay T() until prepareSeed, so both must run
// before elements are tested.
template <class T, class Source>
cMagicWand<T, Source>::cMagicWand(DataChannel* map, const Source* source, const ChannelSet& channels,
                                  T tolerance)
    : cSeedWave(map), m_tolerance(tolerance)
{
    const std::vector<const DataChannel*> list =
        wandChannels(*source, channels, WandSample<T>::type, map->size());
    m_seedColor.assign(list.size(), T());
    m_buffers.assign(list.size(), nullptr);
    m_cursors.reserve(list.size());
    for (const DataChannel* c : list)
        m_cursors.emplace_back(c, -1);
}

template <class T, class Source> cMagicWand<T, Source>::~cMagicWand() = default;

// Tests p in the tile last given to prepareTile; only the low six bits of each coordinate count,
// so (70, 130) reads row 2, column 6, index 134.
template <class T, class Source> bool cMagicWand<T, Source>::isCondition(const PointT<int>& p) const
{
    const unsigned int pos = static_cast<unsigned int>(((p.y & 63) << 6) | (p.x & 63));
    for (std::size_t i = 0; i < m_buffers.size(); ++i)
        if (!WandSample<T>::within(m_buffers[i][pos], m_seedColor[i], m_tolerance)) return false;
    return true;
}

// Bit i stands for column i of the tile row, whatever start.x is. Channels can only clear
// candidate bits, so the loop stops once none is left.
template <class T, class Source>
std::uint64_t cMagicWand<T, Source>::rowCondition(const PointT<int>& start, std::uint64_t candidates) const
{
    const unsigned int row = static_cast<unsigned int>((start.y & 63) << 6);
    for (std::size_t i = 0; i < m_buffers.size() && candidates; ++i)
        candidates &= withinBits<T>(m_buffers[i] + row, m_seedColor[i], m_tolerance);
    return candidates;
}

template <class T, class Source> bool cMagicWand<T, Source>::isTileMonotone(int tile) const
{
    for (const DataChannel::TileReadOnly& c : m_cursors)
        if (!c.channel()->isTileMonotone(tile)) return false;
    return true;
}

// Valid only where isTileMonotone holds, since one value per channel stands for the whole tile; it
// needs no prepareTile.
template <class T, class Source> bool cMagicWand<T, Source>::isTileCondition(int tile) const
{
    for (std::size_t i = 0; i < m_cursors.size(); ++i) {
        T value;
        m_cursors[i].channel()->getTileMonotoneValue(tile, &value);
        if (!WandSample<T>::within(value, m_seedColor[i], m_tolerance)) return false;
    }
    return true;
}

template <class T, class Source> void cMagicWand<T, Source>::prepareTile(int tile)
{
    for (std::size_t i = 0; i < m_cursors.size(); ++i) {
        m_cursors[i].switchTo(tile);
        m_buffers[i] = reinterpret_cast<const T*>(m_cursors[i].data());
    }
}

// Reads through the channels rather than the cursors, so the prepared tile and its buffers stay as
// they are.
template <class T, class Source> void cMagicWand<T, Source>::prepareSeed(const PointT<int>& seed)
{
    for (std::size_t i = 0; i < m_cursors.size(); ++i)
        m_seedColor[i] = m_cursors[i].channel()->template getElementT<T>(seed);
}

// The member bodies are defined here, so a further sample type or source needs its own line to
// link.
template class cMagicWand<unsigned char, PixelPlane>;
template class cMagicWand<unsigned short, PixelPlane>;
template class cMagicWand<float, PixelPlane>;
template class cMagicWand<unsigned char, DataPyramid>;
template class cMagicWand<unsigned short, DataPyramid>;
template class cMagicWand<float, DataPyramid>;

} // namespace DataStorage
} // namespace Qorva
