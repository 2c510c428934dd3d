// Definition of the combiner processor and its kernels, included only by the
// files that instantiate one mode for one result type each (Darken8.cpp, ...)
// and by the tests that compare the vector rows with the scalar element.
#pragma once

#include "blend/modes/BlendModeClasses.h"
#include "blend/modes/CombinerRow8.h"
#include "blend/modes/CombinerTerms.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Qorva {
namespace DataStorage {
namespace CombinerDetail {

// Storing a float quotient: "+ 0" keeps a negative zero out of float results;
// integer results saturate (a NaN gives 0).
template <int R> inline SampleT<R> storeQuotient(float v)
{
    if constexpr (R == -3)
        return v + 0.0f;
    else
        return convertSample<R, -3>(v);
}

// The complement of a sample in its own type, for the modes that work on
// complemented colours over an ink (CMYK) backdrop.
template <int T> inline SampleT<T> complementSample(SampleT<T> v)
{
    if constexpr (T == -3)
        return 1.0f - v;
    else
        return static_cast<SampleT<T>>(Sample<T>::full - v);
}

// One element of the mode Tag. Full says that the coefficient is the working
// type's full value, so that the source alpha is used as it is. Where the
// union alpha is zero the backdrop colour goes straight from its own type to
// the result's, never through the working type.
template <class Tag, int R, int X1, int X2, int A2, bool Full>
inline SampleT<R> element(SampleT<X1> x1, SampleT<X1> a1, SampleT<X2> x2, SampleT<A2> a2,
                          SampleT<combinerWorkingType<X1, X2, A2>()> c)
{
    constexpr int W = combinerWorkingType<X1, X2, A2>();
    using Term = CombinerTerm<Tag>;
    if constexpr (W == -3) {
        const float fa1 = convertSample<-3, X1>(a1);
        const float fa2 = convertSample<-3, A2>(a2);
        const float as = Full ? fa2 : fa2 * c + 0.0f;
        const float ar = (as + fa1) - (as * fa1 + 0.0f);
        if (ar == 0.0f) return convertSample<R, X1>(x1);
        const float co = Term::flt(convertSample<-3, X1>(x1), fa1, convertSample<-3, X2>(x2), as);
        // Ordered: a NaN goes on to the division and stores a NaN (0 in integers).
        if (co >= ar) return Sample<R>::full;
        return storeQuotient<R>(co / ar);
    } else {
        constexpr std::uint32_t N = Sample<W>::full;
        const std::uint32_t wa1 = convertSample<W, X1>(a1);
        const std::uint32_t wa2 = convertSample<W, A2>(a2);
        const SampleT<W> as = Full ? SampleT<W>(wa2) : productSample<W>(SampleT<W>(wa2), c);
        const std::uint32_t ar = wa1 + as - productSample<W>(SampleT<W>(wa1), as);
        if (ar == 0) return convertSample<R, X1>(x1);
        const std::uint32_t wx1 = convertSample<W, X1>(x1), wx2 = convertSample<W, X2>(x2);
        const std::uint32_t co = W == -1 ? Term::int8(wx1, wa1, wx2, as) : Term::int16(wx1, wa1, wx2, as);
        // The quotient truncates; co below ar keeps it below the full value.
        const std::uint32_t r = co >= ar ? N : (co * N) / ar;
        return convertSample<R, W>(static_cast<SampleT<W>>(r));
    }
}

// The element over complemented colours: both colours are complemented in
// their own types, the alphas never; the result is complemented back in the
// result's type (a float result as 1 - t, so that a saturated quotient gives
// 0). Where the union alpha is zero the complemented backdrop goes straight to
// the result's type and is complemented there.
template <class Tag, int R, int X1, int X2, int A2, bool Full>
inline SampleT<R> elementComplemented(SampleT<X1> x1, SampleT<X1> a1, SampleT<X2> x2, SampleT<A2> a2,
                                      SampleT<combinerWorkingType<X1, X2, A2>()> c)
{
    return complementSample<R>(
        element<Tag, R, X1, X2, A2, Full>(complementSample<X1>(x1), a1, complementSample<X2>(x2), a2, c));
}

// Whether a mode reads the complement flag; the others ignore it.
template <class Tag, class = void> struct TermComplements : std::false_type
{
};
template <class Tag>
struct TermComplements<Tag, std::enable_if_t<CombinerTerm<Tag>::complements>> : std::true_type
{
};

// Computes size.height rows of size.width result samples; in every buffer
// rows are 64 samples apart, and a piece a whole tile wide may come as one
// row. dst may be any input buffer of R's type (in place): each element's
// inputs are read before it is stored.
template <class Tag, int R, int X1, int X2, int A2>
void run(SampleT<combinerWorkingType<X1, X2, A2>()> coeff, void* dst, const void* x1v, const void* a1v,
         const void* x2v, const void* a2v, const SizeT<int>& size, bool invert = false)
{
    constexpr int W = combinerWorkingType<X1, X2, A2>();
    constexpr bool all8 = R == -1 && X1 == -1 && X2 == -1 && A2 == -1;
    // Local copies: 8-bit stores may alias anything, size included.
    const int width = size.width;
    const int height = size.height;
    if (width <= 0 || height <= 0) return;

    auto* d = static_cast<SampleT<R>*>(dst);
    const auto* x1 = static_cast<const SampleT<X1>*>(x1v);
    const auto* a1 = static_cast<const SampleT<X1>*>(a1v);
    const auto* x2 = static_cast<const SampleT<X2>*>(x2v);
    const auto* a2 = static_cast<const SampleT<A2>*>(a2v);

    auto rows = [&](auto full, auto inv) {
        constexpr bool F = decltype(full)::value;
        constexpr bool I = decltype(inv)::value;
        for (int y = 0; y < height; ++y) {
            const std::ptrdiff_t row = std::ptrdiff_t(y) * 64;
            int x = 0;
            // Two tests: the outer one does not depend on the lambda's
            // parameters, so the 8-bit row call is discarded for the other
            // sample types when run() is instantiated, not only when the
            // lambda is.
            if constexpr (all8) {
                if constexpr (!I && CombinerTerm<Tag>::row8 != CombinerRowMode::None)
                    x = static_cast<int>(CombinerRow8::run(CombinerTerm<Tag>::row8, d + row, x1 + row,
                                                           a1 + row, x2 + row, a2 + row, coeff,
                                                           std::size_t(width)));
            }
            for (; x < width; ++x) {
                const std::ptrdiff_t i = row + x;
                if constexpr (I)
                    d[i] = elementComplemented<Tag, R, X1, X2, A2, F>(x1[i], a1[i], x2[i], a2[i], coeff);
                else
                    d[i] = element<Tag, R, X1, X2, A2, F>(x1[i], a1[i], x2[i], a2[i], coeff);
            }
        }
    };
    // The full-coefficient and complement tests are made once per call, not
    // per element.
    const bool full = coeff == Sample<W>::full;
    if constexpr (TermComplements<Tag>::value) {
        if (invert) {
            if (full)
                rows(std::true_type{}, std::true_type{});
            else
                rows(std::false_type{}, std::true_type{});
            return;
        }
    }
    if (full)
        rows(std::true_type{}, std::false_type{});
    else
        rows(std::false_type{}, std::false_type{});
}

// run() over count colour channels that share a1 and a2, for the all-8-bit
// combination of a mode with vector rows.
template <class Tag>
void runChannels(std::uint8_t coeff, void* const* dst, const void* const* x1v, const void* a1v,
                 const void* const* x2v, const void* a2v, int count, const SizeT<int>& size)
{
    const int width = size.width;
    const int height = size.height;
    if (width <= 0 || height <= 0) return;
    const auto* a1 = static_cast<const std::uint8_t*>(a1v);
    const auto* a2 = static_cast<const std::uint8_t*>(a2v);
    std::uint8_t* d[8];
    const std::uint8_t* x1[8];
    const std::uint8_t* x2[8];
    for (int y = 0; y < height; ++y) {
        const std::ptrdiff_t row = std::ptrdiff_t(y) * 64;
        for (int c = 0; c < count; ++c) {
            d[c] = static_cast<std::uint8_t*>(dst[c]) + row;
            x1[c] = static_cast<const std::uint8_t*>(x1v[c]) + row;
            x2[c] = static_cast<const std::uint8_t*>(x2v[c]) + row;
        }
        const int done = static_cast<int>(CombinerRow8::runChannels(
            CombinerTerm<Tag>::row8, d, x1, a1 + row, x2, a2 + row, coeff, count, std::size_t(width)));
        if (done >= width) continue;
        // The tail, shorter than one vector, channel by channel.
        const SizeT<int> rest(width - done, 1);
        for (int c = 0; c < count; ++c)
            run<Tag, -1, -1, -1, -1>(coeff, d[c] + done, x1[c] + done, a1 + row + done, x2[c] + done,
                                     a2 + row + done, rest);
    }
}

} // namespace CombinerDetail

template <class Tag, int R, int X1, int A1, int X2, int A2>
DataProcessing_combiner_fn<Tag, R, X1, A1, X2, A2>::~DataProcessing_combiner_fn() = default;

template <class Tag, int R, int X1, int A1, int X2, int A2>
bool DataProcessing_combiner_fn<Tag, R, X1, A1, X2, A2>::ForceMonotoneHint() const
{
    return workingCoeff == Work(0);
}

template <class Tag, int R, int X1, int A1, int X2, int A2>
int DataProcessing_combiner_fn<Tag, R, X1, A1, X2, A2>::MonotoneHint(const void* x1, const void* a1,
                                                                     const void* x2, const void* a2) const
{
    // The source alpha is read in its own type; float tests are ordered, so
    // -0.0 is zero and a NaN is not.
    if (workingCoeff == Work(0)) return 1;
    if (a2 && isZeroSample<A2>(a2)) return 1;
    if (!x1 || !a1 || !x2 || !a2) return 0;
    return -1;
}

template <class Tag, int R, int X1, int A1, int X2, int A2>
void DataProcessing_combiner_fn<Tag, R, X1, A1, X2, A2>::Do(void* dst, const void* x1, const void* a1,
                                                            const void* x2, const void* a2,
                                                            const SizeT<int>& size, int) const
{
    CombinerDetail::run<Tag, R, X1, X2, A2>(workingCoeff, dst, x1, a1, x2, a2, size, this->invertColors);
}

template <class Tag, int R, int X1, int A1, int X2, int A2>
bool DataProcessing_combiner_fn<Tag, R, X1, A1, X2, A2>::SupportsChannels() const
{
    return R == -1 && X1 == -1 && X2 == -1 && A2 == -1 && CombinerTerm<Tag>::row8 != CombinerRowMode::None;
}

template <class Tag, int R, int X1, int A1, int X2, int A2>
void DataProcessing_combiner_fn<Tag, R, X1, A1, X2, A2>::DoChannels(void* const* dst, const void* const* x1,
                                                                    const void* a1, const void* const* x2,
                                                                    const void* a2, int count,
                                                                    const SizeT<int>& size, int) const
{
    if constexpr (R == -1 && X1 == -1 && X2 == -1 && A2 == -1 &&
                  CombinerTerm<Tag>::row8 != CombinerRowMode::None) {
        CombinerDetail::runChannels<Tag>(workingCoeff, dst, x1, a1, x2, a2, count, size);
    } else {
        for (int c = 0; c < count; ++c)
            CombinerDetail::run<Tag, R, X1, X2, A2>(workingCoeff, dst[c], x1[c], a1, x2[c], a2, size,
                                                    this->invertColors);
    }
}

} // namespace DataStorage
} // namespace Qorva

// Instantiates the combiner and the mode class of one mode for the 27 input
// combinations of the result type R; one file per mode and result type keeps
// the build parallel and each file's compile small.
#define LARKFEN_BLEND_MODE_INSTANCE(name, tag, R, X1, X2, A2)                                                \
    template class DataProcessing_combiner_fn<tag, R, X1, X1, X2, A2>;                                       \
    template class DataProcessing_##name<R, X1, X1, X2, A2>;
#define LARKFEN_BLEND_MODE_INSTANTIATE(name, tag, R)                                                         \
    template <int R_, int X1_, int A1_, int X2_, int A2_>                                                    \
    DataProcessing_##name<R_, X1_, A1_, X2_, A2_>::~DataProcessing_##name() = default;                       \
    LARKFEN_COMBINER_FOR_INPUTS(LARKFEN_BLEND_MODE_INSTANCE, name, tag, R)
