// The document commands: each checks its preconditions, names its undo step,
// runs the workspace's edits in one transaction and commits.
#include "document/workspace/UserCommands.h"

#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "document/model/ArtisticLayer.h"
#include "document/model/LayerGroup.h"
#include "document/model/LayerVisitor.h"
#include "document/viewapi/Assistant.h"
#include "document/viewapi/ImageWindow.h"
#include "document/workspace/WorkSpace.h"

#include <QImage>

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

unsigned singleActive(const ActiveLayers& active)
{
    return active.layerIds.size() == 1 ? active.layerIds.front() : 0;
}

QString userTag(const char* pattern, unsigned id)
{
    return QString::fromLatin1(pattern).arg(id, 0, 16);
}

// Where a new layer goes: beside the first active layer in its group, at the
// front of an unlocked active group (raster and artistic layers only), or at
// the front of the root when the group around it is wholly locked.
void insertionPoint(const DocumentData& doc, const ActiveLayers& active, bool intoGroup, unsigned& parent,
                    unsigned& sibling)
{
    parent = sibling = 0;
    const unsigned first = active.layerIds.isEmpty() ? 0 : active.layerIds.front();
    const shared_ptr<Layer>& layer = first ? doc.GetLayer(first) : shared_ptr<Layer>();
    if (!layer) return;
    std::uint32_t inherited = 0;
    std::uint32_t own = 0;
    const LayerGroup* group = doc.DetailLayerLocks(first, inherited, own);
    if (intoGroup && layer->LayerType() == LayerTypeGroup && !((own | inherited) & LockAll)) {
        parent = first;
        return;
    }
    if (!group || (inherited & LockAll)) return;
    parent = group->id();
    sibling = first;
}

// The content preview of a new empty layer: transparent, the document's shape.
QImage emptyPreview(const SizeT<int>& size)
{
    QSize fitted(qMax(1, size.width), qMax(1, size.height));
    fitted.scale(256, 256, Qt::KeepAspectRatio);
    QImage image(fitted.expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

unsigned addNewLayer(WorkSpace* ws, Layer* fresh, const ActiveLayers& active, eInsertMode mode,
                     bool intoGroup, const QString& step)
{
    shared_ptr<Layer> layer(fresh);
    const DocumentData& doc = *ws->CurrentDocument();
    fresh->SetBlendChannels(doc.channelSet());
    fresh->SetOpacityBounds(RectT<int>(0, 0, 0, 0), true);
    unsigned parent = 0;
    unsigned sibling = 0;
    insertionPoint(doc, active, intoGroup, parent, sibling);
    ws->BeginTransaction(step, QString(), BusyCommand);
    const unsigned id = ws->internalAddLayer(layer, /*activate=*/true, parent, sibling, mode);
    ws->Commit();
    return id;
}

int layerVisibleTest(const WorkSpace::DocumentPtr& doc, unsigned id, const void* data)
{
    const shared_ptr<Layer>& layer = doc ? doc->GetLayer(id) : shared_ptr<Layer>();
    if (!layer) return -1;
    return bool(layer->state() & StateVisible) == *static_cast<const bool*>(data) ? 1 : 0;
}

int layerLocksTest(const WorkSpace::DocumentPtr& doc, unsigned id, const void* data)
{
    const shared_ptr<Layer>& layer = doc ? doc->GetLayer(id) : shared_ptr<Layer>();
    if (!layer) return -1;
    return layer->locks() == *static_cast<const std::uint32_t*>(data) ? 1 : 0;
}

} // namespace

unsigned UserCommands::CreateRasterLayer(WorkSpace* ws, const ActiveLayers& active, eInsertMode mode)
{
    if (!ws || !ws->CurrentDocument()) return 0;
    RasterLayer* layer = new RasterLayer;
    layer->SetName(ws->NextLayerName(LayerTypeRaster));
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    layer->UpdateThumbnail(emptyPreview(ws->CurrentDocument()->size()), /*mask=*/false, QString());
    return addNewLayer(ws, layer, active, mode, /*intoGroup=*/true, QStringLiteral("New Layer"));
}

unsigned UserCommands::CreateArtisticLayer(WorkSpace* ws, const ActiveLayers& active, eInsertMode mode)
{
    if (!ws || !ws->CurrentDocument()) return 0;
    ArtisticLayer* layer = new ArtisticLayer;
    layer->SetName(ws->NextLayerName(LayerTypeArtistic));
    layer->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    layer->SetDataHolder(
        ArtisticLayer::HolderPtr(SmartPtr<ArtisticLayer::sDataHolder>(new ArtisticLayer::sDataHolder)));
    layer->UpdateThumbnail(emptyPreview(ws->CurrentDocument()->size()), /*mask=*/false, QString());
    return addNewLayer(ws, layer, active, mode, /*intoGroup=*/true, QStringLiteral("New Artistic"));
}

unsigned UserCommands::CreateGroupLayer(WorkSpace* ws, const ActiveLayers& active, eInsertMode mode,
                                        bool groupActive)
{
    if (!ws || !ws->CurrentDocument()) return 0;
    LayerGroup* group = new LayerGroup;
    group->SetName(ws->NextLayerName(LayerTypeGroup));
    shared_ptr<LayerCombiner> combiner(new LayerCombiner);
    combiner.data()->SetMode(LayerCombiner::PassThrough);
    group->SetCombiner(combiner);
    shared_ptr<Layer> layer(group);
    const DocumentData& doc = *ws->CurrentDocument();
    group->SetBlendChannels(doc.channelSet());
    group->SetOpacityBounds(RectT<int>(0, 0, 0, 0), true);
    unsigned parent = 0;
    unsigned sibling = 0;
    insertionPoint(doc, active, /*intoGroup=*/false, parent, sibling);
    const ActiveLayers moved = active;
    ws->BeginTransaction(groupActive ? QStringLiteral("Group Layers") : QStringLiteral("New Group"),
                         QString(), BusyCommand);
    const unsigned id = ws->internalAddLayer(layer, /*activate=*/true, parent, sibling, mode);
    if (id && (moved.layerIds.size() >= 2 || groupActive)) ws->MoveLayer(moved, id, 0, InsertBefore);
    ws->Commit();
    return id;
}

void UserCommands::SetLayersCommonVisible(WorkSpace* ws, const ActiveLayers& active, bool visible,
                                          const QString& name)
{
    if (!ws || !ws->CurrentDocument() || active.layerIds.isEmpty() ||
        !ws->CurrentDocument()->GetLayer(active.layerIds.front()))
        return;
    if (active.layerIds.size() == 1) {
        const unsigned id = active.layerIds.front();
        const QString tag = userTag("%1LayerVisible", id);
        if (ws->SmartRestoreDocumentState(tag, id, &visible, &layerVisibleTest, WorkSpaceChangeFlags(0xC0)))
            return;
        const QString shown =
            !name.isEmpty() ? name : (visible ? QStringLiteral("Show Layer") : QStringLiteral("Hide Layer"));
        ws->BeginTransaction(shown + QStringLiteral("{UT}") + tag, QString(), BusyCommand);
        ws->SetLayerCommonVisible(id, visible);
        ws->Commit();
        return;
    }
    const QString step =
        !name.isEmpty() ? name : (visible ? QStringLiteral("Show Layers") : QStringLiteral("Hide Layers"));
    ws->BeginTransaction(step, QString(), BusyCommand);
    ws->SetLayerCommonVisible(active, visible);
    ws->Commit();
}

void UserCommands::SetLayerLock(WorkSpace* ws, const ActiveLayers& active, std::uint32_t bits, int mode)
{
    const unsigned id = singleActive(active);
    if (!ws || !ws->CurrentDocument() || !id) return;
    const shared_ptr<Layer>& layer = ws->CurrentDocument()->GetLayer(id);
    if (!layer) return;
    const std::uint32_t locks = mode == -1  ? bits
                                : mode != 0 ? (layer->locks() | bits)
                                            : (layer->locks() & ~bits);
    const QString tag = userTag("%1Lock", id);
    if (ws->SmartRestoreDocumentState(tag, id, &locks, &layerLocksTest, WorkSpaceChangeFlags(0xC0))) return;
    ws->BeginTransaction(QStringLiteral("Lock State Changed{UT}") + tag, QString(), BusyCommand);
    ws->SetLayerLocks(id, locks);
    ws->Commit();
}

void UserCommands::ClearGuidelines(WorkSpace* ws)
{
    if (!ws || !ws->CurrentDocument() || !ws->CurrentDocument()->metaData()) return;
    const shared_ptr<MetaDataSection>& section = ws->CurrentDocument()->metaData()->GetSection("/QORVA");
    if (!section || (!section->IsExistValue("GuidelinesHorz") && !section->IsExistValue("GuidelinesVert")))
        return;
    ws->BeginTransaction(QStringLiteral("Clear Guidelines"), QString(), BusyCommand);
    shared_ptr<MetaDataSection>& writable = ws->MetaData_rwGetSection("/QORVA");
    if (writable) {
        MetaDataSection* s = writable.data();
        s->DeleteValue("GuidelinesHorz");
        s->DeleteValue("GuidelinesVert");
    }
    ws->Commit();
    if (ws->ImageWindow())
        if (DataView::Assistant* assistant = ws->ImageWindow()->GetAssistantRW())
            assistant->SetGuidelines(std::vector<DataView::Guideline>());
}

void UserCommands::ArrangeLayers(WorkSpace* ws, const ActiveLayers& active, eLayerArrange arrange)
{
    if (!ws || !ws->CurrentDocument() || active.layerIds.isEmpty()) return;
    const DocumentData& doc = *ws->CurrentDocument();
    const unsigned first = active.layerIds.front();
    const LayerGroup* parent = doc.GetLayer(first) ? doc.GetParentGroup(first) : nullptr;
    if (!parent || parent->children().empty()) return;
    const LayerGroup::ChildList& c = parent->children();
    unsigned reference = 0;
    eInsertMode mode = InsertBefore;
    switch (arrange) {
    case BringToFront:
        reference = c.front()->id();
        break;
    case BringForward:
        if (c.size() < 2) return;
        for (size_t i = 1; i < c.size() && !reference; ++i)
            if (active.ExistLayer(c[i]->id())) reference = c[i - 1]->id();
        break;
    case SendBackward:
        for (size_t i = c.size(); i-- > 0;)
            if (active.ExistLayer(c[i]->id())) {
                if (i + 1 < c.size()) reference = c[i + 1]->id(), mode = InsertAfter;
                break;
            }
        break;
    case SendToBack:
        reference = c.back()->id();
        mode = InsertAfter;
        break;
    }
    if (!reference) return;
    static const char* const texts[] = {"Bring To Front", "Bring Forward", "Send Backward", "Send To Back"};
    ws->BeginTransaction(QString::fromLatin1(texts[arrange]), QString(), BusyCommand);
    ws->MoveLayer(active, parent->id(), reference, mode);
    ws->Commit();
}

int UserCommands::ArrangeLayersFlags(const WorkSpace* ws, const ActiveLayers& active)
{
    if (!ws || !ws->CurrentDocument() || active.layerIds.isEmpty()) return 0;
    const DocumentData& doc = *ws->CurrentDocument();
    const unsigned first = active.layerIds.front();
    const LayerGroup* parent = doc.GetLayer(first) ? doc.GetParentGroup(first) : nullptr;
    if (!parent) return 0;
    const LayerGroup::ChildList& c = parent->children();
    int firstIndex = -1;
    int activeChildren = 0;
    for (size_t k = 0; k < c.size(); ++k) {
        if (c[k]->id() == first) firstIndex = int(k);
        activeChildren += active.ExistLayer(c[k]->id());
    }
    if (activeChildren == int(c.size()) || activeChildren != active.layerIds.size()) return 0;
    if (active.layerIds.size() >= 2) {
        // Several layers arrange one step at a time only as one unbroken run.
        if (firstIndex + active.layerIds.size() > int(c.size())) return 9;
        for (int k = 0; k < active.layerIds.size(); ++k)
            if (c[size_t(firstIndex + k)]->id() != active.layerIds[k]) return 9;
    }
    const bool front = c.front()->id() == first;
    const bool back = c.back()->id() == active.layerIds.back();
    if (back && !front) return 3;
    if (front && !back) return 12;
    return front ? 0 : 15;
}

int UserCommands::CommonVisibleFlags(const WorkSpace* ws, const ActiveLayers& active)
{
    if (!ws || !ws->CurrentDocument() || active.layerIds.isEmpty()) return 0;
    int flags = 0;
    for (unsigned id : active.layerIds) {
        const shared_ptr<Layer>& layer = ws->CurrentDocument()->GetLayer(id);
        if (!layer) continue;
        flags |= (layer->state() & StateVisible) ? 2 : 1;
    }
    return flags;
}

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
