// The engine-side state of the retouching filter.
#include "retouch/engine/LarkfenEngineData.h"

namespace Qorva {
namespace Document {
namespace Filters {

LarkfenEngineData::LarkfenEngineData() = default;

LarkfenEngineData::~LarkfenEngineData() = default;

void LarkfenEngineData::SendSignalToGUI(int code, const void* data) const
{
    if (signalToGUI) signalToGUI(code, data);
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
