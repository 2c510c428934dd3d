// The interleaved transfers: a walk over the tile pieces of the clipped
// rectangle, one strided conversion per piece and channel, monotone tiles
// read through their value alone.
#include "color/planes/InterleavedAccess.h"

#include "color/planes/ContainerAccess.h"
#include "color/planes/DataPalette.h"
#include "pixels/convert/ConvertMemory.h"
#include "pixels/convert/SplitSamples8.h"
#include "pixels/core/FillBySample.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace Qorva {
namespace DataStorage {

namespace {

constexpr int Side = DataChannel::TileSide;
using Rect = RectT<int>;
using Bytes = unsigned char;

// Calls f(piece, tile column, tile row) for the tile pieces of r, row by row.
template <class F> void forEachPiece(const Rect& r, F&& f)
{
    for (int tr = r.top / Side; tr < (r.bottom + Side - 1) / Side; ++tr)
        for (int tc = r.left / Side; tc < (r.right + Side - 1) / Side; ++tc)
            f(Rect(tc * Side, tr * Side, tc * Side + Side, tr * Side + Side) & r, tc, tr);
}

int tileOffset(const Rect& piece)
{
    return (piece.top % Side) * Side + piece.left % Side;
}

// Whether all `count` elements of es bytes at data equal value.
bool holdsOnly(const Bytes* data, std::size_t count, const Bytes* value, int es)
{
    const std::size_t s = std::size_t(es);
    return count == 0 ||
           (std::memcmp(data, value, s) == 0 && std::memcmp(data + s, data, (count - 1) * s) == 0);
}

// One element of `type` holding `value` of `valueType`; false when the pair cannot be converted.
bool convertOne(Bytes* out, int type, const void* value, int valueType)
{
    if (type == valueType) {
        std::memcpy(out, value, std::size_t(elementSize(type)));
        return true;
    }
    return convertMemory(out, value, type, valueType, 1);
}

// A piece of pixels of three or four 8-bit samples, each sample from a tile
// of one of the container's 8-bit channels that holds more than one value:
// the samples of a row are joined in one pass (as a file writer's RGB or CMYK
// rows are read). Pixels of four bytes may have one skipped slot (a texture's
// BGRX): its bytes are picked from the buffer first and joined back
// unchanged. False, with nothing written, for any other piece.
template <class C>
bool getJoined8(const C& container, const Rect& piece, int tc, int tr, Bytes* first, int stride,
                const PixelFormat& format)
{
    using A = ContainerAccess<C>;
    const int n = format.count;
    if ((n != 3 && n != 4) || format.pixelSize != n) return false;
    const DataChannel* channels[4] = {};
    int skipped = -1;
    for (int p = 0; p < n; ++p) {
        const int c = format.descriptors[p].channel;
        if (format.offsets[p] != p || format.descriptors[p].type != ChannelTypeUInt8) return false;
        if (c == ChannelNone) {
            if (n != 4 || skipped >= 0) return false;
            skipped = p;
            continue;
        }
        if (format.indexOf[c] != p || !A::has(container, c)) return false;
        const DataChannel* ch = A::read(container, piece, c);
        if (!ch || ch->type() != ChannelTypeUInt8 || ch->isTileMonotone(tr * ch->tilesAcross() + tc))
            return false;
        channels[p] = ch;
    }
    std::optional<DataChannel::TileReadOnly> tiles[4];
    const Bytes* rows[4];
    Bytes kept[Side];
    for (int p = 0; p < n; ++p) {
        if (p == skipped) {
            rows[p] = kept;
            continue;
        }
        tiles[p].emplace(channels[p], tr * channels[p]->tilesAcross() + tc);
        if (!tiles[p]->data()) return false;
        rows[p] = tiles[p]->data() + tileOffset(piece);
    }
    for (int y = 0; y < piece.height(); ++y) {
        Bytes* const out = first + std::ptrdiff_t(y) * stride;
        if (skipped >= 0) pickSamples8(out + skipped, kept, n, piece.width());
        joinSamples8(rows, out, n, piece.width());
        for (int p = 0; p < n; ++p)
            if (p != skipped) rows[p] += Side;
    }
    return true;
}

template <class C>
void getDataT(const C& container, const Rect& rect, void* buffer, unsigned int rowStride,
              const PixelFormat& format)
{
    using A = ContainerAccess<C>;
    const Rect r = rect & A::sourceExtent(container);
    if (r.isEmpty()) return;
    Bytes* const base = static_cast<Bytes*>(buffer);
    const int stride = int(rowStride);
    forEachPiece(r, [&](const Rect& piece, int tc, int tr) {
        Bytes* const first = base + std::ptrdiff_t(piece.top - rect.top) * stride +
                             std::ptrdiff_t(piece.left - rect.left) * format.pixelSize;
        if (getJoined8(container, piece, tc, tr, first, stride, format)) return;
        for (int p = 0; p < format.count; ++p) {
            const int c = format.descriptors[p].channel;
            if (c == ChannelNone) continue;
            const int q = format.indexOf[c];
            const int t = format.descriptors[q].type;
            const int e = elementSize(t);
            Bytes* const dest = first + format.offsets[q];
            if (A::has(container, c)) {
                const DataChannel* ch = A::read(container, piece, c);
                if (!ch) continue;
                const int index = tr * ch->tilesAcross() + tc;
                if (ch->isTileMonotone(index)) {
                    Bytes value[128], converted[128];
                    ch->getTileMonotoneValue(index, value);
                    if (convertOne(converted, t, value, ch->type()))
                        fillBySample2D(dest, converted, e, piece.width(), piece.height(), format.pixelSize,
                                       stride);
                    continue;
                }
                DataChannel::TileReadOnly tile(ch, index);
                if (!tile.data()) continue;
                const int es = ch->elementSize();
                convertMemory2D(dest, tile.data() + tileOffset(piece) * es, t, ch->type(), piece.width(),
                                piece.height(), format.pixelSize, es, stride, Side * es);
            } else if (c == ChannelAlpha) {
                const std::uint8_t full = 255;
                Bytes converted[128];
                if (convertOne(converted, t, &full, ChannelTypeUInt8))
                    fillBySample2D(dest, converted, e, piece.width(), piece.height(), format.pixelSize,
                                   stride);
            }
        }
    });
}

template <class C>
void setDataT(C& container, const Rect& rect, const void* buffer, unsigned int rowStride,
              const PixelFormat& format)
{
    using A = ContainerAccess<C>;
    const Rect r = rect & A::targetExtent(container);
    if (r.isEmpty()) return;
    const Bytes* const base = static_cast<const Bytes*>(buffer);
    const int stride = int(rowStride);
    forEachPiece(r, [&](const Rect& piece, int tc, int tr) {
        const Bytes* const first = base + std::ptrdiff_t(piece.top - rect.top) * stride +
                                   std::ptrdiff_t(piece.left - rect.left) * format.pixelSize;
        const bool wholeTile = piece.width() == Side && piece.height() == Side;
        for (int p = 0; p < format.count; ++p) {
            const int c = format.descriptors[p].channel;
            if (c == ChannelNone || !A::has(container, c)) continue;
            const int q = format.indexOf[c];
            DataChannel* ch = A::write(container, piece, c);
            if (!ch) continue;
            // A piece that covers the whole tile need not copy the shared
            // tile it replaces, when the conversion (asked with an empty
            // block) exists and so writes every element.
            const bool converts =
                convertMemory2D(nullptr, nullptr, ch->type(), format.descriptors[q].type, 0, 0, 0, 0, 0, 0);
            const bool discard = wholeTile && converts;
            const int index = tr * ch->tilesAcross() + tc;
            const int es = ch->elementSize();
            // A piece that a tile of one value already holds leaves it shared
            // and untouched: a picture written a row at a time then costs no
            // copy of the tile per row. Other pieces of such a tile are
            // converted once, here, and copied in.
            alignas(16) Bytes converted[TileDescriptor::TileElements * 4];
            Bytes value[4];
            const bool held = converts && ch->peekTileMonotoneValue(index, value) &&
                              convertMemory2D(converted, first + format.offsets[q], ch->type(),
                                              format.descriptors[q].type, piece.width(), piece.height(), es,
                                              format.pixelSize, piece.width() * es, stride);
            if (held &&
                holdsOnly(converted, std::size_t(piece.width()) * std::size_t(piece.height()), value, es))
                continue;
            // Closed at once, so a piece that leaves its tile of one value
            // turns it into the shared monotone tile; told what it wrote, the
            // close reads that piece rather than the whole tile.
            DataChannel::TileReadWrite tile(ch, index, DataChannel::TileReadWrite::EagerMonotone,
                                            discard ? DataChannel::TileReadWrite::DiscardContents
                                                    : DataChannel::TileReadWrite::KeepContents);
            if (!tile.data()) continue;
            Bytes* const at = tile.data() + tileOffset(piece) * es;
            if (held) {
                const std::size_t rowBytes = std::size_t(piece.width()) * std::size_t(es);
                for (int y = 0; y < piece.height(); ++y)
                    std::memcpy(at + std::size_t(y) * Side * es, converted + std::size_t(y) * rowBytes,
                                rowBytes);
            } else {
                convertMemory2D(at, first + format.offsets[q], ch->type(), format.descriptors[q].type,
                                piece.width(), piece.height(), es, format.pixelSize, Side * es, stride);
            }
            tile.wrote(piece);
        }
    });
}

template <class C>
void getPaletteT(const C& container, const Rect& rect, void* buffer, unsigned int rowStride,
                 const DataPalette& palette)
{
    using A = ContainerAccess<C>;
    const Rect r = rect & A::sourceExtent(container);
    if (r.isEmpty() || !A::has(container, ChannelIndexed)) return;
    Bytes* const base = static_cast<Bytes*>(buffer);
    const int stride = int(rowStride);
    forEachPiece(r, [&](const Rect& piece, int tc, int tr) {
        const DataChannel* ch = A::read(container, piece, ChannelIndexed);
        // Indexed containers keep an 8-bit channel; any other is not read.
        if (!ch || ch->type() != ChannelTypeUInt8) return;
        Bytes* const dest =
            base + std::ptrdiff_t(piece.top - rect.top) * stride + std::ptrdiff_t(piece.left - rect.left) * 4;
        const int index = tr * ch->tilesAcross() + tc;
        if (ch->isTileMonotone(index)) {
            std::uint8_t value = 0;
            ch->getTileMonotoneValue(index, &value);
            fillBySample2D(dest, &palette.entries[value], 4, piece.width(), piece.height(), stride);
            return;
        }
        DataChannel::TileReadOnly tile(ch, index);
        const Bytes* src = tile.data();
        if (!src) return;
        src += tileOffset(piece);
        for (int y = 0; y < piece.height(); ++y) {
            Bytes* out = dest + std::ptrdiff_t(y) * stride;
            const Bytes* in = src + y * Side;
            for (int x = 0; x < piece.width(); ++x)
                std::memcpy(out + 4 * x, &palette.entries[in[x]], 4);
        }
    });
}

// Fills one clipped or unclipped rectangle of every format channel the container has.
template <class C>
void fillRectT(C& container, const Rect& rect, const Bytes* pixel, const PixelFormat& format, int position)
{
    using A = ContainerAccess<C>;
    const int c = format.descriptors[position].channel;
    if (c == ChannelNone || !A::has(container, c)) return;
    const int q = format.indexOf[c];
    DataChannel* ch = A::write(container, rect, c);
    if (!ch) return;
    Bytes value[128];
    if (convertOne(value, ch->type(), pixel + format.offsets[q], format.descriptors[q].type))
        ch->fillRect(rect, value);
}

template <class C> void fillT(C& container, const Rect& rect, const void* pixel, const PixelFormat& format)
{
    for (int p = 0; p < format.count; ++p)
        fillRectT(container, rect, static_cast<const Bytes*>(pixel), format, p);
}

template <class C>
void fillT(C& container, const tRegion<int>& region, const void* pixel, const PixelFormat& format)
{
    const Rect extent = ContainerAccess<C>::targetExtent(container);
    for (int p = 0; p < format.count; ++p) {
        for (const Rect& r : region.rects) {
            const Rect clipped = r & extent;
            if (!clipped.isEmpty())
                fillRectT(container, clipped, static_cast<const Bytes*>(pixel), format, p);
        }
    }
}

} // namespace

void getData(const PixelPlane& c, const Rect& r, void* b, unsigned int s, const PixelFormat& f)
{
    getDataT(c, r, b, s, f);
}
void getData(const PyramidLevel& c, const Rect& r, void* b, unsigned int s, const PixelFormat& f)
{
    getDataT(c, r, b, s, f);
}
void getData(const DataPyramid& c, const Rect& r, void* b, unsigned int s, const PixelFormat& f)
{
    getDataT(c, r, b, s, f);
}

void setData(PixelPlane& c, const Rect& r, const void* b, unsigned int s, const PixelFormat& f)
{
    setDataT(c, r, b, s, f);
}
void setData(PyramidLevel& c, const Rect& r, const void* b, unsigned int s, const PixelFormat& f)
{
    setDataT(c, r, b, s, f);
}
void setData(DataPyramid& c, const Rect& r, const void* b, unsigned int s, const PixelFormat& f)
{
    setDataT(c, r, b, s, f);
}

void getData(const PixelPlane& c, const Rect& r, void* b, unsigned int s, const DataPalette& p)
{
    getPaletteT(c, r, b, s, p);
}
void getData(const PyramidLevel& c, const Rect& r, void* b, unsigned int s, const DataPalette& p)
{
    getPaletteT(c, r, b, s, p);
}
void getData(const DataPyramid& c, const Rect& r, void* b, unsigned int s, const DataPalette& p)
{
    getPaletteT(c, r, b, s, p);
}

void fill(PixelPlane& c, const Rect& r, const void* px, const PixelFormat& f)
{
    fillT(c, r, px, f);
}
void fill(PyramidLevel& c, const Rect& r, const void* px, const PixelFormat& f)
{
    fillT(c, r, px, f);
}
void fill(DataPyramid& c, const Rect& r, const void* px, const PixelFormat& f)
{
    fillT(c, r, px, f);
}
void fill(PixelPlane& c, const tRegion<int>& g, const void* px, const PixelFormat& f)
{
    fillT(c, g, px, f);
}
void fill(PyramidLevel& c, const tRegion<int>& g, const void* px, const PixelFormat& f)
{
    fillT(c, g, px, f);
}
void fill(DataPyramid& c, const tRegion<int>& g, const void* px, const PixelFormat& f)
{
    fillT(c, g, px, f);
}

} // namespace DataStorage
} // namespace Qorva
