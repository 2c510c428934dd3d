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
#include "document/workspace/MessageSink.h"
#include "document/workspace/UserCommandsDetail.h"
#include "document/workspace/WorkSpace.h"
#include "document/workspace/WorkSpaceFilter.h"
#include "pixels/operations/DataProcessingFactory.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/settings/ISettings.h"
#include "pixels/store/DataChannel.h"

#include <QCoreApplication>
#include <QImage>
#include <QMetaType>

#include <vector>

namespace Qorva {
namespace Document {

namespace {

// Whether a tree holds visible and hidden layers; stops once it has seen both.
// A hidden group counts as hidden without its children; the root is not counted.
class ExistHiddenAndVisible : public LayerVisitor
{
public:
    ExistHiddenAndVisible() : LayerVisitor(/*groupsFirst=*/true, /*forward=*/true) {}

    // The first group entered is the root, which is passed over. After that, a hidden group is
    // remembered in m_skipped and its whole subtree is ignored until the matching exit. A root
    // with one hidden group of three visible layers and one hidden layer gives hidden 2 and
    // visible 0.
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
        // Groups nested in the skipped one also come through here; comparing the pointers keeps
        // the skip in force until the hidden group itself is left.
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

// True while the active undo group is not the root group of the history. Duplicate and CanDelete
// refuse to work in that state.
bool inNestedHistoryGroup(const WorkSpace* ws)
{
    const UndoRedoTree& tree = ws->UndoTree();
    return tree.ActiveGroup(tree.activeState()) != tree.activeState().root.get();
}

// Returns 0 both for an empty selection and for several layers; the callers treat 0 as "no single
// layer".
unsigned singleActive(const ActiveLayers& active)
{
    return active.layerIds.size() == 1 ? active.layerIds.front() : 0;
}

// The id is written in hexadecimal in place of %1, so "%1Lock" with id 26 becomes "1aLock". The
// tag ties a history step to one layer and one property.
QString userTag(const char* pattern, unsigned id)
{
    return QString::fromLatin1(pattern).arg(id, 0, 16);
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

// Shared tail of the raster and artistic creators. It takes ownership of fresh at once, gives it
// the document's channels and empty opacity bounds, and finds its place before the transaction
// opens. Returns the id that internalAddLayer reports.
unsigned addNewLayer(WorkSpace* ws, Layer* fresh, const ActiveLayers& active, eInsertMode mode,
                     bool intoGroup, const QString& step)
{
    shared_ptr<Layer> layer(fresh);
    const DocumentData& doc = *ws->CurrentDocument();
    fresh->SetBlendChannels(doc.channelSet());
    fresh->SetOpacityBounds(RectT<int>(0, 0, 0, 0), true);
    unsigned parent = 0;
    unsigned sibling = 0;
    Detail::NewLayerPlace(doc, active, intoGroup, parent, sibling);
    ws->BeginTransaction(step, QString(), BusyCommand);
    const unsigned id = ws->internalAddLayer(layer, /*activate=*/true, parent, sibling, mode);
    ws->Commit();
    return id;
}

// Test function for SmartRestoreDocumentState: 1 when the layer in doc has the wanted visibility,
// 0 when it has the other one, -1 when doc or the layer does not exist. data must point to a bool.
int layerVisibleTest(const WorkSpace::DocumentPtr& doc, unsigned id, const void* data)
{
    const shared_ptr<Layer>& layer = doc ? doc->GetLayer(id) : shared_ptr<Layer>();
    if (!layer) return -1;
    return bool(layer->state() & StateVisible) == *static_cast<const bool*>(data) ? 1 : 0;
}

// The whole lock word is compared, so a state that differs in one unrelated lock bit does not
// match. data points to a std::uint32_t; the results are those of layerVisibleTest.
int layerLocksTest(const WorkSpace::DocumentPtr& doc, unsigned id, const void* data)
{
    const shared_ptr<Layer>& layer = doc ? doc->GetLayer(id) : shared_ptr<Layer>();
    if (!layer) return -1;
    return layer->locks() == *static_cast<const std::uint32_t*>(data) ? 1 : 0;
}

} // namespace

// Returns the new layer's id, or 0 without a workspace or document. That test comes before the
// allocation, because the raw pointer has no owner until addNewLayer takes it. With an unlocked
// group active the layer goes into that group, otherwise beside the active layer.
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
    // The layer gets an empty data holder of its own before it enters the tree.
    layer->SetDataHolder(
        ArtisticLayer::HolderPtr(SmartPtr<ArtisticLayer::sDataHolder>(new ArtisticLayer::sDataHolder)));
    layer->UpdateThumbnail(emptyPreview(ws->CurrentDocument()->size()), /*mask=*/false, QString());
    return addNewLayer(ws, layer, active, mode, /*intoGroup=*/true, QStringLiteral("New Artistic"));
}

// Unlike the other creators, this one can also move the active layers into the new layer. With one
// active layer and groupActive false the result is an empty group beside it; with groupActive
// true, or with two or more active layers, they become its children. Creation and move share one
// transaction and so undo together.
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
    // intoGroup is false, so an active group becomes the sibling of the new group and not its
    // parent. Otherwise the move below would put a group into its own child.
    Detail::NewLayerPlace(doc, active, /*intoGroup=*/false, parent, sibling);
    // A copy, since active may refer to the workspace's own list, which changes when the new group
    // is activated.
    const ActiveLayers moved = active;
    ws->BeginTransaction(groupActive ? QStringLiteral("Group Layers") : QStringLiteral("New Group"),
                         QString(), BusyCommand);
    const unsigned id = ws->internalAddLayer(layer, /*activate=*/true, parent, sibling, mode);
    // The move needs the id of the inserted group, so it follows internalAddLayer and is left out
    // when that returned 0.
    if (id && (moved.layerIds.size() >= 2 || groupActive)) ws->MoveLayer(moved, id, 0, InsertBefore);
    ws->Commit();
    return id;
}

// One layer and several layers take different paths. For one, the history is first asked for a
// state that already has the wanted visibility, and a new step is added when it has none. For
// several, a plain step is made each time. Just the first id is checked for existence here.
void UserCommands::SetLayersCommonVisible(WorkSpace* ws, const ActiveLayers& active, bool visible,
                                          const QString& name)
{
    if (!ws || !ws->CurrentDocument() || active.layerIds.isEmpty() ||
        !ws->CurrentDocument()->GetLayer(active.layerIds.front()))
        return;
    if (active.layerIds.size() == 1) {
        const unsigned id = active.layerIds.front();
        const QString tag = userTag("%1LayerVisible", id);
        if (ws->SmartRestoreDocumentState(tag, id, &visible, &layerVisibleTest,
                                          WSC_ActiveLayer | WSC_ActiveLayerProperty))
            return;
        const QString shown =
            !name.isEmpty() ? name : (visible ? QStringLiteral("Show Layer") : QStringLiteral("Hide Layer"));
        // The part after {UT} is the tag that the SmartRestoreDocumentState call above looks for.
        // Both must be built from the same string, or toggling back and forth would add a step
        // each time.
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

// mode selects how bits combine with the present locks: -1 replaces them, 0 clears the given bits,
// any other value sets them. With locks 0101 and bits 0100 the results are 0100 for -1, 0001 for 0
// and 0101 for 1. Works on exactly one active layer.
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
    // The final lock word is computed before this call, because the history is searched for the
    // resulting state and not for the change.
    if (ws->SmartRestoreDocumentState(tag, id, &locks, &layerLocksTest,
                                      WSC_ActiveLayer | WSC_ActiveLayerProperty))
        return;
    ws->BeginTransaction(QStringLiteral("Lock State Changed{UT}") + tag, QString(), BusyCommand);
    ws->SetLayerLocks(id, locks);
    ws->Commit();
}

void UserCommands::ClearGuidelines(WorkSpace* ws)
{
    if (!ws || !ws->CurrentDocument() || !ws->CurrentDocument()->metaData()) return;
    const shared_ptr<MetaDataSection>& section = ws->CurrentDocument()->metaData()->GetSection("/QORVA");
    // Without stored guidelines the command ends here, so no empty step enters the history.
    if (!section || (!section->IsExistValue("GuidelinesHorz") && !section->IsExistValue("GuidelinesVert")))
        return;
    ws->BeginTransaction(QStringLiteral("Clear Guidelines"), QString(), BusyCommand);
    // The writable section is fetched inside the transaction, so the deletion belongs to this undo
    // step; the section read above served just for the test.
    shared_ptr<MetaDataSection>& writable = ws->MetaData_rwGetSection("/QORVA");
    if (writable) {
        MetaDataSection* s = writable.data();
        s->DeleteValue("GuidelinesHorz");
        s->DeleteValue("GuidelinesVert");
    }
    ws->Commit();
    // The metadata change does not touch the view here, so the window's assistant gets an empty
    // list separately, when there is a window.
    if (ws->ImageWindow())
        if (DataView::Assistant* assistant = ws->ImageWindow()->GetAssistantRW())
            assistant->SetGuidelines(std::vector<DataView::Guideline>());
}

// Works among the children of the first active layer's parent, where index 0 is the front. Each
// case picks a reference child and the side of it on which the active layers land; a reference
// still 0 after the switch means there is nowhere to move, and no step is made.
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
        // Finds the frontmost active child that has a neighbour before it and takes that
        // neighbour. For children A, B, C with C active the reference is B, and inserting before
        // it gives A, C, B. With A alone active there is no reference.
        for (size_t i = 1; i < c.size() && !reference; ++i)
            if (active.ExistLayer(c[i]->id())) reference = c[i - 1]->id();
        break;
    case SendBackward:
        // Searches from the back for the last active child and inserts after its successor. For A,
        // B, C with A active the reference is B, giving B, A, C. When the last child is active the
        // loop ends without a reference.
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
    // Indexed by arrange, so the order of the texts must follow the values of eLayerArrange.
    static const char* const texts[] = {"Bring To Front", "Bring Forward", "Send Backward", "Send To Back"};
    ws->BeginTransaction(QString::fromLatin1(texts[arrange]), QString(), BusyCommand);
    ws->MoveLayer(active, parent->id(), reference, mode);
    ws->Commit();
}

// Returns one bit per move, in the order of the step texts in ArrangeLayers: 1 to front, 2
// forward, 4 backward, 8 to back. A middle layer gives 15, the front one 12 (4 + 8), the back one
// 3 (1 + 2). Returns 0 when nothing can be moved.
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
    // Nothing can move when all children are active, and active layers spread over several parents
    // are not arranged: then fewer children are found here than there are active ids.
    if (activeChildren == int(c.size()) || activeChildren != active.layerIds.size()) return 0;
    if (active.layerIds.size() >= 2) {
        // Several layers arrange one step at a time only as one unbroken run.
        if (firstIndex + active.layerIds.size() > int(c.size())) return 9;
        // The active ids must follow the child order without a gap. For children A, B, C, D the
        // list B, C passes, while B, D and also C, B give 9, which leaves to front (1) and to back
        // (8).
        for (int k = 0; k < active.layerIds.size(); ++k)
            if (c[size_t(firstIndex + k)]->id() != active.layerIds[k]) return 9;
    }
    const bool front = c.front()->id() == first;
    const bool back = c.back()->id() == active.layerIds.back();
    if (back && !front) return 3;
    if (front && !back) return 12;
    return front ? 0 : 15;
}

// Bit 2 stands for a visible layer and bit 1 for a hidden one, so 3 is a mixed selection and 0
// means that no listed layer exists. The layer's own state counts, not that of its groups.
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

// merge is compared for equality, so it takes one value and not a combination from MergeFlags;
// anything other than the three tested values is named "Merge Layers". The two booleans passed on
// are derived from the same value.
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

// An empty name gives the default step text.
void UserCommands::RasterizeLayer(WorkSpace* ws, const ActiveLayers& active, const QString& name)
{
    ws->BeginTransaction(name.isEmpty() ? QStringLiteral("Rasterize Layer") : name, QString(), BusyCommand);
    ws->RasterizeLayer(active);
    ws->Commit();
}

// Copies effects, a mask or whole layers, in that order of precedence, from source, which may be
// the current document or another one. Effects and masks go to the single active layer of ws,
// while layers are inserted by the workspace. The step text says "Duplicate" or "Copy" for effects
// and layers depending on whether both documents are the same.
void UserCommands::Duplicate(WorkSpace* ws, const shared_ptr<DocumentData>& source,
                             const ActiveLayers& sourceActive, const PointT<int>& offset, const QString& name,
                             const QString& newLayerName)
{
    // A running transaction or an open nested history group also stops the command, since it opens
    // a transaction of its own.
    if (!ws || !source || !ws->CurrentDocument() || sourceActive.layerIds.isEmpty() || ws->InTransaction() ||
        inNestedHistoryGroup(ws))
        return;
    const bool same = source.get() == ws->CurrentDocument().get();
    const unsigned from = singleActive(sourceActive);
    const unsigned target = singleActive(ws->GetActiveLayers());
    if (sourceActive.effectsActive) {
        // Needs an existing target layer; copying a layer's effects onto that same layer is
        // refused. The same id in another document is a different layer, hence the test of same.
        if (!ws->CurrentDocument()->GetLayer(target) || (same && from == target)) return;
        const bool one = sourceActive.activeEffects.size() == 1;
        QString step = name;
        if (step.isEmpty())
            step = same ? (one ? QStringLiteral("Duplicate Layer Effect")
                               : QStringLiteral("Duplicate Layer Effects"))
                        : (one ? QStringLiteral("Copy Layer Effect") : QStringLiteral("Copy Layer Effects"));
        // Taken before the transaction: the source may be the version it
        // replaces. The copies share the effect objects until either is changed.
        std::vector<shared_ptr<LayerEffect>> copies;
        if (const shared_ptr<Layer>& layer = source->GetLayer(from))
            for (int index : sourceActive.activeEffects)
                if (index >= 0 && index < int(layer->effects().size()))
                    copies.push_back(layer->effects()[size_t(index)]);
        ws->BeginTransaction(step, QString(), BusyCommand);
        for (const shared_ptr<LayerEffect>& effect : copies)
            ws->AddLayerEffect(target, effect, -1);
        ws->Commit();
        return;
    }
    if (sourceActive.maskActivated) {
        const shared_ptr<Layer>& layer = source->GetLayer(from);
        // A source without a mask would remove the target's own.
        if (!layer || !layer->mask() || !ws->CurrentDocument()->GetLayer(target) || (same && from == target))
            return;
        // A copy of the pointer, which keeps the mask alive while the transaction changes the
        // document that the layer reference above was read from.
        const Layer::MaskPtr mask = layer->mask();
        ws->BeginTransaction(name.isEmpty() ? QStringLiteral("Copy Layer Mask") : name, QString(),
                             BusyCommand);
        ws->SetLayerMask(target, mask, offset, false);
        ws->Commit();
        return;
    }
    QString step = name;
    if (step.isEmpty()) {
        const bool one = sourceActive.layerIds.size() == 1;
        step = same ? (one ? QStringLiteral("Duplicate Layer") : QStringLiteral("Duplicate Layers"))
                    : (one ? QStringLiteral("Copy Layer") : QStringLiteral("Copy Layers"));
    }
    ws->BeginTransaction(step, QString(), same ? BusyCommand : BusyHeavyCommand);
    ws->Duplicate(source, sourceActive, offset);
    // The workspace's active layers are read after the copy: when exactly one is active, it is
    // taken as the new layer and renamed. The rename comes before Commit() and so belongs to the
    // same undo step.
    if (!newLayerName.isEmpty() && ws->GetActiveLayers().layerIds.size() == 1) {
        shared_ptr<Layer>& layer =
            ws->rwGetLayer(ws->rwDocument(), ws->GetActiveLayers().layerIds.front(), 1);
        if (layer) layer.data()->SetName(newLayerName);
    }
    ws->Commit();
}

// Tells which merge commands apply, as a combination of Merge bits. MergeAll and MergeVisible
// depend on the whole tree and need exactly one active layer; MergeGroup and MergeLayers depend on
// how many of the active layers are visible.
int UserCommands::MergeFlags(const WorkSpace* ws, const ActiveLayers& active)
{
    if (!ws || !ws->CurrentDocument()) return 0;
    const DocumentData& doc = *ws->CurrentDocument();
    ActiveLayers list = active;
    // Works on a copy, because normalizing changes the list. The tests on the number of active
    // layers further down partly use the caller's list and partly this one.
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
    // The tree must hold something visible to merge. MergeVisible is offered in addition when
    // something is hidden, as it would otherwise equal MergeAll: two visible layers and a hidden
    // one give both bits, three visible ones give MergeAll.
    if (doc.root()->HasManyLayers() && active.layerIds.size() == 1) {
        ExistHiddenAndVisible walk;
        doc.root()->Accept(&walk);
        if (walk.visible > 0) {
            flags |= MergeAll;
            if (walk.hidden > 0) flags |= MergeVisible;
        }
    }
    if (visible == 0) return flags;
    // One visible layer merges as a group when it is a group and the sole active layer. Otherwise
    // it needs a second entry in the normalized list, even a hidden one: a visible and a hidden
    // raster layer give MergeLayers, a lone raster layer adds nothing.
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

// --- Masks, effects and deletion --------------------------------------------

namespace {

// Null for a missing workspace, a missing document, id 0 or an unknown id, so callers can test all
// four at once. The pointer is borrowed from the current document and should not be kept across an
// edit.
const Layer* layerOf(const WorkSpace* ws, unsigned id)
{
    return ws && ws->CurrentDocument() && id ? ws->CurrentDocument()->GetLayer(id).get() : nullptr;
}

// Locks set on the layer itself and those inherited from its groups count alike, so a layer
// without locks of its own is held by a locked group.
bool fullyLocked(const DocumentData& doc, unsigned id)
{
    std::uint32_t inherited = 0;
    std::uint32_t own = 0;
    doc.DetailLayerLocks(id, inherited, own);
    return (inherited | own) & LockAll;
}

// Whether a tree holds a layer whose own locks lock all its data; the group
// the walk starts from counts too.
class ExistLockedChildren : public LayerVisitor
{
public:
    ExistLockedChildren() : LayerVisitor(/*groupsFirst=*/true, /*forward=*/true) {}
    void EnterLayerGroup(const LayerGroup* group) override { check(group); }
    void UnhandledVisit(const Layer* layer) override { check(layer); }

private:
    void check(const Layer* layer)
    {
        // stop serves two purposes: it ends the walk, and CanDelete reads it afterwards as the
        // answer.
        if (layer->locks() & LockAll) stop = true;
    }
};

// The mask is disabled by taking ChannelMask out of the layer's blend channels, so the states are
// compared as channel sets. A state whose other channels differ gives -1 and not 0, because
// returning to it would change more than the mask.
int maskDisabledTest(const WorkSpace::DocumentPtr& doc, unsigned id, const void* data)
{
    const shared_ptr<Layer>& layer = doc ? doc->GetLayer(id) : shared_ptr<Layer>();
    if (!layer) return -1;
    const DataStorage::ChannelSet& wanted = *static_cast<const DataStorage::ChannelSet*>(data);
    const DataStorage::ChannelSet& have = layer->blendChannels();
    for (int c = 0; c < DataStorage::ChannelIdCount; ++c)
        if (c != DataStorage::ChannelMask && bool(have.flags[c]) != bool(wanted.flags[c])) return -1;
    return bool(have.flags[DataStorage::ChannelMask]) == bool(wanted.flags[DataStorage::ChannelMask]) ? 1 : 0;
}

int stateBitTest(const WorkSpace::DocumentPtr& doc, unsigned id, std::uint32_t bit, bool wanted)
{
    const shared_ptr<Layer>& layer = doc ? doc->GetLayer(id) : shared_ptr<Layer>();
    if (!layer) return -1;
    return bool(layer->state() & bit) == wanted ? 1 : 0;
}

int maskLinkedTest(const WorkSpace::DocumentPtr& doc, unsigned id, const void* data)
{
    return stateBitTest(doc, id, StateMaskLinked, *static_cast<const bool*>(data));
}

int allEffectsDisabledTest(const WorkSpace::DocumentPtr& doc, unsigned id, const void* data)
{
    return stateBitTest(doc, id, StateEffectsDisabled, *static_cast<const bool*>(data));
}

struct EffectRequest
{
    int index;
    bool disabled;
};

// The index is checked against the effects of the state under test, because an older state can
// hold fewer effects than the present one. An empty effect entry counts as no match.
int effectDisabledTest(const WorkSpace::DocumentPtr& doc, unsigned id, const void* data)
{
    const EffectRequest& request = *static_cast<const EffectRequest*>(data);
    const shared_ptr<Layer>& layer = doc ? doc->GetLayer(id) : shared_ptr<Layer>();
    if (!layer || request.index < 0 || request.index >= layer->EffectsCount(LayerEffect::PriorityAll))
        return -1;
    const shared_ptr<LayerEffect>& effect = layer->effects()[size_t(request.index)];
    return effect && effect->IsDisabled() == request.disabled ? 1 : 0;
}

// Here id names a selection and not a layer, though the signature is that of the layer tests.
int selectionLockedTest(const WorkSpace::DocumentPtr& doc, unsigned id, const void* data)
{
    const shared_ptr<Selection>& selection = doc ? doc->GetSelection(id, false) : shared_ptr<Selection>();
    if (!selection) return -1;
    return selection->isLocked() == *static_cast<const bool*>(data) ? 1 : 0;
}

// One toggle step: answered by the history when an earlier step has the
// requested state, otherwise a new step named shown{UT}tag.
template <class Edit>
void toggle(WorkSpace* ws, const QString& shown, const QString& tag, unsigned id, const void* data,
            WorkSpace::StateTest test, WorkSpaceChangeFlags changes, Edit edit)
{
    // data points to a local variable of the caller and edit captures by reference; both are used
    // before toggle returns, so those locals are still alive. When the history answers, edit does
    // not run.
    if (ws->SmartRestoreDocumentState(tag, id, data, test, changes)) return;
    ws->BeginTransaction(shown + QStringLiteral("{UT}") + tag, QString(), BusyCommand);
    edit();
    ws->Commit();
}

// Source and destination are the same channel at offset (0, 0), with the same type on both sides,
// so the values are replaced where they lie. The region covers the channel's whole bounds.
void invertInPlace(DataStorage::DataChannel& channel)
{
    const DataStorage::DataProcessingPtr invert =
        DataStorage::GetDataProcessing_invert(channel.type(), channel.type());
    DataStorage::DataProcessingResult result;
    result.channel = &channel;
    result.region = tRegion<int>(channel.bounds());
    DataStorage::DataProcessing(*invert, result,
                                DataStorage::DataProcessingArgument{&channel, PointT<int>(0, 0)}, nullptr);
}

// The meta-object of a class known to Qt's meta-type registry, registered
// as a pointer type (how QObject classes are) or under its own name.
const QMetaObject* registeredClass(const QByteArray& className)
{
    // The pointer form is tried first: for "Foo" the names looked up are "Foo*" and then "Foo". A
    // name that is known but has no meta-object does not end the search.
    for (const QByteArray& name : {className + '*', className}) {
        const int type = QMetaType::type(name.constData());
        if (type == QMetaType::UnknownType) continue;
        if (const QMetaObject* meta = QMetaType::metaObjectForType(type)) return meta;
    }
    return nullptr;
}

// The effect classes in the order of the kinds; the three variants of the
// emboss family carry their variant value.
struct EffectClass
{
    const char* name;
    // -1 marks a class that is built without an argument; 0 and above is passed to the
    // constructor, so 0 is a real variant.
    int variant;
};
// The position is the kind given to CreateLayerEffect, which accepts 0 to 10 for these eleven
// entries. An entry added or moved here changes the meaning of the kinds and, when added, needs
// that range widened.
const EffectClass kEffectClasses[] = {
    {"Qorva::Document::Emboss", 1},
    {"Qorva::Document::ColorOverlay", -1},
    {"Qorva::Document::DropShadow", -1},
    {"Qorva::Document::InnerShadow", -1},
    {"Qorva::Document::Satin", -1},
    {"Qorva::Document::OuterGlow", -1},
    {"Qorva::Document::InnerGlow", -1},
    {"Qorva::Document::ColorStroke", -1},
    {"Qorva::Document::Bevel", 0},
    {"Qorva::Document::Scarf", 2},
    {"Qorva::Document::PerspectiveShadow", -1},
};

// Builds the effect through its meta-object. newInstance() finds just constructors marked
// Q_INVOKABLE and returns null otherwise, so a class with a variant falls back to its default
// constructor when none takes an int. Returns null when the class is not registered or is no
// LayerEffect; the caller owns the result.
LayerEffect* newEffect(int kind)
{
    const EffectClass& info = kEffectClasses[kind];
    const QMetaObject* meta = registeredClass(QByteArray(info.name));
    if (!meta) return nullptr;
    QObject* object = nullptr;
    if (info.variant >= 0) object = meta->newInstance(Q_ARG(int, info.variant));
    if (!object) object = meta->newInstance();
    LayerEffect* effect = qobject_cast<LayerEffect*>(object);
    if (!effect) delete object;
    return effect;
}

} // namespace

// Builds the complete channel set the layer should have afterwards: its present blend channels
// without the mask channel, which is added again when the mask is to be enabled. The other
// channels keep their setting.
void UserCommands::SetLayerMaskDisabled(WorkSpace* ws, const ActiveLayers& active, bool disable)
{
    const unsigned id = singleActive(active);
    const Layer* layer = layerOf(ws, id);
    if (!layer) return;
    std::vector<int> ids;
    for (DataStorage::Channel c : layer->blendChannels())
        if (c != DataStorage::ChannelMask) ids.push_back(int(c));
    if (!disable) ids.push_back(DataStorage::ChannelMask);
    // The ChannelSet constructor receives a bare pointer without a length, so the list must end
    // with this marker.
    ids.push_back(DataStorage::ChannelListEnd);
    const DataStorage::ChannelSet set(ids.data());
    toggle(ws, disable ? QStringLiteral("Disable Layer Mask") : QStringLiteral("Enable Layer Mask"),
           userTag("%1DisableMask", id), id, &set, &maskDisabledTest,
           WSC_ActiveLayer | WSC_ActiveLayerProperty, [&] { ws->SetLayerBlendChannels(id, set); });
}

void UserCommands::SetLayerMaskLinked(WorkSpace* ws, const ActiveLayers& active, bool link)
{
    if (!ws || !ws->CurrentDocument()) return;
    // Without a single active layer the id is 0, which names no layer.
    const unsigned id = singleActive(active);
    toggle(ws, link ? QStringLiteral("Layer Link Mask") : QStringLiteral("Layer Unlink Mask"),
           userTag("%1LinkMask", id), id, &link, &maskLinkedTest, WSC_ActiveLayer | WSC_ActiveLayerProperty,
           [&] { ws->SetLayerMaskLinked(id, link); });
}

void UserCommands::SetLayerEffectDisabled(WorkSpace* ws, const ActiveLayers& active, bool disable)
{
    const unsigned id = singleActive(active);
    // Needs one layer and exactly one active effect on it; several active effects are not toggled
    // together.
    if (!layerOf(ws, id) || !active.effectsActive || active.activeEffects.size() != 1) return;
    const EffectRequest request{active.activeEffects.front(), disable};
    toggle(ws, disable ? QStringLiteral("Disable Effect") : QStringLiteral("Enable Effect"),
           userTag("%1LayerEffectDisable", id), id, &request, &effectDisabledTest,
           WSC_ActiveLayer | WSC_ActiveLayerProperty,
           [&] { ws->SetLayerEffectDisabled(id, request.index, disable); });
}

// Sets one state bit of the layer, StateEffectsDisabled, which is separate from the switch of each
// effect. The history test reads that same bit.
void UserCommands::SetLayersAllEffectsDisabled(WorkSpace* ws, const ActiveLayers& active, bool disable)
{
    const unsigned id = singleActive(active);
    if (!layerOf(ws, id)) return;
    toggle(ws, disable ? QStringLiteral("Disable All Effects") : QStringLiteral("Enable All Effects"),
           userTag("%1LayerEffectsDisable", id), id, &disable, &allEffectsDisabledTest,
           WSC_ActiveLayer | WSC_ActiveLayerProperty, [&] { ws->SetLayerAllEffectsDisabled(id, disable); });
}

void UserCommands::ApplyLayerMask(WorkSpace* ws, const ActiveLayers& active)
{
    if (!ws || !ws->CurrentDocument()) return;
    ws->BeginTransaction(QStringLiteral("Apply Layer Mask"), QString(), BusyCommand);
    ws->ApplyLayerMask(active);
    ws->Commit();
}

// Builds an 8-bit mask of the document's size. With a selection raster it is that raster, placed
// at the selection's offset and inverted on request. Without one it is filled with 255 unless
// invert is set, in which case the new channel is used as constructed.
void UserCommands::CreateLayerMask(WorkSpace* ws, const ActiveLayers& active, bool fromSelection, bool invert,
                                   bool activate)
{
    const unsigned id = singleActive(active);
    if (!layerOf(ws, id)) return;
    const DocumentData& doc = *ws->CurrentDocument();
    const Selection* selection =
        fromSelection ? doc.GetSelection(ws->ActiveSelectionId(), /*nonEmpty=*/true).get() : nullptr;
    Layer::MaskPtr mask(new DataStorage::DataChannel(doc.size(), DataStorage::ChannelTypeUInt8));
    DataStorage::DataChannel* m = mask.data();
    if (selection && selection->Raster()) {
        const DataStorage::DataChannel& raster = *selection->Raster();
        // The raster has its own origin, so the offset brings it into document coordinates, in
        // which the mask is laid out.
        m->copy(raster, raster.bounds(), selection->offset());
        if (invert) invertInPlace(*m);
    } else if (!invert) {
        const unsigned char shown = 255;
        m->fillRect(m->bounds(), &shown);
    }
    ws->BeginTransaction(QStringLiteral("New Layer Mask"), QString(), BusyCommand);
    // The selection became the mask.
    if (selection) ws->SetActiveSelection(0);
    ws->SetLayerMask(id, mask, PointT<int>(0, 0), activate);
    ws->SetLayerMaskLinked(id, true);
    ws->Commit();
}

// True means that the step was made. A false result leaves the history untouched, since the class
// lookup and the construction come before the transaction. position is handed on to the workspace
// as given.
bool UserCommands::CreateLayerEffect(WorkSpace* ws, const ActiveLayers& active, int kind, int position)
{
    const unsigned id = singleActive(active);
    if (!layerOf(ws, id) || kind < 0 || kind > 10) return false;
    LayerEffect* created = newEffect(kind);
    if (!created) {
        qCritical("Layer effect class %s is not registered\n", kEffectClasses[kind].name);
        return false;
    }
    const shared_ptr<LayerEffect> effect(created);
    ws->BeginTransaction(QStringLiteral("Add Layer Effect ") + effect->Name(), QString(), BusyCommand);
    ws->AddLayerEffect(id, effect, position);
    ws->Commit();
    return true;
}

// Decides in stages what goes: several layers at once, then the mask, the effects, a plain layer
// or empty group, and last a group with children. DeleteByTarget follows what is active in the
// layer, mask before effects, while the other modes force one kind. Locks and the rule about the
// last top-level layer are tested in CanDelete, not here.
void UserCommands::Delete(WorkSpace* ws, const ActiveLayers& active, bool withoutQuestion, eDeleteMode mode)
{
    if (active.layerIds.isEmpty()) return;
    const Layer* first = layerOf(ws, active.layerIds.front());
    if (!first) return;
    if (active.layerIds.size() >= 2) {
        // These three modes concern a single layer and do nothing for several.
        if (mode == DeleteGroupOnly || mode == DeleteLayerMask || mode == DeleteLayerEffects) return;
        ws->BeginTransaction(QStringLiteral("Remove Layers"), QString(), BusyCommand);
        ws->RemoveLayer(active);
        ws->Commit();
        return;
    }
    const unsigned id = first->id();
    if (mode == DeleteLayerMask || (mode == DeleteByTarget && active.maskActivated)) {
        ws->BeginTransaction(QStringLiteral("Remove Layer Mask"), QString(), BusyCommand);
        ws->SetLayerMask(id, Layer::MaskPtr(), PointT<int>(0, 0), false);
        ws->Commit();
        return;
    }
    if (mode == DeleteLayerEffects || (mode == DeleteByTarget && active.effectsActive)) {
        ws->BeginTransaction(active.activeEffects.size() == 1 ? QStringLiteral("Remove Layer Effect")
                                                              : QStringLiteral("Remove Layer Effects"),
                             QString(), BusyCommand);
        ws->RemoveLayerEffects(active);
        ws->Commit();
        return;
    }
    const bool isGroup = first->LayerType() == LayerTypeGroup;
    // A group without children has no contents to ask about, so it is removed like a plain layer,
    // and ungrouping does nothing.
    if (!isGroup || static_cast<const LayerGroup*>(first)->children().empty()) {
        if (mode == DeleteGroupOnly) return;
        ws->BeginTransaction(QStringLiteral("Remove Layer"), QString(), BusyCommand);
        ws->RemoveLayer(id, false);
        ws->Commit();
        return;
    }
    if (mode == DeleteGroupOnly) {
        ws->BeginTransaction(QStringLiteral("Ungroup Layers"), QString(), BusyCommand);
        // The second argument says whether the children go too; false removes just the group.
        ws->RemoveLayer(id, false);
        ws->Commit();
        return;
    }
    // Without the question the contents go as well. With it, Yes removes both, No removes the
    // group alone, and Cancel ends before a transaction is opened.
    bool withContents = true;
    if (!withoutQuestion) {
        const QString text =
            QCoreApplication::translate("Document",
                                        " Delete the group '%1' and its contents or delete only the group ?")
                .arg(first->name());
        // Nobody to ask: nothing is deleted.
        MessageSink* sink = ws->GetMessageSink();
        const MessageSink::eAnswer answer =
            sink ? sink->Question(text, QCoreApplication::translate("Document", "Group and Contents"),
                                  QCoreApplication::translate("Document", "Group Only"))
                 : MessageSink::AnswerCancel;
        if (answer == MessageSink::AnswerCancel) return;
        withContents = answer == MessageSink::AnswerYes;
    }
    ws->BeginTransaction(QStringLiteral("Remove Layer"), QString(), BusyCommand);
    ws->RemoveLayer(id, withContents);
    ws->Commit();
}

// Companion of Delete for enabling the command, using the same modes. The modes for a mask,
// effects or a group need one unlocked layer; the rest of the function checks the removal of whole
// layers.
bool UserCommands::CanDelete(const WorkSpace* ws, const ActiveLayers& active, eDeleteMode mode)
{
    if (!ws || !ws->CurrentDocument() || active.layerIds.isEmpty() || ws->InTransaction() ||
        inNestedHistoryGroup(ws))
        return false;
    const DocumentData& doc = *ws->CurrentDocument();
    const Layer* single = layerOf(ws, singleActive(active));
    // With several active layers single is null, so each test that starts from singleFree fails
    // for them.
    const bool singleFree = single && !fullyLocked(doc, single->id());
    if (mode == DeleteByTarget && (active.maskActivated || active.effectsActive)) return singleFree;
    if (mode == DeleteGroupOnly) return singleFree && single->LayerType() == LayerTypeGroup;
    if (mode == DeleteLayerMask) return singleFree && single->mask();
    if (mode == DeleteLayerEffects) return singleFree && single->EffectsCount(LayerEffect::PriorityAll) > 0;

    int topLevel = 0;
    for (unsigned id : active.layerIds) {
        const Layer* layer = layerOf(ws, id);
        if (!layer) continue;
        if (fullyLocked(doc, id)) return false;
        if (layer->LayerType() == LayerTypeGroup) {
            // A lock deep inside a group also blocks its removal, because the contents could go
            // with it. Locks inherited from above are covered by the fullyLocked test.
            ExistLockedChildren walk;
            layer->Accept(&walk);
            if (walk.stop) return false;
        }
        const LayerGroup* parent = doc.GetParentGroup(id);
        // Counts just children of the root. With three of them, two active top-level layers can go
        // but three cannot; layers inside groups do not add to the count.
        if (parent && parent == doc.root().get()) ++topLevel;
    }
    // One top-level layer always remains.
    return topLevel != int(doc.root()->children().size());
}

// --- Selections -------------------------------------------------------------

void UserCommands::SelectAll(WorkSpace* ws)
{
    if (!ws || !ws->CurrentDocument()) return;
    ws->BeginTransaction(QStringLiteral("Select All"), QString(), BusyCommand);
    Selection* selection = nullptr;
    // Asks for a new raster instead of reusing the active selection's. The pixels are written
    // directly, so the selection is invalidated afterwards to make the change known.
    if (DataStorage::DataChannel* raster = ws->CreateSelectionRaster(selection, /*activate=*/true,
                                                                     /*reuseActive=*/false)) {
        const unsigned char all = 255;
        raster->fillRect(raster->bounds(), &all);
        if (selection) ws->InvalidateSelection(selection->id(), true);
    }
    ws->Commit();
}

void UserCommands::Deselect(WorkSpace* ws)
{
    if (!ws || !ws->CurrentDocument()) return;
    ws->BeginTransaction(QStringLiteral("Deselect"), QString(), BusyCommand);
    // Id 0 means no active selection; the selection object itself is not removed here, unlike in
    // DeleteSelection.
    ws->SetActiveSelection(0);
    ws->Commit();
}

void UserCommands::Reselect(WorkSpace* ws)
{
    if (!ws || !ws->CurrentDocument()) return;
    ws->BeginTransaction(QStringLiteral("Reselect"), QString(), BusyCommand);
    // The workspace supplies the id to return to; this command keeps none itself.
    ws->SetActiveSelection(ws->ReselectId());
    ws->Commit();
}

void UserCommands::SelectInverse(WorkSpace* ws)
{
    if (!ws || !ws->CurrentDocument()) return;
    const unsigned id = ws->ActiveSelectionId();
    const shared_ptr<Selection>& selection = ws->CurrentDocument()->GetSelection(id, false);
    // A missing or locked selection ends the command before a step is made.
    if (!selection || selection->isLocked()) return;
    ws->BeginTransaction(QStringLiteral("Inverse select"), QString(), BusyCommand);
    // The writable raster is requested inside the transaction, so the inversion belongs to this
    // step. As the pixels are changed directly, the invalidation and the change message that
    // follow have to announce it.
    if (DataStorage::DataChannel* raster = ws->rwSelectionRaster(id)) invertInPlace(*raster);
    ws->InvalidateSelection(id, true);
    ws->SendWorkSpaceChanges(WSC_ActiveSelectionContent);
    ws->Commit();
}

void UserCommands::DeleteSelection(WorkSpace* ws, unsigned id)
{
    if (!ws || !ws->CurrentDocument()) return;
    ws->BeginTransaction(QStringLiteral("Delete Selection"), QString(), BusyCommand);
    ws->RemoveSelection(id);
    ws->Commit();
}

// Goes through toggle like the layer switches, but with a selection id and the flag for selection
// properties, so locking and unlocking can be answered from the history.
void UserCommands::SetSelectionLocked(WorkSpace* ws, unsigned id, bool lock)
{
    if (!ws || !ws->CurrentDocument()) return;
    toggle(ws, lock ? QStringLiteral("Lock Selection") : QStringLiteral("Unlock Selection"),
           userTag("%1SelectionLock", id), id, &lock, &selectionLockedTest, WSC_ActiveSelectionProperty,
           [&] { ws->SetSelectionLocked(id, lock); });
}

void UserCommands::Duplicate(WorkSpace* ws, const shared_ptr<Selection>& selection, const PointT<int>& offset,
                             const QString& name)
{
    if (!ws || !ws->CurrentDocument() || !selection) return;
    ws->BeginTransaction(name.isEmpty() ? QStringLiteral("Copy Selection") : name, QString(), BusyCommand);
    ws->Duplicate(selection, offset, true);
    ws->Commit();
}

// --- View switches ----------------------------------------------------------

namespace {

// Null without a workspace or a window, which turns the view switches below into no-ops. They
// change the view's assistant directly and open no transaction, so they add no undo step.
DataView::Assistant* assistantOf(WorkSpace* ws)
{
    return ws && ws->ImageWindow() ? ws->ImageWindow()->GetAssistantRW() : nullptr;
}

} // namespace

void UserCommands::SetRulersEnabled(WorkSpace* ws, bool on)
{
    if (DataView::Assistant* a = assistantOf(ws)) a->SetRulersEnabled(on);
}

void UserCommands::SetGridEnabled(WorkSpace* ws, bool on)
{
    if (DataView::Assistant* a = assistantOf(ws)) a->SetGridEnabled(on);
}

void UserCommands::SetGuidelinesEnabled(WorkSpace* ws, bool on)
{
    if (DataView::Assistant* a = assistantOf(ws)) a->SetGuidelinesEnabled(on);
}

void UserCommands::SetGuidelinesLocked(WorkSpace* ws, bool on)
{
    if (DataView::Assistant* a = assistantOf(ws)) a->SetGuidelinesLocked(on);
}

void UserCommands::SetSnapEnabled(WorkSpace* ws, bool on)
{
    if (DataView::Assistant* a = assistantOf(ws)) a->SetSnapEnabled(on);
}

void UserCommands::SetSnapMode(WorkSpace* ws, DataView::eSnapMode mode)
{
    if (DataView::Assistant* a = assistantOf(ws)) a->SetSnapMode(mode);
}

// --- Filters ----------------------------------------------------------------

SmartPtr<WorkSpaceFilter> UserCommands::CreateFilter(WorkSpace* ws, const QString& className,
                                                     ISettings* settings, bool)
{
    const QByteArray name = className.toLatin1();
    const QMetaObject* meta = registeredClass(name);
    QObject* object = meta ? meta->newInstance() : nullptr;
    WorkSpaceFilter* created = qobject_cast<WorkSpaceFilter*>(object);
    if (!created) {
        delete object;
        // qFatal() ends the program, so the code below can rely on created. An unknown class name
        // is thus treated as a programming error, unlike an incompatible layer, which is reported
        // to the user.
        qFatal("Error create effect: %s\n", name.constData());
    }
    SmartPtr<WorkSpaceFilter> filter(created);
    // The filter must exist before it can be asked, as the test is its own virtual method. On a
    // refusal the smart pointer releases it, and the caller gets an empty pointer.
    const QString reason = filter->IncompatibilityText(ws);
    if (!reason.isEmpty()) {
        if (MessageSink* sink = ws ? ws->GetMessageSink() : nullptr)
            sink->Critical(filter->Name(), reason);
        else
            qCritical("%s: %s\n", qPrintable(filter->Name()), qPrintable(reason));
        return SmartPtr<WorkSpaceFilter>();
    }
    // Restored after the compatibility test, so a refused filter does not read the settings.
    if (settings) filter->RestoreParameters(*settings);
    return filter;
}

} // namespace Document
} // namespace Qorva

namespace Qorva {
namespace Document {
namespace Detail {

// Finds the place from the first active layer. With raster layer 7 in group 3 active it gives
// parent 3 and sibling 7. With group 3 active it gives parent 3 and sibling 0 when intoGroup is
// set, else the group around it and sibling 3. Both stay 0 when there is no active layer or the
// surrounding groups are locked.
void NewLayerPlace(const DocumentData& doc, const ActiveLayers& active, bool intoGroup, unsigned& parent,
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
    // A lock on the layer itself closes it as a parent but does not prevent a new layer beside it;
    // just the inherited locks count here.
    if (!group || (inherited & LockAll)) return;
    parent = group->id();
    sibling = first;
}

} // namespace Detail
} // namespace Document
} // namespace Qorva
