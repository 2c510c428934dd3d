// The viewport widget's behaviour around its geometry: when signals are
// emitted, the base image rules of main-plane items, the order of items by
// effect, repaint timing, the capability verdict and the broken contracts.
#include "DataView/GPU/Viewport/tests/ViewportTestSupport.h"

#include "DataView/GPU/Viewport/FastViewportLink.h"
#include "DataView/GPU/Viewport/VirtualImage.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Qorva {
namespace GPU {
namespace Test {
namespace {

using DataView::DrawEffect;

// Ignores its arguments, so a pyramid built from it is one flat opaque grey.
QRgb Grey(int, int)
{
    return qRgba(90, 90, 90, 255);
}

// The caller owns the result and must keep it alive until it is disconnected, because destroying a
// connected source ends the process. The default 40 x 30 is relied on elsewhere: the pivot (20,
// 15) and the base size 40 x 30 come from it.
std::unique_ptr<DataPyramid> Plain(int w = 40, int h = 30)
{
    return ColorPyramid(SizeT<int>(w, h), &Grey);
}

// Position in the draw list, where a lower index lies further back.
int IndexOf(const FastViewport& v, const DataPyramid* p)
{
    return v.Items().IndexOf(p);
}

TEST(FastViewportTest, BaseImageIsAnnouncedOnlyOnceShown)
{
    FastViewport v;
    // The spy exists before Connect, so a signal sent too early would be counted.
    QSignalSpy base(&v, &FastViewport::SetBaseImage);
    auto image = Plain();
    v.Connect(image.get(), PointT<double>(), DataView::Effect_MainPlane, 1.0f, InsertAfter, nullptr);
    EXPECT_EQ(base.count(), 0);
    // Before the first show the state is -1; showing the widget turns it to 1.
    EXPECT_EQ(v.ShownState(), -1);
    ShowAndWait(v, 100, 80);
    EXPECT_EQ(base.count(), 1);
    EXPECT_EQ(v.ShownState(), 1);
    // Centred: the image is smaller than the view.
    EXPECT_EQ(v.ImagePivot(), PointT<double>(20, 15));
    // The image is declared after the viewport and therefore destroyed before it, so it has to be
    // disconnected by hand first.
    v.Disconnect(image.get());
}

TEST(FastViewportTest, OneVisibleMainPlaneAndPromotionOnHide)
{
    FastViewport v;
    ShowAndWait(v, 100, 80);
    auto first = Plain(), second = Plain(50, 50);
    v.Connect(first.get(), PointT<double>(), DataView::Effect_MainPlane, 1.0f, InsertAfter, nullptr);
    v.Connect(second.get(), PointT<double>(), DataView::Effect_MainPlane, 1.0f, InsertAfter, nullptr);
    EXPECT_TRUE(v.IsVisible(first.get()));
    // The second main-plane item is connected but stays hidden while the first one holds the
    // plane.
    EXPECT_FALSE(v.IsVisible(second.get()));
    // Created after both connections, so the single signal counted below belongs to the promotion.
    QSignalSpy base(&v, &FastViewport::SetBaseImage);
    // Hiding the base image hands the plane to the other main-plane item: the second becomes
    // visible, is announced once and brings its 50 x 50 size.
    v.SetVisible(first.get(), false, true);
    EXPECT_TRUE(v.IsVisible(second.get()));
    EXPECT_EQ(base.count(), 1);
    EXPECT_EQ(v.BaseImageSize(), SizeT<int>(50, 50));
    // Disconnecting the visible base image promotes nobody.
    v.Disconnect(second.get());
    // The first item stays hidden although it is still connected, so there is no base image left
    // and the size falls to 0 x 0.
    EXPECT_FALSE(v.IsVisible(first.get()));
    EXPECT_EQ(v.BaseImageSize(), SizeT<int>(0, 0));
    v.Disconnect(first.get());
    v.Disconnect(first.get()); // not connected: nothing happens
}

TEST(FastViewportTest, EffectChangesKeepOrMovePlace)
{
    FastViewport v;
    auto a = Plain(), b = Plain(), c = Plain(), top = Plain();
    // Connected before the others and yet last in the list: the three Direct items are placed
    // ahead of OverlayTop, giving a, b, c, top.
    v.Connect(top.get(), PointT<double>(), DataView::Effect_OverlayTop, 1.0f, InsertAfter, nullptr);
    for (DataPyramid* p : {a.get(), b.get(), c.get()})
        v.Connect(p, PointT<double>(), DataView::Effect_Direct, 1.0f, InsertAfter, nullptr);
    ASSERT_EQ(IndexOf(v, a.get()), 0);
    v.SetDrawEffect(a.get(), DataView::Effect_MaskInside, false);
    // Direct and MaskInside share a place in the order, so the item is not moved.
    EXPECT_EQ(IndexOf(v, a.get()), 0);
    v.SetDrawEffect(a.get(), DataView::Effect_OverlayTop, false);
    // OverlayTop belongs further up, so the item leaves index 0 and lands behind the one already
    // there: b, c, top, a.
    EXPECT_EQ(IndexOf(v, a.get()), 3);
    EXPECT_EQ(IndexOf(v, b.get()), 0);
    // To the selection outline and back: another item kind, same place rules.
    v.SetDrawEffect(b.get(), DataView::Effect_Selection, false);
    EXPECT_EQ(v.DrawEffect(b.get()), DataView::Effect_Selection);
    // The item is found under the same source, but the object standing for it is no longer a
    // VirtualImage.
    EXPECT_EQ(dynamic_cast<const VirtualImage*>(v.Items().Find(b.get())), nullptr);
    // Releases the four sources in one call, before the pyramids go out of scope.
    v.DisconnectAll();
    EXPECT_FALSE(v.IsConnected(a.get()));
}

TEST(FastViewportTest, OpacityOnlyForEffectsThatBlend)
{
    struct Case
    {
        DrawEffect effect;
        bool changes;
    };
    // Protected, Overlay and OverlayTop accept a new opacity; the other seven effects keep the 1.0
    // they were connected with.
    const Case cases[] = {{DataView::Effect_MainPlane, false},  {DataView::Effect_Protected, true},
                          {DataView::Effect_Overlay, true},     {DataView::Effect_Direct, false},
                          {DataView::Effect_Direct3Map, false}, {DataView::Effect_MaskOutside, false},
                          {DataView::Effect_MaskInside, false}, {DataView::Effect_OverlayTop, true},
                          {DataView::Effect_Selection, false},  {DataView::Effect_Contrast, false}};
    for (const Case& c : cases) {
        // A new viewport for each effect, so no item from an earlier case can influence visibility
        // or order.
        FastViewport v;
        auto p = Plain();
        v.Connect(p.get(), PointT<double>(), c.effect, 1.0f, InsertAfter, nullptr);
        v.SetOpacity(p.get(), 0.25f, false);
        // 0.25 has an exact float representation, so comparing with == is reliable here.
        EXPECT_EQ(v.Opacity(p.get()) == 0.25f, c.changes) << "effect " << int(c.effect);
        v.Disconnect(p.get());
    }
}

TEST(FastViewportTest, MovedOncePerPivotAndAgainForSplitShift)
{
    FastViewport v;
    // Larger than the 200 x 100 view in both directions, so the image is not centred and the pivot
    // (300, 200) can really be reached.
    auto image = Plain(1000, 800);
    v.Connect(image.get(), PointT<double>(), DataView::Effect_MainPlane, 1.0f, InsertAfter, nullptr);
    ShowAndWait(v, 200, 100);
    // Both spies start after the show, which keeps signals caused by showing out of the counts.
    QSignalSpy moved(&v, &FastViewport::ViewportMoved);
    QSignalSpy zoomed(&v, &FastViewport::ImageZoomed);
    v.SetImagePivot(DPoint(300, 200), false);
    v.SetImagePivot(DPoint(300, 200), false);
    // The second call repeats the pivot and adds no signal.
    EXPECT_EQ(moved.count(), 1);
    v.SetSplitShift(PointT<double>(500, 0));
    v.SetImagePivot(DPoint(300, 200), false);
    // The pivot is the same as before, but the split shift changed in between, and that is enough
    // for one more signal.
    EXPECT_EQ(moved.count(), 2);
    // Non-finite zooms and pivots are ignored.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares unequal to everything, so a plain "has it changed" test would let it through;
    // once stored it would spread into the scroll offset, which is checked below.
    v.SetImagePivotZoom(DPoint(300, 200), nan, true);
    v.SetImagePivot(DPoint(nan, 1), true);
    EXPECT_EQ(zoomed.count(), 0);
    EXPECT_TRUE(std::isfinite(v.ScrollOffset().x));
    // 20 is above the largest zoom and is cut to 16.
    v.SetImageZoom(20, true);
    ASSERT_EQ(zoomed.count(), 1);
    // The signal carries the zoom that was applied, not the one asked for.
    EXPECT_EQ(zoomed.at(0).at(0).toDouble(), 16.0);
    v.Disconnect(image.get());
}

TEST(FastViewportTest, FitThroughTheWidget)
{
    FastViewport v;
    auto image = Plain(4000, 3000);
    v.Connect(image.get(), PointT<double>(), DataView::Effect_MainPlane, 1.0f, InsertAfter, nullptr);
    ShowAndWait(v, 800, 500);
    // Width allows 800 / 4000 = 0.2 and height 500 / 3000 = 0.1666..., so the height decides.
    // Without rounding up the zoom is cut to 0.16666, and 3000 rows take 499.98 pixels, which
    // still fit.
    v.FitRect2Viewport(IRect(0, 0, 4000, 3000), false);
    EXPECT_DOUBLE_EQ(v.ImageZoom(), 0.16666);
    // The pivot goes to the centre of the fitted rectangle.
    EXPECT_EQ(v.ImagePivot(), PointT<double>(2000, 1500));
    v.FitRect2Viewport(IRect(0, 0, 4000, 3000), true);
    // With the flag set the zoom is rounded to three decimals. 3000 * 0.167 = 501, so the image
    // may exceed the view by a pixel.
    EXPECT_DOUBLE_EQ(v.ImageZoom(), 0.167);
    v.Disconnect(image.get());
}

TEST(FastViewportTest, RepaintAtOnceOnlyWhileAnotherApplicationIsActive)
{
    FastViewport v;
    ShowAndWait(v, 64, 64);
    // Without a valid context a repaint is kept pending instead of done at once, and the checks
    // below would mean nothing.
    ASSERT_TRUE(v.IsValidGPU());
    // No active window in this process stands for another application being in front.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    // Showing the widget may have left a timer or pending repaints; both are cleared so that the
    // zeros below describe Repaint(0) alone.
    v.StopAnimationTimer();
    v.SyncAnimationTicks();
    v.Repaint(0);
    EXPECT_EQ(v.Scheduler().Pending(), 0);
    EXPECT_EQ(v.Scheduler().TimerId(), 0);
    QApplication::setActiveWindow(&v);
    v.Repaint(0);
    // With its own window active, the same request is counted and left to the timer.
    EXPECT_EQ(v.Scheduler().Pending(), 1);
    EXPECT_NE(v.Scheduler().TimerId(), 0);
}

// The DeathTest suffix makes googletest run this suite ahead of the ordinary ones.
TEST(FastViewportDeathTest, SourceDestroyedWhileConnected)
{
    // The viewport and its source are created inside the statement, so the broken state exists in
    // the child process alone. The text is matched against what that process writes to stderr.
    EXPECT_DEATH(
        {
            FastViewport v;
            auto p = Plain();
            v.Connect(p.get(), PointT<double>(), DataView::Effect_Overlay, 1.0f, InsertAfter, nullptr);
            p.reset();
        },
        "Data source destroyed before disconnect from viewport");
}

TEST(FastViewportDeathTest, DecorationDestroyedWhileConnected)
{
    // The same contract for a decoration, connected through the overload that takes no effect.
    EXPECT_DEATH(
        {
            FastViewport v;
            auto d = std::make_unique<Decoration>();
            v.Connect(d.get(), InsertAfter, nullptr);
            d.reset();
        },
        "Decoration destroyed before disconnect from viewport");
}

TEST(FastViewportTest, DecorationsConnectByPriorityAndHitTest)
{
    FastViewport v;
    Decoration low, high;
    // The last argument is the priority, 4 here against 2 for the other. Both decorations cover
    // the same square, so any difference in the results comes from the priority or the shape ids.
    high.BeginConstruct(DataView::Effect_Overlay, 1.0f, true, 4);
    high.DrawArea(0, 0, 9, 9, true, true, -5);
    high.EndConstruct();
    low.BeginConstruct(DataView::Effect_Overlay, 1.0f, true, 2);
    low.DrawArea(0, 0, 9, 9, true, true, 5);
    low.EndConstruct();
    v.Connect(&high, InsertAfter, nullptr);
    v.Connect(&low, InsertAfter, nullptr);
    ASSERT_EQ(v.Decorations().size(), 2u);
    // The one with priority 2 comes first although it was connected second: the list ascends by
    // priority.
    EXPECT_EQ(v.Decorations()[0], &low);
    EXPECT_TRUE(v.IsConnected(&low));
    // The point lies inside both squares, yet a single hit is returned, for the decoration with
    // the higher priority and with its shape id -5.
    const auto hits = v.HitTest(PointT<double>(3, 3), 0);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].decoration, &high);
    EXPECT_EQ(hits[0].shapes, std::vector<int>{-5});
    v.Disconnect(&low);
    v.Disconnect(&high);
    // The decoration's own connection state is cleared too, not just the viewport's list.
    EXPECT_FALSE(low.IsConnected());
}

TEST(FastViewportTest, RejectedCardShowsTheReportOnTheBluePanel)
{
    GPUCaps::ptr_t caps = GPUCaps::Get(0);
    // The viewport reads this same caps object, so the values changed here are kept and put back
    // at the end; later tests in the process would otherwise see the fake card.
    const int state = caps->state, maxSize = caps->maxTextureSize, units = caps->textureUnits;
    const GPUCaps::Extensions extensions = caps->extensions;
    const QString version = caps->version, vendor = caps->vendor, renderer = caps->renderer;
    const QString errorText = caps->initsErrorText;
    caps->state = 0;
    // The fake grants the requested extensions and all formats and reports success. The texture
    // limit of 64 is what the error report has to name.
    FastViewport::SetCapsProbe([](GPUCaps& c, GPUCaps::Extensions requested) {
        c.maxTextureSize = 64, c.textureUnits = 4, c.extensions = requested, c.state = 1;
        c.version = QStringLiteral("1.4"), c.vendor = QStringLiteral("V"), c.renderer = QStringLiteral("R");
        for (bool& f : c.formatSupported)
            f = true;
        return true;
    });
    {
        // Installed before the viewport is shown, to catch the critical message. The enclosing
        // block ends the viewport before the real probe returns.
        MessageCapture log;
        FastViewport v;
        ShowAndWait(v, 120, 60);
        EXPECT_FALSE(v.IsValidGPU());
        EXPECT_TRUE(caps->InitsErrorText().contains(QStringLiteral(" Too small texture size: 64x64\n")));
        ASSERT_EQ(log.critical().size(), 1);
        const QImage shown = v.grab().toImage();
        // The report's words land wherever the installed fonts put them; the
        // panel's corners are blue whatever they are, and some text is drawn.
        for (const QPoint& corner :
             {QPoint(0, 0), QPoint(shown.width() - 1, 0), QPoint(0, shown.height() - 1),
              QPoint(shown.width() - 1, shown.height() - 1)})
            EXPECT_EQ(QColor(shown.pixel(corner)), QColor(Qt::blue)) << corner.x() << ", " << corner.y();
        // Qt::blue has no red at all, so a red value above 128 can come only from drawn text. The
        // search stops at the first such pixel.
        bool text = false;
        for (int y = 0; y < shown.height() && !text; ++y)
            for (int x = 0; x < shown.width() && !text; ++x)
                text = qRed(shown.pixel(x, y)) > 128;
        EXPECT_TRUE(text);
    }
    // An empty function takes the fake out again.
    FastViewport::SetCapsProbe(ProbeFunction());
    caps->state = state, caps->maxTextureSize = maxSize, caps->textureUnits = units;
    caps->extensions = extensions, caps->version = version, caps->vendor = vendor, caps->renderer = renderer;
    caps->initsErrorText = errorText;
}

} // namespace
} // namespace Test
} // namespace GPU
} // namespace Qorva

namespace Qorva {
namespace GPU {
namespace Test {
namespace {

TEST(FastViewportLinkTest, WorkspaceInterfaceReachesTheViewport)
{
    FastViewport v;
    DataView::ViewportLink* link = v.Link();
    // Repeated calls give the same link object, so callers may keep the pointer and connect to its
    // signals.
    EXPECT_EQ(link, v.Link());
    auto image = Plain(), extra = Plain();
    // Calls go in through the link and are mostly checked on the viewport, which shows that both
    // work on the same items.
    link->Connect(image.get(), PointT<double>(), DataView::ViewEffectMainPlane, 1.0f, 1, nullptr);
    link->Connect(extra.get(), PointT<double>(), DataView::ViewEffectMaskOutside, 1.0f, 1, nullptr);
    EXPECT_TRUE(link->IsConnected(extra.get()));
    // The size is known although the widget has not been shown; only the signal waits for that.
    EXPECT_EQ(link->BaseImageSize(), SizeT<int>(40, 30));
    link->SetDrawEffect(extra.get(), DataView::ViewEffectMaskInside, false);
    EXPECT_EQ(v.DrawEffect(extra.get()), DataView::Effect_MaskInside);
    link->SetVisible(extra.get(), false, false);
    EXPECT_FALSE(v.IsVisible(extra.get()));
    QSignalSpy changed(link, &DataView::ViewportLink::EffectSchemeChanged);
    // A colour that differs from the current one gives one signal; setting the equal colour again
    // below gives none.
    link->SetSchemeMaskColor(QColor(0, 0, 0, 255));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 3);
    EXPECT_EQ(link->SchemeMaskColor(), QColor(0, 0, 0, 255));
    link->SetSchemeMaskColor(QColor(0, 0, 0, 255));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_DOUBLE_EQ(link->ImageZoom(), 1.0);
    link->Disconnect(extra.get());
    link->Disconnect(image.get());
    EXPECT_FALSE(v.IsConnected(image.get()));
}

} // namespace
} // namespace Test
} // namespace GPU
} // namespace Qorva

namespace Qorva {
namespace GPU {
namespace Test {
namespace {

TEST(FastViewportTest, DecorationAmongTheDrawItems)
{
    FastViewport v;
    auto image = Plain(), top = Plain();
    v.Connect(image.get(), PointT<double>(), DataView::Effect_MainPlane, 1.0f, InsertAfter, nullptr);
    v.Connect(top.get(), PointT<double>(), DataView::Effect_OverlayTop, 1.0f, InsertAfter, nullptr);
    Decoration d;
    d.BeginConstruct(DataView::Effect_Overlay, 1.0f, true, 4);
    // The sixth argument is false here, unlike in the hit test above, which leaves the shape
    // hidden.
    d.DrawArea(0, 0, 9, 9, true, false, 1);
    d.EndConstruct();
    // Given an effect, the decoration joins the draw items through a proxy and does not enter
    // Decorations(). IsConnected finds it in either place.
    v.Connect(&d, DataView::Effect_Overlay, nullptr, InsertAfter);
    EXPECT_TRUE(v.IsConnected(&d));
    EXPECT_TRUE(v.Decorations().empty());
    // Between the base image and the item drawn over everything of class 2.
    EXPECT_EQ(v.Items().IndexOf(&d), 1);
    const DrawItemWO* proxy = v.Items().Find(&d);
    ASSERT_NE(proxy, nullptr);
    // Its only shape is hidden: not actually visible.
    EXPECT_FALSE(proxy->IsVisible());
    EXPECT_TRUE(proxy->DirectCopy());
    EXPECT_EQ(proxy->Opacity(), 1.0f);
    // Items() gives const access, hence the cast. A decoration's proxy ignores the offset, so it
    // still reads (0, 0).
    const_cast<DrawItemWO*>(proxy)->SetBaseOffset(PointT<double>(3, 3));
    EXPECT_EQ(proxy->BaseOffset(), PointT<double>(0, 0));
    v.Disconnect(&d);
    EXPECT_FALSE(v.IsConnected(&d));
    // Only the proxy has gone; the two images remain connected.
    EXPECT_EQ(v.Items().Items().size(), 2u);
    v.DisconnectAll();
}

} // namespace
} // namespace Test
} // namespace GPU
} // namespace Qorva
