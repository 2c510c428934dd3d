// The interpolation between two channels by the master coefficient,
// r = a + (b - a)·c: general channel arithmetic offered through the factories.
#pragma once

#include "pixels/processing/TwoInputCoefficientProcessing.h"

namespace Qorva {
namespace DataStorage {

// The coefficient is held as workingCoeff in the working type K of the inputs;
// a new instance mixes halfway. A coefficient of 0 or full makes every piece a
// copy of an input.
template <int R, int A, int B> class DataProcessing_ipol : public TwoInputCoefficientProcessing<R, A, B>
{
public:
    using TwoInputCoefficientProcessing<R, A, B>::K;
    using TwoInputCoefficientProcessing<R, A, B>::workingCoeff;

    DataProcessing_ipol();

    bool ForceMonotoneHint() const override;
    int MonotoneHint(const void* m1, const void* m2) const override;
    void Do(void* dst, const void* s1, const void* s2, const SizeT<int>& size, int tileIndex) const override;

    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;
};

LARKFEN_PROCESSOR_TRIPLES(extern, DataProcessing_ipol)

} // namespace DataStorage
} // namespace Qorva
