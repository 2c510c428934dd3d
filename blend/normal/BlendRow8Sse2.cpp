// The all-8-bit blend runs built for SSE2, which every x86-64 processor has.
#include "blend/normal/BlendRow8Impl.h"

namespace Qorva {
namespace DataStorage {
namespace BlendRow8 {
namespace Detail {

#if defined(__SSE2__)
const Table& tableSse2()
{
    return Row8<Sse2>::table();
}
#endif

} // namespace Detail
} // namespace BlendRow8
} // namespace DataStorage
} // namespace Qorva
