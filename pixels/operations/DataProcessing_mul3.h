// The product of three channels of any sample types, r = a·b·c, each read on
// the scale of 0 to its full scale.
#pragma once

#include "pixels/operations/OperationKernels.h"
#include "pixels/processing/BaseDataProcessing.h"

#include <cstdint>

namespace Qorva {
namespace DataStorage {

// Computed in the widest type of A, B and C; the coefficient plays no part.
template <int R, int A, int B, int C> class DataProcessing_mul3 : public BaseDataProcessing
{
public:
    int ArgumentType(int index) const override { return argumentType4<R, A, B, C>(index); }
    int MonotoneHint(const void* m1, const void* m2, const void* m3) const override;
    void Do(void* dst, const void* s1, const void* s2, const void* s3, const SizeT<int>& size,
            int tileIndex) const override;

    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;
};

// One element of the product, converted to R.
template <int R, int A, int B, int C> inline SampleT<R> Mul3Pixel(SampleT<A> a, SampleT<B> b, SampleT<C> c)
{
    constexpr int W = workingType(A, B, C);
    const SampleT<W> x = convertSample<W, A>(a);
    const SampleT<W> y = convertSample<W, B>(b);
    const SampleT<W> z = convertSample<W, C>(c);
    if constexpr (W == -1) {
        // One division for the three factors. The rounding term is 32258, not
        // half of 65025: the quotient rounds up only from a remainder of 32767.
        const std::uint32_t p = (std::uint32_t(x) * y * z + 32258u) / 65025u;
        return convertSample<R, W>(static_cast<std::uint8_t>(p));
    } else if constexpr (W == -2) {
        // Two rounded steps; the intermediate is a 16-bit value.
        return convertSample<R, W>(productSample<W>(productSample<W>(x, y), z));
    } else {
        // + 0.0 turns a negative zero positive.
        return convertSample<R, W>(x * y * z + 0.0f);
    }
}

LARKFEN_PROCESSOR_QUADRUPLES(extern, DataProcessing_mul3)

} // namespace DataStorage
} // namespace Qorva
