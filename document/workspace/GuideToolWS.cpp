// Guides as part of the document: their stored form in the "/QORVA" metadata
// section and the guide tool that adds one per undo step.
#include "document/workspace/GuideToolWS.h"

#include "document/metadata/MetaDataSection.h"
#include "document/viewapi/Assistant.h"
#include "document/workspace/WorkSpace.h"

#include <QStringList>

namespace Qorva {
namespace Document {

// The list is not cleared, so vertical and horizontal guides can be collected in one list by two
// calls. "120;x;40;" adds guides at 120 and 40.
void _InvokeGuides(Qt::Orientation orientation, const QVariant& value, std::vector<DataView::Guideline>& list)
{
    if (!value.isValid()) return;
    const QStringList parts = value.toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        bool ok = false;
        // QString::toDouble is locale-independent (C locale) and accepts surrounding white space.
        const double position = part.toDouble(&ok);
        if (!ok) continue;
        DataView::Guideline guide;
        guide.position = position;
        guide.orientation = orientation;
        list.push_back(guide);
    }
}

QString GuidePositionText(double position)
{
    return QStringLiteral("%1;").arg(position, 0, 'g');
}

GuideToolWS::~GuideToolWS() = default;

DataView::eSnapMode GuideToolWS::GetSnapMode() const
{
    // Adds bits to the base tool's mode; bits the base has set stay set.
    return DataView::eSnapMode(int(GuideTool::GetSnapMode()) | 0x30);
}

void GuideToolWS::SaveGuideline(const DataView::Guideline& guide)
{
    GuideTool::SaveGuideline(guide);
    // The metadata is changed only inside an open transaction, so BeginTransaction has to come
    // before.
    if (!workSpace || !workSpace->InTransaction()) return;
    shared_ptr<MetaDataSection>& section = workSpace->MetaData_rwGetSection("/QORVA");
    if (!section) return;
    // The stored text carries no orientation, so each orientation has its own key.
    const char* key = guide.orientation == Qt::Vertical ? "GuidelinesVert" : "GuidelinesHorz";
    const QVariant old = section->GetValue(key);
    const QString text = (old.isValid() ? old.toString() : QString()) + GuidePositionText(guide.position);
    section.data()->SetValue(key, text);
}

void GuideToolWS::BeginTransaction()
{
    if (!workSpace) return;
    // Remembered for Commit and Rollback, which must know whether the open transaction is the
    // tool's own.
    m_wasInTransaction = workSpace->InTransaction();
    if (!m_wasInTransaction)
        workSpace->BeginTransaction(QStringLiteral("New Guidelines"), QString(), BusyCommand);
}

void GuideToolWS::Commit()
{
    if (!workSpace) return;
    // A joined transaction is left open for its owner to finish; only the flag is reset for the
    // next drag.
    if (m_wasInTransaction)
        m_wasInTransaction = false;
    else
        workSpace->Commit();
}

void GuideToolWS::Rollback()
{
    if (!workSpace) return;
    // As in Commit, only a transaction the tool opened itself is ended here.
    if (m_wasInTransaction)
        m_wasInTransaction = false;
    else
        workSpace->Rollback();
}

} // namespace Document
} // namespace Qorva
