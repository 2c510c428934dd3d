// The instantiations of the conditional copy for every triple of sample types.
#include "pixels/operations/DataProcessing_copy_not_zero.h"

namespace Qorva {
namespace DataStorage {

template <int R, int A, int B>
DataProcessing_copy_not_zero<R, A, B>::~DataProcessing_copy_not_zero() = default;

LARKFEN_PROCESSOR_TRIPLES(, DataProcessing_copy_not_zero)

} // namespace DataStorage
} // namespace Qorva
