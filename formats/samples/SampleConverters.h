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

// A code of `bits` bits (1, 2, 4, 8 or 16) brought to the range of a plane
// sample of `targetBits` bits (8 or 16); what the key colours and backgrounds
// of the files go through.
unsigned ScaleCode(unsigned code, unsigned bits, unsigned targetBits);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
