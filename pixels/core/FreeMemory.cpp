// The C library's call that trims its heaps, where it has one.
#include "pixels/core/FreeMemory.h"

// Any header of the C library defines __GLIBC__ where it is that library.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Qorva {
namespace DataStorage {

void returnFreeMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace DataStorage
} // namespace Qorva
