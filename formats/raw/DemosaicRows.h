// Row machinery shared by the demosaic routines: rings of padded working rows
// indexed by plane row number, the interleaved 16-bit RGB row access, and the
// integer helpers of the colour-difference schemes.
#pragma once

#include "formats/core/CameraSensor.h"

#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/planes/InterleavedAccess.h"
#include "pixels/planes/PixelPlane.h"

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

// Copies elements `from[k]` into the pad elements `to[k]` of one row.
template <class T, std::size_t N> inline void copyPads(T* row, const int (&to)[N], const int (&from)[N])
{
    for (std::size_t k = 0; k < N; ++k)
        row[to[k]] = row[from[k]];
}

} // namespace Demosaic
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
