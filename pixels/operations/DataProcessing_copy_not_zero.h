// The conditional copy where the condition is not zero: r = a where b != 0,
// r unchanged where b = 0.
#pragma once

#include "pixels/operations/DataProcessing_copy_if.h"

namespace Qorva {
namespace DataStorage {

template <int R, int A, int B>
class DataProcessing_copy_not_zero : public DataProcessing_copy_if<internalFuncNotZero, R, A, B>
{
public:
    ~DataProcessing_copy_not_zero() override;
};

LARKFEN_PROCESSOR_TRIPLES(extern, DataProcessing_copy_not_zero)

} // namespace DataStorage
} // namespace Qorva
