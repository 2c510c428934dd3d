// The all-8-bit blend runs built for AVX2 and FMA (this file alone is
// compiled with them enabled); BlendRow8.cpp calls them only on processors
// that have both.
#include "blend/normal/BlendRow8Impl.h"

namespace Qorva {
namespace DataStorage {
namespace BlendRow8 {
namespace Detail {

#if defined(__AVX2__)
const Table& tableAvx2()
{
    return Row8<Avx2>::table();
}
#endif

} // namespace Detail
} // namespace BlendRow8
} // namespace DataStorage
} // namespace Qorva
