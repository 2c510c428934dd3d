// The tile-row writer: the write cursors opened once, every row converted
// into them piece by piece, and the rows never written given back their
// value when the cursors close.
#include "color/planes/TileRowWriter.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/convert/ConvertMemory.h"
#include "pixels/convert/SplitSamples8.h"
#include "pixels/core/FillBySample.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <immintrin.h>
#define QORVA_STREAMING_STORES 1
#endif

namespace Qorva {
namespace DataStorage {

namespace {

constexpr int Side = DataChannel::TileSide;

#ifdef QORVA_STREAMING_STORES
template <bool Streaming>
int splitWords(const unsigned char* src, unsigned char* const* dst, int n, int width);
#endif

// The samples of `width` pixels of n samples of type E, each into its own
// channel's row: one read of the pixels, every channel written in the same
// pass. Unaligned access through memcpy, which compiles to plain moves.
// Always inlined, so that each constant count below gets its own loop.
template <class E>
[[gnu::always_inline]] inline void splitSamples(const unsigned char* src, unsigned char* const* dst, int n,
                                                int width, bool streaming)
{
    int first = 0;
#ifdef QORVA_STREAMING_STORES
    // Wide samples bypass the cache on their way to tiles used before: an
    // image's tiles are far larger than the cache, and a store that goes
    // through it first reads the line it writes from memory.
    if constexpr (sizeof(E) == 4) {
        if (streaming) {
            for (int i = splitWords<true>(src, dst, n, width); i < width; ++i)
                for (int c = 0; c < n; ++c) {
                    int v;
                    std::memcpy(&v, src + (std::size_t(i) * n + c) * 4, 4);
                    _mm_stream_si32(reinterpret_cast<int*>(dst[c] + std::size_t(i) * 4), v);
                }
            return;
        }
        first = splitWords<false>(src, dst, n, width);
    }
#else
    (void)streaming;
#endif
    for (int i = first; i < width; ++i)
        for (int c = 0; c < n; ++c)
            std::memcpy(dst[c] + std::size_t(i) * sizeof(E), src + (std::size_t(i) * n + c) * sizeof(E),
                        sizeof(E));
}

#ifdef QORVA_STREAMING_STORES
// Three or four 8- or 16-bit samples a pixel, the layouts of most pages a
// file reader hands over, split with byte shuffles: 16 bytes of each channel
// a step, the pixels left over by the scalar loop. Chosen at run time, as the
// baseline processor has no byte shuffle.

// For each of the three source vectors of 48 bytes, the shuffle that moves
// its bytes of channel c into their places (0x80: none).
struct Shuffles3
{
    __m128i masks[3][3]; // [channel][source vector]
    explicit Shuffles3(int sampleBytes)
    {
        for (int c = 0; c < 3; ++c)
            for (int v = 0; v < 3; ++v) {
                alignas(16) unsigned char m[16];
                for (int k = 0; k < 16; ++k) {
                    const int sample = k / sampleBytes, byte = k % sampleBytes;
                    const int from = (sample * 3 + c) * sampleBytes + byte - 16 * v;
                    m[k] = from >= 0 && from < 16 ? (unsigned char)from : 0x80;
                }
                masks[c][v] = _mm_load_si128(reinterpret_cast<const __m128i*>(m));
            }
    }
};

// Streaming: the stores bypass the cache, for 4-byte samples (see splitWords).
template <class E, bool Streaming = false>
__attribute__((target("ssse3"))) int splitThreeSsse3(const unsigned char* src, unsigned char* const* dst,
                                                     int width)
{
    static const Shuffles3 shuffles(int(sizeof(E)));
    constexpr int step = 16 / int(sizeof(E)); // pixels a step
    int i = 0;
    for (; i + step <= width; i += step) {
        const unsigned char* p = src + std::size_t(i) * 3 * sizeof(E);
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        for (int c = 0; c < 3; ++c) {
            const __m128i out = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(v0, shuffles.masks[c][0]),
                                                          _mm_shuffle_epi8(v1, shuffles.masks[c][1])),
                                             _mm_shuffle_epi8(v2, shuffles.masks[c][2]));
            __m128i* to = reinterpret_cast<__m128i*>(dst[c] + std::size_t(i) * sizeof(E));
            if constexpr (Streaming)
                _mm_stream_si128(to, out);
            else
                _mm_storeu_si128(to, out);
        }
    }
    return i;
}

template <class E>
__attribute__((target("ssse3"))) int splitFourSsse3(const unsigned char* src, unsigned char* const* dst,
                                                    int width)
{
    // 8-bit rows take the shared sample kernels; this one splits 16-bit
    // samples. Each vector's samples grouped by channel, four bytes of each;
    // then the 4 x 4 transpose of those groups.
    static_assert(sizeof(E) == 2, "16-bit samples only");
    alignas(16) static const unsigned char group16[16] = {0, 1, 8,  9,  2, 3, 10, 11,
                                                          4, 5, 12, 13, 6, 7, 14, 15};
    const __m128i group = _mm_load_si128(reinterpret_cast<const __m128i*>(group16));
    constexpr int step = 16 / int(sizeof(E));
    int i = 0;
    for (; i + step <= width; i += step) {
        const unsigned char* p = src + std::size_t(i) * 4 * sizeof(E);
        const __m128i t0 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), group);
        const __m128i t1 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), group);
        const __m128i t2 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32)), group);
        const __m128i t3 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48)), group);
        const __m128i a = _mm_unpacklo_epi32(t0, t1), b = _mm_unpacklo_epi32(t2, t3);
        const __m128i c = _mm_unpackhi_epi32(t0, t1), d = _mm_unpackhi_epi32(t2, t3);
        const std::size_t at = std::size_t(i) * sizeof(E);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst[0] + at), _mm_unpacklo_epi64(a, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst[1] + at), _mm_unpackhi_epi64(a, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst[2] + at), _mm_unpacklo_epi64(c, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst[3] + at), _mm_unpackhi_epi64(c, d));
    }
    return i;
}

// A vector store, bypassing the cache when Streaming.
template <bool Streaming> inline void storeVector(unsigned char* to, __m128i v)
{
    if constexpr (Streaming)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to), v);
    else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
}

// The pixels from the first that three or four 4-byte samples a pixel split
// into with vector steps of four pixels, with Streaming their stores
// bypassing the cache as the samples' scalar stores do; 0 where the steps do
// not apply. A sample at a time, the split took nearly half of a float load.
// Streaming vector stores need each channel's row on a 16-byte boundary,
// which tile memory gives unless a caller points into a tile's row.
template <bool Streaming>
int splitWords(const unsigned char* src, unsigned char* const* dst, int n, int width)
{
    if (n != 3 && n != 4) return 0;
    for (int c = 0; c < n && Streaming; ++c)
        if (reinterpret_cast<std::uintptr_t>(dst[c]) % 16 != 0) return 0;
    if (n == 3) {
        static const bool ssse3 = __builtin_cpu_supports("ssse3");
        return ssse3 ? splitThreeSsse3<std::uint32_t, Streaming>(src, dst, width) : 0;
    }
    int i = 0;
    for (; i + 4 <= width; i += 4) {
        // The 4 x 4 transpose of four pixels' samples.
        const unsigned char* p = src + std::size_t(i) * 16;
        const __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i t2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        const __m128i t3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
        const __m128i a = _mm_unpacklo_epi32(t0, t1), b = _mm_unpacklo_epi32(t2, t3);
        const __m128i c = _mm_unpackhi_epi32(t0, t1), d = _mm_unpackhi_epi32(t2, t3);
        const std::size_t at = std::size_t(i) * 4;
        storeVector<Streaming>(dst[0] + at, _mm_unpacklo_epi64(a, b));
        storeVector<Streaming>(dst[1] + at, _mm_unpackhi_epi64(a, b));
        storeVector<Streaming>(dst[2] + at, _mm_unpacklo_epi64(c, d));
        storeVector<Streaming>(dst[3] + at, _mm_unpackhi_epi64(c, d));
    }
    return i;
}

// The pixels the shuffles split, from the first; 0 where they do not apply.
// 8-bit rows take the shared sample kernels (splitRow), so only 16-bit rows
// come here.
template <class E> int splitShuffled(const unsigned char* src, unsigned char* const* dst, int n, int width)
{
    if constexpr (sizeof(E) != 2) {
        return 0;
    } else {
        static const bool ssse3 = __builtin_cpu_supports("ssse3");
        if (!ssse3) return 0;
        if (n == 3) return splitThreeSsse3<E>(src, dst, width);
        if (n == 4) return splitFourSsse3<E>(src, dst, width);
        return 0;
    }
}
#else
template <class E> int splitShuffled(const unsigned char*, unsigned char* const*, int, int)
{
    return 0;
}
#endif

// The common sample counts as constants, which the compiler unrolls.
// `streaming` lets the 8-bit and the 4-byte samples bypass the cache.
template <class E>
void splitRow(const unsigned char* src, unsigned char* const* dst, int n, int width, bool streaming)
{
    // 8-bit RGB and CMYK, the rows of most files, have a shuffled version,
    // which may also bypass the cache on the way to the tiles.
    if constexpr (sizeof(E) == 1) {
        if (n == 3 || n == 4) return splitSamples8(src, dst, n, width, streaming);
    }
    if (const int done = splitShuffled<E>(src, dst, n, width)) {
        if (done == width) return;
        unsigned char* rest[PixelFormat::MaxPositions];
        for (int c = 0; c < n; ++c)
            rest[c] = dst[c] + std::size_t(done) * sizeof(E);
        return splitRow<E>(src + std::size_t(done) * n * sizeof(E), rest, n, width - done, streaming);
    }
    switch (n) {
    case 1:
        return splitSamples<E>(src, dst, 1, width, streaming);
    case 2:
        return splitSamples<E>(src, dst, 2, width, streaming);
    case 3:
        return splitSamples<E>(src, dst, 3, width, streaming);
    case 4:
        return splitSamples<E>(src, dst, 4, width, streaming);
    case 5:
        return splitSamples<E>(src, dst, 5, width, streaming);
    default:
        return splitSamples<E>(src, dst, n, width, streaming);
    }
}

// The one column of n rows of a tile a pixel wide (a picture of one column):
// its samples moved one by one, as a split of rows of one pixel would, at
// no call a row.
template <class E>
void splitColumn(const unsigned char* src, std::size_t stride, unsigned char* const* dst, int channels, int n)
{
    for (int p = 0; p < channels; ++p) {
        const unsigned char* from = src + std::size_t(p) * sizeof(E);
        unsigned char* to = dst[p];
        for (int k = 0; k < n; ++k, from += stride, to += std::size_t(Side) * sizeof(E))
            std::memcpy(to, from, sizeof(E));
    }
}

} // namespace

TileRowWriter::Target::Target(DataChannel::TileReadWrite* tile, int position, int cell, int left, int width,
                              const unsigned char* value)
    : tile(tile), position(position), cell(cell), left(left), width(width), restore(value != nullptr)
{
    if (value) std::memcpy(this->value, value, sizeof this->value);
}

namespace {

// Bits begin to end - 1.
std::uint64_t rowBits(int begin, int end)
{
    if (end - begin >= 64) return ~std::uint64_t(0);
    return ((std::uint64_t(1) << (end - begin)) - 1) << begin;
}

} // namespace

TileRowWriter::TileRowWriter(PixelPlane& plane, int top, int rows, const PixelFormat& format)
    : m_format(format), m_rows(std::max(0, std::min(rows, plane.height() - top))), m_firstRow(top % Side),
      m_width(plane.width())
{
    if (top < 0 || (m_firstRow != 0 && m_firstRow + m_rows > Side))
        throw std::invalid_argument("rows beyond one tile row");
    if (m_rows == 0) return;
    const int firstTileRow = top / Side;
    const int across = plane.tilesAcross();
    m_tileRows = (m_firstRow + m_rows + Side - 1) / Side;
    const int cells = across * m_tileRows;
    m_written.assign(std::size_t(cells), 0);
    m_cursors.resize(std::size_t(format.count) * std::size_t(cells));
    m_targets.reserve(m_cursors.size());
    std::vector<DataChannel::TileReadWrite::Contents> contents(static_cast<std::size_t>(cells));
    // Whole tile rows, whose one-value tiles need not be copied.
    const bool anyWhole = m_firstRow == 0 && m_rows >= Side;
    try {
        for (int p = 0; p < format.count; ++p) {
            const int c = format.descriptors[p].channel;
            // A channel named twice is written from its first position, as setData does.
            if (c == ChannelNone || format.indexOf[c] != p || !plane.hasChannel(c)) continue;
            // Not the write-only access: rows left unwritten keep their tiles.
            DataChannel* channel = plane.channelReadWrite(c);
            if (!channel) continue;
            const bool converts =
                convertMemory(nullptr, nullptr, channel->type(), format.descriptors[p].type, 0);
            // The one-value tiles are looked up 32 at a time, each lookup
            // under the channel's table lock, which the writers of the other
            // tile rows need as well.
            std::uint32_t words[32] = {};
            std::uint32_t oneValue = 0;
            DataChannel::TileReadWrite* const cursors = &m_cursors[m_targets.size()];
            for (int cell = 0; cell < cells; ++cell) {
                const int column = cell % across;
                const int left = column * Side;
                const int width = std::min(Side, plane.width() - left);
                const int index = firstTileRow * across + cell;
                const bool wholeRows = anyWhole && coveredRows(cell / across) == ~std::uint64_t(0);
                // A plane narrower than a tile has none to look up.
                if (converts && anyWhole && plane.width() >= Side && cell % 32 == 0)
                    oneValue = channel->peekTileMonotoneValues(index, 32, words, nullptr);
                unsigned char value[sizeof Target::value];
                static_assert(sizeof value == sizeof words[0], "a tile's value is one word");
                const bool restore = converts && wholeRows && width == Side && (oneValue >> (cell % 32) & 1);
                if (restore) std::memcpy(value, &words[cell % 32], sizeof value);
                contents[std::size_t(cell)] = restore ? DataChannel::TileReadWrite::DiscardContents
                                                      : DataChannel::TileReadWrite::KeepContents;
                m_targets.emplace_back(&cursors[cell], p, cell, left, width, restore ? value : nullptr);
            }
            // The tiles open together (the cells' tiles follow each other in
            // the table): one by one, the threads writing other tile rows
            // would queue for the table and the tile memory at every tile.
            DataChannel::TileReadWrite::openMany(channel, firstTileRow * across, cells,
                                                 DataChannel::TileReadWrite::EagerMonotone, contents.data(),
                                                 cursors);
        }
        m_columns = across;
        m_cells = cells;
        m_splitSize = plainSplitSize();
    } catch (...) {
        // The cursors opened so far close with their tiles as they were.
        m_columns = across;
        m_cells = cells;
        restoreUnwritten();
        throw;
    }
}

TileRowWriter::~TileRowWriter()
{
    restoreUnwritten();
    // The one-value test of a tile as its cursor closes reads the whole tile
    // back from memory (the split wrote it past the cache); the rows already
    // told most tiles apart.
    for (Target& target : m_targets)
        if (target.varied) target.tile->markVaried();
    // Together, the tiles of a channel that close into one-value tiles go to
    // its table in one step: one by one, a narrow picture's writers would
    // queue for the table and the cache at every tile.
    DataChannel::TileReadWrite::closeMany(m_cursors.data(), int(m_cursors.size()));
}

std::uint64_t TileRowWriter::coveredRows(int t) const
{
    const int begin = t == 0 ? m_firstRow : 0;
    const int end = std::min(Side, m_firstRow + m_rows - t * Side);
    return rowBits(begin, end);
}

void TileRowWriter::noteVariedRows(int cell, int first, int last, const unsigned char* src,
                                   std::size_t stride)
{
    const std::uint64_t span = rowBits(first, last);
    const int es = m_splitSize, pixel = m_format.pixelSize;
    const int width = m_targets[std::size_t(cell)].width;
    if (width < 2) return;
    const std::size_t lastPixel = std::size_t(width - 1) * std::size_t(pixel);
    for (int p = 0; p < m_format.count; ++p) {
        Target& target = m_targets[std::size_t(p) * m_cells + cell];
        // A row that showed it and is not written again still shows it.
        if (target.varied & ~span) continue;
        target.varied &= ~span;
        // The first, second and last sample of a row: a photograph's tiles
        // differ there in their first row; a tile that shows nothing is read
        // back as before.
        const unsigned char* row = src + std::size_t(p) * es;
        for (int k = first; k < last; ++k, row += stride)
            if (std::memcmp(row, row + pixel, std::size_t(es)) != 0 ||
                std::memcmp(row, row + lastPixel, std::size_t(es)) != 0) {
                target.varied |= std::uint64_t(1) << k;
                break;
            }
    }
}

void TileRowWriter::restoreUnwritten()
{
    bool whole = true;
    for (int cell = 0; cell < m_cells && whole; ++cell)
        whole = m_written[std::size_t(cell)] == coveredRows(cell / m_columns);
    if (whole) return;
    for (Target& target : m_targets) {
        unsigned char* data = target.tile->data();
        if (!target.restore || !data) continue;
        const int es = target.tile->channel()->elementSize();
        const std::uint64_t unwritten =
            coveredRows(target.cell / m_columns) & ~m_written[std::size_t(target.cell)];
        for (int r = 0; r < Side; ++r)
            if (unwritten >> r & 1)
                fillBySample2D(data + std::size_t(r) * Side * es, target.value, es, Side, 1, Side * es);
    }
}

int TileRowWriter::plainSplitSize() const
{
    const int n = m_format.count;
    if (n < 1 || m_targets.size() != std::size_t(n) * std::size_t(m_cells)) return 0;
    const int es = m_format.pixelSize / n;
    if (es != 1 && es != 2 && es != 4) return 0;
    for (std::size_t k = 0; k < m_targets.size(); ++k) {
        const Target& target = m_targets[k];
        const DataChannel* channel = target.tile->channel();
        const int p = int(k / std::size_t(m_cells));
        if (target.position != p || m_format.offsets[p] != p * es || !target.tile->data() ||
            channel->type() != m_format.descriptors[p].type || channel->elementSize() != es)
            return 0;
    }
    return es;
}

void TileRowWriter::getRow(int r, void* pixels)
{
    if (r < 0 || r >= m_rows) return;
    unsigned char* const out = static_cast<unsigned char*>(pixels);
    const int y = m_firstRow + r, t = y / Side, inTile = y % Side;
    const std::size_t row = std::size_t(inTile) * Side;
    const int channels = m_format.count;
    auto writtenAt = [&](const Target& target) {
        return bool(m_written[std::size_t(target.cell)] >> inTile & 1);
    };
    if (m_splitSize != 1 || (channels != 3 && channels != 4)) {
        for (Target& target : m_targets)
            if (target.cell / m_columns == t) getTargetRow(target, writtenAt(target), row, out);
        return;
    }
    // The plain 8-bit layouts of three or four samples join their channels
    // with the shared kernel, unless a tile's row still stands for its one
    // value.
    for (int column = 0; column < m_columns; ++column) {
        const int cell = t * m_columns + column;
        const unsigned char* src[PixelFormat::MaxPositions];
        const bool written = m_written[std::size_t(cell)] >> inTile & 1;
        bool joined = true;
        for (int p = 0; p < channels; ++p) {
            const Target& target = m_targets[std::size_t(p) * m_cells + cell];
            joined = joined && !(target.restore && !written);
            src[p] = target.tile->data() + row;
        }
        const Target& head = m_targets[std::size_t(cell)];
        if (joined) {
            joinSamples8(src, out + std::size_t(head.left) * m_format.pixelSize, channels, head.width);
            continue;
        }
        for (int p = 0; p < channels; ++p)
            getTargetRow(m_targets[std::size_t(p) * m_cells + cell], written, row, out);
    }
}

void TileRowWriter::getTargetRow(Target& target, bool written, std::size_t row, unsigned char* out)
{
    const DataChannel* channel = target.tile->channel();
    const int es = channel->elementSize();
    unsigned char* at =
        out + std::size_t(target.left) * m_format.pixelSize + std::size_t(m_format.offsets[target.position]);
    const int type = m_format.descriptors[target.position].type;
    if (target.restore && !written) {
        // The tile was not copied: the row holds its one value.
        convertMemory(at, target.value, type, channel->type(), target.width, m_format.pixelSize, 0);
        return;
    }
    const unsigned char* data = target.tile->data();
    if (!data) return;
    convertMemory(at, data + row * std::size_t(es), type, channel->type(), target.width, m_format.pixelSize,
                  es);
}

void TileRowWriter::setRow(int r, const void* pixels)
{
    setRows(r, 1, pixels, 0);
}

void TileRowWriter::setRows(int r, int count, const void* pixels, std::size_t stride)
{
    // Rows outside the writer's are skipped, the others written.
    const int first = std::max(r, 0), last = std::min(r + count, m_rows);
    if (first >= last) return;
    writeColumns(first, last, 0, m_columns,
                 static_cast<const unsigned char*>(pixels) + std::size_t(first - r) * stride, stride);
}

void TileRowWriter::setColumns(int r, int count, int left, int width, const void* pixels, std::size_t stride)
{
    const int right = left + width;
    if (left < 0 || width < 0 || left % Side != 0 || right > m_width ||
        (right % Side != 0 && right != m_width))
        throw std::invalid_argument("columns not of whole tiles");
    const int first = std::max(r, 0), last = std::min(r + count, m_rows);
    if (first >= last || width == 0) return;
    writeColumns(first, last, left / Side, (right + Side - 1) / Side,
                 static_cast<const unsigned char*>(pixels) + std::size_t(first - r) * stride, stride);
}

void TileRowWriter::writeColumns(int first, int last, int begin, int end, const unsigned char* rows,
                                 std::size_t stride)
{
    // The rows of each of the writer's tile rows in turn.
    for (int y = first; y < last;) {
        const int t = (m_firstRow + y) / Side;
        const int next = std::min(last, (t + 1) * Side - m_firstRow);
        const int inTile = (m_firstRow + y) % Side;
        writeSpan(t, inTile, inTile + (next - y), begin, end, rows + std::size_t(y - first) * stride, stride);
        y = next;
    }
#ifdef QORVA_STREAMING_STORES
    // Streaming stores are ordered by no later store: in memory before the
    // tiles are handed on.
    if (m_splitSize == 4 || m_splitSize == 1) _mm_sfence();
#endif
}

void TileRowWriter::writeSpan(int t, int first, int last, int begin, int end, const unsigned char* rows,
                              std::size_t stride)
{
    const int n = last - first;
    const std::size_t origin = std::size_t(begin) * Side * std::size_t(m_format.pixelSize);
    // Tile by tile, all rows of one before the next: a row's tiles lie a
    // tile's size apart, so row by row every store would fall in the same
    // few cache sets; down one tile they follow each other.
    if (m_splitSize) {
        const int channels = m_format.count, es = m_splitSize;
        unsigned char* dst[PixelFormat::MaxPositions];
        for (int column = begin; column < end; ++column) {
            const int cell = t * m_columns + column;
            const Target& head = m_targets[std::size_t(cell)];
            // Tiles in memory never written before take plain stores: each
            // page's first touch clears it into the cache, where a store that
            // bypasses the cache would first have to write the cleared line
            // back. Tiles used before are not in the cache, and bypassing it
            // saves reading every line before it is written.
            bool streaming = true;
            for (int p = 0; p < channels; ++p) {
                const DataChannel::TileReadWrite* tile = m_targets[std::size_t(p) * m_cells + cell].tile;
                dst[p] = tile->data() + std::size_t(first) * Side * es;
                if (tile->descriptor()->memoryUntouched()) streaming = false;
            }
            const unsigned char* const columnRows =
                rows + (std::size_t(head.left) * m_format.pixelSize - origin);
            const unsigned char* src = columnRows;
            if (head.width == 1) {
                if (es == 1)
                    splitColumn<std::uint8_t>(src, stride, dst, channels, n);
                else if (es == 2)
                    splitColumn<std::uint16_t>(src, stride, dst, channels, n);
                else
                    splitColumn<std::uint32_t>(src, stride, dst, channels, n);
                noteVariedRows(cell, first, last, columnRows, stride);
                continue;
            }
            if (channels == 1 && (es != 4 || !streaming)) {
                // One channel is a copy a row: the split would cost a
                // column of one pixel several calls a pixel.
                const std::size_t bytes = std::size_t(head.width) * std::size_t(es);
                for (int k = 0; k < n; ++k, src += stride, dst[0] += std::size_t(Side) * es)
                    std::memcpy(dst[0], src, bytes);
                noteVariedRows(cell, first, last, columnRows, stride);
                continue;
            }
            for (int k = 0; k < n; ++k, src += stride) {
                if (es == 1)
                    splitRow<std::uint8_t>(src, dst, channels, head.width, streaming);
                else if (es == 2)
                    splitRow<std::uint16_t>(src, dst, channels, head.width, streaming);
                else
                    splitRow<std::uint32_t>(src, dst, channels, head.width, streaming);
                for (int p = 0; p < channels; ++p)
                    dst[p] += std::size_t(Side) * es;
            }
            noteVariedRows(cell, first, last, columnRows, stride);
        }
    } else {
        for (Target& target : m_targets) {
            const int column = target.cell % m_columns;
            unsigned char* data = target.tile->data();
            if (!data || target.cell / m_columns != t || column < begin || column >= end) continue;
            const DataChannel* channel = target.tile->channel();
            const int es = channel->elementSize();
            convertMemory2D(data + std::size_t(first) * Side * es,
                            rows + (std::size_t(target.left) * m_format.pixelSize - origin) +
                                m_format.offsets[target.position],
                            channel->type(), m_format.descriptors[target.position].type, target.width, n, es,
                            m_format.pixelSize, Side * es, int(stride));
        }
    }
    const std::uint64_t rowsWritten = rowBits(first, last);
    for (int column = begin; column < end; ++column)
        m_written[std::size_t(t * m_columns + column)] |= rowsWritten;
}

bool fillIfOneValue(PixelPlane& plane, const RectT<int>& rect, const void* pixels, std::size_t stride,
                    const PixelFormat& format)
{
    const RectT<int> r = rect & plane.bounds();
    if (r != rect || r.isEmpty() || format.count < 1) return false;
    const std::size_t pixel = std::size_t(format.pixelSize);
    const std::size_t rowBytes = std::size_t(r.width()) * pixel;
    const unsigned char* const first = static_cast<const unsigned char*>(pixels);
    // The pixels against themselves a pixel on: rows that follow each other
    // in memory in one pass, others each against the first.
    const bool packed = stride == rowBytes;
    const std::size_t bytes = packed ? rowBytes * std::size_t(r.height()) : rowBytes;
    if (std::memcmp(first + pixel, first, bytes - pixel) != 0) return false;
    for (int y = 1; y < r.height() && !packed; ++y)
        if (std::memcmp(first + std::size_t(y) * stride, first, rowBytes) != 0) return false;
    // Only samples stored as they stand: a conversion is the writer's.
    DataChannel* channels[PixelFormat::MaxPositions] = {};
    for (int p = 0; p < format.count; ++p) {
        const int c = format.descriptors[p].channel;
        if (c == ChannelNone || format.indexOf[c] != p || !plane.hasChannel(c)) continue;
        DataChannel* channel = plane.channelReadWrite(c);
        if (!channel) continue;
        if (channel->type() != format.descriptors[p].type) return false;
        channels[p] = channel;
    }
    for (int p = 0; p < format.count; ++p)
        if (channels[p]) channels[p]->fillRect(r, first + format.offsets[p]);
    return true;
}

bool holdsOneValue(const PixelPlane& plane, const RectT<int>& rect, const PixelFormat& format, void* pixel)
{
    const RectT<int> r = rect & plane.bounds();
    if (r.isEmpty() || format.count < 1) return false;
    unsigned char* const out = static_cast<unsigned char*>(pixel);
    std::memset(out, 0, std::size_t(format.pixelSize));
    int covered = 0;
    const int across = plane.tilesAcross();
    const int first = (r.top / Side) * across, end = ((r.bottom - 1) / Side + 1) * across;
    for (int p = 0; p < format.count; ++p) {
        // Every byte of the pixel is some channel's sample as it stands:
        // else a row of that pixel may still differ from what the tiles hold.
        const int c = format.descriptors[p].channel;
        if (c == ChannelNone || format.indexOf[c] != p || !plane.hasChannel(c)) return false;
        const DataChannel* channel = plane.channelReadOnly(c);
        if (!channel || channel->type() != format.descriptors[p].type) return false;
        const int es = channel->elementSize();
        std::uint32_t words[32] = {};
        bool any = false;
        std::uint32_t value = 0;
        for (int i = first; i < end; i += 32) {
            const int count = std::min(32, end - i);
            const std::uint32_t mask = channel->peekTileMonotoneValues(i, count, words, nullptr);
            if (mask != (count == 32 ? ~std::uint32_t(0) : (std::uint32_t(1) << count) - 1)) return false;
            for (int k = 0; k < count; ++k) {
                if (any && words[k] != value) return false;
                value = words[k];
                any = true;
            }
        }
        std::memcpy(out + format.offsets[p], &value, std::size_t(es));
        covered += es;
    }
    return covered == format.pixelSize;
}

int tileBandRows(const PixelPlane& plane, std::size_t rowBytes, std::size_t mostBytes)
{
    const std::size_t side = std::size_t(Side);
    const std::size_t across = std::size_t(std::max(1, plane.tilesAcross()));
    const std::size_t most = mostBytes / std::max<std::size_t>(1, rowBytes * side);
    return int(side * std::max<std::size_t>(1, std::min((64 + across - 1) / across, most)));
}

TileRowBands::TileRowBands(PixelPlane& plane, const PixelFormat& format, std::size_t mostBytes)
    : m_plane(plane), m_format(format),
      m_rowBytes(std::size_t(plane.width()) * std::size_t(format.pixelSize)),
      m_bandRows(m_rowBytes * std::size_t(Side) > mostBytes ? 1 : tileBandRows(plane, m_rowBytes, mostBytes))
{
    m_band.resize(m_rowBytes * std::size_t(std::max(1, std::min(m_bandRows, plane.height()))) + 1);
}

void* TileRowBands::nextBand(int y)
{
    // A row outside the band, or not next to the rows gathered in it, has
    // those written first: the rows may come from the bottom up, and a
    // producer may leave rows out (their tiles keep what they hold).
    const bool inBand = y >= m_top && y < m_top + m_bandRows;
    if (!inBand || (m_filled > 0 && (y < m_first - 1 || y > m_first + m_filled))) {
        flush();
        m_top = y - y % m_bandRows;
    }
    if (m_filled == 0) {
        m_first = y;
        m_filled = 1;
    } else if (y < m_first) {
        --m_first;
        ++m_filled;
    } else if (y == m_first + m_filled) {
        ++m_filled;
    }
    return m_band.data() + m_rowBytes * std::size_t(y - m_top);
}

void TileRowBands::flush()
{
    const int filled = m_filled;
    m_filled = 0;
    if (filled <= 0) return;
    const unsigned char* const first = m_band.data() + m_rowBytes * std::size_t(m_first - m_top);
    if (m_bandRows == 1) {
        // A row too wide to gather: straight to its tiles.
        setData(m_plane, RectT<int>(0, m_first, m_plane.width(), m_first + 1), first, unsigned(m_rowBytes),
                m_format);
        return;
    }
    // A band of one pixel (a flat stretch of a narrow picture) makes its
    // tiles that pixel's shared tiles without opening them: a column of one
    // value then costs a look at the tables per band, not a private copy of
    // every tile.
    if (fillIfOneValue(m_plane, RectT<int>(0, m_first, m_plane.width(), m_first + filled), first, m_rowBytes,
                       m_format))
        return;
    // A writer takes rows from inside one tile row or from a tile row's
    // first row on: rows that start inside one and pass its end go in two.
    const int head = std::min(filled, m_first % Side == 0 ? 0 : Side - m_first % Side);
    if (head > 0 && head < filled) {
        TileRowWriter(m_plane, m_first, head, m_format).setRows(0, head, first, m_rowBytes);
        TileRowWriter(m_plane, m_first + head, filled - head, m_format)
            .setRows(0, filled - head, first + m_rowBytes * std::size_t(head), m_rowBytes);
        return;
    }
    TileRowWriter writer(m_plane, m_first, filled, m_format);
    writer.setRows(0, filled, first, m_rowBytes);
}

} // namespace DataStorage
} // namespace Qorva
