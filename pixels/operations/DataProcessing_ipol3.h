// The interpolation between two planes by a third, r = a + (b - a)·c·t: how the
// retouching filter mixes computed pixels into the image through a mask and
// how a paste blends into a channel that is also its first input.
#pragma once

#include "pixels/operations/InterpolationArithmetic.h"
#include "pixels/operations/OperationKernels.h"
#include "pixels/processing/BaseDataProcessing.h"

#include <cstdint>

namespace Qorva {
namespace DataStorage {

// t is the weight (input 3) and c the coefficient, both on the scale of 0 to
// their full scale. The coefficient is held as workingCoeff in the working
// type K, the widest of A, B and T. MonotoneHint records in `fastPath` which
// path the following Do runs; Do runs it and sets it back to the general path.
template <int R, int A, int B, int T> class DataProcessing_ipol3 : public BaseDataProcessing
{
public:
    static constexpr int K = workingType(A, B, T);
    // The second and third paths interpolate in the wider type of A and B.
    static constexpr int P = workingType(A, B);

    enum Path : std::int32_t
    {
        General = 0,         // per-element factor of t and the coefficient
        FullCoefficient = 1, // the coefficient is full and drops out
        MonotoneWeight = 2,  // the weight tile is one value: one factor per piece
    };

    DataProcessing_ipol3();

    void SetMasterCoeff(float c) override;
    int ArgumentType(int index) const override { return argumentType4<R, A, B, T>(index); }
    bool ForceMonotoneHint() const override;
    int MonotoneHint(const void* m1, const void* m2, const void* m3) const override;
    void Do(void* dst, const void* s1, const void* s2, const void* s3, const SizeT<int>& size,
            int tileIndex) const override;

    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;

    SampleT<K> workingCoeff;
    mutable std::int32_t fastPath = General;
};

// The element function of the full-coefficient path: a and b interpolated by t
// itself in the wider type of A and B, converted to R.
// A float result gets + 0.0 so that a negative zero comes out positive.
template <int R, int A, int B, int T> inline SampleT<R> Ipol3Pixel(SampleT<A> a, SampleT<B> b, SampleT<T> t)
{
    constexpr int P = workingType(A, B);
    SampleT<P> v =
        interpolateSample<P>(convertSample<P, A>(a), convertSample<P, B>(b), convertSample<P, T>(t));
    if constexpr (P == -3) v += 0.0f;
    return convertSample<R, P>(v);
}

LARKFEN_PROCESSOR_QUADRUPLES(extern, DataProcessing_ipol3)

} // namespace DataStorage
} // namespace Qorva
