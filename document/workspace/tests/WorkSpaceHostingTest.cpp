// Hosting of a filter and a tool, the threaded filter base, the view links
// against a recording image window, and restore through the history.
#include "document/workspace/testsupport/WorkspaceTestSupport.h"

#include "document/compositing/cSceneGraph.h"
#include "document/viewapi/GuideTool.h"
#include "document/workspace/ThreadFilterUI.h"
#include "document/workspace/WorkSpaceFilter.h"
#include "document/workspace/WorkSpaceTool.h"
#include "pixels/settings/ApplicationServices.h"
#include "pixels/settings/Settings.h"
#include "pixels/store/DataChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace WorkspaceTest;

namespace {

// The guide table at the end of the file depends on these numbers: 41 is past the height of 40,
// while 70 equals the width and still counts as inside.
const SizeT<int> kSize(70, 40);

// Every call the hosting makes, in order.
class RecordingFilter : public WorkSpaceFilter
{
    Q_OBJECT
    Q_CLASSINFO("FilterName", "Heal{TC}Filters")

public:
    void OnConnectWorkSpace() override { calls << "ws+"; }
    void OnDisconnectWorkSpace() override { calls << "ws-"; }
    void OnConnectImageWindow() override { calls << "win+"; }
    void OnDisconnectImageWindow() override { calls << "win-"; }
    // Change masks are kept apart from calls, so that sending changes does not disturb the
    // recorded order of connects and disconnects.
    void OnWorkSpaceChanges(int changes) override { received.push_back(changes); }
    QStringList calls;
    std::vector<int> received;
};

// The class information has no context part in braces, so Name() falls back to the "UndoRedo"
// translation context.
class PlainNameFilter : public WorkSpaceFilter
{
    Q_OBJECT
    Q_CLASSINFO("FilterName", "Sharpen")
};

// The shown name of this filter comes from a dynamic property set on the object, not from the
// class information.
class PluginFilter : public WorkSpaceFilter
{
    Q_OBJECT
    Q_CLASSINFO("FilterName", "PhotoshopFilter")
};

// The enter and leave handlers are inherited, so the modes collected in cursor are the ones the
// base class chooses.
class RecordingTool : public WorkSpaceTool
{
    Q_OBJECT

public:
    QString ToolHint() const override { return QString(); }
    void UpdateCursor(DataView::eCursorUpdateMode mode) override { cursor.push_back(mode); }
    void OnWorkSpaceChanges(int changes) override { received.push_back(changes); }
    std::vector<int> cursor;
    std::vector<int> received;
};

// Marks every translation with its context, so the context shows.
class ContextTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // For "Heal{TC}Filters" the result is "Filters:Heal": the part after the marker arrives as
        // context and the part before it as source text.
        return QStringLiteral("%1:%2").arg(QString::fromUtf8(context), QString::fromUtf8(source));
    }
    // No file is loaded, so the base class would report this translator as empty.
    bool isEmpty() const override { return false; }
};

// A thread filter for raster layers that has no job to do. It exists to time the deferred updates
// and to count calls of Retranslate().
class TestThreadFilter : public Filters::ThreadFilterUI
{
    Q_OBJECT

public:
    TestThreadFilter() : ThreadFilterUI(LayerTypeRaster) {}
    // The job context is stopped here because the overrides still exist at this point. In the base
    // destructor the object would no longer be a TestThreadFilter, and a worker could not reach
    // them.
    ~TestThreadFilter() override { StopJobContext(); }
    void DoFillJobData(const void*) override {}
    bool PrepareJobData() override { return false; }
    void EvalJob() override {}
    // The time is read from clock, so a test that checks the moment of firing has to start clock
    // before it asks for the update.
    void OnDefferedUpdate() override { fired.push_back(clock.elapsed()); }
    void Retranslate() override { ++retranslated; }
    QElapsedTimer clock;
    std::vector<qint64> fired;
    int retranslated = 0;
};

// Stands in for the application object: a language change is announced by
// renaming the announcer, whose name-change signal carries the connections.
class LanguageAnnouncer : public ApplicationServices
{
public:
    QSettings& applicationSettings() override { return settings; }
    QMetaObject::Connection onLanguageChanged(QObject* receiver, std::function<void()> slot) override
    {
        // The receiver is the context object of the connection, so Qt drops the connection when
        // the receiver is destroyed. The lambda swallows the new name, which the slot does not
        // take.
        return QObject::connect(&announcer, &QObject::objectNameChanged, receiver, [slot] { slot(); });
    }
    void announceStyleChange() override {}
    // setObjectName() emits its signal only when the name differs from the present one. Announcing
    // the same code twice in a row would therefore reach nobody the second time.
    void announce(const char* code) { announcer.setObjectName(QLatin1String(code)); }

    // The directory must be declared before settings: members are built in this order, and
    // settings needs its path. Destruction runs the other way, so the settings file is closed
    // before the directory is removed.
    QTemporaryDir dir;
    QSettings settings{dir.filePath("app.ini"), QSettings::IniFormat};
    QObject announcer;
};

// Timers fire only while events are processed, so this loops over processEvents() where a plain
// sleep would keep every deferred update from arriving.
void waitMs(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The layer covers the whole canvas, but only the 20 x 20 corner of its mask is filled with 255.
// The new channel is handed over to the layer through MaskPtr.
RasterLayer* maskedRaster(unsigned id)
{
    RasterLayer* layer = newRaster(id, kSize, 40);
    DataChannel* mask = new DataChannel(kSize, ChannelTypeUInt8);
    const std::uint8_t on = 255;
    mask->fillRect(RectT<int>(0, 0, 20, 20), &on);
    layer->SetMask(Layer::MaskPtr(mask));
    return layer;
}

} // namespace

TEST(WorkSpaceHosting, AttachDetachAndTheirCallbacks)
{
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 1)}));
    FakeImageWindow window;
    ws.SetImageWindow(&window);
    // This reference keeps the filter alive after the workspace lets it go, so its record can
    // still be read and it can be attached again.
    SmartPtr<WorkSpaceFilter> filterRef(new RecordingFilter);
    RecordingFilter* filter = static_cast<RecordingFilter*>(filterRef.get());
    SmartPtr<WorkSpaceTool> toolRef(new RecordingTool);

    // The checks come in order: a missing workspace first, then an open transaction. An empty text
    // means the filter can be used.
    EXPECT_EQ(filter->IncompatibilityText(nullptr), QString("Work Space not defined"));
    ws.BeginTransaction("Open", QString(), BusyCommand);
    EXPECT_EQ(filter->IncompatibilityText(&ws), QString("Work Space in transaction"));
    ws.Rollback();
    EXPECT_TRUE(filter->IncompatibilityText(&ws).isEmpty());

    ws.SetFilter(filterRef);
    ws.SetTool(toolRef);
    // The workspace is connected before the window, so a filter can already use rwWorkSpace() when
    // its window callback runs. Setting the tool adds no call to the filter.
    EXPECT_EQ(filter->calls, QStringList({"ws+", "win+"}));
    EXPECT_EQ(filter->rwWorkSpace(), &ws);
    EXPECT_EQ(window.Tool(), toolRef->proxy());
    ws.SetFilter(filterRef);
    EXPECT_EQ(filter->calls.size(), 2) << "the same filter again makes no callback";

    // Taking the filter away takes the tool with it, and the filter's callbacks run in the reverse
    // order of attaching.
    ws.SetFilter(nullptr);
    EXPECT_EQ(filter->calls, QStringList({"ws+", "win+", "win-", "ws-"}));
    EXPECT_FALSE(ws.Tool());
    EXPECT_EQ(toolRef->WorkSpace(), nullptr);
    EXPECT_EQ(window.Filter(), nullptr);
    EXPECT_EQ(window.Tool(), nullptr);

    // Another window: the attached filter and tool follow it.
    ws.SetFilter(filterRef);
    FakeImageWindow second;
    filter->calls.clear();
    ws.SetImageWindow(&second);
    // A change of window is a complete detach and attach, including the workspace callbacks. A
    // filter must not expect state tied to its workspace connection to last through it.
    EXPECT_EQ(filter->calls, QStringList({"win-", "ws-", "ws+", "win+"}));
    EXPECT_EQ(second.Filter(), filter->proxy());
    EXPECT_EQ(window.Filter(), nullptr);
    EXPECT_EQ(window.viewport.items.size(), 0u);
    EXPECT_EQ(second.assistant.guideTool, &ws.GuideTool());
    ws.SetFilter(nullptr);
    // Both windows are declared after the workspace and are destroyed before it, so the workspace
    // has to let go of them here.
    ws.SetImageWindow(nullptr);
}

TEST(WorkSpaceHosting, NamesFromClassInformation)
{
    ContextTranslator translator;
    QCoreApplication::installTranslator(&translator);
    RecordingFilter withContext;
    PlainNameFilter plain;
    PluginFilter plugin;
    // The property must be set before Name() is called. The expected "Grain" carries no context
    // prefix, which shows that this name is not translated.
    plugin.setProperty("PhotoshopFilterName", "Grain");
    EXPECT_EQ(withContext.Name(), QString("Filters:Heal"));
    EXPECT_EQ(plain.Name(), QString("UndoRedo:Sharpen"));
    EXPECT_EQ(plugin.Name(), QString("Grain"));
    EXPECT_TRUE(plain.IconName().isEmpty());
    // Removed so that the later tests, which compare plain texts, do not get the context prefix.
    QCoreApplication::removeTranslator(&translator);

    RecordingTool tool;
    EXPECT_EQ(int(tool.GetSnapMode()), 47);
    EXPECT_TRUE(tool.WorkOnlyWithSingleLayer());
    // The base class turns entering into cursor mode 0 and leaving into mode 2.
    tool.OnEnterEvent(PointT<int>(0, 0));
    tool.OnLeaveEvent(PointT<int>(0, 0));
    EXPECT_EQ(tool.cursor, (std::vector<int>{0, 2}));
}

TEST(WorkSpaceHosting, ChangeMasksOfToolAndFilter)
{
    // A single-layer tool and a filter, both on a window, then without it.
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 1)}));
    FakeImageWindow window;
    ws.SetImageWindow(&window);
    SmartPtr<WorkSpaceFilter> filterRef(new RecordingFilter);
    SmartPtr<WorkSpaceTool> toolRef(new RecordingTool);
    ws.SetFilter(filterRef);
    ws.SetTool(toolRef);
    auto* filter = static_cast<RecordingFilter*>(filterRef.get());
    auto* tool = static_cast<RecordingTool*>(toolRef.get());

    ws.SendWorkSpaceChanges(WSC_History | WSC_WholeDocument);
    ASSERT_EQ(tool->received.size(), 1u);
    EXPECT_EQ(tool->received.back() & (WSC_LayerList | WSC_SelectionList | WSC_SpareLayerChange1), 0)
        << "no layer-list, selection-list or first spare bits";
    // The three bits are compared as one mask, so a single missing bit fails the check.
    EXPECT_EQ(tool->received.back() &
                  (WSC_ActiveLayer | WSC_ActiveLayerProperty | WSC_ActiveSelectionContent),
              WSC_ActiveLayer | WSC_ActiveLayerProperty | WSC_ActiveSelectionContent);
    ASSERT_EQ(filter->received.size(), 1u);
    // The workspace sent WSC_History as well. That bit is taken out before the change reaches the
    // filter.
    EXPECT_EQ(filter->received.back(), WSC_WholeDocument);

    // Without a window (the window's removal detaches both; the filter is set again).
    ws.SetImageWindow(nullptr);
    ws.SetFilter(filterRef);
    // Detaching and attaching may have recorded changes, so the list is emptied before the masks
    // without a window are checked.
    filter->received.clear();
    ws.SendWorkSpaceChanges(WSC_History | WSC_WholeDocument);
    EXPECT_TRUE(filter->received.empty()) << "a filter without a window gets only WSC_ActiveUndoGroup";
    // Creating the group changes the active undo group, and that is the one change a filter
    // without a window is told about.
    const unsigned group = ws.CreateIsolationGroup("Filter", QString(), "Test", UndoRedo::SyncKeepCurrent);
    ASSERT_EQ(filter->received.size(), 1u);
    EXPECT_EQ(filter->received.back(), WSC_ActiveUndoGroup);
    ws.EndIsolationGroup(group, false);
    ws.SetFilter(nullptr);
}

TEST(ThreadFilterBase, IncompatibilityTextsInOrder)
{
    struct Case
    {
        const char* what;
        QString expected;
    };
    WorkSpace ws;
    // Each special layer fails for one reason only: 2 is hidden, 4 is locked and 6 is a group.
    // Layer 1 is the one that passes.
    RasterLayer* hidden = newRaster(2, kSize, 2);
    hidden->SetCommonVisible(false);
    RasterLayer* locked = newRaster(4, kSize, 4);
    locked->SetLayerLocks(LockAll);
    open(ws,
         newDocument(kSize, {newRaster(1, kSize, 1), hidden, locked, newGroup(6, {newRaster(7, kSize, 7)})}));
    TestThreadFilter filter;
    // The active layers are replaced on every call, so the lines below do not depend on each
    // other.
    auto textFor = [&](std::initializer_list<unsigned> ids) {
        ActiveLayers a;
        for (unsigned id : ids)
            a.layerIds.append(id);
        ws.SetActiveLayers(a);
        return filter.IncompatibilityText(&ws);
    };
    EXPECT_EQ(textFor({}), QString("No layer selected"));
    // Layer 4 is also locked, yet the text names the count: the number of layers is tested before
    // their state.
    EXPECT_EQ(textFor({1, 4}), QString("More than one layer selected"));
    EXPECT_EQ(textFor({6}), QString("Layer data has non-raster type"));
    EXPECT_EQ(textFor({2}), QString("Layer inaccessible"));
    EXPECT_EQ(textFor({4}), QString("All layer data locked"));
    EXPECT_TRUE(textFor({1}).isEmpty());
    ws.BeginTransaction("Job", QString(), BusyFilterJob);
    // Nothing is selected either, but the open transaction is reported first.
    EXPECT_EQ(textFor({}), QString("Work Space in transaction"));
    ws.Rollback();
}

TEST(ThreadFilterBase, DeferredUpdatesMergeAndDisablingDropsThem)
{
    TestThreadFilter filter;
    filter.clock.start();
    // The first call starts a delay of about 200 ms and the second one, 50 ms later, joins it. A
    // restarted timer would fire at about 250 ms, just outside the upper limit checked below.
    filter.DefferedUpdate();
    waitMs(50);
    filter.DefferedUpdate();
    waitMs(400);
    ASSERT_EQ(filter.fired.size(), 1u);
    EXPECT_GE(filter.fired.front(), 195);
    EXPECT_LT(filter.fired.front(), 250) << "the second call must not restart the timer";

    // Attached: the worker runs; disabling drops a pending update and raises stop.
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 1)}));
    SmartPtr<WorkSpaceFilter> ref(new TestThreadFilter);
    auto* attached = static_cast<TestThreadFilter*>(ref.get());
    ws.SetFilter(ref);
    // Attaching to a workspace is enough to have the worker thread. No image window is needed.
    ASSERT_NE(attached->workThread(), nullptr);
    attached->SetEnableJobContext(true);
    attached->DefferedUpdate();
    // The flag is cleared by hand so that the next call would show if it raised it, although the
    // context is already enabled.
    attached->progress().stop = false;
    attached->SetEnableJobContext(true);
    EXPECT_FALSE(attached->progress().stop) << "the current state leaves the stop flag alone";
    attached->SetEnableJobContext(false);
    EXPECT_TRUE(attached->progress().stop);
    EXPECT_FALSE(attached->HasDefferedUpdate());
    // Enabling again and waiting beyond the 200 ms delay proves that the pending update was
    // dropped and not merely held back.
    attached->SetEnableJobContext(true);
    waitMs(300);
    EXPECT_TRUE(attached->fired.empty());
    ws.SetFilter(nullptr);
}

TEST(ThreadFilterBase, SilentModeAndProgressWidgetRemoval)
{
    QTemporaryDir dir;
    QSettings store(dir.filePath("s.ini"), QSettings::IniFormat);
    store.setValue("SilentMode", true);
    Settings settings(&store);
    TestThreadFilter filter;
    // The filter reads its silent mode from the stored "SilentMode" key and needs no workspace for
    // that.
    filter.RestoreParameters(settings);
    EXPECT_TRUE(filter.IsSilent());

    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 1)}));
    FakeImageWindow window;
    ws.SetImageWindow(&window);
    SmartPtr<WorkSpaceFilter> ref(new TestThreadFilter);
    ws.SetFilter(ref);
    ws.SetFilter(nullptr);
    // Attaching and detaching together make one progress call, and it leaves the window with a
    // null widget.
    EXPECT_EQ(window.progressCalls, 1);
    EXPECT_EQ(window.progress, nullptr);
    ws.SetImageWindow(nullptr);
}

TEST(ThreadFilterBase, LanguageChangesReachRetranslateWhileTheFilterLives)
{
    // The filters are never handed this object, so it has to exist before they are constructed. It
    // also outlives them, which lets the test announce a language after the first filter has gone.
    LanguageAnnouncer app;
    {
        TestThreadFilter filter;
        app.announce("fr");
        app.announce("de");
        EXPECT_EQ(filter.retranslated, 2);
    }
    app.announce("en"); // the filter is gone: nothing may reach it
    TestThreadFilter later;
    app.announce("ru");
    EXPECT_EQ(later.retranslated, 1);
}

TEST(WorkSpaceView, PyramidsEffectsAndOverlayColour)
{
    // Layer 1 with a mask covers the canvas; selection 3 is active.
    WorkSpace ws;
    shared_ptr<DocumentData> doc = newDocument(kSize, {maskedRaster(1)});
    shared_ptr<Selection> sel = newSelection(3, "Selection 1", false, kSize);
    doc.data()->AddSelection(sel, 0, InsertBefore);
    // The selection is active before the document is opened, so its pyramid is among those the
    // viewport has to show from the start.
    doc.data()->SetActiveSelection(3);
    open(ws, doc);
    FakeImageWindow window;
    ws.SetImageWindow(&window);
    FakeViewport& vp = window.viewport;
    Document::Detail::cSceneGraph* sg = ws.SceneGraph();
    // Brings the composite up to date, so that the links and effects below belong to a finished
    // evaluation.
    ws.SG_DataPyramid();

    ASSERT_TRUE(vp.IsConnected(&sg->resultPyramid));
    EXPECT_EQ(vp.items[&sg->resultPyramid].effect, 0);
    EXPECT_TRUE(ws.VisibleChannels().flags[ChannelAlpha]) << "alpha is always visible";
    EXPECT_EQ(vp.items[&sg->resultPyramid].channels, ws.VisibleChannels());
    ASSERT_TRUE(vp.IsConnected(&sg->selectionPyramid));
    EXPECT_EQ(vp.items[&sg->selectionPyramid].effect, 8);
    EXPECT_TRUE(vp.items[&sg->selectionPyramid].visible);
    EXPECT_EQ(window.assistant.snapCalls, 0) << "a layer covering the canvas is no snap target";

    // Mask editing, mode 2: opaque black, effect 5; a hand change is overridden.
    ws.SetSingleActiveLayer(1);
    ws.SetMaskActivated(1);
    ws.SG_DataPyramid();
    EXPECT_TRUE(ws.WorkingChannels().flags[ChannelMask]);
    ws.SetDrawExtraMode_Mask(DrawExtraBlack);
    ASSERT_TRUE(vp.IsConnected(&sg->extraPyramid));
    EXPECT_EQ(vp.items[&sg->extraPyramid].effect, 5);
    EXPECT_TRUE(vp.items[&sg->extraPyramid].visible);
    EXPECT_EQ(vp.color, QColor(0, 0, 0, 255));
    // The viewport stays black, but the colour is not lost: the workspace keeps it as its scheme
    // colour, and it appears as soon as mode 0 is chosen below.
    vp.SetSchemeMaskColor(QColor(0, 0, 255, 100));
    EXPECT_EQ(vp.color, QColor(0, 0, 0, 255));
    EXPECT_EQ(ws.SchemeMaskColor(), QColor(0, 0, 255, 100));

    // Mode 0: the scheme colour, effect 5; a hand change stays.
    ws.SetDrawExtraMode_Mask(DrawExtraMaskOutside);
    EXPECT_EQ(vp.color, QColor(0, 0, 255, 100));
    vp.SetSchemeMaskColor(QColor(0, 255, 0, 90));
    EXPECT_EQ(vp.color, QColor(0, 255, 0, 90));
    EXPECT_EQ(ws.SchemeMaskColor(), QColor(0, 255, 0, 90));

    // Back to the colour channels: overlay hidden, selection outline shown.
    ws.SetMaskActivated(0);
    // The scene graph is evaluated again after the switch, before the visibility of overlay and
    // outline is read.
    ws.SG_DataPyramid();
    EXPECT_FALSE(vp.items[&sg->extraPyramid].visible);
    EXPECT_TRUE(vp.items[&sg->selectionPyramid].visible);

    // Detaching hands the viewport the workspace's scheme colour back.
    ws.SetImageWindow(nullptr);
    EXPECT_TRUE(vp.items.empty());
}

TEST(WorkSpaceView, SnapRectanglesFreezingAndValidation)
{
    // A small layer is a snap target; freezing without a navigator copies the result.
    WorkSpace ws;
    open(ws, newDocument(kSize,
                         {newRaster(1, SizeT<int>(10, 10), 9, PointT<int>(4, 4)), newRaster(2, kSize, 2)}));
    FakeImageWindow window;
    ws.SetImageWindow(&window);
    ASSERT_EQ(window.assistant.snap.size(), 2u);
    // The layer has 10 x 10 pixels and stands at (4, 4), so its far edges lie at 14.
    EXPECT_EQ(window.assistant.snap.front(), RectT<double>(4, 4, 14, 14));

    ws.BeginTransaction("Paint", QString(), BusyCommand);
    const std::uint8_t v = 7;
    ws.rwRasterLayerPlane(2, -1)->channelReadWrite(ChannelRed)->fillRect(RectT<int>(0, 0, 5, 5), &v);
    // The pixels were written straight into the channel, past the workspace. InvalidateLayer()
    // names the same rectangle so that this area is composed again.
    ws.InvalidateLayer(2, RectT<int>(0, 0, 5, 5), false);
    ws.Commit();
    // The commit alone does not compose the image. The graph reaches state 5 only when
    // SG_DataPyramid() asks for the result.
    EXPECT_NE(ws.SceneGraph()->state, 5);
    ws.SG_DataPyramid();
    EXPECT_EQ(ws.SceneGraph()->state, 5);

    // With no navigator set, freezing still has to produce a pyramid of its own. Its size is
    // compared with the live one.
    ws.SetFreezeNavigator(true);
    EXPECT_TRUE(ws.IsNavigatorFrozen());
    EXPECT_EQ(ws.FrozenPyramid().size(true), ws.SG_DataPyramid()->size(true));
    ws.SetFreezeNavigator(false);
    EXPECT_FALSE(ws.IsNavigatorFrozen());

    FakeNavigator navigator;
    ws.SetNavigator(&navigator);
    EXPECT_TRUE(navigator.viewport.IsConnected(&ws.SceneGraph()->resultPyramid));
    ws.SetFreezeNavigator(true);
    // With a navigator, freezing connects the frozen pyramid to the navigator's viewport, and
    // unfreezing disconnects it again.
    EXPECT_TRUE(navigator.viewport.IsConnected(&ws.FrozenPyramid()));
    ws.SetFreezeNavigator(false);
    EXPECT_FALSE(navigator.viewport.IsConnected(&ws.FrozenPyramid()));
    // Navigator and window are declared after the workspace and are destroyed first, so both are
    // detached here.
    ws.SetNavigator(nullptr);
    ws.SetImageWindow(nullptr);
}

namespace {

// A toggle command's state test: 1 when layer id's visibility is *wanted.
int visibilityIs(const WorkSpace::DocumentPtr& doc, unsigned id, const void* data)
{
    const shared_ptr<Layer>& layer = doc->GetLayer(id);
    // A missing layer gives -1 and so stays distinct from a layer whose visibility merely differs,
    // which gives 0.
    if (!layer) return -1;
    return bool(layer->state() & StateVisible) == *static_cast<const bool*>(data) ? 1 : 0;
}

// The toggle as a command runs it: restore first, else one tagged step.
bool toggle(WorkSpace& ws, unsigned id, bool visible)
{
    // A true result means the wanted state was found in the history and made current, so no new
    // step may be recorded.
    if (ws.SmartRestoreDocumentState("vis1", id, &visible, visibilityIs, WSC_LayerTree | WSC_LayerList))
        return true;
    // The part after "{UT}" is the same tag that is passed to SmartRestoreDocumentState() above.
    // The two must agree, or the step is not recognised when the toggle is flipped back.
    ws.BeginTransaction("Hide{UT}vis1", QString(), BusyCommand);
    ws.SetLayerCommonVisible(id, visible);
    ws.Commit();
    return false;
}

// The count follows the active state, so it goes down when a restore or an undo moves back in the
// history.
int steps(const WorkSpace& ws)
{
    return ws.UndoTree().activeState().root->count();
}

} // namespace

TEST(WorkSpaceRestore, TogglesMoveThroughTheHistory)
{
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 1), newRaster(2, kSize, 2)}));
    const int start = steps(ws);
    // Compared by address: flipping back must return the very same document version, not a new one
    // with equal content.
    const auto* shown = ws.CurrentDocument().get();

    EXPECT_FALSE(toggle(ws, 1, false));
    EXPECT_EQ(steps(ws), start + 1);
    EXPECT_TRUE(toggle(ws, 1, true)) << "hide then show flips back";
    EXPECT_EQ(ws.CurrentDocument().get(), shown);
    EXPECT_EQ(steps(ws), start) << "the state from before the hide";

    EXPECT_TRUE(toggle(ws, 1, false)) << "flipping again";
    ws.Undo();
    EXPECT_TRUE(toggle(ws, 1, false)) << "hide, undo, hide redoes";
    EXPECT_FALSE(ws.CurrentDocument()->IsLayerVisible(1));
    EXPECT_EQ(steps(ws), start + 1);

    ws.BeginTransaction("Rename", QString(), BusyCommand);
    ws.SetLayerName(2, "other");
    ws.Commit();
    EXPECT_FALSE(toggle(ws, 1, true)) << "an unrelated step in between";
    // The three steps are the hide, the rename and a new show. Going back to before the hide would
    // also have lost the rename, so the toggle has to record a step.
    EXPECT_EQ(steps(ws), start + 3);
    EXPECT_TRUE(ws.CurrentDocument()->IsLayerVisible(1));
}

TEST(WorkSpaceRestore, GroupsSnapshotsAndTransactions)
{
    WorkSpace ws;
    open(ws, newDocument(kSize, {newRaster(1, kSize, 1)}));
    const auto* before = ws.CurrentDocument().get();
    const unsigned group = ws.CreateIsolationGroup("Filter", QString(), "Test", UndoRedo::SyncKeepCurrent);
    ws.BeginTransaction("Job", QString(), BusyFilterJob);
    ws.SetLayerName(1, "in job");
    // The group is ended while its transaction is still open. That closes the transaction and
    // returns to the version from before the group, rename included, although keep is true.
    ws.EndIsolationGroup(group, /*keep=*/true);
    EXPECT_FALSE(ws.InTransaction());
    EXPECT_EQ(ws.BusyMode(), BusyIdle);
    EXPECT_EQ(ws.CurrentDocument().get(), before);
    EXPECT_EQ(ws.CurrentDocument()->GetLayer(1)->name(), QString("Layer 1"));

    // The changed mark is cleared first, so what IsChangedStatus() reports afterwards comes from
    // the snapshot alone.
    ws.ClearChangedStatus("doc");
    EXPECT_TRUE(ws.CreateSnapshot("Checkpoint 1", false));
    EXPECT_TRUE(ws.IsChangedStatus());

    ws.BeginTransaction("Job", QString(), BusyFilterJob);
    snapshots_t list;
    // The snapshot exists at this point. The list stays empty only because the caller asked to
    // skip it during a transaction, and the same call after the rollback finds it.
    ws.GetSnapshots(list, /*skipWhileInTransaction=*/true);
    EXPECT_TRUE(list.snapshots.isEmpty());
    ws.Rollback();
    ws.GetSnapshots(list, true);
    EXPECT_FALSE(list.snapshots.isEmpty());
}

namespace {

// Records the transaction hooks of a guide drag.
class RecordingGuideTool : public DataView::GuideTool
{
public:
    // The hooks only record and do not touch the guides, so a change in the window's list is the
    // work of the tool itself.
    void BeginTransaction() override { calls << "begin"; }
    void Commit() override { calls << "commit"; }
    void Rollback() override { calls << "rollback"; }
    QStringList calls;
};

} // namespace

TEST(GuideToolRules, ReleaseSavesOnlyNewGuidesInsideTheImage)
{
    struct Case
    {
        DataView::Guideline guide;
        const char* closing;
        size_t guidesAfter;
    };
    // Image 70 x 40; one horizontal guide at 10 already exists.
    const Case cases[] = {
        {{20.0, Qt::Horizontal}, "commit", 2},
        {{10.0, Qt::Horizontal}, "rollback", 1}, // an equal guide exists
        {{10.0, Qt::Vertical}, "commit", 2},
        {{41.0, Qt::Horizontal}, "rollback", 1}, // below the image
        {{-1.0, Qt::Vertical}, "rollback", 1},
        {{70.0, Qt::Vertical}, "commit", 2},
    };
    // Every row gets its own window and tool, because an accepted guide would stay in the list and
    // count as existing for the next row.
    for (const Case& c : cases) {
        FakeImageWindow window;
        window.assistant.guides = {{10.0, Qt::Horizontal}};
        RecordingGuideTool tool;
        tool.OnConnectImageWindow(&window);
        tool.BeginDrag(c.guide.orientation);
        // A drag adds one orientation bit to the idle mode 0xC7. After the release the bit must be
        // gone, whether the guide was saved or not.
        EXPECT_EQ(int(tool.GetSnapMode()), 0xC7 | (c.guide.orientation == Qt::Horizontal ? 0x100 : 0x200));
        tool.EndDrag(c.guide, kSize);
        EXPECT_EQ(tool.calls, QStringList({"begin", c.closing})) << c.guide.position;
        EXPECT_EQ(window.assistant.guides.size(), c.guidesAfter) << c.guide.position;
        EXPECT_EQ(int(tool.GetSnapMode()), 0xC7);
    }
}

#include "WorkSpaceHostingTest.moc"
