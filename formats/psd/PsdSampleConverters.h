// The PSD channel encodings beyond the plain converters the raster formats
// share: every sample of a CMYK channel is stored as ink left unused (255 for
// no ink), a set bit of bitmap data is black, and floats are kept to 0..1.
// They live in their own namespace because TIFF's WhiteIsZero layouts of the
// same names invert only the grey sample and keep NaN.
#pragma once

#include "formats/samples/SampleConverters.h"

#include <QtGlobal>

#include <cstddef>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace PsdSamples {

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

} // namespace PsdSamples
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
