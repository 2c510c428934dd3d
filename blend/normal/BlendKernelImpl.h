// Definition of the blend kernels, included only by the files that
// instantiate them for one result type each.
#pragma once

#include "blend/normal/BlendKernel.h"
#include "blend/normal/BlendRow.h"

#include <cstddef>

namespace Qorva {
namespace DataStorage {
namespace BlendDetail {

// Visits every sample of a piece; rows are 64 samples apart. A piece that is
// a whole tile wide arrives as one row of 64 * height samples. vectorRun(row,
// width) may compute a prefix of each row first and return its length; f
// computes the samples after it.
template <class V, class F> inline void forEachSample(const SizeT<int>& size, V vectorRun, F f)
{
    // Local copies: 8-bit result stores may alias anything, size included,
    // which would stop the loops from being vectorised.
    const int width = size.width;
    const int height = size.height;
    for (int y = 0; y < height; ++y) {
        const std::ptrdiff_t row = std::ptrdiff_t(y) * 64;
        for (int x = vectorRun(row, width); x < width; ++x)
            f(row + x);
    }
}

template <class F> inline void forEachSample(const SizeT<int>& size, F f)
{
    forEachSample(
        size, [](std::ptrdiff_t, int) { return 0; }, f);
}

// One source-over sample in the blend type BT with the source alpha factor s
// already in BT. Where the resulting alpha is zero the backdrop colour stays,
// stored straight from its own type.
template <int R, int X1, int X2, int BT>
inline SampleT<R> blendSample(SampleT<X1> x1, SampleT<X1> a1, SampleT<X2> x2, SampleT<BT> s)
{
    if constexpr (BT == -2) {
        uint32_t ar;
        const uint16_t q = BlendMath::blend16(convertSample<-2, X1>(x1), convertSample<-2, X1>(a1),
                                              convertSample<-2, X2>(x2), s, ar);
        return ar == 0 ? convertSample<R, X1>(x1) : BlendMath::storeOutcome<R, -2>(q);
    } else {
        float ar;
        const float r = BlendMath::blendFloat(convertSample<-3, X1>(x1), convertSample<-3, X1>(a1),
                                              convertSample<-3, X2>(x2), s, ar);
        return ar == 0.0f ? convertSample<R, X1>(x1) : BlendMath::storeOutcome<R, -3>(r);
    }
}

// One opaque-backdrop sample: x1 towards x2 by t, in the type LT.
template <int R, int X1, int X2, int LT>
inline SampleT<R> lerpSample(SampleT<X1> x1, SampleT<X2> x2, SampleT<LT> t)
{
    return BlendMath::storeOutcome<R, LT>(
        BlendMath::lerp(convertSample<LT, X1>(x1), convertSample<LT, X2>(x2), t));
}

} // namespace BlendDetail

template <int R, int X1, int X2, int A2>
void BlendKernel<R, X1, X2, A2>::run(int path, Work coeff, void* dst, const void* x1v, const void* a1v,
                                     const void* x2v, const void* a2v, const SizeT<int>& size)
{
    using BlendDetail::blendSample;
    using BlendDetail::forEachSample;
    using BlendDetail::lerpSample;
    constexpr int W = Types::work;
    constexpr int BT = Types::blend;
    constexpr int LT = Types::lerp;
    // The all-8-bit and all-16-bit combinations run their rows through the
    // hand-vectorised kernels; the scalar code below finishes each row.
    constexpr bool all8 = R == -1 && X1 == -1 && X2 == -1 && A2 == -1;
    constexpr bool all16 = R == -2 && X1 == -2 && X2 == -2 && A2 == -2;

    if (size.width <= 0 || size.height <= 0) return;

    auto* d = static_cast<SampleT<R>*>(dst);
    const auto* x1 = static_cast<const SampleT<X1>*>(x1v);
    const auto* a1 = static_cast<const SampleT<X1>*>(a1v);
    const auto* x2 = static_cast<const SampleT<X2>*>(x2v);
    const auto* a2 = static_cast<const SampleT<A2>*>(a2v);

    switch (static_cast<BlendPath>(path)) {
    case BlendPath::UniformSourceAlpha: {
        const SampleT<BT> s = convertSample<BT, W>(productSample<W>(convertSample<W, A2>(a2[0]), coeff));
        auto vec = [&](std::ptrdiff_t row, int width) -> int {
            if constexpr (all8 || all16)
                return int(BlendRow<SampleT<R>>::blendUniform(d + row, x1 + row, a1 + row, x2 + row, s,
                                                              std::size_t(width)));
            else
                return 0;
        };
        forEachSample(size, vec,
                      [&](std::ptrdiff_t i) { d[i] = blendSample<R, X1, X2, BT>(x1[i], a1[i], x2[i], s); });
        break;
    }
    case BlendPath::UnitCoeff: {
        auto vec = [&](std::ptrdiff_t row, int width) -> int {
            if constexpr (all8 || all16)
                return int(BlendRow<SampleT<R>>::blendUnit(d + row, x1 + row, a1 + row, x2 + row, a2 + row,
                                                           std::size_t(width)));
            else
                return 0;
        };
        forEachSample(size, vec, [&](std::ptrdiff_t i) {
            d[i] = blendSample<R, X1, X2, BT>(x1[i], a1[i], x2[i], convertSample<BT, A2>(a2[i]));
        });
        break;
    }
    case BlendPath::OpaqueBackdropUnitCoeff: {
        auto vec = [&](std::ptrdiff_t row, int width) -> int {
            if constexpr (all8 || all16)
                return int(BlendRow<SampleT<R>>::lerpUnit(d + row, x1 + row, x2 + row, a2 + row,
                                                          std::size_t(width)));
            else
                return 0;
        };
        forEachSample(size, vec, [&](std::ptrdiff_t i) {
            d[i] = lerpSample<R, X1, X2, LT>(x1[i], x2[i], convertSample<LT, A2>(a2[i]));
        });
        break;
    }
    case BlendPath::OpaqueBackdropUniformSourceAlpha: {
        const SampleT<LT> t = convertSample<LT, W>(productSample<W>(convertSample<W, A2>(a2[0]), coeff));
        auto vec = [&](std::ptrdiff_t row, int width) -> int {
            if constexpr (all8 || all16)
                return int(
                    BlendRow<SampleT<R>>::lerpUniform(d + row, x1 + row, x2 + row, t, std::size_t(width)));
            else
                return 0;
        };
        forEachSample(size, vec,
                      [&](std::ptrdiff_t i) { d[i] = lerpSample<R, X1, X2, LT>(x1[i], x2[i], t); });
        break;
    }
    case BlendPath::OpaqueBackdrop: {
        auto vec = [&](std::ptrdiff_t row, int width) -> int {
            if constexpr (all8 || all16)
                return int(BlendRow<SampleT<R>>::lerpGeneral(d + row, x1 + row, x2 + row, a2 + row, coeff,
                                                             std::size_t(width)));
            else
                return 0;
        };
        forEachSample(size, vec, [&](std::ptrdiff_t i) {
            d[i] =
                lerpSample<R, X1, X2, W>(x1[i], x2[i], productSample<W>(coeff, convertSample<W, A2>(a2[i])));
        });
        break;
    }
    default: {
        // An 8-bit coefficient enters the 16-bit blend as coefficient * 257.
        const SampleT<BT> c = convertSample<BT, W>(coeff);
        auto vec = [&](std::ptrdiff_t row, int width) -> int {
            if constexpr (all8 || all16)
                return int(BlendRow<SampleT<R>>::blendGeneral(d + row, x1 + row, a1 + row, x2 + row, a2 + row,
                                                              coeff, std::size_t(width)));
            else
                return 0;
        };
        forEachSample(size, vec, [&](std::ptrdiff_t i) {
            d[i] = blendSample<R, X1, X2, BT>(x1[i], a1[i], x2[i],
                                              productSample<BT>(c, convertSample<BT, A2>(a2[i])));
        });
        break;
    }
    }
}

} // namespace DataStorage
} // namespace Qorva
