// The per-pixel processor shared by the separable blend modes: one colour
// channel of a source (colour X2, alpha A2 weakened by the master coefficient)
// composited over the same channel of a backdrop (colour X1, alpha A1) with
// the blend term of the mode named by the tag. The four-input tile driver
// runs it once per colour channel; the resulting alpha is the alpha union's.
#pragma once

#include "blend/modes/CombinerTags.h"
#include "pixels/processing/CoefficientProcessing.h"
#include "pixels/processing/SampleArithmetic.h"

namespace Qorva {
namespace DataStorage {

// The working type of a combination: the widest of X1 (= A1), X2 and A2; the
// result type takes no part.
template <int X1, int X2, int A2> constexpr int combinerWorkingType()
{
    return workingType(X1, workingType(X2, A2));
}

// One class per mode and combination of the type codes of the result R,
// backdrop colour X1, backdrop alpha A1 (always X1's type), source colour X2
// and source alpha A2; the inputs are passed to the driver in that order.
//
// Everything but Do is the same for every mode: the hint and the kernels read
// only workingCoeff, the master coefficient clamped to [0, 1] in the working
// type, so that integer inputs blend in integer arithmetic. After
// SetMasterCoeff nothing changes, so one processor may serve several driver
// runs at once.
template <class Tag, int R, int X1, int A1, int X2, int A2>
class DataProcessing_combiner_fn
    : public CoefficientProcessing<R, X1, A1, X2, A2, combinerWorkingType<X1, X2, A2>()>
{
    static_assert(X1 == A1, "the backdrop alpha has the backdrop colour's type");

public:
    static constexpr int work = combinerWorkingType<X1, X2, A2>();
    using Base = CoefficientProcessing<R, X1, A1, X2, A2, work>;
    using Base::workingCoeff;
    using typename Base::Work;

    ~DataProcessing_combiner_fn() override;

    bool ForceMonotoneHint() const override;
    // 1 (keep the backdrop colour) for a zero coefficient or a zero uniform
    // source alpha, -1 when all four inputs are uniform, else 0.
    int MonotoneHint(const void* x1, const void* a1, const void* x2, const void* a2) const override;
    void Do(void* dst, const void* x1, const void* a1, const void* x2, const void* a2, const SizeT<int>& size,
            int tileIndex) const override;
    // Only the all-8-bit combination of a mode with vector rows: its rows
    // share the alpha work between the colour channels. The hint records no
    // path, so every channel batch the driver hands over runs as Do would.
    bool SupportsChannels() const override;
    void DoChannels(void* const* dst, const void* const* x1, const void* a1, const void* const* x2,
                    const void* a2, int count, const SizeT<int>& size, int tileIndex) const override;

    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;
};

} // namespace DataStorage
} // namespace Qorva
