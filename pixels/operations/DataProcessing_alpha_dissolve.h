// The dissolve pattern: every element of an alpha channel becomes fully opaque
// or 0, opaque with a probability of alpha times the coefficient, chosen by a
// fixed hash of the element's place in the block, the tile and a seed. The
// layer compositing applies it in place for the Dissolve blend mode.
#pragma once

#include "pixels/operations/OperationKernels.h"
#include "pixels/processing/BaseDataProcessing.h"

#include <cstdint>

namespace Qorva {
namespace DataStorage {

// alphaCoeff is the master coefficient limited to 0..1 in A's sample type.
template <int R, int A> class DataProcessing_alpha_dissolve : public BaseDataProcessing
{
public:
    void SetMasterCoeff(float c) override;
    int ArgumentType(int index) const override { return argumentType2<R, A>(index); }
    bool ForceMonotoneHint() const override;
    int MonotoneHint(const void* m1) const override;
    void Do(void* dst, const void* s1, const SizeT<int>& size, int tileIndex) const override;

    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;

    int seed = 0;
    SampleT<A> alphaCoeff = 0;
};

// The threshold of the element in row i, column j of a block of `height` rows
// of the result tile `tileIndex`: a strength at or above it makes the element
// opaque. Never above 65535.
std::uint16_t dissolveThreshold(int i, int j, int height, int tileIndex, int seed);

LARKFEN_PROCESSOR_PAIRS(extern, DataProcessing_alpha_dissolve)

} // namespace DataStorage
} // namespace Qorva
