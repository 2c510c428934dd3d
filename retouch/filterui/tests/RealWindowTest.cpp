// The workspace and the retouching filter against the real image window and
// navigator on a display: the view links of the workspace (mask and
// selection overlays, visible channels, snap rectangles, the frozen
// navigator) seen on the GL viewports, a guide dragged out of a ruler into
// the workspace's document and undone, and a brush stroke drawn with real
// mouse input that marks the stroke map, shows in red over the photograph
// and goes and comes back with undo and redo.
#include "DataView/GPU/Viewport/FastViewportLink.h"
#include "DataView/GPU/Viewport/tests/ViewportTestSupport.h"
#include "DataView/ImageWindow/ImageWindowWidget.h"
#include "DataView/ImageWindow/NavigatorWidget.h"
#include "DataView/ImageWindow/Ruler.h"
#include "DataView/ImageWindow/WindowAssistant.h"
#include "document/compositing/cSceneGraph.h"
#include "document/workspace/testsupport/WorkspaceTestSupport.h"
#include "raster/qt/QImageBridge.h"
#include "retouch/filterui/EvalProgressBar.h"
#include "retouch/filterui/LarkfenUI.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace WorkspaceTest;
using DataView::ImageWindowWidget;
using DataView::NavigatorWidget;
using Filters::LarkfenUI;
using Filters::StrokeSelected;
using GPU::Test::MaxDifference;
using GPU::Test::SettledFrame;
using GPU::Test::ShowAndWait;

const char* kPhotograph = "/usr/share/backgrounds/mate/nature/FreshFlower.jpg";

RasterLayer* maskedRaster(unsigned id, const SizeT<int>& size)
{
    RasterLayer* layer = newRaster(id, size, 40);
    DataChannel* mask = new DataChannel(size, ChannelTypeUInt8);
    const std::uint8_t on = 255;
    mask->fillRect(RectT<int>(0, 0, size.width / 2, size.height / 2), &on);
    layer->SetMask(Layer::MaskPtr(mask));
    return layer;
}

// A workspace showing its document in an image window and a navigator side
// by side, with a sink that keeps the boxes it would show.
struct Desk
{
    explicit Desk(const shared_ptr<DocumentData>& doc)
    {
        open(ws, doc);
        ws.SetMessageSink(&sink);
        auto* row = new QHBoxLayout(&top);
        window = new ImageWindowWidget(&top);
        nav = new NavigatorWidget(&top);
        row->addWidget(window, 1);
        row->addWidget(nav);
        // The navigator's frame and shade drawn invisibly: it shows only the picture.
        nav->SetFrameColor(QColor(0, 0, 0, 0));
        nav->SetPressedFrameColor(QColor(0, 0, 0, 0));
        nav->SetOutFrameColor(QColor(0, 0, 0, 0));
        ws.SetImageWindow(window);
        ws.SetNavigator(nav);
        ShowAndWait(top, 800, 500);
        QApplication::setActiveWindow(&top);
        master().setFocus();
    }
    ~Desk()
    {
        if (ws.Filter()) ws.SetFilter(SmartPtr<WorkSpaceFilter>());
        ws.SetNavigator(nullptr);
        ws.SetImageWindow(nullptr);
    }
    GPU::FastViewport& master() { return *window->MasterFastViewport(); }
    GPU::FastViewport& navigator() { return *nav->NavigatorFastViewport(); }
    QPoint inTop(const QPoint& viewportPoint) { return master().mapTo(&top, viewportPoint); }
    Document::Detail::cSceneGraph& graph() { return *ws.SceneGraph(); }

    ScriptedSink sink;
    WorkSpace ws;
    QWidget top;
    ImageWindowWidget* window = nullptr;
    NavigatorWidget* nav = nullptr;
};

// The first look that finds the state done counts: a worker that wakes to
// look at its queue counts as processing for that moment, so a second look
// can find an idle filter busy again.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (done()) return true;
        if (clock.elapsed() >= timeoutMs) return false;
        QTest::qWait(5);
    }
}

TEST(RealWindowViewLinks, OverlaysChannelsAndSnapRectanglesOnTheMasterViewport)
{
    const SizeT<int> size(120, 80);
    shared_ptr<DocumentData> doc = newDocument(size, {maskedRaster(1, size)});
    shared_ptr<Selection> sel = newSelection(3, "Selection 1", false, size);
    doc.data()->AddSelection(sel, 0, InsertBefore);
    doc.data()->SetActiveSelection(3);
    Desk d(doc);
    GPU::FastViewport& v = d.master();
    Document::Detail::cSceneGraph& sg = d.graph();
    d.ws.SG_DataPyramid();

    ASSERT_TRUE(v.IsConnected(&sg.resultPyramid));
    EXPECT_EQ(v.DrawEffect(&sg.resultPyramid), DataView::Effect_MainPlane);
    EXPECT_TRUE(v.ChannelsFilter(&sg.resultPyramid).flags[ChannelAlpha]) << "alpha is always visible";
    EXPECT_EQ(v.ChannelsFilter(&sg.resultPyramid), d.ws.VisibleChannels());
    ASSERT_TRUE(v.IsConnected(&sg.selectionPyramid));
    EXPECT_EQ(v.DrawEffect(&sg.selectionPyramid), DataView::Effect_Selection);
    EXPECT_TRUE(v.IsVisible(&sg.selectionPyramid)) << "the ants of the active selection";
    EXPECT_TRUE(d.window->GetAssistant()->SnapLayers().empty())
        << "a layer covering the canvas is no snap target";
    EXPECT_TRUE(d.navigator().IsConnected(&sg.resultPyramid));

    // Mask editing in mode 2: opaque black with effect 5, kept against a
    // colour set on the viewport by hand, which becomes the scheme colour.
    d.ws.SetSingleActiveLayer(1);
    d.ws.SetMaskActivated(1);
    d.ws.SG_DataPyramid();
    ASSERT_TRUE(d.ws.WorkingChannels().flags[ChannelMask]);
    d.ws.SetDrawExtraMode_Mask(DrawExtraBlack);
    ASSERT_TRUE(v.IsConnected(&sg.extraPyramid));
    EXPECT_EQ(v.DrawEffect(&sg.extraPyramid), DataView::Effect_MaskOutside);
    EXPECT_TRUE(v.IsVisible(&sg.extraPyramid));
    EXPECT_EQ(v.SchemeMaskColor(), QColor(0, 0, 0, 255));
    v.SetSchemeMaskColor(QColor(0, 0, 255, 100));
    EXPECT_EQ(v.SchemeMaskColor(), QColor(0, 0, 0, 255));
    EXPECT_EQ(d.ws.SchemeMaskColor(), QColor(0, 0, 255, 100));
    // Mode 0 takes the scheme colour, and a later hand change stays.
    d.ws.SetDrawExtraMode_Mask(DrawExtraMaskOutside);
    EXPECT_EQ(v.SchemeMaskColor(), QColor(0, 0, 255, 100));
    v.SetSchemeMaskColor(QColor(0, 255, 0, 90));
    EXPECT_EQ(v.SchemeMaskColor(), QColor(0, 255, 0, 90));

    // Back to the colour channels: the overlay hides, the ants come back.
    d.ws.SetMaskActivated(0);
    d.ws.SG_DataPyramid();
    EXPECT_FALSE(v.IsVisible(&sg.extraPyramid));
    EXPECT_TRUE(v.IsVisible(&sg.selectionPyramid));
    EXPECT_TRUE(v.ChannelsFilter(&sg.resultPyramid).flags[ChannelAlpha]);

    // The selection's own raster edited: its outline hides and the raster
    // shows through the extra pyramid.
    d.ws.SetWorkingChannels(ChannelSet(1, ChannelSelection));
    d.ws.SG_DataPyramid();
    EXPECT_FALSE(v.IsVisible(&sg.selectionPyramid));
    EXPECT_TRUE(v.IsVisible(&sg.extraPyramid));

    // A layer smaller than the canvas is a snap target of the real assistant.
    d.ws.BeginTransaction("Add", QString(), BusyCommand);
    shared_ptr<Layer> small(newRaster(2, SizeT<int>(10, 10), 9, PointT<int>(4, 4)));
    ASSERT_EQ(d.ws.internalAddLayer(small, false, 0, 1, InsertBefore), 2u);
    d.ws.Commit();
    d.ws.SnapLayersToImageWindow();
    ASSERT_FALSE(d.window->GetAssistant()->SnapLayers().empty());
    EXPECT_EQ(d.window->GetAssistant()->SnapLayers().front(), RectT<double>(4, 4, 14, 14));
}

TEST(RealWindowViewLinks, FrozenNavigatorKeepsItsPictureUntilThawed)
{
    const SizeT<int> size(160, 120);
    Desk d(newDocument(size, {newRaster(1, size, 100)}));
    GPU::FastViewport& n = d.navigator();
    d.ws.SG_DataPyramid();
    const QImage before = SettledFrame(n);
    const QPoint centre(before.width() / 2, before.height() / 2);
    ASSERT_LE(MaxDifference(before.pixel(centre), qRgb(100, 100, 100)), 1);

    d.ws.SetFreezeNavigator(true);
    ASSERT_TRUE(n.IsConnected(&d.ws.FrozenPyramid()));
    EXPECT_TRUE(n.IsVisible(&d.ws.FrozenPyramid()));
    d.ws.BeginTransaction("Paint", QString(), BusyCommand);
    const std::uint8_t v = 220;
    for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)})
        d.ws.rwRasterLayerPlane(1, -1)->channelReadWrite(c)->fillRect(
            RectT<int>(0, 0, size.width, size.height), &v);
    d.ws.InvalidateLayer(1, RectT<int>(0, 0, size.width, size.height), false);
    d.ws.Commit();
    d.ws.SG_DataPyramid();
    const QImage masterFrame = SettledFrame(d.master());
    EXPECT_LE(MaxDifference(masterFrame.pixel(masterFrame.width() / 2, masterFrame.height() / 2),
                            qRgb(220, 220, 220)),
              1)
        << "the window shows the change";
    EXPECT_LE(MaxDifference(SettledFrame(n).pixel(centre), qRgb(100, 100, 100)), 1)
        << "the navigator does not";

    d.ws.SetFreezeNavigator(false);
    EXPECT_FALSE(n.IsConnected(&d.ws.FrozenPyramid()));
    EXPECT_EQ(d.ws.FrozenPyramid().levelCount(), 0);
    EXPECT_LE(MaxDifference(SettledFrame(n).pixel(centre), qRgb(220, 220, 220)), 1);
}

TEST(RealWindowGuides, GuideDraggedOutOfTheRulerIsOneUndoStepOfTheDocument)
{
    const SizeT<int> size(300, 200);
    Desk d(newDocument(size, {newRaster(1, size, 90)}));
    DataView::WindowAssistant& a = *d.window->GetWindowAssistant();
    a.SetRulersEnabled(true);
    a.SetGuidelinesEnabled(true);
    ASSERT_EQ(a.GuideTool(), &d.ws.GuideTool()) << "the workspace hands its guide tool to the window";
    GPU::FastViewport& v = d.master();
    // The viewport takes its new size, 12 pixels smaller, when next drawn.
    SettledFrame(v);
    v.SetImagePivotZoom(GPU::DPoint(150, 100), 1.0, false);
    ASSERT_EQ(v.Link()->ViewportSize(), SizeT<int>(v.width(), v.height()));
    ASSERT_FALSE(d.ws.CanUndo());

    // Pressed on the top ruler, dragged down into the view and released: a
    // horizontal guide where the pointer left it.
    DataView::Ruler* ruler = a.HorizontalRuler();
    ASSERT_TRUE(ruler && ruler->isVisible());
    QWindow* w = d.top.windowHandle();
    const QPoint start = ruler->mapTo(&d.top, QPoint(ruler->width() / 2, ruler->height() / 2));
    // Over the image, 60 rows from its top.
    const PointT<double> target = v.Image2Viewport(PointT<double>(150, 60));
    const QPoint end = d.inTop(QPoint(int(target.x), int(target.y)));
    const double expected = v.Viewport2Image(PointT<double>(int(target.x), int(target.y))).y;
    QTest::mouseMove(w, start);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, start);
    QCoreApplication::processEvents();
    for (int k = 1; k <= 4; ++k) {
        QTest::mouseMove(w, start + (end - start) * k / 4);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, end);
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitUntil([&] { return d.window->TemporaryTool() == nullptr; }, 2000));

    ASSERT_EQ(a.GetGuidelines().size(), 1u);
    EXPECT_EQ(a.GetGuidelines()[0].orientation, Qt::Horizontal);
    EXPECT_NEAR(a.GetGuidelines()[0].position, expected, 1.0);
    EXPECT_TRUE(d.ws.CanUndo());
    EXPECT_FALSE(d.ws.InTransaction());

    d.ws.Undo();
    EXPECT_TRUE(a.GetGuidelines().empty()) << "undo takes the guide off the window";
    d.ws.Redo();
    ASSERT_EQ(a.GetGuidelines().size(), 1u);
    EXPECT_NEAR(a.GetGuidelines()[0].position, expected, 1.0);
}

// A part of the photograph as the one raster layer of a document.
shared_ptr<DocumentData> photographDocument(const QImage& photo)
{
    PixelPlane* plane = new PixelPlane;
    QImage2DataStorage(*plane, photo, /*intoPlane=*/false, /*addAlpha=*/true);
    RasterLayer* layer = newRaster(1, SizeT<int>(photo.width(), photo.height()), 0);
    layer->SetPlane(RasterLayer::PlanePtr(plane));
    return newDocument(SizeT<int>(photo.width(), photo.height()), {layer});
}

TEST(RealWindowBrush, StrokeByMouseMarksTheMapAndShowsRedOverThePhotograph)
{
    ASSERT_TRUE(QFile::exists(kPhotograph)) << "mate-backgrounds is installed by scripts/setup.sh";
    const QImage photo = QImage(kPhotograph).copy(300, 500, 480, 360).convertToFormat(QImage::Format_ARGB32);
    Desk d(photographDocument(photo));
    d.ws.SetSingleActiveLayer(1);
    SmartPtr<LarkfenUI> filter(new LarkfenUI);
    filter->setModeControl(LarkfenUI::ModeStandalone);
    filter->MakeToolPalette();
    d.ws.SetFilter(SmartPtr<WorkSpaceFilter>(filter.get()));
    QAction* brush = filter->actionOf(1);
    ASSERT_NE(brush, nullptr);
    brush->trigger();
    ASSERT_EQ(d.window->Tool(), &filter->penTool());
    ASSERT_TRUE(d.master().IsConnected(&filter->selectionDisplay()));

    GPU::FastViewport& v = d.master();
    v.SetImagePivotZoom(GPU::DPoint(240, 180), 1.0, false);
    QTest::qWait(20);
    const QImage clean = SettledFrame(v);

    // A horizontal drag of 120 pixels with the left button, as a user makes it.
    QWindow* w = d.top.windowHandle();
    ASSERT_NE(w, nullptr);
    const int y = 150;
    QTest::mouseMove(w, d.inTop(QPoint(100, y)));
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, d.inTop(QPoint(100, y)));
    for (int x = 110; x <= 220; x += 10)
        QTest::mouseMove(w, d.inTop(QPoint(x, y)));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, d.inTop(QPoint(220, y)));

    auto marked = [&](int vx, int vy) {
        const PointT<double> p = v.Viewport2Image(PointT<double>(vx + 0.5, vy + 0.5));
        // A one-pixel area reads also a map whose tiles are not made yet.
        std::uint8_t value = 0;
        filter->strokeMap.isMonotone(RectT<int>(int(p.x), int(p.y), int(p.x) + 1, int(p.y) + 1), &value);
        return int(value);
    };
    ASSERT_TRUE(waitUntil([&] {
        return !filter->JobInProcessing() && !filter->transactionOpen() && marked(160, y) == StrokeSelected;
    })) << "the stroke reaches the map";
    EXPECT_EQ(marked(160, y + 10), 1) << "within the brush's radius of 25";
    EXPECT_EQ(marked(160, y + 40), 0);
    EXPECT_EQ(marked(60, y), 0);
    EXPECT_TRUE(d.sink.shown.isEmpty()) << qPrintable(d.sink.shown.join('\n'));

    // On screen: opaque red at the brush's opacity over the stroke, the
    // photograph untouched beside it. Sampled away from the brush outline,
    // which stays at the release point.
    const double alpha = filter->penAlpha();
    const QImage frame = SettledFrame(v);
    for (const QPoint& at : {QPoint(130, y), QPoint(160, y + 10), QPoint(180, y - 12)}) {
        SCOPED_TRACE(at.x() * 1000 + at.y());
        const QRgb under = clean.pixel(at);
        auto mix = [&](int photoValue, int red) {
            return int(std::lround(red * alpha + photoValue * (1 - alpha)));
        };
        const QRgb expected = qRgb(mix(qRed(under), 255), mix(qGreen(under), 0), mix(qBlue(under), 0));
        ASSERT_GT(MaxDifference(expected, under), 20) << "a sample where the overlay shows";
        EXPECT_LE(MaxDifference(frame.pixel(at), expected), 3);
    }
    EXPECT_LE(MaxDifference(frame.pixel(QPoint(130, y + 60)), clean.pixel(QPoint(130, y + 60))), 1);
    EXPECT_LE(MaxDifference(clean.pixel(QPoint(130, y)),
                            photo.pixel(int(v.Viewport2Image(PointT<double>(130.5, y + 0.5)).x),
                                        int(v.Viewport2Image(PointT<double>(130.5, y + 0.5)).y))),
              2)
        << "the window shows the photograph";

    // Undo takes the stroke off the map and the screen; redo brings it back.
    const QPoint probe(130, y);
    d.ws.Undo();
    ASSERT_TRUE(waitUntil([&] { return marked(160, y) == 0; }));
    EXPECT_LE(MaxDifference(SettledFrame(v).pixel(probe), clean.pixel(probe)), 1);
    d.ws.Redo();
    ASSERT_TRUE(waitUntil([&] { return marked(160, y) == StrokeSelected; }));
    EXPECT_LE(MaxDifference(SettledFrame(v).pixel(probe), frame.pixel(probe)), 1);
}

TEST(RealWindowRun, LongRunShowsTheProgressBarAndCancelRollsItBack)
{
    // A 24-megapixel photograph with a broad stroke across it: its fill runs
    // for seconds, longer than the progress bar's delay.
    ASSERT_TRUE(QFile::exists(kPhotograph)) << "mate-backgrounds is installed by scripts/setup.sh";
    const QImage photo = QImage(kPhotograph)
                             .scaled(6000, 4000, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                             .convertToFormat(QImage::Format_ARGB32);
    Desk d(photographDocument(photo));
    d.ws.SetSingleActiveLayer(1);
    SmartPtr<LarkfenUI> filter(new LarkfenUI);
    filter->setModeControl(LarkfenUI::ModeStandalone);
    filter->MakeToolPalette();
    d.ws.SetFilter(SmartPtr<WorkSpaceFilter>(filter.get()));
    filter->actionOf(1)->trigger();
    ASSERT_EQ(d.window->Tool(), &filter->penTool());
    filter->setPenSize(400);
    GPU::FastViewport& v = d.master();
    v.SetImagePivotZoom(GPU::DPoint(3000, 2000), 0.12, false);
    SettledFrame(v);

    QWindow* w = d.top.windowHandle();
    ASSERT_NE(w, nullptr);
    const PointT<double> from = v.Image2Viewport(PointT<double>(1200, 2000));
    const PointT<double> to = v.Image2Viewport(PointT<double>(4800, 2000));
    const int y = int(from.y);
    QTest::mouseMove(w, d.inTop(QPoint(int(from.x), y)));
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, d.inTop(QPoint(int(from.x), y)));
    for (int k = 1; k <= 20; ++k)
        QTest::mouseMove(w, d.inTop(QPoint(int(from.x + (to.x - from.x) * k / 20), y)));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, d.inTop(QPoint(int(to.x), y)));
    auto marked = [&](int x, int y) {
        // A one-pixel area reads also a map whose tiles are not made yet.
        std::uint8_t value = 0;
        filter->strokeMap.isMonotone(RectT<int>(x, y, x + 1, y + 1), &value);
        return int(value);
    };
    ASSERT_TRUE(waitUntil([&] {
        return !filter->JobInProcessing() && !filter->transactionOpen() &&
               marked(3000, 2000) == StrokeSelected;
    })) << "the stroke reaches the map: "
        << marked(3000, 2000) << " " << v.width() << " " << from.x << " " << to.x;

    // The photograph's values along the stroke, to compare after the rollback.
    const RasterLayer::PlanePtr before = d.ws.RasterLayerPlane(1);
    auto samples = [&](const RasterLayer::PlanePtr& plane) {
        std::vector<int> values;
        for (int x = 1300; x < 4700; x += 97)
            for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)})
                values.push_back(plane->channelReadOnly(c)->getElementT<unsigned char>(PointT<int>(x, 2000)));
        return values;
    };
    const std::vector<int> original = samples(before);

    filter->OnCalcResult();
    EvalProgressBar* bar = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        bar = qobject_cast<EvalProgressBar*>(d.window->ProgressWidget());
        return bar && bar->isVisible();
    })) << "the progress bar shows while the fill runs";
    EXPECT_EQ(bar->form().buttonCancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(bar->form().buttonCancel->isVisible());
    EXPECT_NE(d.window->Tool(), &filter->penTool()) << "no strokes while the job runs";
    QTest::mouseClick(bar->form().buttonCancel, Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] {
        return !filter->JobInProcessing() && !filter->transactionOpen() && d.ws.BusyMode() == BusyIdle &&
               !(d.window->ProgressWidget() && d.window->ProgressWidget()->isVisible());
    })) << "the job ends after Cancel";
    EXPECT_EQ(samples(d.ws.RasterLayerPlane(1)), original) << "the photograph is as it was";
    EXPECT_EQ(marked(3000, 2000), 1) << "the marks stay for another Run";
    EXPECT_EQ(d.window->Tool(), &filter->penTool()) << "the window gets its tool back";
    EXPECT_TRUE(d.sink.shown.isEmpty())
        << "a cancelled job shows no message: " << qPrintable(d.sink.shown.join('\n'));
}

} // namespace
