// The alpha union r = a + c·b − a·c·b of two coverages: how layer alphas
// accumulate into a group's result with the layer opacity as c, and how the
// retouching engine merges two planes' alpha channels.
#pragma once

#include "pixels/processing/TwoInputCoefficientProcessing.h"

#include <cstdint>

namespace Qorva {
namespace DataStorage {

// The coefficient is kept as workingCoeff in the working type K of the inputs.
// MonotoneHint records in `selector` which computation the following Do runs;
// Do runs it and sets the selector back to 0 (the general formula).
template <int R, int A, int B>
class DataProcessing_alpha_blend : public TwoInputCoefficientProcessing<R, A, B>
{
public:
    using TwoInputCoefficientProcessing<R, A, B>::K;
    using TwoInputCoefficientProcessing<R, A, B>::workingCoeff;

    // Which computation Do runs.
    enum Path : std::int32_t
    {
        General = 0,         // a + c·b − a·c·b
        MonotoneSecond = 1,  // c·b computed once from input 2's first element
        FullCoefficient = 2, // a + b − a·b
        MonotoneProduct = 3, // input 1 monotone 0, input 2 monotone: one value c·b
        ProductOfSecond = 4, // input 1 monotone 0: c·b
    };

    DataProcessing_alpha_blend();

    bool ForceMonotoneHint() const override;
    int MonotoneHint(const void* m1, const void* m2) const override;
    void Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size, int tileIndex) const override;

    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;

    mutable std::int32_t selector = General;
};

LARKFEN_PROCESSOR_TRIPLES(extern, DataProcessing_alpha_blend)

} // namespace DataStorage
} // namespace Qorva
