// The relief row kernels of the base instruction set, and the choice of the
// widest build the processor supports.
#include "document/model/ArtisticReliefKernel.h"

namespace Qorva {
namespace Document {
namespace ArtisticRelief {

namespace Detail {
const sReliefRowKernels& reliefRowKernelsBase()
{
    static const sReliefRowKernels kernels = makeKernels();
    return kernels;
}
} // namespace Detail

const sReliefRowKernels& reliefRowKernels()
{
    static const sReliefRowKernels& chosen = []() -> const sReliefRowKernels& {
#if defined(LARKFEN_ARTISTIC_HAVE_AVX2)
        if (__builtin_cpu_supports("avx2")) return Detail::reliefRowKernelsAvx2();
#endif
        return Detail::reliefRowKernelsBase();
    }();
    return chosen;
}

} // namespace ArtisticRelief
} // namespace Document
} // namespace Qorva
