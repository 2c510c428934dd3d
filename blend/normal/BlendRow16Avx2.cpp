// The all-16-bit blend runs built for AVX2 and FMA (this file alone among the
// 16-bit ones is compiled with them enabled); BlendRow16.cpp calls them only
// on processors that have both.
#include "blend/normal/BlendRow16Impl.h"

namespace Qorva {
namespace DataStorage {
namespace BlendRow16 {
namespace Detail {

#if defined(__AVX2__)
const Table& tableAvx2()
{
    return Row16<BlendRow8::Avx2>::table();
}
#endif

} // namespace Detail
} // namespace BlendRow16
} // namespace DataStorage
} // namespace Qorva
