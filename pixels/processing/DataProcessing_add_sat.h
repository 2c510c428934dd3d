// The saturating add r = a + c·b, limited to the full value (float: to 0..1).
#pragma once

#include "pixels/processing/TwoInputCoefficientProcessing.h"

#include <cstdint>

namespace Qorva {
namespace DataStorage {

// The coefficient is kept as workingCoeff in the working type K of the inputs.
// MonotoneHint records in `selector` which computation the following Do runs;
// Do runs it and sets the selector back to 0. Selector 0 is the plain
// saturating sum, which is what a full coefficient asks for; any coefficient
// below full sends every piece through MonotoneHint, which picks the others.
template <int R, int A, int B> class DataProcessing_add_sat : public TwoInputCoefficientProcessing<R, A, B>
{
public:
    using TwoInputCoefficientProcessing<R, A, B>::K;
    using TwoInputCoefficientProcessing<R, A, B>::workingCoeff;

    enum Path : std::int32_t
    {
        FullCoefficient = 0, // a + b, saturated
        ProductOfSecond = 1, // input 1 monotone 0: c·b, no saturation step
        General = 2,         // a + c·b, saturated
    };

    DataProcessing_add_sat();

    bool ForceMonotoneHint() const override;
    int MonotoneHint(const void* m1, const void* m2) const override;
    void Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size, int tileIndex) const override;

    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;

    mutable std::int32_t selector = FullCoefficient;
};

LARKFEN_PROCESSOR_TRIPLES(extern, DataProcessing_add_sat)

} // namespace DataStorage
} // namespace Qorva
