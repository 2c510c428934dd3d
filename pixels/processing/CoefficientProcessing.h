// What every four-input compositing processor (the normal blend and the
// separable blend modes) holds alike: its inputs' type codes, in the order
// the driver passes them, and the master coefficient kept in the working
// type, so that integer inputs blend in integer arithmetic.
#pragma once

#include "pixels/processing/BaseDataProcessing.h"
#include "pixels/processing/SampleArithmetic.h"

#include <cmath>

namespace Qorva {
namespace DataStorage {

// R is the result's type code, X1 and A1 the backdrop's colour and alpha, X2
// and A2 the source's; W is the working type the kernels compute in.
// workingCoeff is not guarded: it changes only in SetMasterCoeff, before the
// processor is handed to a driver.
template <int R, int X1, int A1, int X2, int A2, int W>
class CoefficientProcessing : public BaseDataProcessing
{
public:
    using Work = SampleT<W>;

    CoefficientProcessing() : workingCoeff(Sample<W>::full) { masterCoeff = 1.0f; }

    void SetMasterCoeff(float c) override
    {
        masterCoeff = c;
        if constexpr (W == -3) {
            // A NaN opacity blends nothing, as in the integer working types;
            // "+ 0" stores a negative zero as a positive one.
            workingCoeff = std::isnan(c) ? 0.0f : workingCoefficient<-3>(c) + 0.0f;
        } else {
            workingCoeff = workingCoefficient<W>(c);
        }
    }

    int ArgumentType(int index) const override
    {
        switch (index) {
        case 0:
            return R;
        case 1:
            return X1;
        case 2:
            return A1;
        case 3:
            return X2;
        case 4:
            return A2;
        default:
            return 0;
        }
    }

    Work workingCoeff;
};

} // namespace DataStorage
} // namespace Qorva
