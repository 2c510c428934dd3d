// The workspace's ruler guide tool: each guide dragged out of the rulers
// becomes one undo step of the workspace's document, stored in its metadata.
#pragma once

#include "document/viewapi/GuideTool.h"

#include <QVariant>

#include <vector>

namespace Qorva {
namespace Document {

class WorkSpace;

// Appends the guides of a stored value ("120;340.5;") to list, all with the
// given orientation; parts that are no number are skipped.
void _InvokeGuides(Qt::Orientation orientation, const QVariant& value,
                   std::vector<DataView::Guideline>& list);

// The stored text of one position: six significant digits, the shorter of
// fixed and exponent notation, followed by ";".
QString GuidePositionText(double position);

// Embedded in its workspace. A drag that starts while another transaction
// (a filter's) is open joins it instead of opening a step of its own.
class GuideToolWS : public DataView::GuideTool
{
public:
    GuideToolWS() = default;
    ~GuideToolWS() override;

    DataView::eSnapMode GetSnapMode() const override;
    void SaveGuideline(const DataView::Guideline& guide) override;
    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;

    WorkSpace* workSpace = nullptr;

private:
    bool m_wasInTransaction = false;
};

} // namespace Document
} // namespace Qorva
