// The sample converters of the raster formats: stateless types that give the
// raw code of sample k of a packed row buffer and its value in the plane's
// range, and the writers' reverse. PNG, BMP, TIFF and PSD share them as the
// template parameter of their row transfers.
#pragma once

#include <QtGlobal>

#include <cstddef>

namespace Qorva {
namespace Document {
namespace FileFormat {

// Samples of Bits bits packed into bytes, the most significant bits of a
// byte first; a code v becomes v * 255 / (2^Bits - 1) in an 8-bit plane.
template <unsigned Bits> struct PackedSampleLoader
{
    using SampleType = quint8;
    static constexpr unsigned bits = Bits;
    static constexpr unsigned maxCode = (1u << Bits) - 1;
    static constexpr SampleType maxValue = 255;

    static unsigned Code(const SampleType* row, size_t k)
    {
        constexpr unsigned perByte = 8 / Bits;
        const unsigned shift = 8 - Bits * (unsigned(k % perByte) + 1);
        return (row[k / perByte] >> shift) & maxCode;
    }
    // A code of the file's depth brought to the plane's range.
    static SampleType Scale(unsigned code) { return SampleType(code * (255 / maxCode)); }
    static SampleType Value(const SampleType* row, size_t k) { return Scale(Code(row, k)); }
};

// Whole samples of the row's own type, taken unchanged.
template <typename T> struct WholeSampleConverter
{
    using SampleType = T;
    static constexpr unsigned bits = sizeof(T) * 8;
    static constexpr unsigned maxCode = T(~T(0));
    static constexpr SampleType maxValue = T(~T(0));

    static unsigned Code(const SampleType* row, size_t k) { return row[k]; }
    static SampleType Scale(unsigned code) { return SampleType(code); }
    static SampleType Value(const SampleType* row, size_t k) { return row[k]; }
    // Writing: the plane's sample v stored at position k of the file row.
    static void Store(SampleType* row, size_t k, SampleType v) { row[k] = v; }
};

struct LoadArray1pixel : PackedSampleLoader<1>
{
};
struct LoadArray2pixel : PackedSampleLoader<2>
{
};
struct LoadArray4pixel : PackedSampleLoader<4>
{
};
struct LoadArray8 : WholeSampleConverter<quint8>
{
};
struct LoadArray16 : WholeSampleConverter<quint16>
{
};
struct SaveArray8 : WholeSampleConverter<quint8>
{
};
struct SaveArray16 : WholeSampleConverter<quint16>
{
};

// The inverted encodings of formats that store ink amounts as 0 for full ink
// (8- and 16-bit CMYK), and 1-bit data where a set bit is black.
struct LoadArray1pixelInv : PackedSampleLoader<1>
{
    static SampleType Scale(unsigned code) { return code ? 0 : 255; }
    static SampleType Value(const SampleType* row, size_t k) { return Scale(Code(row, k)); }
};
struct LoadArray8Inv : WholeSampleConverter<quint8>
{
    static SampleType Value(const SampleType* row, size_t k) { return SampleType(~row[k]); }
};
struct LoadArray16Inv : WholeSampleConverter<quint16>
{
    static SampleType Value(const SampleType* row, size_t k) { return SampleType(~row[k]); }
};
struct SaveArray8Inv : WholeSampleConverter<quint8>
{
    static void Store(SampleType* row, size_t k, SampleType v) { row[k] = SampleType(~v); }
};
struct SaveArray16Inv : WholeSampleConverter<quint16>
{
    static void Store(SampleType* row, size_t k, SampleType v) { row[k] = SampleType(~v); }
};

// Float samples kept to 0..1 both ways; a value that is not a number becomes 0.
inline float ClampUnit(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}
struct LoadArrayFloat
{
    using SampleType = float;
    static constexpr unsigned bits = 32;
    static constexpr float maxValue = 1.0f;
    static SampleType Value(const SampleType* row, size_t k) { return ClampUnit(row[k]); }
};
struct SaveArrayFloat
{
    using SampleType = float;
    static constexpr unsigned bits = 32;
    static constexpr float maxValue = 1.0f;
    static void Store(SampleType* row, size_t k, SampleType v) { row[k] = ClampUnit(v); }
};

// A code of `bits` bits (1, 2, 4, 8 or 16) brought to the range of a plane
// sample of `targetBits` bits (8 or 16); what the key colours and backgrounds
// of the files go through.
unsigned ScaleCode(unsigned code, unsigned bits, unsigned targetBits);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
