// The relief row kernels built for AVX2 (this file alone is compiled with it
// enabled, without FMA, so that the values stay those of every other build);
// reliefRowKernels() picks them only on processors that have it.
#include "document/model/ArtisticReliefKernel.h"

namespace Qorva {
namespace Document {
namespace ArtisticRelief {
namespace Detail {

#if defined(__AVX2__)
const sReliefRowKernels& reliefRowKernelsAvx2()
{
    static const sReliefRowKernels kernels = makeKernels();
    return kernels;
}
#endif

} // namespace Detail
} // namespace ArtisticRelief
} // namespace Document
} // namespace Qorva
