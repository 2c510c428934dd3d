// One scripted session on a layered photograph with a recording image window:
// layer and selection edits, a threaded filter whose worker writes pixels
// through begin and commit requests inside an isolation group, undo, redo and
// flip. After every step the current version is compared with an
// independently described expected document and the announcement with the
// script; the window's pyramids and untouched tiles are checked throughout.
#include "document/workspace/testsupport/WorkspaceTestSupport.h"

#include "color/planes/PixelPlane.h"
#include "document/compositing/cSceneGraph.h"
#include "document/workspace/ThreadFilterUI.h"
#include "pixels/store/DataChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>

using namespace WorkspaceTest;

namespace {

// With 64-pixel tiles this gives 4 columns and 3 rows, numbered 0 to 11 row by row. The last
// column is 8 pixels wide and the last row 2 pixels high.
const SizeT<int> kPhoto(200, 130);

// The layer tree as the test expects it: ids, names, visibility, kinds.
struct Node
{
    unsigned id;
    QString name;
    bool visible;
    std::vector<Node> children;
    // Kept apart from the child list so that an empty group prints as "[]" and cannot pass for a
    // plain layer.
    bool group = false;
};

Node describe(const Layer& layer)
{
    // The type is checked before the cast to LayerGroup, so the recursion goes down only into
    // groups. Children keep their document order, which makes the order part of the comparison.
    Node n{layer.id(),
           layer.name(),
           bool(layer.state() & StateVisible),
           {},
           layer.LayerType() == LayerTypeGroup};
    if (n.group)
        for (const shared_ptr<Layer>& child : static_cast<const LayerGroup&>(layer).children())
            n.children.push_back(describe(*child));
    return n;
}

std::string print(const Node& n)
{
    // Trees are compared as text, which needs no equality operator and shows both trees when a
    // check fails. A hidden group with two layers reads "5:Group 5(hidden)[3:Spot 4:Layer 4 ]".
    std::string s = std::to_string(n.id) + ":" + n.name.toStdString() + (n.visible ? "" : "(hidden)");
    if (n.group) {
        s += "[";
        for (const Node& c : n.children)
            s += print(c) + " ";
        s += "]";
    }
    return s;
}

Node layer(unsigned id, const char* name, bool visible = true)
{
    return Node{id, name, visible, {}, false};
}

Node group(unsigned id, const char* name, std::vector<Node> children, bool visible = true)
{
    return Node{id, name, visible, std::move(children), true};
}

Node rootOf(std::vector<Node> children)
{
    // The test prints the document's root along with its layers, so the expected root must match
    // it in id, name and visibility too.
    return Node{0, QString(), true, std::move(children), true};
}

void writableName(shared_ptr<Layer>& layer, const char* name)
{
    layer.data()->SetName(name);
}

int redAt(const DocumentData& doc, unsigned id, int x, int y)
{
    // The id must belong to a raster layer, since the cast is unchecked. The coordinates are those
    // of the layer's plane; the layer's offset is not applied.
    const auto* raster = static_cast<const RasterLayer*>(doc.GetLayer(id).get());
    const DataChannel* red = raster->plane()->channelReadOnly(ChannelRed);
    // Tiles are numbered row by row, with the width rounded up to whole tiles. For a width of 200
    // there are (200 + 63) / 64 = 4 per row, so (105, 5) lies in tile 1 at position 5 * 64 + 41 =
    // 361.
    DataChannel::TileReadOnly tile(red, (y / 64) * ((red->width() + 63) / 64) + x / 64);
    // A tile of a single value is read through getMonotoneValue and not through its pixel data.
    if (tile.isMonotone()) {
        std::uint8_t value = 0;
        tile.getMonotoneValue(&value);
        return value;
    }
    return tile.data()[(y % 64) * 64 + x % 64];
}

// The toy filter: each job fills a rectangle of the active layer's red
// channel. The worker computes the patch; the GUI thread opens the
// transaction (-1), copies the patch in and commits (-2).
class FillFilter : public Filters::ThreadFilterUI
{
    Q_OBJECT

public:
    struct Job
    {
        RectT<int> rect;
        int value;
    };
    // This filter's codes of the blocking signal to the GUI thread.
    enum eSignalCode
    {
        SignalBegin = -1,
        SignalCommit = -2
    };

    FillFilter() : ThreadFilterUI(LayerTypeRaster) {}
    // The job context has to stop here, while this object is still whole. The worker calls the
    // overrides of this class and uses its patch and job members, which are gone once this
    // destructor has finished.
    ~FillFilter() override { StopJobContext(); }

    void OnConnectWorkSpace() override
    {
        ThreadFilterUI::OnConnectWorkSpace();
        // The id is kept because the same group must be named again when the filter is detached.
        // Jobs are enabled only after the group exists, so their commits land inside it.
        group =
            rwWorkSpace()->CreateIsolationGroup("Fill", QString(), "FillFilter", UndoRedo::SyncKeepCurrent);
        SetEnableJobContext(true);
    }
    void OnDisconnectWorkSpace() override
    {
        // This undoes the connection in reverse: jobs go off before the group that receives their
        // commits is ended, and the base class disconnects last because the workspace is still
        // needed until then.
        SetEnableJobContext(false);
        rwWorkSpace()->EndIsolationGroup(group, /*keep=*/true);
        ThreadFilterUI::OnDisconnectWorkSpace();
    }
    void DoFillJobData(const void* data) override
    {
        // The job is copied because the caller's object lives on the stack of runJob. A second job
        // arriving before the first is picked up replaces it.
        pending = *static_cast<const Job*>(data);
        hasPending = true;
    }
    bool PrepareJobData() override
    {
        if (!hasPending) return false;
        // The waiting job moves to its own member, so that filling in a new one does not alter the
        // rectangle and value of the job being worked on. Returning false means there is nothing
        // to do.
        running = pending;
        hasPending = false;
        return true;
    }
    void EvalJob() override
    {
        // Both signals block until the GUI thread has handled them, so the transaction is open
        // before the patch is computed, and the patch stays untouched while it is being copied.
        // The done flag is set last, when the commit is already over.
        SendSignalToGUI(SignalBegin, nullptr);
        patch = DataChannel(running.rect.size(), ChannelTypeUInt8);
        const std::uint8_t v = std::uint8_t(running.value);
        patch.fillRect(RectT<int>(0, 0, running.rect.width(), running.rect.height()), &v);
        SendSignalToGUI(SignalCommit, &patch);
        done = true;
    }
    void SignalFromWorkThread(int tag, const void* data) override
    {
        Document::WorkSpace* ws = rwWorkSpace();
        // At least one layer must be active, because the front of an empty list is undefined. The
        // session makes raster layer 2 active before it attaches the filter.
        const unsigned id = ws->GetActiveLayers().layerIds.front();
        if (tag == SignalBegin) {
            ws->BeginTransaction("Fill", QString(), BusyFilterJob);
        } else if (tag == SignalCommit) {
            // The writable plane is requested inside the open transaction, so the write goes to
            // the new version and the one in the history keeps its pixels.
            PixelPlane* plane = ws->rwRasterLayerPlane(id, -1);
            plane->channelReadWrite(ChannelRed)
                ->copy(*static_cast<const DataChannel*>(data),
                       RectT<int>(0, 0, running.rect.width(), running.rect.height()), running.rect.topLeft());
            // Only the painted rectangle is invalidated, and this happens before Commit so that it
            // belongs to the same edit.
            ws->InvalidateLayer(id, running.rect, false);
            ws->Commit();
        }
    }

    unsigned group = 0;
    Job pending{};
    Job running{};
    bool hasPending = false;
    DataChannel patch;
    // Atomic because the worker sets it while the GUI thread polls it.
    std::atomic<bool> done{false};
};

void runJob(FillFilter& filter, const RectT<int>& rect, int value)
{
    // Cleared before the job is handed over. Clearing it afterwards could wipe out the mark of a
    // job that had already finished, and leaving it set would end the wait at once.
    filter.done = false;
    const FillFilter::Job job{rect, value};
    filter.FillJobData(&job);
    QElapsedTimer t;
    t.start();
    // Events must be processed while waiting, because the worker's blocking signals are handled on
    // this very thread. A plain wait would leave both threads stuck, and the limit of ten seconds
    // turns a hang into a failure.
    while (!filter.done && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(filter.done);
    // The flag is set inside EvalJob, so the worker may still be on its way out of it when the
    // loop ends.
    filter.WaitEndProcessing();
}

// A photograph: background 1, then "Sky" 2 over a part, "Spot" 3 small.
shared_ptr<DocumentData> photograph(int variant)
{
    // The variant shifts the background value to 40, 41 or 42, so one pixel tells which version is
    // being read. Sky covers only the top 60 rows, so at (5, 100) nothing lies above the
    // background.
    RasterLayer* background = newRaster(1, kPhoto, 40 + variant);
    background->SetName("Background");
    RasterLayer* sky = newRaster(2, SizeT<int>(200, 60), 180);
    sky->SetName("Sky");
    RasterLayer* spot = newRaster(3, SizeT<int>(20, 20), 90, PointT<int>(150, 90));
    spot->SetName("Spot");
    return newDocument(kPhoto, {spot, sky, background});
}

} // namespace

TEST(WorkSpaceEndToEnd, ScriptedSessionOnALayeredPhotograph)
{
    WorkSpace ws;
    FakeImageWindow window;
    ws.SetImageWindow(&window);
    Recorder rec(ws);

    // Three versions: two checkpoints and the working version.
    snapshots_t versions;
    versions.snapshots.append(SnapshotInfo(photograph(0), "Checkpoint 1"));
    versions.snapshots.append(SnapshotInfo(photograph(1), "Checkpoint 2"));
    versions.snapshots.append(SnapshotInfo(photograph(2), QString()));
    ASSERT_TRUE(ws.SetDocuments(versions, "photo", true));
    snapshots_t list;
    ws.GetSnapshots(list, false);
    ASSERT_EQ(list.snapshots.size(), 3);
    EXPECT_EQ(redAt(*list.snapshots[0].document, 1, 5, 100), 40);
    EXPECT_EQ(redAt(*ws.CurrentDocument(), 1, 5, 100), 42);

    Document::Detail::cSceneGraph* sg = ws.SceneGraph();
    FakeViewport& vp = window.viewport;
    ws.SG_DataPyramid();
    ASSERT_TRUE(vp.IsConnected(&sg->resultPyramid));
    EXPECT_EQ(vp.items[&sg->resultPyramid].effect, 0);
    ASSERT_EQ(window.assistant.snap.size(), 3u) << "only a single canvas-covering layer is dropped";

    // The background's far tile must never be copied by any step.
    auto farTile = [&ws] {
        // Tile 7 is row 1, column 3, that is x 192 to 199 and y 64 to 127. The layer is looked up
        // anew on each call because every edit may bring a new version; an unchanged pointer means
        // that the versions still share the tile.
        const auto* bg = static_cast<const RasterLayer*>(ws.CurrentDocument()->GetLayer(1).get());
        return bg->plane()->channelReadOnly(ChannelRed)->pointer_by_number(7);
    };
    TileDescriptor* const untouched = farTile();

    // What an edit can announce: the layer and selection bits and the history.
    constexpr int kStepBits = WSC_LayerTree | WSC_LayerCaches | WSC_WorkingChannels | WSC_SelectionDisplay |
                              WSC_WholeDocument | WSC_LayerList | WSC_ActiveLayer | WSC_ActiveLayerProperty |
                              WSC_SelectionList | WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty |
                              WSC_History;
    struct Step
    {
        const char* name;
        std::function<void()> run;
        Node expected;
        int announced; // the step's last announcement within kStepBits
    };
    // The returned closure runs long after this call has ended, so the name and body are captured
    // by copy and only the workspace by reference.
    auto edit = [&ws](const char* name, std::function<void()> body) {
        return [&ws, name, body] {
            ws.BeginTransaction(name, QString(), BusyCommand);
            body();
            ws.Commit();
        };
    };
    // Layer 4 does not exist yet. It is the id that the "add" step's new layer is expected to
    // receive.
    ActiveLayers moved;
    moved.layerIds << 3 << 4;
    // Null while the script is being built and filled in by the "select" step. The steps capture
    // it by reference, so "move selection" sees the value only if it runs after "select".
    Selection* selection = nullptr;
    // The steps build on one another, and each expected tree is the complete tree after that step.
    // Moving layers 3 and 4 into the group leaves layer 2, which lay between them, in place, and
    // hiding the group leaves its children marked visible.
    const std::vector<Step> script = {
        {"add",
         edit("New Layer",
              [&] {
                  // The layer is created with id 0, and the expected tree shows it as 4, the first
                  // number not taken by the photograph's three layers.
                  shared_ptr<Layer> added(newRaster(0, kPhoto, 0));
                  writableName(added, "Layer 4");
                  ws.internalAddLayer(added, true, 0, 2, InsertAfter);
              }),
         rootOf({layer(3, "Spot"), layer(2, "Sky"), layer(4, "Layer 4"), layer(1, "Background")}),
         WSC_LayerTree | WSC_LayerList | WSC_ActiveLayer | WSC_ActiveLayerProperty | WSC_History},
        {"group",
         edit("New Group",
              [&] {
                  shared_ptr<Layer> g(newGroup(5, {}));
                  ws.internalAddLayer(g, false, 0, 0, InsertBefore);
              }),
         rootOf({group(5, "Group 5", {}), layer(3, "Spot"), layer(2, "Sky"), layer(4, "Layer 4"),
                 layer(1, "Background")}),
         WSC_LayerTree | WSC_LayerList | WSC_History},
        {"move", edit("Move", [&] { ws.MoveLayer(moved, 5, 0, InsertBefore); }),
         rootOf({group(5, "Group 5", {layer(3, "Spot"), layer(4, "Layer 4")}), layer(2, "Sky"),
                 layer(1, "Background")}),
         WSC_LayerTree | WSC_LayerList | WSC_History},
        {"hide", edit("Hide", [&] { ws.SetLayerCommonVisible(5, false); }),
         rootOf({group(5, "Group 5", {layer(3, "Spot"), layer(4, "Layer 4")}, false), layer(2, "Sky"),
                 layer(1, "Background")}),
         WSC_LayerTree | WSC_LayerList | WSC_ActiveLayer | WSC_History},
        {"rename", edit("Rename", [&] { ws.SetLayerName(2, "Clouds"); }),
         rootOf({group(5, "Group 5", {layer(3, "Spot"), layer(4, "Layer 4")}, false), layer(2, "Clouds"),
                 layer(1, "Background")}),
         WSC_LayerList | WSC_History},
        {"select",
         edit("Select",
              [&] {
                  DataChannel* raster = ws.CreateSelectionRaster(selection, true, true);
                  const std::uint8_t on = 255;
                  raster->fillRect(RectT<int>(10, 10, 40, 30), &on);
              }),
         rootOf({group(5, "Group 5", {layer(3, "Spot"), layer(4, "Layer 4")}, false), layer(2, "Clouds"),
                 layer(1, "Background")}),
         WSC_SelectionDisplay | WSC_SelectionList | WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty |
             WSC_History},
        {"move selection",
         edit("Move Selection", [&] { ws.TranslateSelection(selection->id(), PointT<int>(64, 0)); }),
         rootOf({group(5, "Group 5", {layer(3, "Spot"), layer(4, "Layer 4")}, false), layer(2, "Clouds"),
                 layer(1, "Background")}),
         WSC_ActiveSelectionContent | WSC_ActiveSelectionProperty | WSC_History},
    };

    for (const Step& step : script) {
        // The announcement is read right after the step, before anything else can add a record.
        // Requesting the pyramid at the end of each round renders that step on its own, so the
        // next one starts from an updated graph.
        step.run();
        EXPECT_EQ(print(describe(*ws.CurrentDocument()->root())), print(step.expected)) << step.name;
        EXPECT_EQ(rec.last() & kStepBits, step.announced) << step.name;
        EXPECT_EQ(farTile(), untouched) << step.name;
        ws.SG_DataPyramid();
    }
    ASSERT_TRUE(vp.IsConnected(&sg->selectionPyramid));
    EXPECT_EQ(vp.items[&sg->selectionPyramid].effect, 8);
    EXPECT_TRUE(vp.items[&sg->selectionPyramid].visible);
    const Selection& moved64 = *ws.CurrentDocument()->GetSelection(selection->id(), false);
    // Moving the selection changes its offset, so the bounds have to be translated before
    // comparing: x 10 to 40 becomes 74 to 104, while y stays the same.
    EXPECT_EQ(moved64.OpacityBounds().translated(moved64.offset()), RectT<int>(74, 10, 104, 30));

    // The threaded filter paints the active layer "Clouds" twice in its group.
    ws.SetSingleActiveLayer(2);
    const Node afterEdits = describe(*ws.CurrentDocument()->root());
    // This reference lives until the end of the test, so the raw pointer below stays valid even
    // after the workspace lets go of the filter.
    SmartPtr<WorkSpaceFilter> filterRef(new FillFilter);
    auto* filter = static_cast<FillFilter*>(filterRef.get());
    ASSERT_TRUE(filter->IncompatibilityText(&ws).isEmpty());
    ws.SetFilter(filterRef);
    EXPECT_EQ(rec.last() & (WSC_History | WSC_ActiveUndoGroup), WSC_History | WSC_ActiveUndoGroup)
        << "a new active undo group";
    // A raw pointer is enough, since the undo history keeps this version alive while the jobs
    // commit newer ones.
    const auto* beforeJobs = ws.CurrentDocument().get();
    runJob(*filter, RectT<int>(0, 0, 10, 10), 7);
    EXPECT_EQ(redAt(*ws.CurrentDocument(), 2, 5, 5), 7);
    EXPECT_EQ(redAt(*beforeJobs, 2, 5, 5), 180) << "the history's version is untouched";
    runJob(*filter, RectT<int>(100, 0, 110, 10), 9);
    EXPECT_EQ(redAt(*ws.CurrentDocument(), 2, 105, 5), 9);
    EXPECT_EQ(print(describe(*ws.CurrentDocument()->root())), print(afterEdits));
    EXPECT_EQ(farTile(), untouched);

    // Undo inside the group, redo, then flip the undo away and back.
    ws.Undo();
    EXPECT_EQ(redAt(*ws.CurrentDocument(), 2, 105, 5), 180);
    EXPECT_EQ(redAt(*ws.CurrentDocument(), 2, 5, 5), 7);
    EXPECT_EQ(rec.last() & (WSC_LayerTree | WSC_WholeDocument | WSC_History),
              WSC_LayerTree | WSC_WholeDocument | WSC_History);
    ws.Redo();
    EXPECT_EQ(redAt(*ws.CurrentDocument(), 2, 105, 5), 9);
    ws.Undo();
    // Kept to show that the second flip returns to the very same document object and not merely to
    // equal pixels.
    const auto* undone = ws.CurrentDocument().get();
    ws.FlipUndoRedoState();
    EXPECT_EQ(redAt(*ws.CurrentDocument(), 2, 105, 5), 9) << "flip returns to the state before the undo";
    ws.FlipUndoRedoState();
    EXPECT_EQ(ws.CurrentDocument().get(), undone);

    // Detaching ends the group, keeping what it made.
    ws.SetFilter(nullptr);
    EXPECT_EQ(redAt(*ws.CurrentDocument(), 2, 5, 5), 7);
    EXPECT_EQ(ws.BusyMode(), BusyIdle);
    EXPECT_EQ(farTile(), untouched);
    ws.SG_DataPyramid();
    EXPECT_EQ(sg->state, 5);

    // Deselecting hides the outline.
    ws.SetActiveSelection(0);
    // The viewport's item is checked only after the pyramid has been requested, as in the script
    // loop.
    ws.SG_DataPyramid();
    EXPECT_FALSE(vp.items[&sg->selectionPyramid].visible);
    // The window was declared after the workspace and is destroyed before it, so it must be
    // detached while both still exist.
    ws.SetImageWindow(nullptr);
}

#include "WorkSpaceEndToEndTest.moc"
