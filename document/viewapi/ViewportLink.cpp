// Out-of-line destructor: the vtable and the meta-object live in this library.
#include "document/viewapi/ViewportLink.h"

namespace Qorva {
namespace DataView {

ViewportLink::~ViewportLink() = default;

} // namespace DataView
} // namespace Qorva
