// The blend kernels that write 8-bit results, for every combination of input types.
#include "blend/normal/BlendKernelImpl.h"

namespace Qorva {
namespace DataStorage {

#define LARKFEN_BLEND_KERNEL_INSTANCE(R, X1, X2, A2) template struct BlendKernel<R, X1, X2, A2>;
LARKFEN_BLEND_FOR_INPUTS(LARKFEN_BLEND_KERNEL_INSTANCE, -1)
#undef LARKFEN_BLEND_KERNEL_INSTANCE

} // namespace DataStorage
} // namespace Qorva
