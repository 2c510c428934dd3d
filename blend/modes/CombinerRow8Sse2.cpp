// The all-8-bit blend-mode runs built for SSE2, which every x86-64 processor has.
#include "blend/modes/CombinerRow8Impl.h"

namespace Qorva {
namespace DataStorage {
namespace CombinerRow8 {
namespace Detail {

const Table* tableSse2()
{
#if defined(__SSE2__)
    return Row8<Sse2>::table();
#else
    return nullptr;
#endif
}

} // namespace Detail
} // namespace CombinerRow8
} // namespace DataStorage
} // namespace Qorva
