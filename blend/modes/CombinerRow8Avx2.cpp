// The all-8-bit blend-mode runs built for AVX2 (this file alone is compiled
// with it enabled); they are used only on processors that have it.
#include "blend/modes/CombinerRow8Impl.h"

namespace Qorva {
namespace DataStorage {
namespace CombinerRow8 {
namespace Detail {

const Table* tableAvx2()
{
#if defined(__AVX2__)
    return Row8<Avx2>::table();
#else
    return nullptr;
#endif
}

} // namespace Detail
} // namespace CombinerRow8
} // namespace DataStorage
} // namespace Qorva
