// Out-of-line destructor of the converter base, so its vtable lives here.
#include "color/cmm/cProcessing.h"

namespace Qorva {
namespace CMM {

cProcessing::~cProcessing() = default;

} // namespace CMM
} // namespace Qorva
