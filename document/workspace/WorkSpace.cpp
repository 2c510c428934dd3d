// The workspace core: construction, the busy stack, transactions, undo and
// redo, the announcement of changes, installing versions and the changed status.
#include "document/workspace/WorkSpace.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "document/compositing/cSceneGraph.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "document/model/VectorLayer.h"
#include "document/thumbnails/ThumbnailThread.h"
#include "document/viewapi/Assistant.h"
#include "document/viewapi/ImageWindow.h"
#include "document/workspace/ClipboardMimeData.h"
#include "document/workspace/Pasteboard.h"
#include "document/workspace/VariantDataHolder.h"
#include "document/workspace/WorkSpaceFilter.h"
#include "document/workspace/WorkSpaceTool.h"
#include "document/workspace/WorkspaceVisitors.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QTimer>

namespace Qorva {
namespace Document {

// Defined in this file rather than inline, so every file that includes the header shares one
// compiled destructor for deletes made through the counted base.
VariantDataHolder::~VariantDataHolder() = default;

// The scene graph answers with the workspace's own change bits, which the
// announcement merges unchanged; the graph sits below the workspace and
// cannot name them, so they are checked here.
static_assert(int(Detail::cSceneGraph::WorkingChannelsReset) == int(WSC_WorkingChannels),
              "the scene graph's WorkingChannelsReset must be WSC_WorkingChannels");
static_assert(int(Detail::cSceneGraph::SelectionAppeared) == int(WSC_SelectionDisplay),
              "the scene graph's SelectionAppeared must be WSC_SelectionDisplay");

namespace {

// Registered once per process, by the first workspace, in this order.
void registerMetaTypes()
{
    // A plain flag without a lock: this relies on workspaces being constructed on one thread. It
    // is set before the calls below, so they run at most once.
    static bool registered = false;
    if (registered) return;
    registered = true;
    qRegisterMetaType<PointT<int>>("Qorva::IPoint");
    qRegisterMetaType<DataStorage::ChannelSet>("Qorva::DataStorage::ChannelSet");
    qRegisterMetaType<shared_ptr<MetaData>>("Qorva::Document::MetaData");
    qRegisterMetaType<shared_ptr<MetaDataSection>>("Qorva::Document::MetaDataSection");
    qRegisterMetaType<VariantDataHolder::ptr_t>("Qorva::Document::VariantDataHolder::ptr_t");
    qRegisterMetaType<shared_ptr<LayerGroup>>("Qorva::Document::LayerGroup");
    qRegisterMetaType<shared_ptr<AdjustLayer>>("Qorva::Document::AdjustLayer");
    qRegisterMetaType<shared_ptr<RasterLayer>>("Qorva::Document::RasterLayer");
    qRegisterMetaType<shared_ptr<VectorLayer>>("Qorva::Document::VectorLayer");
    qRegisterMetaType<shared_ptr<DocumentData>>("Qorva::Document::DocumentData");
    // The same C++ type as the line above under a second name. Qt treats the extra name as an
    // alias, so signal and slot signatures spelled either way resolve to one type.
    qRegisterMetaType<shared_ptr<DocumentData>>("Qorva::Document::DocumentData::ptr_t");
    qRegisterMetaType<shared_ptr<LayerCombiner>>("Qorva::Document::LayerCombiner");
}

// Gives the address of a metadata section, used only to compare two versions. Equal addresses mean
// both versions share the section, so its contents need no comparison. A null version and one
// without metadata both give null and so count as equal.
const void* sectionIdentity(const DocumentData* doc, const char* path)
{
    if (!doc || !doc->metaData()) return nullptr;
    return doc->metaData()->GetSection(path).constObject();
}

} // namespace

WorkSpace::WorkSpace()
{
    registerMetaTypes();
    m_guideTool.workSpace = this;
    m_sceneGraph = new Detail::cSceneGraph;
    m_thumbnails = new Detail::ThumbnailThread;
    // The slot is given as a string, so its spelling must match the slot's declaration in the
    // class; a mismatch shows up only at run time. The context starts disabled.
    m_thumbnails->InitJobContext(this, SLOT(SignalFromThumbnailThread(int, const void*)), /*enable=*/false);
    connect(m_sceneGraph, &Detail::cSceneGraph::Validated, this, &WorkSpace::SG_Validated);
}

WorkSpace::~WorkSpace()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // The clipboard belongs to the GUI thread, so it is touched only while the application object
    // still exists and this destructor runs on that object's thread.
    if (app && thread() == app->thread()) forgetClipboardSource();
    // The job context is stopped while the workspace and its scene graph still exist, and only
    // then are the two objects deleted.
    m_thumbnails->StopJobContext();
    delete m_thumbnails;
    m_thumbnails = nullptr;
    delete m_sceneGraph;
    m_sceneGraph = nullptr;
    disconnect(this, nullptr, this, nullptr);
}

void WorkSpace::forgetClipboardSource() const
{
    // The data keeps its own reference to the copied version and stays usable.
    Pasteboard* clipboard = QorvaClipboardIfCreated();
    if (!clipboard) return;
    // The cast gives null for clipboard data of another kind or for none at all, and data copied
    // from a different workspace keeps its source.
    if (ClipboardMimeData* data = qobject_cast<ClipboardMimeData*>(clipboard->ownData(Pasteboard::Clipboard)))
        if (data->sourceWorkSpace == this) data->sourceWorkSpace = nullptr;
}

// --- Busy stack -------------------------------------------------------------

eBusyMode WorkSpace::BusyMode() const
{
    return m_busy.empty() ? BusyIdle : m_busy.back();
}

// Pushes or pops one mode and signals only when the mode on top changes. With BusyCommand on top,
// pushing BusyCommand again is silent, and so is the pop that uncovers the first one. A pop
// ignores the mode argument, and a pop of an empty stack does nothing.
void WorkSpace::EmitWorkSpaceBusy(bool push, eBusyMode mode)
{
    const eBusyMode before = BusyMode();
    if (push) {
        if (mode == BusyIdle) return;
        m_busy.push_back(mode);
    } else {
        if (m_busy.empty()) return;
        m_busy.pop_back();
    }
    if (BusyMode() != before) emit WorkSpaceBusyChanged();
}

// --- Transactions -----------------------------------------------------------

bool WorkSpace::sceneGraphValid() const
{
    return m_sceneGraph->state == 5;
}

void WorkSpace::BeginTransaction(const QString& name, const QString& info, eBusyMode mode)
{
    if (InTransaction()) {
        // A second begin would take the open transaction over: its rollback
        // would restore the wrong version and the busy stack would be left
        // unbalanced. The open transaction stays its opener's.
        qCritical("WorkSpace::BeginTransaction: \"%s\" refused, a transaction is already open\n",
                  qPrintable(name));
        // Counted so that nested pairs stay matched. Outer begin, inner begin (count 1), inner
        // Commit (back to 0, nothing closed), outer Commit (really commits). Without the count the
        // inner Commit would close the outer transaction.
        ++m_refusedBegins;
        return;
    }
    // View work still waiting for the graph is brought forward before the transaction opens. In
    // state 1 the slot is called directly; otherwise the graph is told to validate, and its
    // Validated signal is connected to that same slot.
    if (!sceneGraphValid() && m_pendingView) {
        if (m_sceneGraph->state == 1)
            SG_Validated();
        else
            m_sceneGraph->Validate();
    }
    m_history.BeginTransaction(UndoRedo::DataHolder(m_document, name, info, UndoRedo::HolderStep));
    m_transactionStart = m_document;
    // Pushed after the history has opened the transaction, so a listener to the busy signal
    // already finds InTransaction() true. Commit and Rollback pop last for the same reason: by
    // then the transaction is closed.
    EmitWorkSpaceBusy(true, mode);
}

void WorkSpace::putActiveStateInto(const DocumentPtr& version) const
{
    if (!version) return;
    // The cast bypasses the copy that a write through the shared pointer could make. The version
    // keeps its address, so the comparisons with m_clean and m_announced still hold, and everyone
    // who shares the version sees the new active state.
    DocumentData* doc = const_cast<DocumentData*>(version.get());
    if (doc->activeLayers() != m_activeLayers) doc->rwActiveLayers() = m_activeLayers;
    if (doc->activeSelection() != m_activeSelection) doc->SetActiveSelection(m_activeSelection);
}

void WorkSpace::takeActiveStateFrom(const DocumentData& version)
{
    m_activeLayers = version.activeLayers();
    m_activeSelection = version.activeSelection();
    // The reselect id is not stored in a version, so it cannot be restored and is dropped whenever
    // another version's state is taken over.
    m_reselect = 0;
}

void WorkSpace::Commit()
{
    if (m_refusedBegins > 0) {
        --m_refusedBegins;
        return;
    }
    if (!InTransaction()) {
        qCritical("WorkSpace::Commit: no open transaction\n");
        return;
    }
    m_transactionStart.reset();
    m_history.Commit(m_document);
    // Active layers and selection can change without a transaction, so the version may hold older
    // values than the caches. Writing them now lets a later undo or redo to this version bring
    // back what was active at the commit.
    putActiveStateInto(m_document);
    // The history bit forces an immediate announcement, which also carries the changes that were
    // deferred while the transaction was open.
    SendWorkSpaceChanges(WSC_History);
    if (sceneGraphValid())
        GenerateThumbnails();
    else
        m_pendingView |= PendingThumbnails;
    EmitWorkSpaceBusy(false, BusyIdle);
}

void WorkSpace::Rollback()
{
    if (m_refusedBegins > 0) {
        --m_refusedBegins;
        return;
    }
    if (!InTransaction()) {
        qCritical("WorkSpace::Rollback: no open transaction\n");
        return;
    }
    // Keeps the abandoned version alive to the end of the method: its address and its sections are
    // compared below, and its layers outlast the announcement that rebuilds the scene graph from
    // the restored version.
    DocumentPtr discarded = m_document;
    m_transactionStart.reset();
    m_history.Rollback(m_document);
    ResetThumbnailsStatistic();
    // If the transaction never replaced the version there is nothing to restore or announce, and
    // only the busy entry is popped.
    if (m_document != discarded) {
        takeActiveStateFrom(*m_document);
        if (m_imageWindow &&
            sectionIdentity(m_document.get(), "/QORVA") != sectionIdentity(discarded.get(), "/QORVA"))
            GuidesToImageWindow();
        SendWorkSpaceChanges(WSC_LayerTree | WSC_WholeDocument | WSC_History);
    }
    EmitWorkSpaceBusy(false, BusyIdle);
    discarded.reset();
}

// Hands out the member itself, so a write that has to copy a shared version puts the copy in place
// as the current one. qFatal does not return, so no caller gets the reference without an open
// transaction.
WorkSpace::DocumentPtr& WorkSpace::rwDocument()
{
    if (!InTransaction()) qFatal("Attempt change document outside transaction\n");
    return m_document;
}

void WorkSpace::SG_Validated()
{
    // When both are pending, only the draw mode is set, the same precedence as in applyViewBits. A
    // pending selection also needs an image window, while thumbnails are handled independently of
    // both.
    if (m_pendingView & PendingDrawMode)
        InitDrawModeFromWorkingChannels();
    else if ((m_pendingView & PendingSelection) && m_imageWindow)
        ConnectSelectionPyramid();
    if (m_pendingView & PendingThumbnails) GenerateThumbnails();
}

// --- Undo and redo ----------------------------------------------------------

bool WorkSpace::CanUndo() const
{
    if (InTransaction()) return false;
    unsigned group = 0;
    int position = -1;
    return m_history.GetUndoPosition(group, position);
}

bool WorkSpace::CanRedo() const
{
    if (InTransaction()) return false;
    unsigned group = 0;
    int position = -1;
    return m_history.GetRedoPosition(group, position);
}

void WorkSpace::undoRedo(bool redo)
{
    if (InTransaction()) {
        // A job may be writing into the open transaction's version; moving
        // the history under it would leave it writing into another version.
        SendWorkSpaceChanges(WSC_LayerTree | WSC_History);
        return;
    }
    EmitWorkSpaceBusy(true, BusyCommand);
    unsigned group = 0;
    int position = -1;
    const bool found =
        redo ? m_history.GetRedoPosition(group, position) : m_history.GetUndoPosition(group, position);
    // If there is no position to go to, or the history refuses it, the document stays as it is but
    // the layer tree and history are still announced.
    if (found && m_history.SetPosition(group, position, /*exclusive=*/true))
        UseUndoPosition();
    else
        SendWorkSpaceChanges(WSC_LayerTree | WSC_History);
    EmitWorkSpaceBusy(false, BusyIdle);
}

void WorkSpace::Undo()
{
    undoRedo(/*redo=*/false);
}

void WorkSpace::Redo()
{
    undoRedo(/*redo=*/true);
}

bool WorkSpace::SetUndoPosition(unsigned group, int position)
{
    if (!InTransaction() && m_history.SetPosition(group, position, /*exclusive=*/true))
        return UseUndoPosition();
    SendWorkSpaceChanges(WSC_History);
    return false;
}

bool WorkSpace::UseUndoPosition()
{
    const DocumentPtr v = m_history.ActualDocument();
    // The position may lead to the version already shown. Nothing is taken over then and the layer
    // tree is not rebuilt, but listeners still hear of the whole document and the history.
    if (v == m_document) {
        SendWorkSpaceChanges(WSC_WholeDocument | WSC_History);
        return true;
    }
    // This and the old mask state must be read before m_document and the active state are replaced
    // below; afterwards there would be nothing left to compare with.
    const bool guidesChanged =
        m_imageWindow && sectionIdentity(v.get(), "/QORVA") != sectionIdentity(m_document.get(), "/QORVA");
    const int oldMask = m_activeLayers.maskActivated;
    m_document = v;
    if (m_document) takeActiveStateFrom(*m_document);
    WorkSpaceChangeFlags changes = WSC_LayerTree | WSC_WholeDocument | WSC_History;
    // Working channels follow only when mask editing was switched on or off by the move. One
    // active layer with its mask on gives just the Mask channel. Going back from that single
    // channel to a version with the mask off gives the document's own channel set. In other cases
    // an empty set is passed on.
    if (m_activeLayers.maskActivated != oldMask) {
        DataStorage::ChannelSet channels;
        if (m_activeLayers.maskActivated && m_activeLayers.layerIds.size() == 1)
            channels = DataStorage::ChannelSet(1, DataStorage::ChannelMask);
        else if (m_sceneGraph->workingChannels.count == 1 && m_document)
            channels = m_document->channelSet();
        const unsigned single = singleActiveLayer();
        // The graph learns the active layer before it receives the working channels.
        if (single && m_document)
            m_sceneGraph->SetActiveLayer(m_document->GetLayer(single).get(), m_activeLayers.maskActivated,
                                         false);
        m_sceneGraph->SetWorkingChannels(channels, true);
        m_visibleChannels = m_sceneGraph->workingChannels;
        changes = WSC_LayerTree | WSC_WorkingChannels | WSC_WholeDocument | WSC_ActiveLayer |
                  WSC_ActiveLayerProperty | WSC_History;
    }
    // Must follow the replacement of m_document, because the guides are read from the current
    // document.
    if (guidesChanged) GuidesToImageWindow();
    SendWorkSpaceChanges(changes);
    return true;
}

void WorkSpace::SetUndoMaxSize(int maxSize)
{
    m_history.SetMaxSize(maxSize);
}

// --- Change notification ----------------------------------------------------

void WorkSpace::applyViewBits(WorkSpaceChangeFlags& changes)
{
    if (!(changes & (WSC_WorkingChannels | WSC_SelectionDisplay))) return;
    // Runs even while the graph is not valid; only the draw mode and the selection pyramid are
    // postponed.
    NormalizeVisibleChannels(true);
    if (!sceneGraphValid()) {
        if (changes & WSC_WorkingChannels) m_pendingView |= PendingDrawMode;
        if (changes & WSC_SelectionDisplay) m_pendingView |= PendingSelection;
    } else if (changes & WSC_WorkingChannels) {
        InitDrawModeFromWorkingChannels();
    } else if (m_imageWindow) {
        ConnectSelectionPyramid();
    }
}

// Changes go out at once when they contain WSC_History or WSC_AnnounceNow; otherwise they collect
// in m_deferred until the next call that does. A layer list change sent alone inside a transaction
// emits nothing, and Commit then delivers it together with the history change in one signal.
void WorkSpace::SendWorkSpaceChanges(WorkSpaceChangeFlags changes)
{
    if (!changes) return;
    if (changes & WSC_History) {
        if (changes & WSC_WholeDocument) changes |= WSC_AllLayerAndSelection;
        changes |= WSC_AnnounceNow;
        const UndoRedo* group = m_history.ActiveGroup(m_history.activeState());
        const unsigned groupId = group ? group->id : 0;
        // Having no active group counts as id 0, so entering or leaving a group is noticed as well
        // as moving from one to another.
        if (groupId != m_activeGroupId) {
            m_activeGroupId = groupId;
            changes |= WSC_ActiveUndoGroup;
        }
    }
    // Compared by address, so a switch to another version is reported whatever flags the caller
    // passed.
    if (m_document.constObject() != m_announced) {
        m_announced = m_document.constObject();
        changes |= WSC_CurrentVersion;
    }
    if (changes & WSC_AnnounceNow) {
        changes |= m_deferred;
        // Emptied before the tool, the filter and the listeners are called, so a change one of
        // them sends from its handler does not announce the same bits again.
        m_deferred = WorkSpaceChangeFlags();
        if (m_document) {
            // A tree build takes the place of the cache setup, so only one of them runs. The bits
            // the graph returns are merged before the view, tool and filter steps, which therefore
            // act on them too.
            if (changes & WSC_LayerTree)
                changes |= WorkSpaceChangeFlags(
                    QFlag(m_sceneGraph->BuildTree(m_document, m_activeSelection, m_activeLayers)));
            else if (changes & WSC_LayerCaches)
                changes |= WorkSpaceChangeFlags(
                    QFlag(m_sceneGraph->InitCache(m_document, m_activeSelection, m_activeLayers)));
        }
        if (changes & WSC_History) {
            m_sceneGraph->UpdateInitLayerPtr();
            if (m_imageWindow) SnapLayersToImageWindow();
        }
        applyViewBits(changes);
        if (m_tool) {
            // A tool that works on one layer is not told of changes to the
            // layer and selection lists.
            constexpr WorkSpaceChangeFlags kWindowTool =
                WSC_WorkingChannels | WSC_WholeDocument | WSC_AllLayerAndSelection | WSC_ActiveUndoGroup;
            constexpr WorkSpaceChangeFlags kSingleLayerTool =
                kWindowTool & ~(WSC_LayerList | WSC_SelectionList | WSC_SpareLayerChange1);
            // A tool without an image window hears only of a change of the active undo group.
            WorkSpaceChangeFlags mask = WSC_ActiveUndoGroup;
            if (m_tool->ImageWindow())
                mask = m_tool->WorkOnlyWithSingleLayer() ? kSingleLayerTool : kWindowTool;
            // The tools and filters take the flags as an int.
            if (changes & mask) m_tool->OnWorkSpaceChanges(int(changes & mask));
        }
        if (m_filter) {
            const WorkSpaceChangeFlags mask =
                m_filter->ImageWindow() ? WSC_WholeDocument | WSC_ActiveUndoGroup : WSC_ActiveUndoGroup;
            if (changes & mask) m_filter->OnWorkSpaceChanges(int(changes & mask));
        }
        emit WorkSpaceChanges(int(changes));
        return;
    }
    m_deferred |= changes;
    // Without WSC_RefreshOnly the changes simply wait. With it, the graph and the view are brought
    // up to date now, but no signal is emitted and neither tool nor filter is called.
    if (!(m_deferred & WSC_RefreshOnly)) return;
    if (m_document) {
        if (m_deferred & WSC_LayerTree) {
            m_sceneGraph->ForceResetRootGroupTag();
            m_deferred |= WorkSpaceChangeFlags(
                QFlag(m_sceneGraph->BuildTree(m_document, m_activeSelection, m_activeLayers)));
        } else if (m_deferred & WSC_LayerCaches) {
            m_sceneGraph->ForceResetRootGroupTag();
            m_deferred |= WorkSpaceChangeFlags(
                QFlag(m_sceneGraph->InitCache(m_document, m_activeSelection, m_activeLayers)));
        }
    }
    applyViewBits(m_deferred);
    // The work for these bits is done, so they are removed to keep the next announcement from
    // repeating it. The rest, including what the graph added, stays deferred.
    m_deferred &= ~WorkSpaceChangeFlags(QFlag(WSC_LayerTree | WSC_LayerCaches | WSC_RefreshOnly));
}

// --- Documents and changed status -------------------------------------------

bool WorkSpace::SetDocuments(const snapshots_t& versions, const QString& title, bool markClean)
{
    if (versions.snapshots.isEmpty()) {
        qCritical("WorkSpace::SetDocuments: refused, the list holds no version\n");
        return false;
    }
    if (m_document) {
        forgetClipboardSource();
        if (m_imageWindow)
            if (DataView::Assistant* assistant = m_imageWindow->GetAssistantRW())
                assistant->SetGuidelines(std::vector<DataView::Guideline>());
        m_document.reset();
        m_clean = nullptr;
        m_announced = nullptr;
        m_activeLayers.Clear();
        m_reselect = 0;
        m_activeSelection = 0;
        m_title.clear();
        // The new tree replaces the history along with its size limit, so the limit is carried
        // over. The old history sits in the local tree until the end of this block, so its
        // versions are released only after the scene graph has been cleared.
        const int limit = m_history.MaxSize();
        UndoRedoTree fresh;
        m_history.swap(fresh);
        m_history.SetMaxSize(limit);
        m_deferred = WorkSpaceChangeFlags();
        m_activeGroupId = 0;
        m_sceneGraph->Clear();
        ResetThumbnailsStatistic();
        m_pendingView = 0;
    }
    m_title = title;

    // A working copy: the names and version pointers changed below belong to it, and the caller's
    // list stays as it was.
    snapshots_t list = versions;
    // An index outside the list falls back to the last version: with three versions, both -1 and 3
    // give 2.
    const int shown = list.activeIndex < 0 || list.activeIndex >= list.snapshots.size()
                          ? list.snapshots.size() - 1
                          : list.activeIndex;
    for (int i = 0; i < list.snapshots.size(); ++i) {
        DocumentPtr& doc = list.snapshots[i].document;
        if (!doc) continue;
        // A version without a profile gets the registry's profile for its colour space. Without a
        // registry or a matching profile it stays without one.
        if (!doc->profile()) {
            DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile();
            if (registry) {
                const DataStorage::ColorSpace space = doc->channelSet().colorSpace();
                ProfilePtr profile = registry->Get(registry->ProfileName(space));
                if (profile) doc.data()->SetProfile(profile);
            }
        }
        if (!doc->metaData()) doc.data()->SetMetaData(shared_ptr<MetaData>(new MetaData));
        // Only the version to be shown is validated against the scene graph, and only with
        // thumbnails switched on; the others are validated with a null graph.
        Detail::cSceneGraph* target = IsGenerateThumbnail() && i == shown ? m_sceneGraph : nullptr;
        InitValidations validations(doc.get(), target);
        doc->root()->Accept(&validations);
        if (!m_sceneGraph->thumbnailRequests.empty()) {
            QImage image;
            // A root that already stores a preview needs no new one, so the content request for id
            // 0 is dropped while requests for other ids remain.
            if (doc->root()->GetThumbnail(image, /*mask=*/false, -1)) {
                auto& requests = m_sceneGraph->thumbnailRequests;
                requests.erase(std::remove_if(requests.begin(), requests.end(),
                                              [](const Detail::cSceneGraph::sThumbnailInfo& r) {
                                                  return r.type == ThumbnailContent && r.id == 0;
                                              }),
                               requests.end());
            }
            m_pendingView |= PendingThumbnails;
        }
    }

    // Unnamed versions but the last are numbered after the largest number
    // that ends a name.
    int maxNumber = 0;
    // Example: "Step 4", "", "Crop", "", "" gives maxNumber 4 and two unnamed versions, as the
    // last is not counted. The second becomes "5" and the fourth "6"; the counter is then 0, which
    // ends the loop before the last version is named.
    int unnamed = 0;
    for (int i = 0; i < list.snapshots.size(); ++i) {
        const QString& name = list.snapshots[i].name;
        if (name.isEmpty()) {
            if (i != list.snapshots.size() - 1) ++unnamed;
            continue;
        }
        const int blank = name.lastIndexOf(QLatin1Char(' '));
        if (blank < 0) continue;
        bool ok = false;
        const int number = name.mid(blank + 1).toInt(&ok, 10);
        if (ok && number > maxNumber) maxNumber = number;
    }
    for (int i = 0; i < list.snapshots.size() && unnamed > 0; ++i) {
        if (!list.snapshots[i].name.isEmpty()) continue;
        list.snapshots[i].name = QString::number(++maxNumber);
        --unnamed;
    }

    m_document = m_history.Init(list);
    // Recorded here, so the announcement at the end does not add WSC_CurrentVersion by itself.
    m_announced = m_document.constObject();
    // Null matches no installed version, so a document that is not marked clean counts as changed
    // from the start.
    m_clean = markClean ? m_document.constObject() : nullptr;
    if (m_document) takeActiveStateFrom(*m_document);
    if (m_imageWindow) {
        GuidesToImageWindow();
        SnapLayersToImageWindow();
    }
    SendWorkSpaceChanges(WSC_LayerTree | WSC_WorkingChannels | WSC_WholeDocument | WSC_History);
    return true;
}

void WorkSpace::ClearChangedStatus(const QString& title)
{
    // Clean means the current version is the one recorded here, so undoing back to it later makes
    // the document unchanged again. If neither version nor title differs, nothing is announced.
    if (m_document.constObject() != m_clean) {
        m_announced = m_document.constObject();
        m_clean = m_document.constObject();
        m_title = title;
        SendWorkSpaceChanges(WSC_CurrentVersion | WSC_AnnounceNow);
    } else if (title != m_title) {
        m_title = title;
        SendWorkSpaceChanges(WSC_CurrentVersion | WSC_AnnounceNow);
    }
}

void WorkSpace::RequestRemove_NIG_Filter()
{
    // Posted to the event loop, so the filter can ask for its own removal from inside its code and
    // that call returns first. With this workspace as the context, the timer is dropped if the
    // workspace is destroyed meanwhile.
    if (m_filter) QTimer::singleShot(0, this, &WorkSpace::EmitRemove_NIG_Filter);
}

void WorkSpace::EmitRemove_NIG_Filter()
{
    // Checked again because the filter may have gone before the timer fired. The signal is emitted
    // directly, without the merging and graph work of SendWorkSpaceChanges.
    if (m_filter) emit WorkSpaceChanges(WSC_RemoveFilter);
}

void WorkSpace::swap(WorkSpace& other)
{
    m_document.swap(other.m_document);
    std::swap(m_clean, other.m_clean);
    std::swap(m_announced, other.m_announced);
    m_title.swap(other.m_title);
    std::swap(m_activeSelection, other.m_activeSelection);
    std::swap(m_reselect, other.m_reselect);
    m_history.swap(other.m_history);
    std::swap(m_activeGroupId, other.m_activeGroupId);
    m_busy.swap(other.m_busy);
    std::swap(m_navigator, other.m_navigator);
    std::swap(m_imageWindow, other.m_imageWindow);
    m_tool.swap(other.m_tool);
    m_filter.swap(other.m_filter);
    std::swap(m_sceneGraph, other.m_sceneGraph);
    // Each graph keeps signalling the workspace that now owns it.
    disconnect(other.m_sceneGraph, nullptr, this, nullptr);
    disconnect(m_sceneGraph, nullptr, &other, nullptr);
    connect(m_sceneGraph, &Detail::cSceneGraph::Validated, this, &WorkSpace::SG_Validated,
            Qt::UniqueConnection);
    connect(other.m_sceneGraph, &Detail::cSceneGraph::Validated, &other, &WorkSpace::SG_Validated,
            Qt::UniqueConnection);
}

// --- Thumbnails, guides and names -------------------------------------------

bool WorkSpace::IsGenerateThumbnail() const
{
    // The setting is kept in the scene graph, so swap moves it to the other workspace along with
    // the graph.
    return m_sceneGraph->generateThumbnails;
}

void WorkSpace::SetGenerateThumbnail(bool on)
{
    m_sceneGraph->generateThumbnails = on;
}

void WorkSpace::GuidesToImageWindow()
{
    if (!m_imageWindow) return;
    DataView::Assistant* assistant = m_imageWindow->GetAssistantRW();
    if (!assistant) return;
    std::vector<DataView::Guideline> guides;
    if (m_document && m_document->metaData()) {
        const shared_ptr<MetaDataSection>& section = m_document->metaData()->GetSection("/QORVA");
        if (section) {
            // Horizontal guides first, then vertical ones, each in stored order.
            _InvokeGuides(Qt::Horizontal, section->GetValue("GuidelinesHorz"), guides);
            _InvokeGuides(Qt::Vertical, section->GetValue("GuidelinesVert"), guides);
        }
    }
    // An empty list is sent only when the window still shows guides, which clears them; a window
    // that has none is left alone.
    if (!guides.empty())
        assistant->SetGuidelines(guides);
    else if (!assistant->GetGuidelines().empty())
        assistant->SetGuidelines(guides);
}

} // namespace Document
} // namespace Qorva
