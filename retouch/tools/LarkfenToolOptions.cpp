// Start-up values of the tool parameters; the tool options' Defaults restore the same.
#include "retouch/tools/LarkfenToolOptions.h"

namespace Qorva {
namespace Document {
namespace Filters {

OptLine optLine = {true, 4, 2};
int optSpot = 30;
int optStamp = 16;

} // namespace Filters
} // namespace Document
} // namespace Qorva
