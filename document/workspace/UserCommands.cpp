// The document commands: each checks its preconditions, names its undo step,
// runs the workspace's edits in one transaction and commits.
#include "document/workspace/UserCommands.h"

#include "document/model/LayerGroup.h"
#include "document/model/LayerVisitor.h"
#include "document/workspace/WorkSpace.h"

namespace Qorva {
namespace Document {

namespace {

// Whether a tree holds visible and hidden layers; stops once it has seen both.
// A hidden group counts as hidden without its children; the root is not counted.
class ExistHiddenAndVisible : public LayerVisitor
{
public:
    ExistHiddenAndVisible() : LayerVisitor(/*groupsFirst=*/true, /*forward=*/true) {}

    void EnterLayerGroup(const LayerGroup* group) override
    {
        if (m_skipped) return;
        if (!m_rootSeen) {
            m_rootSeen = true;
            return;
        }
        if (group->IsVisible()) {
            ++visible;
        } else {
            ++hidden;
            m_skipped = group;
        }
        stop = visible > 0 && hidden > 0;
    }
    void ExitLayerGroup(const LayerGroup* group) override
    {
        if (group == m_skipped) m_skipped = nullptr;
    }
    void UnhandledVisit(const Layer* layer) override
    {
        if (m_skipped) return;
        ++(layer->IsVisible() ? visible : hidden);
        stop = visible > 0 && hidden > 0;
    }

    int visible = 0;
    int hidden = 0;

private:
    bool m_rootSeen = false;
    const LayerGroup* m_skipped = nullptr;
};

bool inNestedHistoryGroup(const WorkSpace* ws)
{
    const UndoRedoTree& tree = ws->UndoTree();
    return tree.ActiveGroup(tree.activeState()) != tree.activeState().root.get();
}

} // namespace

void UserCommands::MergeLayer(WorkSpace* ws, const ActiveLayers& active, int merge)
{
    const char* name = merge == MergeVisible ? "Merge Visible"
                       : merge == MergeAll   ? "Merge All"
                       : merge == MergeGroup ? "Merge Group"
                                             : "Merge Layers";
    ws->BeginTransaction(QString::fromLatin1(name), QString(), BusyHeavyCommand);
    ws->MergeLayer(active, (merge & 3) != 0, merge == MergeVisible);
    ws->Commit();
}

void UserCommands::RasterizeLayer(WorkSpace* ws, const ActiveLayers& active, const QString& name)
{
    ws->BeginTransaction(name.isEmpty() ? QStringLiteral("Rasterize Layer") : name, QString(), BusyCommand);
    ws->RasterizeLayer(active);
    ws->Commit();
}

void UserCommands::Duplicate(WorkSpace* ws, const shared_ptr<DocumentData>& source,
                             const ActiveLayers& sourceActive, const PointT<int>& offset, const QString& name,
                             const QString& newLayerName)
{
    if (!ws || !source || sourceActive.layerIds.isEmpty() || ws->InTransaction() || inNestedHistoryGroup(ws))
        return;
    const bool same = source.get() == ws->CurrentDocument().get();
    QString step = name;
    if (step.isEmpty()) {
        const bool one = sourceActive.layerIds.size() == 1;
        step = same ? (one ? QStringLiteral("Duplicate Layer") : QStringLiteral("Duplicate Layers"))
                    : (one ? QStringLiteral("Copy Layer") : QStringLiteral("Copy Layers"));
    }
    ws->BeginTransaction(step, QString(), same ? BusyCommand : BusyHeavyCommand);
    ws->Duplicate(source, sourceActive, offset);
    if (!newLayerName.isEmpty() && ws->GetActiveLayers().layerIds.size() == 1) {
        shared_ptr<Layer>& layer =
            ws->rwGetLayer(ws->rwDocument(), ws->GetActiveLayers().layerIds.front(), 1);
        if (layer) layer.data()->SetName(newLayerName);
    }
    ws->Commit();
}

int UserCommands::MergeFlags(const WorkSpace* ws, const ActiveLayers& active)
{
    if (!ws || !ws->CurrentDocument()) return 0;
    const DocumentData& doc = *ws->CurrentDocument();
    ActiveLayers list = active;
    doc.NormalizeActiveLayers(list, 0);
    if (list.layerIds.isEmpty()) return 0;

    int visible = 0;
    int groups = 0;
    const Layer* lastVisible = nullptr;
    for (unsigned id : list.layerIds) {
        const shared_ptr<Layer>& layer = doc.GetLayer(id);
        if (!layer || !layer->IsVisible()) continue;
        ++visible;
        lastVisible = layer.get();
        if (layer->LayerType() == LayerTypeGroup) ++groups;
    }
    int flags = 0;
    if (doc.root()->HasManyLayers() && active.layerIds.size() == 1) {
        ExistHiddenAndVisible walk;
        doc.root()->Accept(&walk);
        if (walk.visible > 0) {
            flags |= MergeAll;
            if (walk.hidden > 0) flags |= MergeVisible;
        }
    }
    if (visible == 0) return flags;
    if (visible == 1) {
        if (lastVisible->LayerType() == LayerTypeGroup && active.layerIds.size() == 1)
            flags |= MergeGroup;
        else if (list.layerIds.size() >= 2)
            flags |= MergeLayers;
    } else {
        flags |= MergeLayers;
    }
    return flags;
}

} // namespace Document
} // namespace Qorva
