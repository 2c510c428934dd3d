// The Divide processors that write 8-bit results, for every combination of input types.
#include "blend/modes/CombinerKernelImpl.h"

namespace Qorva {
namespace DataStorage {

LARKFEN_BLEND_MODE_INSTANTIATE(divide, internalFuncDivide, -1)

} // namespace DataStorage
} // namespace Qorva
