// The engine-side state of the retouching filter.
#include "retouch/engine/LarkfenEngineData.h"

namespace Qorva {
namespace Document {
namespace Filters {

LarkfenEngineData::LarkfenEngineData() = default;

LarkfenEngineData::~LarkfenEngineData() = default;

void LarkfenEngineData::SendSignalToGUI(eSignalCode code, const void* data) const
{
    if (signalToGUI) signalToGUI(static_cast<int>(code), data);
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
