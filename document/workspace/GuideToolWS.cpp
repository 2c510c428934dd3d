// Out-of-line destructor of the workspace's guide tool.
#include "document/workspace/GuideToolWS.h"

namespace Qorva {
namespace Document {

GuideToolWS::~GuideToolWS() = default;

} // namespace Document
} // namespace Qorva
