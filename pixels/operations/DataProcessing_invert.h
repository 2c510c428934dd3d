// The complement of a channel (full scale minus each element): how selections
// are inverted and layer masks reversed, usually in place.
#pragma once

#include "pixels/operations/OperationKernels.h"
#include "pixels/processing/BaseDataProcessing.h"

namespace Qorva {
namespace DataStorage {

// The complement is taken in A's own type, then converted to R. The base's
// one-input hint (a monotone input tile gives a monotone result) serves as is.
template <int R, int A> class DataProcessing_invert : public BaseDataProcessing
{
public:
    int ArgumentType(int index) const override { return argumentType2<R, A>(index); }
    void Do(void* dst, const void* s1, const SizeT<int>& size, int tileIndex) const override;

    using BaseDataProcessing::Do;
};

LARKFEN_PROCESSOR_PAIRS(extern, DataProcessing_invert)

} // namespace DataStorage
} // namespace Qorva
