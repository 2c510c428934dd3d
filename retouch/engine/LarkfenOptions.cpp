// The process-wide area-fill parameters, at their start-up values.
#include "retouch/engine/LarkfenOptions.h"

namespace Qorva {
namespace Document {
namespace Filters {

OptCore optCore = kOptCoreDefaults;

} // namespace Filters
} // namespace Document
} // namespace Qorva
