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

// Samples of 10, 12 or 14 bits packed most significant bit first, whatever
// the file's byte order, into a buffer of 16-bit words (the word type sizes
// the read buffers: floor(bytes / 2) + 1 words, one spare word). A sample is
// read from a window of three bytes starting at the byte of its first bit;
// its last bit is always inside the data, the window's third byte at most one
// past it, so the spare word keeps the read inside the buffer.
template <unsigned Bits> struct PackedWordLoader
{
    using SampleType = quint16;
    static constexpr unsigned bits = Bits;
    static constexpr unsigned maxCode = (1u << Bits) - 1;
    static constexpr quint16 maxValue = 65535;

    static unsigned Code(const quint16* words, size_t k)
    {
        const quint8* row = reinterpret_cast<const quint8*>(words);
        const size_t bit = k * Bits;
        const size_t b = bit >> 3;
        const quint32 window = (quint32(row[b]) << 16) | (quint32(row[b + 1]) << 8) | row[b + 2];
        return (window >> (24 - unsigned(bit & 7) - Bits)) & maxCode;
    }
    // Truncating: 12-bit 2048 gives 32775, not the rounded 32776.
    static quint16 Scale(unsigned code) { return quint16(code * 65535u / maxCode); }
    static quint16 Value(const quint16* words, size_t k) { return Scale(Code(words, k)); }
};

struct LoadArray10pixel : PackedWordLoader<10>
{
};
struct LoadArray12pixel : PackedWordLoader<12>
{
    // Value of samples first to first + count - 1, into out[0] onward, with
    // the processor's byte shuffles where it has them: two samples from each
    // three bytes, eight at a time. Reads no further than Value would.
    static void RunFrom(const quint16* words, size_t first, quint16* out, size_t count);
};
struct LoadArray14pixel : PackedWordLoader<14>
{
};

// 16-bit CIELab: a* and b* (positions 1 and 2) are signed words; the plane
// keeps them unsigned with 32768 standing for zero, which is the word with
// its top bit flipped.
struct LoadArray16Lab : WholeSampleConverter<quint16>
{
    static quint16 Value(const quint16* row, size_t k, unsigned position)
    {
        return (position == 1 || position == 2) ? quint16(row[k] ^ 0x8000) : row[k];
    }
};

// Half floats widened field by field: the exponent rebiased from 15 to 127
// when it is not 0, the fraction moved to the top of the single's. The half
// format's infinities and NaNs become ordinary large numbers, and its
// subnormals become tiny single subnormals (0x0001 gives 2^-136).
inline float DecodeFloat16(quint16 h)
{
    const quint32 sign = quint32(h >> 15) & 1;
    const quint32 exponent = quint32(h >> 10) & 0x1F;
    const quint32 fraction = h & 0x3FF;
    const quint32 single = (sign << 31) | (exponent ? (exponent + 112) << 23 : 0) | (fraction << 13);
    float value;
    std::memcpy(&value, &single, sizeof value);
    return value;
}

struct LoadArrayFloat16
{
    using SampleType = quint16;
    static constexpr float maxValue = 1.0f;

    static unsigned Code(const quint16* row, size_t k) { return FloatPaletteCode(DecodeFloat16(row[k])); }
    // ClampUnit without its branches: a decoded half is never NaN, so every
    // negative value, -0 included, gives +0.0 and the rest their minimum
    // with 1, in a form the compiler vectorises.
    static float Value(const quint16* row, size_t k)
    {
        const quint16 h = row[k];
        const float magnitude = DecodeFloat16(quint16(h & 0x7FFF));
        const float clamped = magnitude < 1.0f ? magnitude : 1.0f;
        return (h & 0x8000) ? 0.0f : clamped;
    }
    // Value of `count` samples in a row, by the processor's own conversion
    // of halves where it has one: a run of halves is most of a load's work.
    static void Run(const quint16* in, float* out, size_t count);
};

// Doubles clamped into 0 to 1 and rounded once to single precision.
struct LoadArrayDbl
{
    using SampleType = double;
    static constexpr float maxValue = 1.0f;

    static unsigned Code(const double* row, size_t k) { return FloatPaletteCode(row[k]); }
    static float Value(const double* row, size_t k)
    {
        const double x = row[k];
        if (x < 0.0) return 0.0f;
        if (x > 1.0) return 1.0f;
        return float(x) + 0.0f;
    }
};

// Unsigned integers of 24, 32 and 64 bits into 0 to 1. The palette index is
// the low 16 bits of the sample. 24-bit samples come least significant byte
// first (the library hands them over so on this host) and divide by
// 2^24 - 1; 32- and 64-bit samples are rounded to single precision first
// and then scaled by 2^-32 or 2^-64, so the largest ones give exactly 1.0.
struct LoadArray24
{
    using SampleType = quint8;
    static constexpr float maxValue = 1.0f;

    static quint32 Sample(const quint8* row, size_t k)
    {
        const quint8* p = row + 3 * k;
        return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16);
    }
    static unsigned Code(const quint8* row, size_t k) { return Sample(row, k) & 0xFFFFu; }
    static float Value(const quint8* row, size_t k) { return float(Sample(row, k)) / 16777215.0f; }
};

struct LoadArray32
{
    using SampleType = quint32;
    static constexpr float maxValue = 1.0f;

    static unsigned Code(const quint32* row, size_t k) { return row[k] & 0xFFFFu; }
    static float Value(const quint32* row, size_t k) { return float(row[k]) * 0x1p-32f + 0.0f; }
    // Value of `count` samples in a row, four at a time: the processor
    // converts only signed integers, so a loop of Value is one at a time.
    static void Run(const quint32* in, float* out, size_t count);
};

struct LoadArray64
{
    using SampleType = quint64;
    static constexpr float maxValue = 1.0f;

    static unsigned Code(const quint64* row, size_t k) { return unsigned(row[k] & 0xFFFFu); }
    static float Value(const quint64* row, size_t k) { return float(row[k]) * 0x1p-64f; }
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
struct LoadArray10pixelInv : InvertedLayout<LoadArray10pixel>
{
};
struct LoadArray12pixelInv : InvertedLayout<LoadArray12pixel>
{
};
struct LoadArray14pixelInv : InvertedLayout<LoadArray14pixel>
{
};
struct LoadArray16Inv : InvertedLayout<LoadArray16>
{
};
struct LoadArrayFloat16Inv : InvertedLayout<LoadArrayFloat16>
{
};
struct LoadArray24Inv : InvertedLayout<LoadArray24>
{
};
struct LoadArray32Inv : InvertedLayout<LoadArray32>
{
};
struct LoadArray64Inv : InvertedLayout<LoadArray64>
{
};
// Doubles invert before they are narrowed: 1 - 1e-10 is rounded once and
// gives exactly 1.0.
struct LoadArrayDblInv : LoadArrayDbl
{
    static float Value(const double* row, size_t k, unsigned position)
    {
        if (position != 0) return LoadArrayDbl::Value(row, k);
        const double x = row[k];
        if (x < 0.0) return 1.0f;
        if (x > 1.0) return 0.0f;
        return float(1.0 - x) + 0.0f;
    }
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

// The 16-bit CIELab writer: a* and b* lose the plane's offset 32768 and are
// written as signed words, the inverse of LoadArray16Lab; L and alpha pass.
struct SaveArray16Lab
{
    using SampleType = quint16;
    static quint16 Convert(quint16 value, unsigned position)
    {
        return (position == 1 || position == 2) ? quint16(value ^ 0x8000) : value;
    }
};

// The float writer's clamp into 0 to 1, kept branch-free and with its own
// rounding so that files match what earlier versions wrote: negative samples
// and -0 give +0, samples above 1 give 1 (or 1 - 2^-24 just above it), a
// sample inside the range may move by 2^-24 and NaN stays NaN. Each step is
// rounded to single precision (the build forbids contracting them).
struct SaveArrayFloat
{
    using SampleType = float;
    static float Convert(float x, unsigned)
    {
        const float w = (0.0f + x) + std::fabs(x);
        return ((2.0f + w) - std::fabs(w - 2.0f)) * 0.25f;
    }
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
