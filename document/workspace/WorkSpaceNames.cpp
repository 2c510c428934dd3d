// Automatic names of new layers, groups, selections and checkpoints, and of
// copies. Read-only: each call looks at the current version or the history.
#include "document/workspace/LayerNameVisitors.h"
#include "document/workspace/WorkSpace.h"

#include "document/history/UndoRedo.h"
#include "document/model/LayerGroup.h"

#include <QCoreApplication>

namespace Qorva {
namespace Document {

namespace {

// Groups have a numbering of their own; all other kinds share the Layer text.
QString baseText(eLayerType kind)
{
    return kind == LayerTypeGroup ? QStringLiteral("Group %1") : QStringLiteral("Layer %1");
}

} // namespace

// Takes one more than the highest number found, so gaps are not filled: if 4 is the highest, the
// next is Layer 5 even when 2 is free.
QString WorkSpace::NextLayerName(eLayerType kind) const
{
    FindMaxLayerNameId finder(kind);
    if (m_document && m_document->root()) m_document->root()->Accept(&finder);
    return baseText(kind).arg(finder.maxNumber + 1);
}

// Only two entries are used, 0 for groups and 1 for everything else; the rest stay 0.
void WorkSpace::FillMaxLayerNameId(int* counters) const
{
    for (int k = 0; k < 7; ++k)
        counters[k] = 0;
    if (!m_document || !m_document->root()) return;
    FindMaxLayerNameId finder(LayerTypeGroup);
    m_document->root()->Accept(&finder);
    counters[0] = finder.maxNumber;
    // The finder is reused, so its maximum must be reset, or a Group 9 would push the layer
    // numbers to 10.
    finder.maxNumber = 0;
    finder.kind = LayerTypeRaster;
    m_document->root()->Accept(&finder);
    counters[1] = finder.maxNumber;
}

// Advances the caller's counter, so several names can be drawn in a row without a new scan, even
// before the layers carrying them are in the tree.
QString WorkSpace::NextLayerName(eLayerType kind, int* counters) const
{
    int& counter = counters[kind == LayerTypeGroup ? 0 : 1];
    return baseText(kind).arg(++counter);
}

QString WorkSpace::NextSelectionName() const
{
    int maxNumber = 0;
    if (m_document)
        for (const shared_ptr<Selection>& s : m_document->selections())
            sMaxNameProcessing::Process(s->name(), maxNumber);
    return QStringLiteral("Selection %1").arg(maxNumber + 1);
}

QString WorkSpace::NextSnapshotName() const
{
    int maxNumber = 0;
    // Only the active group of the current state is searched; checkpoints in other groups do not
    // raise the number.
    if (const UndoRedo* group = m_history.ActiveGroup(m_history.activeState())) {
        for (const UndoRedo::DataHolder& entry : group->entries) {
            if (entry.tag != UndoRedo::HolderCheckpoint) continue;
            // Unlike layer names, checkpoint names are not trimmed first.
            const int blank = entry.name.lastIndexOf(QLatin1Char(' '));
            if (blank < 0) continue;
            bool ok = false;
            // Only the last word is read, so the language of the name does not matter. Checkpoint
            // 7 leads to 8, while a name ending in a blank leaves an empty word, fails to convert
            // and is ignored.
            const int number = entry.name.mid(blank + 1).toInt(&ok, 10);
            if (ok && number > maxNumber) maxNumber = number;
        }
    }
    return QCoreApplication::translate("Document", "Checkpoint %1").arg(maxNumber + 1);
}

QString WorkSpace::LayerDuplicateName(const QString& name) const
{
    QString base;
    int count = 0;
    // Splits the name into a base and a copy count; the search over the tree then starts from that
    // count and raises it for names already in use.
    sMaxDuplicateNameProcessing::SplitSource(name, base, count);
    FindNextDuplicateName finder(base, count);
    if (m_document && m_document->root()) m_document->root()->Accept(&finder);
    return sMaxDuplicateNameProcessing::Result(base, finder.count);
}

QString WorkSpace::SelectionDuplicateName(const QString& name) const
{
    QString base;
    int count = 0;
    sMaxDuplicateNameProcessing::SplitSource(name, base, count);
    // The same scheme as for layers, but compared with the selections only.
    if (m_document)
        for (const shared_ptr<Selection>& s : m_document->selections())
            sMaxDuplicateNameProcessing::Process(s->name(), base, count);
    return sMaxDuplicateNameProcessing::Result(base, count);
}

} // namespace Document
} // namespace Qorva
