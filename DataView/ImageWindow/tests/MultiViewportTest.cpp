// The master and slave viewports kept in step: immediate copies of zoom,
// coalesced copies of moves, the lock, and the unit split's shifts.
#include "DataView/ImageWindow/MultiViewport.h"
#include "DataView/GPU/Viewport/tests/ViewportTestSupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace Qorva {
namespace DataView {
namespace {

using GPU::Test::ColorPyramid;
using GPU::Test::ShowAndWait;

QRgb Grey(int, int)
{
    return qRgba(90, 90, 90, 255);
}

// Two shown viewports with images of the given sizes, installed in a
// MultiViewport; the pyramids are disconnected before anything is freed.
struct Pair
{
    Pair(SizeT<int> masterImage, SizeT<int> slaveImage, SizeT<int> widget = SizeT<int>(200, 100))
    {
        images[0] = ColorPyramid(masterImage, &Grey);
        images[1] = ColorPyramid(slaveImage, &Grey);
        for (int i = 0; i < 2; ++i) {
            views[i] = new FastViewport;
            views[i]->Connect(images[i].get(), PointT<double>(), Effect_MainPlane, 1.0f, GPU::InsertAfter,
                              nullptr);
            ShowAndWait(*views[i], widget.width, widget.height);
            mv.SetViewport(eSplitIndex(i), views[i]);
        }
    }
    ~Pair()
    {
        for (int i = 0; i < 2; ++i)
            views[i]->Disconnect(images[i].get());
    }
    // Until the coalescing timer has run; software GL frames can take
    // longer than the timer, so this waits on the state, not on a time.
    void Settle()
    {
        QElapsedTimer t;
        t.start();
        TestSupport::Settle(
            "the viewports' synchronisation", [&] { return t.elapsed() >= 20 && !mv.SyncTimerActive(); }, 2,
            5000);
    }

    // Declared first so that the viewports it deletes go before the images.
    std::unique_ptr<DataStorage::DataPyramid> images[2];
    MultiViewport mv;
    FastViewport* views[2] = {nullptr, nullptr};
};

void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(MultiViewport, WithoutViewports)
{
    MultiViewport mv;
    EXPECT_EQ(mv.Viewport(SplitIndexNone), nullptr);
    EXPECT_EQ(mv.FindIndexByObject(nullptr), SplitIndexNone);
    EXPECT_EQ(mv.FindIndexByObject(&mv), SplitIndexNone);
    EXPECT_EQ(mv.ImageScale(), PointT<double>(1.0, 1.0));
    EXPECT_EQ(mv.BaseImageSize(), SizeT<int>(0, 0));
    EXPECT_EQ(mv.ImageViewRect_V(true), RectT<double>(0, 0, 0, 0));
    EXPECT_FALSE(mv.BaseImageExist());
    mv.Reset(); // nothing to act on
    mv.SetImageZoom(2.0);
}

TEST(MultiViewport, SplitPanesCopyZoomAtOnceByHeightRatio)
{
    {
        Pair p(SizeT<int>(1000, 800), SizeT<int>(500, 400));
        EXPECT_EQ(p.mv.FindIndexByObject(p.views[1]), SplitIndexSecond);
        p.mv.SetSplitMode(SplitPanes);
        p.views[0]->SetImagePivotZoom(DPoint(600, 400), 0.5, false);
        EXPECT_DOUBLE_EQ(p.views[1]->ImageZoom(), 1.0);
        EXPECT_EQ(p.views[1]->ImagePivot(), PointT<double>(300, 200));

        // Side by side panes match heights: a slave twice as wide but as
        // high as the master gets the master's zoom.
        Pair q(SizeT<int>(400, 300), SizeT<int>(800, 300));
        q.mv.SetSplitMode(SplitPanes);
        q.views[0]->SetImagePivotZoom(DPoint(100, 100), 0.5, false);
        EXPECT_DOUBLE_EQ(q.views[1]->ImageZoom(), 0.5);
        q.mv.SetSplitDirection(SplitStacked);
        q.views[0]->SetImagePivotZoom(DPoint(100, 100), 1.0, false);
        EXPECT_DOUBLE_EQ(q.views[1]->ImageZoom(), 0.5); // width ratio when stacked
    }
    FlushDeletes();
}

TEST(MultiViewport, UnitSplitShifts)
{
    {
        Pair p(SizeT<int>(1000, 800), SizeT<int>(1000, 800));
        struct Case
        {
            eSplitDirection direction;
            bool swapped;
            PointT<double> master, slave;
        } cases[] = {
            {SplitSideBySide, false, {-500, 0}, {500, 0}},
            {SplitSideBySide, true, {500, 0}, {-500, 0}},
            {SplitStacked, false, {0, -400}, {0, 400}},
            {SplitStacked, true, {0, 400}, {0, -400}},
        };
        for (const Case& c : cases) {
            p.mv.SetSplitDirection(c.direction);
            p.mv.SetSplitSwapped(c.swapped);
            EXPECT_EQ(p.mv.CalcSplitShift(SplitIndexFirst), c.master);
            EXPECT_EQ(p.mv.CalcSplitShift(SplitIndexSecond), c.slave);
        }
    }
    FlushDeletes();
}

TEST(MultiViewport, MovesAreCoalescedAndTheMasterWins)
{
    {
        Pair p(SizeT<int>(1000, 800), SizeT<int>(500, 400));
        p.mv.SetSplitMode(SplitPanes);
        p.views[0]->SetImagePivotZoom(DPoint(500, 400), 0.5, false);
        p.Settle();
        QSignalSpy relayed(&p.mv, &MultiViewport::ViewportMoved);
        QSignalSpy masterMoved(p.views[0], &FastViewport::ViewportMoved);
        QSignalSpy slaveMoved(p.views[1], &FastViewport::ViewportMoved);
        for (int i = 0; i < 10; ++i)
            p.views[1]->SetImagePivot(DPoint(200 + i, 150), false);
        EXPECT_EQ(relayed.count(), 0);
        EXPECT_EQ(masterMoved.count(), 0);
        EXPECT_EQ(slaveMoved.count(), 10);
        EXPECT_TRUE(p.mv.SyncTimerActive());
        p.Settle();
        EXPECT_EQ(relayed.count(), 1);
        EXPECT_EQ(masterMoved.count(), 1);
        EXPECT_EQ(p.views[0]->ImagePivot(), PointT<double>(418, 300));

        // A slave move and then a master move before the timer: the master's view is copied.
        p.views[1]->SetImagePivot(DPoint(100, 100), false);
        p.views[0]->SetImagePivot(DPoint(600, 500), false);
        p.Settle();
        EXPECT_EQ(p.views[0]->ImagePivot(), PointT<double>(600, 500));
        EXPECT_EQ(p.views[1]->ImagePivot(), PointT<double>(300, 250));
    }
    FlushDeletes();
}

TEST(MultiViewport, SingleModeRelaysAtOnceAndLockSilencesAllButTheScheme)
{
    {
        Pair p(SizeT<int>(1000, 800), SizeT<int>(500, 400));
        p.Settle();
        QSignalSpy relayed(&p.mv, &MultiViewport::ViewportMoved);
        QSignalSpy zoomed(&p.mv, &MultiViewport::ImageZoomed);
        QSignalSpy scheme(&p.mv, &MultiViewport::EffectSchemeChanged);
        const PointT<double> slavePivot = p.views[1]->ImagePivot();
        p.views[0]->SetImagePivot(DPoint(300, 300), false);
        EXPECT_EQ(relayed.count(), 1);
        EXPECT_EQ(p.views[1]->ImagePivot(), slavePivot); // nothing copied

        p.mv.SetSplitMode(SplitPanes);
        const double slaveZoom = p.views[1]->ImageZoom();
        p.mv.LockSignalPropagation();
        p.views[1]->SetImagePivot(DPoint(50, 50), false);
        p.views[0]->SetImageZoom(0.25, false);
        p.views[0]->SetSchemeMaskColor(QColor(0, 255, 0, 128));
        p.Settle();
        EXPECT_EQ(relayed.count(), 1);
        EXPECT_EQ(zoomed.count(), 0);
        EXPECT_FALSE(p.mv.SyncTimerActive());
        EXPECT_DOUBLE_EQ(p.views[1]->ImageZoom(), slaveZoom); // the zoom was not copied
        EXPECT_GE(scheme.count(), 1);
        p.mv.UnlockSignalPropagation();
    }
    FlushDeletes();
}

TEST(MultiViewport, LeavingTheUnitSplitCentresOnTheSplitLine)
{
    {
        Pair p(SizeT<int>(1000, 800), SizeT<int>(1000, 800), SizeT<int>(400, 300));
        p.mv.SetSplitMode(SplitUnit);
        p.views[0]->SetImageZoom(1.0, false);
        p.mv.SetupUnitPivot(false, SplitIndexFirst);
        EXPECT_EQ(p.views[0]->SplitShift(), PointT<double>(-500, 0));
        p.Settle();
        const RectT<double> seen = p.views[0]->ImageViewRect(nullptr, true);
        ASSERT_LT(seen.left, seen.right);
        p.mv.SetSplitMode(SplitSingle);
        p.mv.SetupUnitPivot(true, SplitIndexFirst);
        EXPECT_EQ(p.views[0]->SplitShift(), PointT<double>(0, 0));
        EXPECT_DOUBLE_EQ(p.views[0]->ImagePivot().x, seen.left);
        EXPECT_EQ(p.views[1]->SplitShift(), PointT<double>(0, 0));
    }
    FlushDeletes();
}

} // namespace
} // namespace DataView
} // namespace Qorva
