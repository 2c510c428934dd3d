// What the two-input processors driven by a master coefficient (the alpha
// union, the saturating add, the interpolation) hold alike: the argument types
// and the coefficient kept in the working type of the inputs, so that integer
// inputs are combined in integer arithmetic.
#pragma once

#include "pixels/processing/BaseDataProcessing.h"
#include "pixels/processing/ProcessorKernels.h"

namespace Qorva {
namespace DataStorage {

// workingCoeff is not guarded: it changes only in SetMasterCoeff, before the
// processor is handed to a driver. Each operation adds its hints, its Do and
// whatever path selector those share.
template <int R, int A, int B> class TwoInputCoefficientProcessing : public BaseDataProcessing
{
public:
    static constexpr int K = workingType(A, B);

    void SetMasterCoeff(float c) override
    {
        masterCoeff = c;
        workingCoeff = workingCoefficient<K>(c);
    }

    int ArgumentType(int index) const override { return argumentType3<R, A, B>(index); }

    SampleT<K> workingCoeff;

protected:
    // The coefficient a new processor of the operation starts from.
    explicit TwoInputCoefficientProcessing(float c) : workingCoeff(workingCoefficient<K>(c))
    {
        masterCoeff = c;
    }
};

} // namespace DataStorage
} // namespace Qorva
