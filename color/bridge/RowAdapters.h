// Row adapters of the colour bridge: one pixel between interleaved samples in
// memory (8-bit, 16-bit or float, in one of four channel orders, Lab in the
// pixel store's encodings) and the colour engine's 16-bit working words.
// The same inline steps serve the run-time adapters, chosen per code and
// called through a function pointer, and the compile-time policies of the
// specialised converters, so both give identical words and samples.
#pragma once

#include "color/cmm/cProcessing.h"
#include "color/xform/Int2Type.h"
#include "color/xform/cColorFormat.h"

#include <cstdint>
#include <type_traits>

namespace Qorva {
namespace DataStorage {
namespace Detail {

using UnpackFunction = const void* (*)(const void* src, unsigned short* words, int n);
using PackFunction = void* (*)(const unsigned short* words, void* dst, int n);

// Adapter key placements beside the order variant (code AND 0xC00).
constexpr std::uint32_t kSpreadKey = 0x100000;
constexpr std::uint32_t kLabKey = 0x200000;

// Colour-space field 4 is Lab; the colour-channel count stands in bits 3 to 6.
constexpr std::uint32_t UnpackKey(std::uint32_t code)
{
    return ((code >> 16) & 0x1F) == 4 ? (kLabKey | (code & 0xC00))
                                      : ((code & 0xC00) | (((code >> 3) & 0xF) == 1 ? kSpreadKey : 0));
}

constexpr std::uint32_t PackKey(std::uint32_t code)
{
    return ((code >> 16) & 0x1F) == 4 ? (kLabKey | (code & 0xC00)) : (code & 0xC00);
}

// Sample conversions to and from working words.
template <class T> struct Sample;

template <> struct Sample<unsigned char>
{
    static unsigned short In(unsigned char v) { return static_cast<unsigned short>(v * 257u); }
    static unsigned short InLab(unsigned char v) { return static_cast<unsigned short>(v << 8); }
    // Both rounded to nearest: truncating would shift every converted sample by half a level on average.
    static unsigned char Out(unsigned short w) { return static_cast<unsigned char>((w + 128u) / 257u); }
    static unsigned char OutLab(unsigned short w)
    {
        const unsigned v = (w + 128u) >> 8;
        return static_cast<unsigned char>(v < 255u ? v : 255u);
    }
};

template <> struct Sample<unsigned short>
{
    static unsigned short In(unsigned short v) { return v; }
    // Version 4 to version 2 Lab encoding, rounded to nearest.
    static unsigned short InLab(unsigned short v)
    {
        return static_cast<unsigned short>((v * 256u + 128u) / 257u);
    }
    static unsigned short Out(unsigned short w) { return w; }
    static unsigned short OutLab(unsigned short w)
    {
        const unsigned m = w < 0xFF00u ? w : 0xFF00u;
        return static_cast<unsigned short>((m * 257u + 128u) / 256u);
    }
};

template <> struct Sample<float>
{
    // Saturates: negative values and NaN give 0, values above the range 65535.
    static unsigned short Scale(float f, float range)
    {
        const float t = f * range;
        if (!(t >= 0.0f)) return 0;
        const float r = t + 0.5f;
        if (r >= 65535.0f) return 0xFFFF;
        return static_cast<unsigned short>(r);
    }
    static unsigned short In(float f) { return Scale(f, 65535.0f); }
    static unsigned short InLab(float f) { return Scale(f, 65280.0f); }
    static float Out(unsigned short w) { return float(w) * (1.0f / 65535.0f); }
    static float OutLab(unsigned short w) { return w >= 0xFF00u ? 1.0f : float(w) * (1.0f / 65280.0f); }
};

// Memory index of the sample at standard-order position i of an n-sample pixel.
template <std::uint32_t Order> constexpr int MemoryIndex(int i, int n)
{
    return Order == 0x400   ? n - 1 - i
           : Order == 0x800 ? (i < n - 1 ? i + 1 : 0)
           : Order == 0xC00 ? (i < n - 1 ? n - 2 - i : n - 1)
                            : i;
}

template <class T, std::uint32_t Key>
inline const void* UnpackPixel(const void* src, unsigned short* w, int n)
{
    constexpr std::uint32_t order = Key & 0xC00;
    const T* s = static_cast<const T*>(src);
    if ((Key & kSpreadKey) != 0) {
        // One colour sample fills the three colour words; extras follow them.
        const unsigned short g = Sample<T>::In(s[MemoryIndex<order>(0, n)]);
        w[0] = w[1] = w[2] = g;
#pragma GCC unroll 16
        for (int i = 1; i < n; ++i)
            w[i + 2] = Sample<T>::In(s[MemoryIndex<order>(i, n)]);
    } else {
#pragma GCC unroll 16
        for (int i = 0; i < n; ++i) {
            const T v = s[MemoryIndex<order>(i, n)];
            w[i] = (Key & kLabKey) != 0 && i < 3 ? Sample<T>::InLab(v) : Sample<T>::In(v);
        }
    }
    return s + n;
}

template <class T, std::uint32_t Key> inline void* PackPixel(const unsigned short* w, void* dst, int n)
{
    constexpr std::uint32_t order = Key & 0xC00;
    T* d = static_cast<T*>(dst);
#pragma GCC unroll 16
    for (int i = 0; i < n; ++i) {
        const bool lab = (Key & kLabKey) != 0 && i < 3;
        d[MemoryIndex<order>(i, n)] = lab ? Sample<T>::OutLab(w[i]) : Sample<T>::Out(w[i]);
    }
    return d + n;
}

// Empty bases of the input and output policies.
struct InputConvDo
{
};
struct OutputConvDo
{
};

// Run-time policies: the code and the adapter chosen for it.
struct sCommonConv : CMM::cColorFormat
{
    explicit sCommonConv(std::uint32_t code) : CMM::cColorFormat(code) {}
};

struct sInputConv : sCommonConv, InputConvDo
{
    explicit sInputConv(std::uint32_t code);
    UnpackFunction unpack;
};

struct sOutputConv : sCommonConv, OutputConvDo
{
    explicit sOutputConv(std::uint32_t code);
    PackFunction pack;
};

// Element type of a code's sample-size field (1 8-bit, 2 16-bit, 0 float).
template <std::uint32_t F>
using SampleOf =
    typename std::conditional<(F & 7) == 1, unsigned char,
                              typename std::conditional<(F & 7) == 2, unsigned short, float>::type>::type;

// Compile-time policies: the same steps expanded for one code.
template <std::uint32_t F> struct tCommonConv : CMM::tColorFormat<F>
{
    static constexpr int colours = int((F >> 3) & 0xF);
    static constexpr int extras = int((F >> 7) & 7);
    static constexpr int samples = colours + extras;
    using sample_type = SampleOf<F>;
};

template <std::uint32_t F> struct tInputConv : tCommonConv<F>, InputConvDo
{
    static const void* Unpack(const void* src, unsigned short* words)
    {
        return UnpackPixel<SampleOf<F>, UnpackKey(F)>(src, words, tCommonConv<F>::samples);
    }
};

template <std::uint32_t F> struct tOutputConv : tCommonConv<F>, OutputConvDo
{
    static void* Pack(const unsigned short* words, void* dst)
    {
        return PackPixel<SampleOf<F>, PackKey(F)>(words, dst, tCommonConv<F>::samples);
    }
};

} // namespace Detail
} // namespace DataStorage

namespace CMM {

// The bridge's row adapters: one instance per element type and adapter key.
template <class T, int K> struct cProcessing::tAdapter<T, DataStorage::Detail::sInputConv, Int2Type<K>>
{
    static const void* Unpack(const void* src, unsigned short* words, int n)
    {
        return DataStorage::Detail::UnpackPixel<T, std::uint32_t(K)>(src, words, n);
    }
};

template <class T, int K> struct cProcessing::tAdapter<T, DataStorage::Detail::sOutputConv, Int2Type<K>>
{
    static void* Pack(const unsigned short* words, void* dst, int n)
    {
        return DataStorage::Detail::PackPixel<T, std::uint32_t(K)>(words, dst, n);
    }
};

} // namespace CMM
} // namespace Qorva
