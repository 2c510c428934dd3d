// The image window under a virtual X server: the layout's placements, the
// scroll bars, the deferred update, hosting, and the routing of input to the
// tool, the temporary hand and the filter.
#include "DataView/ImageWindow/tests/WindowTestSupport.h"

#include "DataView/ImageWindow/EventClock.h"
#include "DataView/ImageWindow/ScrollBarsJoint.h"
#include "DataView/ImageWindow/WindowAssistant.h"
#include "pixels/testsupport/PointerMoves.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabletEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace Qorva {
namespace DataView {
namespace {

using namespace Test;

// Counts the events of the given type that reach an object past the window's filter.
class Reached : public QObject
{
public:
    // Qt runs filters on the application before those on a single object, so an event the window
    // consumes never gets here.
    Reached(QObject* target, QEvent::Type type) : m_type(type) { target->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == m_type) ++count;
        // False lets the event continue to the target, so counting does not alter what is tested.
        return false;
    }
    int count = 0;

private:
    QEvent::Type m_type;
};

// Both corners are inclusive: Span(1, 1, 582, 382) is 582 wide and 382 high.
QRect Span(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// Scroll bars 15 pixels thick, as the layout's examples assume.
void ThinBars(ImageWindowWidget& w)
{
    w.VerticalScrollBar()->setFixedWidth(15);
    w.HorizontalScrollBar()->setFixedHeight(15);
    // Applied at once; the new fixed sizes alone would only post a layout request for the event
    // loop.
    w.WindowLayout()->setGeometry(w.rect());
}

// Takes a temporary and delivers it synchronously, so its effects can be checked on the next line.
// The result tells whether a filter or the target took the event.
bool Send(QObject* target, QEvent&& e)
{
    return QApplication::sendEvent(target, &e);
}

// Goes straight to the target and leaves the application's record of held modifiers alone; tests
// that depend on that record use RealInput.
bool Key(QObject* target, QEvent::Type type, int key, Qt::KeyboardModifiers m = Qt::NoModifier,
         bool autoRepeat = false)
{
    return Send(target, QKeyEvent(type, key, m, QString(), autoRepeat));
}

// The angle is in eighths of a degree, so 120 is one notch of an ordinary wheel.
bool Wheel(QWidget* target, QPoint pos, QPoint angle, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    return Send(target, QWheelEvent(QPointF(pos), QPointF(target->mapToGlobal(pos)), QPoint(), angle,
                                    Qt::NoButton, m, Qt::NoScrollPhase, false));
}

// As in Qt, button is the one that changed and buttons the state after the event: a release passes
// no buttons, a move no button.
bool Mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers m = Qt::NoModifier)
{
    return Send(target,
                QMouseEvent(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, m));
}

TEST(ImageWindowLayout, SingleModePlacementAndMinimumSize)
{
    ShownWindow s(SizeT<int>(0, 0), 600, 400);
    ImageWindowWidget& w = s.window;
    ThinBars(w);
    EXPECT_EQ(s.master().objectName(), QStringLiteral("ImageWindowMasterViewport"));
    // The width adds up as 1 + 582 + 1 + 15 + 1 = 600, and the height likewise as 1 + 382 + 1 + 15
    // + 1 = 400.
    EXPECT_EQ(s.master().geometry(), Span(1, 1, 582, 382));
    EXPECT_EQ(w.VerticalScrollBar()->geometry(), Span(584, 1, 598, 383));
    EXPECT_EQ(w.WindowLayout()->Joint()->geometry(), Span(584, 384, 598, 398));
    EXPECT_EQ(w.HorizontalScrollBar()->geometry(), Span(1, 384, 583, 398));
    // Less the 18 pixels of scroll bar and edges, 146 leaves 128 for the viewport.
    EXPECT_EQ(w.WindowLayout()->minimumSize(), QSize(146, 146));

    // Rulers take 12 pixels off the top and the left.
    w.GetWindowAssistant()->SetRulersEnabled(true);
    w.WindowLayout()->setGeometry(w.rect());
    // 146 + 12; below, the viewport's left and top move from 1 to 13 while its right and bottom
    // stay.
    EXPECT_EQ(w.WindowLayout()->minimumSize(), QSize(158, 158));
    EXPECT_EQ(s.master().geometry(), Span(13, 13, 582, 382));
}

TEST(ImageWindowLayout, TabbedAndSideBySide)
{
    {
        ShownWindow s(SizeT<int>(0, 0), 600, 400);
        ImageWindowWidget& w = s.window;
        QSignalSpy modes(&w, &ImageWindowWidget::SplitModeChanged);
        w.SetSplitMode(SplitTabbed, SplitSideBySide);
        ThinBars(w);
        ASSERT_EQ(modes.count(), 1);
        // The indices run against the screen order: button 1 is the left tab, button 0 the right
        // one.
        QPushButton* before = w.WindowLayout()->TabButton(1);
        QPushButton* after = w.WindowLayout()->TabButton(0);
        EXPECT_EQ(before->text(), QStringLiteral("Before"));
        EXPECT_EQ(after->text(), QStringLiteral("After"));
        // Two halves of 300 pixels, on rows 1 to 20 because the tab line takes row 0.
        EXPECT_EQ(before->geometry(), Span(0, 1, 299, 20));
        EXPECT_EQ(after->geometry(), Span(300, 1, 599, 20));
        EXPECT_EQ(w.WindowLayout()->TabLine(), QLine(0, 0, 599, 0));
        // Row 21 below the tabs, plus the style's inset.
        EXPECT_EQ(s.master().geometry().top(), 22);
        ASSERT_NE(w.SlaveFastViewport(), nullptr);
        EXPECT_EQ(w.SlaveFastViewport()->objectName(), QStringLiteral("ImageWindowSlaveViewport"));

        // A viewport area 503 wide: two panes of 250 with a gap of 3.
        w.SetSplitMode(SplitPanes, SplitSideBySide);
        // 521 less the 18 pixels of scroll bar and edges gives the 503.
        w.WindowLayout()->setGeometry(QRect(0, 0, 521, 400));
        const QRect first = w.SlaveFastViewport()->geometry(), second = s.master().geometry();
        EXPECT_EQ(first.left(), 1);
        EXPECT_EQ(first.width(), 250);
        // The first pane ends at 250 and the second starts at 254, which leaves columns 251 to 253
        // as the gap; the split line at 252 is its middle.
        EXPECT_EQ(second.left(), first.right() + 4);
        EXPECT_EQ(second.width(), 250);
        EXPECT_EQ(w.WindowLayout()->SplitLine().x1(), 1 + 251);
        EXPECT_EQ(modes.count(), 2);

        // Nothing changes while the hand is held.
        w.SetLocalTool(1);
        w.SetSplitMode(SplitSingle, SplitSideBySide);
        // The request is dropped without a signal, so the mode stays and the count remains 2.
        EXPECT_EQ(w.SplitMode(), SplitPanes);
        EXPECT_EQ(modes.count(), 2);
        w.SetLocalTool(0);
    }
    // Objects handed to deleteLater wait for this event. Sent after the window's scope has closed,
    // it destroys them within this test and not during a later one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ImageWindow, ScrollBarsFollowTheViewAndMoveIt)
{
    // A viewport of 800 x 600 over an image of 2000 x 1500 at zoom 1.
    ShownWindow s(SizeT<int>(2000, 1500), 818, 618);
    // Less 18 pixels each way for bars and edges, 818 x 618 gives the 800 x 600 viewport.
    ImageWindowWidget& w = s.window;
    ThinBars(w);
    ASSERT_EQ(s.master().size(), QSize(800, 600));
    s.master().SetImagePivotZoom(GPU::DPoint(700, 500), 1.0, false); // image origin at (-300, -200)
    QScrollBar* h = w.HorizontalScrollBar();
    QScrollBar* v = w.VerticalScrollBar();
    // The bars count hundredths of a pixel: (2000 - 800) * 100 is the range, 300 * 100 the value
    // and 800 * 100 the page. Vertically the range is (1500 - 600) * 100.
    EXPECT_EQ(h->maximum(), 120000);
    EXPECT_EQ(h->value(), 30000);
    EXPECT_EQ(h->pageStep(), 80000);
    EXPECT_EQ(h->singleStep(), 100);
    EXPECT_EQ(v->maximum(), 90000);
    EXPECT_EQ(v->value(), 20000);
    EXPECT_EQ(v->pageStep(), 60000);

    h->setValue(50000);
    // 50000 puts the left edge at image x 500, and half the viewport width, 400, brings the pivot
    // to 900.
    EXPECT_DOUBLE_EQ(s.master().ImagePivot().x, 900.0);

    s.master().SetImagePivotZoom(GPU::DPoint(700, 500), 0.005, false);
    // The step must not fall to 0 at a tiny zoom, as the arrows would then have no effect.
    EXPECT_EQ(h->singleStep(), 1);
}

TEST(ImageWindow, ScrollBarsWithoutRoomToScroll)
{
    ShownWindow s(SizeT<int>(100, 80), 400, 300);
    // The image is smaller than the viewport on both axes, so the range collapses to 0 instead of
    // going negative.
    EXPECT_EQ(s.window.HorizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(s.window.VerticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(s.window.ImageLargerViewport());
}

TEST(ImageWindow, DeferredUpdateCoalescesAndSkipsAnUnchangedView)
{
    ShownWindow s(SizeT<int>(2000, 1500), 400, 300);
    ImageWindowWidget& w = s.window;
    RecordingFilter filter;
    w.SetFilter(&filter);
    ASSERT_TRUE(SpinPastDeferredUpdate(w, 700)); // past the update of the first show
    // The filter was already set during the first show, so its count starts over; the spy below is
    // created late enough to start at zero.
    filter.deferred = 0;
    QSignalSpy updates(&w, &ImageWindowWidget::DefferedUpdate);

    s.master().SetImagePivot(GPU::DPoint(600, 500), true);
    w.EmitDefferedUpdate(false);
    w.EmitDefferedUpdate(false);
    EXPECT_TRUE(w.HasDefferedUpdate());
    EXPECT_TRUE(WaitFor([&] { return updates.count() >= 1; }));
    // Leaves time for a second update to turn up, which a count read right after the first would
    // miss.
    Spin(100);
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(filter.deferred, 1);

    w.EmitDefferedUpdate(false); // nothing changed since
    Spin(150);
    EXPECT_EQ(updates.count(), 1);

    // A click waits 100 ms (coarse timers may fire 5 % early); a loaded
    // machine may have let the time pass before the count is read.
    s.master().SetImagePivot(GPU::DPoint(700, 500), true);
    QElapsedTimer sinceClick;
    sinceClick.start();
    w.EmitDefferedUpdate(true);
    Spin(60);
    // Read before the clock, so the elapsed time checked next is an upper bound for the moment of
    // this count.
    const int afterSixty = updates.count();
    if (sinceClick.elapsed() < 95) {
        EXPECT_EQ(afterSixty, 1);
    }
    EXPECT_TRUE(WaitFor([&] { return updates.count() >= 2; }));

    // A slider drag defers until the release.
    w.BeginDragScrolls();
    // 5000 units are 50 pixels, a real change of the view, so the silence that follows comes from
    // the drag and not from an unchanged view.
    w.HorizontalScrollBar()->setValue(w.HorizontalScrollBar()->value() + 5000);
    Spin(150);
    EXPECT_EQ(updates.count(), 2);
    w.EndDragScrolls();
    EXPECT_TRUE(WaitFor([&] { return updates.count() >= 3; }));
    Spin(100);
    EXPECT_EQ(updates.count(), 3);
    // The filter is declared after the window and so destroyed before it; it is taken off while
    // both still exist.
    w.SetFilter(nullptr);
}

TEST(ImageWindow, ResizeBurstGivesOneUpdateAfterHalfASecond)
{
    ShownWindow s(SizeT<int>(2000, 1500), 400, 300);
    ImageWindowWidget& w = s.window;
    ASSERT_TRUE(SpinPastDeferredUpdate(w, 700)); // past the update of the first show
    QSignalSpy updates(&w, &ImageWindowWidget::DefferedUpdate);
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    // Four resizes 40 ms apart and the wait below take about 260 ms, well inside the half second,
    // so no update is due yet.
    for (int i = 1; i <= 4; ++i) {
        w.resize(400 + 10 * i, 300);
        Spin(40);
    }
    Spin(100);
    if (sinceFirst.elapsed() < 450) {
        EXPECT_EQ(updates.count(), 0);
    }
    EXPECT_TRUE(WaitFor([&] { return updates.count() >= 1; }));
    EXPECT_GE(sinceFirst.elapsed(), 450); // coarse timers may fire 5 % early
    // If each resize had started an update of its own, the others would arrive in this wait.
    Spin(200);
    EXPECT_EQ(updates.count(), 1);
}

TEST(ImageWindow, ProgressWidgetShowsAfterItsDelayUnlessRemoved)
{
    ShownWindow s(SizeT<int>(200, 200), 400, 300);
    ImageWindowWidget& w = s.window;
    auto* early = new QWidget(&w);
    w.SetProgressWidget(early, 1000);
    Spin(400);
    w.SetProgressWidget(nullptr, 0);
    // 400 + 900 ms passes the original delay of 1000, so a timer left running would have shown the
    // widget by now.
    Spin(900);
    EXPECT_FALSE(early->isVisible());

    auto* progress = new QWidget(&w);
    progress->setMinimumHeight(30);
    w.SetProgressWidget(progress, 10);
    EXPECT_TRUE(WaitFor([&] { return progress->isVisible(); }));
    // The widget lies over the top of the viewport, with the viewport's width and its own minimum
    // height.
    EXPECT_EQ(progress->geometry().topLeft(), s.master().geometry().topLeft());
    EXPECT_EQ(progress->size(), QSize(s.master().width(), 30));
    // Already in its place, the widget gives the layout nothing to move, and the call returns
    // false.
    EXPECT_FALSE(w.WindowLayout()->RefreshProgressPosition());
}

TEST(ImageWindow, HostingRules)
{
    ShownWindow s(SizeT<int>(200, 200), 300, 300);
    ImageWindowWidget& w = s.window;
    RecordingTool tool;
    RecordingFilter filter;
    w.SetFilter(&filter);
    // The tool is set after the filter, since setting a filter removes the tool, as the end of
    // this test shows.
    w.SetTool(&tool);
    EXPECT_EQ(tool.imageWindow, &w);

    // The current tool again still ends the temporary tool.
    w.SetLocalTool(1);
    ASSERT_NE(w.TemporaryTool(), nullptr);
    w.SetTool(&tool);
    EXPECT_EQ(w.TemporaryTool(), nullptr);

    // The current filter again still removes the tool.
    w.SetFilter(&filter);
    EXPECT_EQ(w.Tool(), nullptr);
    EXPECT_EQ(tool.imageWindow, nullptr);
    EXPECT_EQ(filter.imageWindow, &w);
}

TEST(ImageWindowRouting, SpaceHoldsTheHand)
{
    ShownWindow s(SizeT<int>(500, 500), 300, 300);
    ImageWindowWidget& w = s.window;
    RecordingTool tool;
    w.SetTool(&tool);
    s.master().SetImagePivot(GPU::DPoint(250, 250), false);
    // Drops the calls made while the tool was being set, so that the cursor calls below can be
    // counted from zero.
    tool.calls.clear();

    EXPECT_TRUE(Key(&s.master(), QEvent::KeyPress, Qt::Key_Space));
    EXPECT_EQ(w.TemporaryTool(), &w.HandTool());
    ASSERT_EQ(tool.of("cursor").size(), 1u);
    EXPECT_EQ(tool.of("cursor")[0].value, int(CursorHide));
    EXPECT_FALSE(w.IsToolCursorVisible(&tool));
    EXPECT_TRUE(w.IsToolCursorVisible(&w.HandTool()));

    // A held key may repeat as pairs of release and press. Both are swallowed; acting on the
    // repeated release would drop the hand while Space is still down.
    EXPECT_TRUE(Key(&s.master(), QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, /*autoRepeat=*/true));
    EXPECT_TRUE(Key(&s.master(), QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, /*autoRepeat=*/true));
    EXPECT_EQ(w.TemporaryTool(), &w.HandTool());

    // The hand drags; the tool sees nothing of it.
    const double pivotX = s.master().ImagePivot().x;
    EXPECT_TRUE(
        Mouse(&s.master(), QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton));
    EXPECT_TRUE(Mouse(&s.master(), QEvent::MouseMove, QPoint(80, 100), Qt::NoButton, Qt::LeftButton));
    EXPECT_TRUE(
        Mouse(&s.master(), QEvent::MouseButtonRelease, QPoint(80, 100), Qt::LeftButton, Qt::NoButton));
    // At zoom 1 a drag of 20 pixels to the left moves the pivot 20 image pixels to the right.
    EXPECT_DOUBLE_EQ(s.master().ImagePivot().x, pivotX + 20);
    EXPECT_TRUE(tool.of("press").empty());

    EXPECT_TRUE(Key(&s.master(), QEvent::KeyRelease, Qt::Key_Space));
    EXPECT_EQ(w.TemporaryTool(), nullptr);
    ASSERT_EQ(tool.of("cursor").size(), 2u);
    // The tool gets its cursor back by a forced show, the counterpart of the hide it received when
    // the hand took over.
    EXPECT_EQ(tool.of("cursor")[1].value, int(CursorShowForced));
    EXPECT_TRUE(w.IsToolCursorVisible(&tool));
}

// A window shortcut on Escape, as the program gives one while a job can be
// stopped: the space-bar hand at work takes the key first and ends its drag;
// without the hand the shortcut has it.
TEST(ImageWindowRouting, EscapeEndsTheSpaceBarHandsDragBeforeAWindowShortcut)
{
    ShownWindow s(SizeT<int>(500, 500), 300, 300);
    ImageWindowWidget& w = s.window;
    s.master().SetImagePivot(GPU::DPoint(250, 250), false);
    QAction stop(&w);
    stop.setShortcut(QKeySequence(Qt::Key_Escape));
    w.addAction(&stop);
    QSignalSpy stops(&stop, &QAction::triggered);
    QApplication::setActiveWindow(&w);
    s.master().setFocus(Qt::OtherFocusReason);
    // Shortcuts depend on the active window and the focus, and activation may arrive late from the
    // window system, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.master().hasFocus(); }, 5000));

    // Sent through the QWindow, the key passes Qt's shortcut handling, which a key sent directly
    // to the viewport would skip. This first click proves that the shortcut works without the
    // hand.
    QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(stops.count(), 1);

    ASSERT_TRUE(Key(&s.master(), QEvent::KeyPress, Qt::Key_Space));
    ASSERT_EQ(w.TemporaryTool(), &w.HandTool());
    const double pivotX = s.master().ImagePivot().x;
    EXPECT_TRUE(
        Mouse(&s.master(), QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton, Qt::LeftButton));
    EXPECT_TRUE(Mouse(&s.master(), QEvent::MouseMove, QPoint(80, 100), Qt::NoButton, Qt::LeftButton));
    ASSERT_DOUBLE_EQ(s.master().ImagePivot().x, pivotX + 20);
    QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
    // Still 1: the hand took this Escape before the shortcut could.
    EXPECT_EQ(stops.count(), 1);
    // The drag ended there: the pointer moves on, the view stays.
    Mouse(&s.master(), QEvent::MouseMove, QPoint(60, 100), Qt::NoButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(s.master().ImagePivot().x, pivotX + 20);
    Mouse(&s.master(), QEvent::MouseButtonRelease, QPoint(60, 100), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(Key(&s.master(), QEvent::KeyRelease, Qt::Key_Space));
}

TEST(ImageWindowRouting, WheelZoomsAboutThePointerAndScrolls)
{
    ShownWindow s(SizeT<int>(1000, 800), 400, 300);
    GPU::FastViewport& v = s.master();
    // The viewport keeps its pivot on its pixel grid: half a screen pixel.
    auto near = [&](const PointT<double>& a, const PointT<double>& b) {
        // Half a screen pixel in image pixels: 0.4 at zoom 1.25.
        const double tolerance = 0.5 / v.ImageZoom() + 1e-9;
        return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
    };
    for (QPoint angle : {QPoint(0, 120), QPoint(120, 0)}) { // X11 turns Alt+wheel sideways
        v.SetImagePivotZoom(GPU::DPoint(300, 200), 1.0, false);
        const QPoint at(60, 70);
        const PointT<double> under = v.Viewport2Image(PointT<double>(at.x(), at.y()));
        const PointT<double> p = v.ImagePivot();
        Wheel(&v, at, angle, Qt::AltModifier);
        EXPECT_DOUBLE_EQ(v.ImageZoom(), 1.25);
        // The pivot moves toward the pointer: a + (p - a) / 1.25.
        EXPECT_TRUE(near(v.ImagePivot(),
                         PointT<double>(under.x + (p.x - under.x) / 1.25, under.y + (p.y - under.y) / 1.25)));
        // Moving the pivot by that formula keeps the image point under the pointer: with the
        // pointer at 100 and the pivot at 300, the new pivot is 100 + 200 / 1.25 = 260.
        EXPECT_TRUE(near(v.Viewport2Image(PointT<double>(at.x(), at.y())), under));
        Wheel(&v, at, -angle, Qt::AltModifier);
        EXPECT_DOUBLE_EQ(v.ImageZoom(), 1.0);
    }

    // A touchpad's small deltas make one step per notch.
    v.SetImagePivotZoom(GPU::DPoint(300, 200), 1.0, false);
    // 3 * 40 reaches the 120 of one notch; the fourth event below leaves a remainder of 40 and no
    // step.
    for (int i = 0; i < 3; ++i)
        Wheel(&v, QPoint(50, 50), QPoint(0, 40), Qt::AltModifier);
    EXPECT_DOUBLE_EQ(v.ImageZoom(), 1.25);
    Wheel(&v, QPoint(50, 50), QPoint(0, 40), Qt::AltModifier);
    EXPECT_DOUBLE_EQ(v.ImageZoom(), 1.25);

    // Without Alt every event pans by 20 viewport pixels, Control sideways.
    v.SetImagePivotZoom(GPU::DPoint(300, 200), 2.0, false);
    Reached reached(&v, QEvent::Wheel);
    PointT<double> p = v.ImagePivot();
    Wheel(&v, QPoint(50, 50), QPoint(0, 240));
    EXPECT_EQ(reached.count, 1) << "not consumed";
    // 20 viewport pixels are 10 image pixels at zoom 2. The angle of 240 pans no further than the
    // 120 below, so the size of the delta does not count here.
    EXPECT_EQ(v.ImagePivot(), PointT<double>(p.x, p.y - 10));
    Wheel(&v, QPoint(50, 50), QPoint(0, 120));
    EXPECT_EQ(v.ImagePivot(), PointT<double>(p.x, p.y - 20));
    Wheel(&v, QPoint(50, 50), QPoint(0, -120), Qt::ControlModifier);
    EXPECT_EQ(v.ImagePivot(), PointT<double>(p.x + 10, p.y - 20));

    // A tool that takes the wheel consumes it.
    RecordingTool tool;
    tool.consume = " wheel ";
    s.window.SetTool(&tool);
    Wheel(&v, QPoint(50, 50), QPoint(0, 120));
    // The three panning events came through, the fourth did not, and the pivot below stays where
    // it was.
    EXPECT_EQ(reached.count, 3);
    EXPECT_EQ(v.ImagePivot(), PointT<double>(p.x + 10, p.y - 20));
    ASSERT_EQ(tool.of("wheel").size(), 1u);
    EXPECT_EQ(tool.of("wheel")[0].value, 120);
}

TEST(ImageWindowRouting, KeysToolFilterAndIgnoredKeys)
{
    {
        ShownWindow s(SizeT<int>(300, 300), 400, 300);
        ImageWindowWidget& w = s.window;
        RecordingTool tool;
        RecordingFilter filter;
        w.SetFilter(&filter);
        w.SetTool(&tool);

        // Left unhandled by the tool, a key goes on to the filter.
        EXPECT_TRUE(Key(&s.master(), QEvent::KeyPress, Qt::Key_A));
        EXPECT_EQ(tool.of("key").size(), 1u);
        EXPECT_EQ(filter.keys, std::vector<int>{Qt::Key_A});

        // Ignored keys reach the viewport untouched.
        Reached reached(&s.master(), QEvent::KeyPress);
        w.SetIgnoreKeyEvents(true);
        Key(&s.master(), QEvent::KeyPress, Qt::Key_B);
        Key(&s.master(), QEvent::KeyPress, Qt::Key_Space);
        EXPECT_EQ(reached.count, 2);
        // Neither B nor Space reached the tool, and Space did not bring up the hand either.
        EXPECT_EQ(tool.of("key").size(), 1u);
        EXPECT_EQ(w.TemporaryTool(), nullptr);
        w.SetIgnoreKeyEvents(false);

        // With the slave active, the master-only filter and tool get nothing.
        w.SetSplitMode(SplitPanes, SplitSideBySide);
        ASSERT_NE(w.SlaveFastViewport(), nullptr);
        // The pointer entering a viewport makes it the active one, which decides where keys are
        // routed.
        Send(w.SlaveFastViewport(), QEvent(QEvent::Enter));
        EXPECT_EQ(w.ActiveViewportIndex(), SplitIndexSecond);
        Key(w.SlaveFastViewport(), QEvent::KeyPress, Qt::Key_C);
        // Both counts still stand at 1 from the A key, so C reached neither of them.
        EXPECT_EQ(filter.keys.size(), 1u);
        EXPECT_EQ(tool.of("key").size(), 1u);
        Send(&s.master(), QEvent(QEvent::Enter));
        EXPECT_TRUE(Key(&s.master(), QEvent::KeyPress, Qt::Key_D));
        EXPECT_EQ(filter.keys.back(), int(Qt::Key_D));
        w.SetSplitMode(SplitSingle, SplitSideBySide);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ImageWindowRouting, PopupHidesTheToolsCursor)
{
    ShownWindow s(SizeT<int>(300, 300), 400, 300);
    RecordingTool tool;
    s.window.SetTool(&tool);
    tool.calls.clear();
    QMenu menu;
    menu.addAction(QStringLiteral("One"));
    // popup returns at once, unlike exec, so the test can go on while the menu is open.
    menu.popup(s.window.mapToGlobal(QPoint(20, 20)));
    QCoreApplication::processEvents();
    ASSERT_EQ(tool.of("cursor").size(), 1u);
    EXPECT_EQ(tool.of("cursor")[0].value, int(CursorHide));
    menu.hide();
    QCoreApplication::processEvents();
    // Closing the menu brings no further cursor call by itself.
    EXPECT_EQ(tool.of("cursor").size(), 1u);
}

// The time the window reads while TestClock is installed, in milliseconds; the tests step it by
// hand instead of waiting.
unsigned long g_now = 0;
unsigned long TestClock()
{
    return g_now;
}

TEST(ImageWindowRouting, TabletPenDataReachesTheToolWithItsMouseEvent)
{
    ShownWindow s(SizeT<int>(300, 300), 400, 300);
    RecordingTool tool;
    s.window.SetTool(&tool);
    SetEventClock(&TestClock);
    const QPointF at(40, 40);
    auto tablet = [&](QEvent::Type type) {
        QTabletEvent e(type, at, QPointF(s.master().mapToGlobal(at.toPoint())), QTabletEvent::Stylus,
                       QTabletEvent::Pen, 0.6, 0, 0, 0.0, 0.0, 0, Qt::NoModifier, 1, Qt::LeftButton,
                       Qt::LeftButton);
        // Created for each event, so the count starts at 0 and the filter goes with it. Qt makes a
        // mouse event out of a tablet event only if nobody accepts the tablet event.
        Reached reached(&s.master(), type);
        QApplication::sendEvent(&s.master(), &e);
        EXPECT_EQ(reached.count, 1) << "the platform must still make the mouse event";
    };
    struct Case
    {
        unsigned long later;
        // Pen data still counts for a press 149 ms after it and no longer at 200 ms; the limit
        // lies between the two.
        bool pen;
    } cases[] = {{149, true}, {200, false}};
    for (const Case& c : cases) {
        g_now = 10000;
        tablet(QEvent::TabletPress);
        g_now += c.later;
        Mouse(&s.master(), QEvent::MouseButtonPress, QPoint(40, 40), Qt::LeftButton, Qt::LeftButton);
        ASSERT_FALSE(tool.of("press").empty());
        EXPECT_EQ(tool.of("press").back().pen, c.pen) << c.later;
        // Ends the press, so that the next case starts with the button up.
        Mouse(&s.master(), QEvent::MouseButtonRelease, QPoint(40, 40), Qt::LeftButton, Qt::NoButton);
    }
    // The clock is shared by the whole program, so later tests must not go on reading g_now.
    SetEventClock(nullptr);
}

// Keys and buttons through the window system, so that the application's
// own record of held modifiers and buttons follows them as with a user.
struct RealInput
{
    RealInput() : s(SizeT<int>(800, 800), 400, 300)
    {
        QApplication::setActiveWindow(&s.window);
        s.master().setFocus();
        s.master().SetImagePivot(GPU::DPoint(400, 400), false);
        s.window.SetTool(&tool);
        // Events left over from activation and focus are delivered first and then forgotten, so a
        // test sees only the calls its own input causes.
        QCoreApplication::processEvents();
        tool.calls.clear();
    }
    QWindow* w() { return s.window.windowHandle(); }
    // Input goes to the window's QWindow, so viewport points have to be given in window
    // coordinates.
    QPoint at(int x, int y) { return s.master().mapTo(&s.window, QPoint(x, y)); }
    void key(bool press, int key, Qt::KeyboardModifiers m)
    {
        if (press)
            QTest::keyPress(w(), Qt::Key(key), m);
        else
            QTest::keyRelease(w(), Qt::Key(key), m);
    }

    ShownWindow s;
    RecordingTool tool;
};

TEST(ImageWindowRouting, ShiftHeldAcrossTheHandStaysHeldForTheTool)
{
    RealInput r;
    // Space with Shift: the test input presses Shift first (the tool sees it),
    // then Space while Shift is held.
    r.key(true, Qt::Key_Space, Qt::ShiftModifier);
    ASSERT_EQ(r.s.window.TemporaryTool(), &r.s.window.HandTool());
    // Shift went to the tool before the hand came up; Space itself was not passed on.
    ASSERT_EQ(r.tool.of("key").size(), 1u);
    EXPECT_EQ(r.tool.of("key")[0].value, int(Qt::Key_Shift));
    r.key(false, Qt::Key_Shift, Qt::NoModifier); // goes to the hand
    r.key(false, Qt::Key_Space, Qt::NoModifier);
    EXPECT_EQ(r.s.window.TemporaryTool(), nullptr);
    // The tool saw Shift go down but not up, because the hand had the keys by then.
    EXPECT_TRUE(r.tool.of("keyup").empty());

    Mouse(&r.s.master(), QEvent::MouseMove, QPoint(50, 50), Qt::NoButton, Qt::NoButton);
    ASSERT_FALSE(r.tool.of("move").empty());
    // The event carries no modifier, yet the tool is told Shift is held, which agrees with the
    // keys it has seen.
    EXPECT_TRUE(r.tool.of("move").back().modifiers & Qt::ShiftModifier);

    // The next Shift press is swallowed and clears the held state.
    r.key(true, Qt::Key_Shift, Qt::NoModifier);
    // The count stays 1: the tool already believes Shift is down, and a second press without a
    // release between would confuse its state.
    EXPECT_EQ(r.tool.of("key").size(), 1u);
    r.key(false, Qt::Key_Shift, Qt::NoModifier);
    Mouse(&r.s.master(), QEvent::MouseMove, QPoint(60, 50), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(r.tool.of("move").back().modifiers & Qt::ShiftModifier);
}

TEST(ImageWindowRouting, ButtonPressedDuringTheHandIsHiddenFromTheTool)
{
    RealInput r;
    r.key(true, Qt::Key_Space, Qt::NoModifier);
    QTest::mousePress(r.w(), Qt::LeftButton, Qt::NoModifier, r.at(100, 100));
    // Space goes up while the button is still down, so the tool comes back in the middle of a drag
    // it did not start.
    r.key(false, Qt::Key_Space, Qt::NoModifier);
    ASSERT_EQ(r.s.window.TemporaryTool(), nullptr);
    QTest::mouseMove(r.w(), r.at(110, 100));
    ASSERT_FALSE(r.tool.of("move").empty());
    // The tool never received the press, so the move reports no buttons to it and the release
    // below is withheld.
    EXPECT_EQ(r.tool.of("move").back().buttons, Qt::MouseButtons());
    QTest::mouseRelease(r.w(), Qt::LeftButton, Qt::NoModifier, r.at(110, 100));
    EXPECT_TRUE(r.tool.of("release").empty());
    EXPECT_TRUE(r.tool.of("press").empty());
}

TEST(ImageWindowRouting, SpaceWithTheButtonDownDragsAtOnce)
{
    RealInput r;
    // The hand starts where the pointer is. The window system's move must
    // have arrived before the press: arriving after the drag below, it would
    // take the hand back.
    ASSERT_TRUE(TestSupport::MovePointerAndWait(&r.s.master(), QPoint(100, 100)));
    QTest::mousePress(r.w(), Qt::LeftButton, Qt::NoModifier, r.at(100, 100));
    // The press belongs to the tool, as the hand is not up yet.
    ASSERT_EQ(r.tool.of("press").size(), 1u);
    const double x0 = r.s.master().ImagePivot().x;
    r.key(true, Qt::Key_Space, Qt::NoModifier);
    // The hand joins the button already held, so no second press is needed to start dragging.
    EXPECT_TRUE(r.s.window.HandTool().IsDragging());
    QTest::mouseMove(r.w(), r.at(80, 100));
    EXPECT_NEAR(r.s.master().ImagePivot().x, x0 + 20, 1e-9);
    QTest::mouseRelease(r.w(), Qt::LeftButton, Qt::NoModifier, r.at(80, 100));
    r.key(false, Qt::Key_Space, Qt::NoModifier);
    // The button went up before Space, so the drag ended normally and nothing lingers in the hand.
    EXPECT_FALSE(r.s.window.HandTool().IsDragging());
}

} // namespace
} // namespace DataView
} // namespace Qorva
