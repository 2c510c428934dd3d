// The TIFF sample layouts beyond the plain ones the raster formats share:
// packed samples that cross byte boundaries, the WhiteIsZero twins, CIELab
// bytes, 32- and 24-bit floating point, and the Lab writer. Each is a
// stateless type that the TIFF loader and writer templates take as a
// compile-time parameter; the shape they rely on is told in TiffLayoutAccess.h.
#pragma once

#include "formats/samples/SampleConverters.h"

#include <QtGlobal>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Samples of 3, 5 or 6 bits, most significant bit first, which may cross
// into the next byte: the byte after the one holding a sample's first bit is
// fetched for every sample, so the read buffers carry one spare byte.
template <unsigned Bits> struct PackedCrossingLoader
{
    using SampleType = quint8;
    static constexpr unsigned bits = Bits;
    static constexpr unsigned maxCode = (1u << Bits) - 1;
    static constexpr quint8 maxValue = 255;

    static unsigned Code(const quint8* row, size_t k)
    {
        const size_t bit = k * Bits;
        const unsigned window = (unsigned(row[bit >> 3]) << 8) | row[(bit >> 3) + 1];
        return (window >> (16 - unsigned(bit & 7) - Bits)) & maxCode;
    }
    // Truncating: at 6 bits the code 32 stores 129, not 130.
    static quint8 Scale(unsigned code) { return quint8(code * 255u / maxCode); }
    static quint8 Value(const quint8* row, size_t k) { return Scale(Code(row, k)); }
};

struct LoadArray3pixel : PackedCrossingLoader<3>
{
};
struct LoadArray5pixel : PackedCrossingLoader<5>
{
};
struct LoadArray6pixel : PackedCrossingLoader<6>
{
};

// CIELab bytes: a* and b* (positions 1 and 2) are signed and stored with the
// offset 128, which is the byte with its top bit flipped.
struct LoadArray8Lab : WholeSampleConverter<quint8>
{
    static quint8 Value(const quint8* row, size_t k, unsigned position)
    {
        return (position == 1 || position == 2) ? quint8(row[k] ^ 0x80) : row[k];
    }
};

// The float layouts' palette index: the value truncated toward zero to a
// 32-bit signed integer, whose low 16 bits select the entry; values outside
// that range and NaN truncate to -2^31 and so select entry 0.
inline unsigned FloatPaletteCode(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0)) return 0;
    return unsigned(quint32(qint32(value)) & 0xFFFFu);
}

// Clamped into 0 to 1 without rescaling; NaN passes, and adding +0.0 turns a
// negative zero into +0.0.
inline float ClampUnit(float value)
{
    if (double(value) < 0.0) return 0.0f;
    if (double(value) > 1.0) return 1.0f;
    return value + 0.0f;
}

struct LoadArrayFloat
{
    using SampleType = float;
    static constexpr float maxValue = 1.0f;

    static unsigned Code(const float* row, size_t k) { return FloatPaletteCode(row[k]); }
    static float Value(const float* row, size_t k) { return ClampUnit(row[k]); }
};

// 24-bit floats as the TIFF library hands them over (host order, least
// significant byte first): sign bit 23, a 7-bit exponent biased by 63 and a
// 16-bit fraction. Every code is exactly a single-precision value.
inline float DecodeFloat24(const quint8* bytes)
{
    const quint32 u = quint32(bytes[0]) | (quint32(bytes[1]) << 8) | (quint32(bytes[2]) << 16);
    const quint32 sign = (u >> 23) & 1;
    const quint32 exponent = (u >> 16) & 0x7F;
    const quint32 fraction = u & 0xFFFF;
    const quint32 single = (sign << 31) | (exponent ? (exponent + 64) << 23 : 0) | (fraction << 7);
    float value;
    std::memcpy(&value, &single, sizeof value);
    return value;
}

struct LoadArrayFloat24
{
    using SampleType = quint8;
    static constexpr float maxValue = 1.0f;

    static unsigned Code(const quint8* row, size_t k) { return FloatPaletteCode(DecodeFloat24(row + 3 * k)); }
    static float Value(const quint8* row, size_t k) { return ClampUnit(DecodeFloat24(row + 3 * k)); }
};

// The plane value a WhiteIsZero page stores: the largest value minus the
// plain one. Floats subtract in single precision (0.1 stores 0.89999998) and
// keep NaN.
inline quint8 InvertSample(quint8 value)
{
    return quint8(255 - value);
}
inline quint16 InvertSample(quint16 value)
{
    return quint16(65535 - value);
}
inline float InvertSample(float value)
{
    return (1.0f - value) + 0.0f;
}

// The WhiteIsZero twin of a layout. Only the grey sample (position 0) is
// inverted: an extra sample is alpha, which other readers leave as stored,
// and inverting it would turn an opaque page transparent.
template <class Plain> struct InvertedLayout : Plain
{
    using SampleType = typename Plain::SampleType;

    static auto Value(const SampleType* row, size_t k, unsigned position) -> decltype(Plain::Value(row, k))
    {
        const auto value = Plain::Value(row, k);
        return position == 0 ? InvertSample(value) : value;
    }
};

struct LoadArray1pixelInv : InvertedLayout<LoadArray1pixel>
{
};
struct LoadArray2pixelInv : InvertedLayout<LoadArray2pixel>
{
};
struct LoadArray3pixelInv : InvertedLayout<LoadArray3pixel>
{
};
struct LoadArray4pixelInv : InvertedLayout<LoadArray4pixel>
{
};
struct LoadArray5pixelInv : InvertedLayout<LoadArray5pixel>
{
};
struct LoadArray6pixelInv : InvertedLayout<LoadArray6pixel>
{
};
struct LoadArray8Inv : InvertedLayout<LoadArray8>
{
};
struct LoadArrayFloatInv : InvertedLayout<LoadArrayFloat>
{
};
struct LoadArrayFloat24Inv : InvertedLayout<LoadArrayFloat24>
{
};

// The writer's CIELab bytes: a* and b* lose the plane's offset 128 and are
// written as signed bytes, the inverse of LoadArray8Lab.
struct SaveArray8Lab
{
    using SampleType = quint8;
    static quint8 Convert(quint8 value, unsigned position)
    {
        return (position == 1 || position == 2) ? quint8(value ^ 0x80) : value;
    }
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
