// The filter interface.
#include "document/viewapi/AbstractFilter.h"

namespace Qorva {
namespace DataView {

AbstractFilter::~AbstractFilter() = default;

} // namespace DataView
} // namespace Qorva
