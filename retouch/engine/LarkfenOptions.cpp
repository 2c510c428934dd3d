// Start-up values of the area-fill parameters; the panel's Defaults restore the same.
#include "retouch/engine/LarkfenOptions.h"

namespace Qorva {
namespace Document {
namespace Filters {

OptCore optCore = {3, 5, 100, false};

} // namespace Filters
} // namespace Document
} // namespace Qorva
