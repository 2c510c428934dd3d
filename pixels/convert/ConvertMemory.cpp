// Per-pair conversion kernels and their dispatch. Each pair of sample types
// gets its own loop, instantiated from one template, with a contiguous variant
// that the compiler vectorises; equal types are block copies.
#include "pixels/convert/ConvertMemory.h"

#include "pixels/convert/SplitSamples8.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Qorva {
namespace DataStorage {

namespace {

using Bytes = unsigned char;
using std::ptrdiff_t;

// Integer to float multiplies by the reciprocal rounded to the float type; it
// does not divide, so that every integer value survives a round trip.
template <class F, class I> constexpr F reciprocalOfMax()
{
    return F(1) / F(std::numeric_limits<I>::max());
}

// Float to integer: scale, round half away from zero in the source precision,
// then saturate. The two comparisons have the shape of the processor's max and
// min instructions; they are ordered so that NaN and every negative value end
// at 0 and +inf at the maximum, so the final conversion only ever sees a value
// in [0, max + 0.5], where it is defined. Clamping to max + 0.5 instead of
// just below max + 1 changes no in-range result: both truncate to max.
template <class I, class F> inline I saturateRound(F x)
{
    constexpr F maxValue = F(std::numeric_limits<I>::max());
    constexpr F upper = maxValue + F(0.5);
    const F y = x * maxValue;
    F t = y + F(0.5); // a negative y would round to <= 0, which saturates to 0 anyway
    t = t > F(0) ? t : F(0);
    t = t < upper ? t : upper;
    return static_cast<I>(static_cast<std::int32_t>(t));
}

template <class D, class S> inline D convertSample(S v)
{
    if constexpr (std::is_same_v<D, S>) {
        return v;
    } else if constexpr (std::is_integral_v<S> && std::is_integral_v<D>) {
        if constexpr (sizeof(S) < sizeof(D))
            return D(unsigned(v) * 257u);
        else // (v + 127) / 257 for every 16-bit v, as a multiply and shift that vectorises
            return D((unsigned(v) * 65281u + 8355585u) >> 24);
    } else if constexpr (std::is_integral_v<S>) {
        return D(v) * reciprocalOfMax<D, S>();
    } else if constexpr (std::is_integral_v<D>) {
        return saturateRound<D>(v);
    } else {
        return D(v); // float and double into each other, rounding to nearest
    }
}

// Unaligned element access: buffers handed in by callers need not be aligned
// for the element type; memcpy of a fixed size compiles to a plain load/store.
template <class T> inline T load(const Bytes* p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

template <class T> inline void store(Bytes* p, T v)
{
    std::memcpy(p, &v, sizeof(T));
}

template <class D, class S>
void convertContiguous(Bytes* __restrict dst, const Bytes* __restrict src, ptrdiff_t count)
{
    for (ptrdiff_t i = 0; i < count; ++i)
        store<D>(dst + i * ptrdiff_t(sizeof(D)), convertSample<D>(load<S>(src + i * ptrdiff_t(sizeof(S)))));
}

template <class D, class S>
void convertStrided(Bytes* __restrict dst, const Bytes* __restrict src, ptrdiff_t count, ptrdiff_t dstStep,
                    ptrdiff_t srcStep)
{
    for (ptrdiff_t i = 0; i < count; ++i)
        store<D>(dst + i * dstStep, convertSample<D>(load<S>(src + i * srcStep)));
}

// One channel out of or into pixels of K samples, the other side
// contiguous: steps known at compile time, which the compiler unrolls and
// vectorises.
template <class D, class S, ptrdiff_t DK, ptrdiff_t SK>
void convertFixedSteps(Bytes* __restrict dst, const Bytes* __restrict src, ptrdiff_t count)
{
    for (ptrdiff_t i = 0; i < count; ++i)
        store<D>(dst + i * DK * ptrdiff_t(sizeof(D)),
                 convertSample<D>(load<S>(src + i * SK * ptrdiff_t(sizeof(S)))));
}

template <class D, class S>
void convertRun(Bytes* dst, const Bytes* src, ptrdiff_t count, ptrdiff_t dstStep, ptrdiff_t srcStep)
{
    constexpr ptrdiff_t dsize = ptrdiff_t(sizeof(D)), ssize = ptrdiff_t(sizeof(S));
    if (dstStep == dsize && srcStep == ssize) {
        if constexpr (std::is_same_v<D, S>)
            std::memcpy(dst, src, size_t(count) * sizeof(D));
        else
            convertContiguous<D, S>(dst, src, count);
        return;
    }
    // The interleaved transfers of three- and four-sample pixels.
    if (dstStep == dsize) {
        // One sample of 8-bit RGB or CMYK pixels, the store's commonest read of a scanline.
        if constexpr (std::is_same_v<D, std::uint8_t> && std::is_same_v<S, std::uint8_t>) {
            if (srcStep == 3 || srcStep == 4) return pickSamples8(src, dst, int(srcStep), int(count));
        }
        if (srcStep == 3 * ssize) return convertFixedSteps<D, S, 1, 3>(dst, src, count);
        if (srcStep == 4 * ssize) return convertFixedSteps<D, S, 1, 4>(dst, src, count);
    } else if (srcStep == ssize) {
        if (dstStep == 3 * dsize) return convertFixedSteps<D, S, 3, 1>(dst, src, count);
        if (dstStep == 4 * dsize) return convertFixedSteps<D, S, 4, 1>(dst, src, count);
    }
    convertStrided<D, S>(dst, src, count, dstStep, srcStep);
}

using RunKernel = void (*)(Bytes*, const Bytes*, ptrdiff_t, ptrdiff_t, ptrdiff_t);

template <class D>
constexpr RunKernel kernelsInto[4] = {convertRun<D, std::uint8_t>, convertRun<D, std::uint16_t>,
                                      convertRun<D, float>, convertRun<D, double>};

// Indexed by [destination][source], each as (bitwise not type): -1 -> 0 ... -4 -> 3.
// Keep in step with the order of the sample types in kernelsInto.
constexpr const RunKernel* kernels[4] = {kernelsInto<std::uint8_t>, kernelsInto<std::uint16_t>,
                                         kernelsInto<float>, kernelsInto<double>};

bool isSampleType(int type)
{
    return type >= -4 && type <= -1;
}

ptrdiff_t elementSizeOf(int type)
{
    return type > 0 ? type : ptrdiff_t(1) << ~type;
}

// Opaque elements of equal size: copied, element by element when strided.
void copyOpaque(Bytes* dst, const Bytes* src, ptrdiff_t size, ptrdiff_t count, ptrdiff_t dstStep,
                ptrdiff_t srcStep)
{
    if (dstStep == size && srcStep == size) {
        std::memcpy(dst, src, size_t(size * count));
        return;
    }
    for (ptrdiff_t i = 0; i < count; ++i)
        std::memcpy(dst + i * dstStep, src + i * srcStep, size_t(size));
}

// Whether a pair of types can be converted (a critical message when not);
// *opaque tells a copy of opaque elements from a sample conversion.
bool checkPair(int dstType, int srcType, bool* opaque)
{
    *opaque = false;
    if (isSampleType(dstType) && isSampleType(srcType)) return true;
    if (dstType > 0 && dstType == srcType) {
        *opaque = true;
        return true;
    }
    qCritical("can't convert memory for src type: %d, dst type: %d\n", srcType, dstType);
    return false;
}

void convertRows(Bytes* dst, const Bytes* src, int dstType, int srcType, bool opaque, ptrdiff_t width,
                 ptrdiff_t height, ptrdiff_t dstStep, ptrdiff_t srcStep, ptrdiff_t dstStride,
                 ptrdiff_t srcStride)
{
    const ptrdiff_t dstSize = elementSizeOf(dstType), srcSize = elementSizeOf(srcType);
    // Packed rows back to back are one run.
    if (dstStep == dstSize && srcStep == srcSize && dstStride == width * dstSize &&
        srcStride == width * srcSize) {
        width *= height;
        height = 1;
    }
    const RunKernel kernel = opaque ? nullptr : kernels[~dstType][~srcType];
    for (ptrdiff_t r = 0; r < height; ++r) {
        Bytes* d = dst + r * dstStride;
        const Bytes* s = src + r * srcStride;
        if (opaque)
            copyOpaque(d, s, dstSize, width, dstStep, srcStep);
        else
            kernel(d, s, width, dstStep, srcStep);
    }
}

} // namespace

bool convertMemory(void* dst, const void* src, int dstType, int srcType, int count)
{
    bool opaque;
    if (!checkPair(dstType, srcType, &opaque)) return false;
    if (count <= 0) return true;
    const ptrdiff_t dstSize = elementSizeOf(dstType), srcSize = elementSizeOf(srcType);
    convertRows(static_cast<Bytes*>(dst), static_cast<const Bytes*>(src), dstType, srcType, opaque, count, 1,
                dstSize, srcSize, 0, 0);
    return true;
}

bool convertMemory(void* dst, const void* src, int dstType, int srcType, int count, int dstStep, int srcStep)
{
    bool opaque;
    if (!checkPair(dstType, srcType, &opaque)) return false;
    if (count <= 0) return true;
    convertRows(static_cast<Bytes*>(dst), static_cast<const Bytes*>(src), dstType, srcType, opaque, count, 1,
                dstStep, srcStep, 0, 0);
    return true;
}

bool convertMemory2D(void* dst, const void* src, int dstType, int srcType, int width, int height, int dstStep,
                     int srcStep, int dstStride, int srcStride)
{
    bool opaque;
    if (!checkPair(dstType, srcType, &opaque)) return false;
    if (width <= 0 || height <= 0) return true;
    convertRows(static_cast<Bytes*>(dst), static_cast<const Bytes*>(src), dstType, srcType, opaque, width,
                height, dstStep, srcStep, dstStride, srcStride);
    return true;
}

} // namespace DataStorage
} // namespace Qorva
