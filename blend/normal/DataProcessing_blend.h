// The normal blend processor: source-over of one colour channel of a source,
// weighted by its alpha times a master coefficient (a layer's opacity), onto
// the same channel of a backdrop weighted by the backdrop's alpha. The
// four-input tile driver runs it once per colour channel; the resulting alpha
// is computed separately by the alpha union.
#pragma once

#include "blend/normal/BlendKernel.h"
#include "pixels/base/SmartPtr.h"
#include "pixels/processing/CoefficientProcessing.h"

#include <cstdint>

namespace Qorva {
namespace DataStorage {

// One class per combination of the type codes of the result R, backdrop
// colour X1, backdrop alpha A1 (always X1's type), source colour X2 and
// source alpha A2; the inputs are passed to the driver in that order.
//
// The hint and the kernels read only workingCoeff, the master coefficient
// clamped to [0, 1] in the working type (the widest of X1, X2 and A2), so
// that integer inputs blend in integer arithmetic. MonotoneHint records in
// blendPath which shortcut the following Do takes; Do resets it to General.
// Neither field is guarded: one processor serves one driver run at a time.
template <int R, int X1, int A1, int X2, int A2>
class DataProcessing_blend : public CoefficientProcessing<R, X1, A1, X2, A2, BlendTypes<X1, X2, A2>::work>
{
    static_assert(X1 == A1, "the backdrop alpha has the backdrop colour's type");

public:
    using Types = BlendTypes<X1, X2, A2>;
    using Base = CoefficientProcessing<R, X1, A1, X2, A2, Types::work>;
    using Base::workingCoeff;
    using typename Base::Work;

    ~DataProcessing_blend() override;

    bool ForceMonotoneHint() const override;
    int MonotoneHint(const void* x1, const void* a1, const void* x2, const void* a2) const override;
    void Do(void* dst, const void* x1, const void* a1, const void* x2, const void* a2, const SizeT<int>& size,
            int tileIndex) const override;
    // Only the all-8-bit combination: its blend rows share the alpha factors
    // between channels. Every other combination runs channel by channel.
    bool SupportsChannels() const override;
    void DoChannels(void* const* dst, const void* const* x1, const void* a1, const void* const* x2,
                    const void* a2, int count, const SizeT<int>& size, int tileIndex) const override;

    using BaseDataProcessing::Do;
    using BaseDataProcessing::MonotoneHint;

    mutable std::int32_t blendPath = static_cast<std::int32_t>(BlendPath::General);
};

// A new normal blend for the type codes R, X1, A1, X2, A2 (-1 8-bit, -2
// 16-bit, -3 float) with master coefficient 1.0. Differing X1 and A1 types are
// fatal; an unsupported code gives a critical message and an empty pointer.
SmartPtr<BaseDataProcessing> GetDataProcessing_blend(int r, int x1, int a1, int x2, int a2);

#define LARKFEN_BLEND_PROCESSOR_EXTERN(R, X1, X2, A2)                                                        \
    extern template class DataProcessing_blend<R, X1, X1, X2, A2>;
LARKFEN_BLEND_FOR_INPUTS(LARKFEN_BLEND_PROCESSOR_EXTERN, -1)
LARKFEN_BLEND_FOR_INPUTS(LARKFEN_BLEND_PROCESSOR_EXTERN, -2)
LARKFEN_BLEND_FOR_INPUTS(LARKFEN_BLEND_PROCESSOR_EXTERN, -3)
#undef LARKFEN_BLEND_PROCESSOR_EXTERN

} // namespace DataStorage
} // namespace Qorva
