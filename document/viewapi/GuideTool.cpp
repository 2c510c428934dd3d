// Rules of the ruler guide drag.
#include "document/viewapi/GuideTool.h"

#include "document/viewapi/Assistant.h"
#include "document/viewapi/ImageWindow.h"

#include <algorithm>
#include <vector>

namespace Qorva {
namespace DataView {

GuideTool::~GuideTool() = default;

Assistant* GuideTool::assistant() const
{
    return imageWindow ? imageWindow->GetAssistantRW() : nullptr;
}

void GuideTool::BeginDrag(Qt::Orientation orientation)
{
    m_dragging = int(orientation);
    BeginTransaction();
}

bool GuideTool::EndDrag(const Guideline& guide, const SizeT<int>& imageSize)
{
    m_dragging = 0;
    const double limit = guide.orientation == Qt::Horizontal ? imageSize.height : imageSize.width;
    bool inside = guide.position >= 0.0 && guide.position <= limit;
    if (inside) {
        if (Assistant* a = assistant()) {
            const std::vector<Guideline>& guides = a->GetGuidelines();
            inside = std::find(guides.begin(), guides.end(), guide) == guides.end();
        }
    }
    if (!inside) {
        Rollback();
        return false;
    }
    SaveGuideline(guide);
    Commit();
    return true;
}

void GuideTool::SaveGuideline(const Guideline& guide)
{
    Assistant* a = assistant();
    if (!a) return;
    std::vector<Guideline> guides = a->GetGuidelines();
    guides.push_back(guide);
    a->SetGuidelines(guides);
}

eSnapMode GuideTool::GetSnapMode() const
{
    int mode = 0xC7;
    if (m_dragging == Qt::Horizontal) mode |= SnapNoX;
    if (m_dragging == Qt::Vertical) mode |= SnapNoY;
    return eSnapMode(mode);
}

void GuideTool::UnsetTool()
{
    m_dragging = 0;
    imageWindow = nullptr;
    navigator = nullptr;
}

} // namespace DataView
} // namespace Qorva
