// The marker for an operation that a class must declare but does not support.
#include "retouch/varisel/NotImplemented.h"

namespace Qorva {

void notImplemented()
{
    throw "Not implemented";
}

} // namespace Qorva
