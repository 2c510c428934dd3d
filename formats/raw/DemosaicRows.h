// Row machinery shared by the demosaic routines: rings of padded working rows
// indexed by plane row number, the interleaved 16-bit RGB row access, and the
// integer helpers of the colour-difference schemes.
#pragma once

#include "formats/raw/CameraSensor.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"

#include <QByteArray>

#include <algorithm>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace Demosaic {

using Rgb16 = RGBstruct<unsigned short>;
using RgbInt = RGBstruct<int>;

// Slots of `width + 2 * pad` elements, one per row number modulo the slot
// count; element 0 of row(r) is column 0, so columns -pad .. width + pad - 1
// are addressable. Rows far enough apart share a slot: the callers keep every
// row they still read within `rows` rows of the newest.
template <class T> class RowRing
{
public:
    RowRing(int rows, int width, int pad)
        : m_slots(rows), m_stride(width + 2 * pad), m_pad(pad), m_data(std::size_t(rows) * m_stride, T())
    {
    }
    T* row(int r)
    {
        const int slot = ((r % m_slots) + m_slots) % m_slots;
        return m_data.data() + std::size_t(slot) * m_stride + m_pad;
    }

private:
    int m_slots;
    int m_stride;
    int m_pad;
    std::vector<T> m_data;
};

inline int component(const RgbInt& d, int c)
{
    return c == 0 ? d.red : c == 1 ? d.green : d.blue;
}
inline int& component(RgbInt& d, int c)
{
    return c == 0 ? d.red : c == 1 ? d.green : d.blue;
}
inline unsigned short component(const Rgb16& p, int c)
{
    return c == 0 ? p.red : c == 1 ? p.green : p.blue;
}
inline unsigned short& component(Rgb16& p, int c)
{
    return c == 0 ? p.red : c == 1 ? p.green : p.blue;
}

inline unsigned short clamp16(long long v)
{
    return static_cast<unsigned short>(v < 0 ? 0 : v > 65535 ? 65535 : v);
}

// The floor half of two 16-bit samples.
inline int half(int a, int b)
{
    return (a + b) >> 1;
}

inline int sumAbs(const RgbInt& a, const RgbInt& b)
{
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

inline unsigned char patternByte(const QByteArray& pattern, int index)
{
    return static_cast<unsigned char>(pattern.at(index));
}

// Interleaved RGB without alpha, 16 bits a sample: the demosaics' row format.
inline DataStorage::PixelFormat rgbFormat()
{
    return DataStorage::PixelFormat(
        DataStorage::ChannelSet::standardChannels(DataStorage::ColorSpaceRGB, /*withAlpha=*/false),
        DataStorage::ChannelTypeUInt16);
}

inline void readRow(const DataStorage::PixelPlane& plane, const DataStorage::PixelFormat& format, int r,
                    Rgb16* row)
{
    const int w = plane.width();
    getData(plane, RectT<int>(0, r, w, r + 1), row, unsigned(w * 6), format);
}

inline void writeRow(DataStorage::PixelPlane& plane, const DataStorage::PixelFormat& format, int r,
                     const Rgb16* row)
{
    const int w = plane.width();
    setData(plane, RectT<int>(0, r, w, r + 1), row, unsigned(w * 6), format);
}

// Rows of a band of the plane, read from the store a tile row at a time:
// one visit of a tile serves all its rows, and bands on other threads meet
// far less often in the store's locks. `top` is the first row of a tile row.
class RowBlockReader
{
public:
    RowBlockReader(const DataStorage::PixelPlane& plane, const DataStorage::PixelFormat& format, int top,
                   int bottom)
        : m_plane(plane), m_format(format), m_w(plane.width()), m_top(top), m_bottom(bottom)
    {
    }
    // Row r of [top, bottom); any row of its tile row is read with it.
    const Rgb16* row(int r)
    {
        if (r < m_first || r >= m_last) {
            m_first = m_top + (r - m_top) / kBlock * kBlock;
            m_last = std::min(m_first + kBlock, m_bottom);
            m_block.resize(std::size_t(m_last - m_first) * m_w);
            getData(m_plane, RectT<int>(0, m_first, m_w, m_last), m_block.data(), unsigned(m_w * 6),
                    m_format);
        }
        return m_block.data() + std::size_t(r - m_first) * m_w;
    }

private:
    static constexpr int kBlock = DataStorage::DataChannel::TileSide / 4;
    const DataStorage::PixelPlane& m_plane;
    const DataStorage::PixelFormat m_format;
    const int m_w, m_top, m_bottom;
    int m_first = 0, m_last = 0;
    std::vector<Rgb16> m_block;
};

// Rows of a band written a tile row at a time, in ascending order; a tile
// row goes to the plane when its last row is done.
class RowBlockWriter
{
public:
    RowBlockWriter(DataStorage::PixelPlane& plane, const DataStorage::PixelFormat& format, int top,
                   int bottom)
        : m_plane(plane), m_format(format), m_w(plane.width()), m_top(top), m_bottom(bottom),
          m_block(std::size_t(std::min(kBlock, bottom - top)) * std::size_t(m_w))
    {
    }
    // Where row y goes; the caller fills it, then calls done(y).
    Rgb16* row(int y) { return m_block.data() + std::size_t((y - m_top) % kBlock) * m_w; }
    void done(int y)
    {
        if (y + 1 == m_bottom || (y + 1 - m_top) % kBlock == 0) flush(y);
    }
    // Writes the rows of y's tile row up to y now: what a stopped band leaves.
    void flush(int y)
    {
        const int first = m_top + (y - m_top) / kBlock * kBlock;
        setData(m_plane, RectT<int>(0, first, m_w, y + 1), m_block.data(), unsigned(m_w * 6), m_format);
    }

private:
    static constexpr int kBlock = DataStorage::DataChannel::TileSide / 4;
    DataStorage::PixelPlane& m_plane;
    const DataStorage::PixelFormat m_format;
    const int m_w, m_top, m_bottom;
    std::vector<Rgb16> m_block;
};

// Copies elements `from[k]` into the pad elements `to[k]` of one row.
template <class T, std::size_t N> inline void copyPads(T* row, const int (&to)[N], const int (&from)[N])
{
    for (std::size_t k = 0; k < N; ++k)
        row[to[k]] = row[from[k]];
}

// The frame of the staggered-grid demosaics that keep two colour-difference
// estimates per pixel, A and B, and output the one whose gradients sum less
// over the staggered nine-position window. It owns the working rows: the raw
// ring, the two difference rings, their two gradient rings and the output row.
class TwoEstimateWalk
{
protected:
    TwoEstimateWalk(DataStorage::PixelPlane& plane, const QByteArray& pattern, int rows, int gradientRows)
        : m_plane(plane), m_pattern(pattern), m_w(plane.width()), m_h(plane.height()), m_format(rgbFormat()),
          m_raw(rows, m_w, 2), m_dA(rows, m_w, 2), m_dB(rows, m_w, 2), m_gA(gradientRows, m_w, 2),
          m_gB(gradientRows, m_w, 2), m_out(m_w)
    {
    }

    // Pad columns -2, -1, w and w + 1 copy the columns `source` picks for them.
    template <class Source> void setPads(Source source)
    {
        const int to[4] = {-2, -1, m_w, m_w + 1};
        for (int k = 0; k < 4; ++k) {
            m_padTo[k] = to[k];
            m_padFrom[k] = source(to[k]);
        }
    }

    template <class T> void pad(T* row) const { copyPads(row, m_padTo, m_padFrom); }

    static int windowSum(RowRing<int>& g, int x, int y)
    {
        const int q = (x & 1) ? y + 1 : y - 1;
        const int* row = g.row(y);
        return g.row(y - 1)[x] + g.row(y + 1)[x] + row[x - 2] + row[x - 1] + row[x] + row[x + 1] +
               row[x + 2] + g.row(q)[x - 1] + g.row(q)[x + 1];
    }

    // Writes row y: each pixel's own sample, `sample(x)`, less the chosen
    // estimate's differences.
    template <class Sample> void output(int y, Sample sample)
    {
        const RgbInt* dA = m_dA.row(y);
        const RgbInt* dB = m_dB.row(y);
        for (int x = 0; x < m_w; ++x) {
            const RgbInt& d = windowSum(m_gA, x, y) > windowSum(m_gB, x, y) ? dB[x] : dA[x];
            const int own = sample(x);
            m_out[x] = Rgb16{clamp16(own - d.red), clamp16(own - d.green), clamp16(own - d.blue)};
        }
        writeRow(m_plane, m_format, y, m_out.data());
    }

    DataStorage::PixelPlane& m_plane;
    const QByteArray& m_pattern;
    const int m_w;
    const int m_h;
    const DataStorage::PixelFormat m_format;
    int m_padTo[4];
    int m_padFrom[4];
    RowRing<Rgb16> m_raw;
    RowRing<RgbInt> m_dA, m_dB;
    RowRing<int> m_gA, m_gB;
    std::vector<Rgb16> m_out;
};

} // namespace Demosaic
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
