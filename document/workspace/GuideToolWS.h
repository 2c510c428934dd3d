// The workspace's ruler guide tool: each guide dragged out of the rulers
// becomes one undo step of the workspace's document.
#pragma once

#include "document/viewapi/GuideTool.h"

namespace Qorva {
namespace Document {

class WorkSpace;

// Embedded in its workspace. The document side of the guides (storing them
// in the version's metadata) is added by the document commands.
class GuideToolWS : public DataView::GuideTool
{
public:
    GuideToolWS() = default;
    ~GuideToolWS() override;

    WorkSpace* workSpace = nullptr;
};

} // namespace Document
} // namespace Qorva
