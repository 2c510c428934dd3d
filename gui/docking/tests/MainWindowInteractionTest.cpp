// The main window's splitters driven by the mouse, the splitter cursor and
// the drop zones offered to a dragged dock.
#include "gui/docking/LineDock.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/QorvaMainWindow.h"
#include "gui/docking/tests/DockingTestSupport.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qorva::GUI;

namespace {

// 800 x 600 with a central widget and a left line 100 wide (50 .. 300):
// the splitter covers columns 100 .. 103.
class SplitterDrag : public ::testing::Test
{
protected:
    // The line goes in before show(), so a single activate() at the end is enough to settle the
    // geometry. A line added to a window already shown needs a processEvents() first, as the
    // cursor test does.
    void SetUp() override
    {
        window.setGeometry(0, 0, 800, 600);
        central = new QWidget;
        window.setCentralWidget(central);
        line = new LineDock(DockAreaLeft);
        line->addWidget(DockingTest::sizedWidget({100, 200}, {50, 200}, {300, QWIDGETSIZE_MAX}));
        window.dockLayout()->insertLineDock(-1, DockAreaLeft, line);
        window.show();
        window.dockLayout()->activate();
    }

    // activate() redoes a layout only when it is marked as out of date, so invalidate() comes
    // first to force a full pass. Tests use it to see whether a width survives a fresh layout, or
    // to make a changed minimum count.
    void relayout()
    {
        window.dockLayout()->invalidate();
        window.dockLayout()->activate();
    }

    QorvaMainWindow window;
    QWidget* central = nullptr;
    LineDock* line = nullptr;
};

TEST_F(SplitterDrag, PressOffEverySplitterIsNotConsumed)
{
    // The other drags in this fixture press at column 101, the second of the splitter's four
    // columns, so this rectangle is the ground they all stand on.
    ASSERT_EQ(window.dockLayout()->splitters(DockAreaLeft).at(0).rect, QRect(100, 0, 4, 600));
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(300, 300), window.mapToGlobal(QPoint(300, 300)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Calling the filter directly shows its return value: false lets the press travel on to
    // whatever lies under the pointer.
    EXPECT_FALSE(window.dockLayout()->eventFilter(&window, &press));
    EXPECT_FALSE(window.dockLayout()->isDragging());
    // The same press again, now through Qt's own dispatch from the window handle, which is the
    // route by which the other tests start their drags.
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_FALSE(window.dockLayout()->isDragging());
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(300, 300));
}

// Distances count from the press at 101: column 104 is 3 pixels away and is ignored, column 105 is
// 4 away and starts the resize. The whole distance is then applied, not just the part beyond the
// threshold, so the width becomes 100 + 4 = 104 and not 101.
TEST_F(SplitterDrag, ThreePixelsDoNothingAndFourResizeByFour)
{
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(101, 300));
    ASSERT_TRUE(window.dockLayout()->isDragging());
    QTest::mouseMove(window.windowHandle(), QPoint(104, 300));
    EXPECT_EQ(line->width(), 100);
    QTest::mouseMove(window.windowHandle(), QPoint(105, 300));
    EXPECT_EQ(line->width(), 104);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(105, 300));
    EXPECT_FALSE(window.dockLayout()->isDragging());
    // The line keeps the width it was given once the drag is over.
    relayout();
    EXPECT_EQ(line->width(), 104);
    // 104 for the line plus 4 for the splitter.
    EXPECT_EQ(central->x(), 108);
}

// A move that would break the maximum is refused as a whole, not clamped: the line stays at 100
// instead of going to 300. The refused move does not shift the starting point either, so column
// 251 gives 100 + (251 - 101) = 250.
TEST_F(SplitterDrag, PastTheMaximumTheDragWaitsUntilThePointerReturns)
{
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(101, 300));
    QTest::mouseMove(window.windowHandle(), QPoint(351, 300)); // 350 wide: past 300
    EXPECT_EQ(line->width(), 100);
    QTest::mouseMove(window.windowHandle(), QPoint(251, 300)); // 250, measured from the press
    EXPECT_EQ(line->width(), 250);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(251, 300));
}

// The central widget gets 800 - 100 - 4 = 696 and may shrink to 650. A move of 60 (101 to 161)
// asks for more than the 46 available and changes nothing, so the line does not stop at 146. A
// move of 40 fits and gives 140.
TEST_F(SplitterDrag, TheCentralWidgetsFreeRoomLimitsTheDrag)
{
    central->setMinimumWidth(650);
    relayout();
    ASSERT_EQ(central->width(), 696); // 46 pixels to give
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(101, 300));
    QTest::mouseMove(window.windowHandle(), QPoint(161, 300));
    EXPECT_EQ(line->width(), 100);
    QTest::mouseMove(window.windowHandle(), QPoint(141, 300));
    EXPECT_EQ(line->width(), 140);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(141, 300));
}

TEST_F(SplitterDrag, SplitterCursorsAppearAndGo)
{
    LineDock* top = new LineDock(DockAreaTop);
    top->addWidget(DockingTest::sizedWidget({200, 30}, {200, 20}, {QWIDGETSIZE_MAX, 60}));
    window.dockLayout()->insertLineDock(-1, DockAreaTop, top);
    QCoreApplication::processEvents(); // the layout shows its new child
    window.dockLayout()->activate();
    // Entry 1 covers columns 104 to 799 and rows 30 to 33, the stretch to the right of the left
    // line and its splitter. The later hover at (400, 31) falls inside it.
    const QRect topSplitter = window.dockLayout()->splitters(DockAreaTop).at(1).rect;
    ASSERT_EQ(topSplitter, QRect(104, 30, 696, 4));

    // Returns the accepted flag left on the event after delivery, not the result of sendEvent().
    // The checks below expect it to be set when the pointer arrives on a splitter and cleared
    // while it stays on the same one.
    auto hover = [this](QEvent::Type type, QPoint pos) {
        QHoverEvent event(type, pos, pos);
        QCoreApplication::sendEvent(&window, &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(hover(QEvent::HoverEnter, QPoint(102, 300)));
    EXPECT_EQ(window.cursor().shape(), Qt::SplitHCursor);
    EXPECT_FALSE(hover(QEvent::HoverMove, QPoint(103, 300))); // still on it: unchanged
    EXPECT_EQ(window.cursor().shape(), Qt::SplitHCursor);
    // Column 400 at row 300 is over the central widget. Only the cursor is checked here, not
    // whether the event was accepted.
    hover(QEvent::HoverMove, QPoint(400, 300));
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(hover(QEvent::HoverMove, QPoint(400, 31)));
    EXPECT_EQ(window.cursor().shape(), Qt::SplitVCursor);
    // The position is still on the top splitter, so it is the leave event itself, not the place,
    // that must bring the arrow back.
    hover(QEvent::HoverLeave, QPoint(400, 31));
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

// The drop zones: 800 x 600, a central widget, a dragged line holding one
// 40 x 40 widget.
class DropZones : public ::testing::Test
{
protected:
    // No line is inserted, so the central widget fills the whole window and the zones are measured
    // from the window's own edges. Tests that need a line add it themselves.
    void SetUp() override
    {
        window.setGeometry(0, 0, 800, 600);
        central = new QWidget;
        window.setCentralWidget(central);
        dragged.addWidget(DockingTest::fixedWidget({40, 40}));
        window.show();
        window.dockLayout()->activate();
    }

    // Takes a position in window coordinates and asks for the drop options there, as if the
    // dragged line were held over it. The result is nullptr when no zone is offered. The pointer
    // belongs to the options member, which the next call overwrites, so finish with one result
    // before asking for another.
    QorvaMainWindow::Options* at(QPoint pos, fDockArea areas = DockAreaAll)
    {
        options = window.GetDockOptions(window.mapToGlobal(pos), areas, &dragged);
        return dynamic_cast<QorvaMainWindow::Options*>(options.get());
    }

    QorvaMainWindow window;
    QWidget* central = nullptr;
    DockingTest::TestFloatingLine dragged;
    // Declared last and therefore destroyed first, while the dragged line and the window still
    // exist.
    PDockOptions options;
};

// Each strip is 50 pixels deep. The two-point QRect includes both corners, so columns 0 to 49 make
// 50. The right and bottom strips end one pixel short of the window's edge: 749 to 798 is also 50
// columns, and column 799 belongs to no zone. The point (20, 20) is equally far from the left and
// the top, and the left wins.
TEST_F(DropZones, WithoutRingsTheCentralAreasStripsCreateTheFirstLine)
{
    struct Case
    {
        QPoint pos;
        fDockArea area; // 0: no zone
        QRect zone;
    };
    const Case cases[] = {
        {{20, 300}, DockAreaLeft, QRect(QPoint(0, 0), QPoint(49, 599))},
        {{780, 300}, DockAreaRight, QRect(QPoint(749, 0), QPoint(798, 599))},
        {{400, 30}, DockAreaTop, QRect(QPoint(0, 0), QPoint(799, 49))},
        {{400, 560}, DockAreaBottom, QRect(QPoint(0, 549), QPoint(799, 598))},
        {{20, 20}, DockAreaLeft, QRect(QPoint(0, 0), QPoint(49, 599))}, // tie: left first
        {{400, 300}, DockAreaNone, QRect()},                            // middle
        {{799, 300}, DockAreaNone, QRect()},                            // right strip ends at 798
    };
    for (const Case& c : cases) {
        QorvaMainWindow::Options* o = at(c.pos);
        if (c.area == DockAreaNone) {
            EXPECT_EQ(o, nullptr) << c.pos.x() << "," << c.pos.y();
            continue;
        }
        ASSERT_TRUE(o) << c.pos.x() << "," << c.pos.y();
        EXPECT_EQ(o->area, c.area);
        // The strips of the central area report line -1, unlike the zones around lines, which
        // report an index of 0 or more.
        EXPECT_EQ(o->line, -1);
        EXPECT_EQ(o->rect, c.zone);
    }
}

TEST_F(DropZones, TheDraggedDockMustFitBesideTheCentralWidget)
{
    central->setMinimumWidth(780); // 780 + 40 > 800: no left line
    window.dockLayout()->activate();
    EXPECT_EQ(at({20, 300}), nullptr);
    // At equal distance the top strip is tried after the refused left one.
    QorvaMainWindow::Options* o = at({20, 20});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->area, DockAreaTop);
    // Sides outside the allowed areas are never offered.
    EXPECT_EQ(at({400, 30}, DockAreaLeft | DockAreaRight), nullptr);
}

TEST_F(DropZones, OnceARingExistsEverySideOffersItsOuterStripAndTheZonesAroundLines)
{
    auto* bottom = new LineDock(DockAreaBottom);
    bottom->addWidget(DockingTest::sizedWidget({200, 30}, {200, 20}, {QWIDGETSIZE_MAX, 60}));
    window.dockLayout()->insertLineDock(-1, DockAreaBottom, bottom);
    QCoreApplication::processEvents(); // the layout shows its new child
    window.dockLayout()->activate();
    // The expected rows follow from this geometry. The line starts at 600 - 30 = 570 and its
    // splitter takes rows 566 to 569, so the zone after the line runs from 566 - 8 = 558 to 570 +
    // 7 = 577.
    ASSERT_EQ(bottom->geometry(), QRect(0, 570, 800, 30));

    struct Case
    {
        QPoint pos;
        fDockArea area;
        // Position for the new line, counted from the window's edge inwards: 0 is outside the
        // outermost line, 1 is just inside it.
        int line;
        QRect zone;
    };
    const Case cases[] = {
        {{5, 300}, DockAreaLeft, 0, QRect(QPoint(0, 0), QPoint(9, 599))},
        {{794, 300}, DockAreaRight, 0, QRect(QPoint(789, 0), QPoint(798, 599))},
        {{400, 3}, DockAreaTop, 0, QRect(QPoint(0, 0), QPoint(799, 9))},
        // Before the outermost bottom line: the last 10 rows joined with its band.
        {{400, 589}, DockAreaBottom, 0, QRect(QPoint(0, 589), QPoint(799, 600))},
        // After it: from 8 beyond the splitter to 7 inside the line's inner edge.
        {{400, 558}, DockAreaBottom, 1, QRect(QPoint(0, 558), QPoint(799, 577))},
        {{400, 577}, DockAreaBottom, 1, QRect(QPoint(0, 558), QPoint(799, 577))},
    };
    for (const Case& c : cases) {
        QorvaMainWindow::Options* o = at(c.pos);
        ASSERT_TRUE(o) << c.pos.x() << "," << c.pos.y();
        EXPECT_EQ(o->area, c.area) << c.pos.x() << "," << c.pos.y();
        EXPECT_EQ(o->line, c.line) << c.pos.x() << "," << c.pos.y();
        EXPECT_EQ(o->rect, c.zone) << c.pos.x() << "," << c.pos.y();
    }
    // The 50-pixel strips of the central area remain beyond the line zones.
    QorvaMainWindow::Options* o = at({30, 300});
    ASSERT_TRUE(o);
    // Column 30 is past the outer strip, which ends at 9, but still within the first 50 columns.
    EXPECT_EQ(o->line, -1);
}

} // namespace

namespace {

// The splitter here lies between two items inside one line, not between a line and the central
// widget, yet it follows the same rule: a small move is ignored, and a longer one applies the full
// distance from the press.
TEST(LineSplitterByMouse, PressAndMovesOnTheLineReachItsLayout)
{
    // A top line of two expanding items (100, 50 .. 300) across 400 pixels.
    QorvaMainWindow window;
    window.setGeometry(0, 0, 400, 300);
    window.setCentralWidget(new QWidget);
    auto* line = new LineDock(DockAreaTop);
    QWidget* first = DockingTest::sizedWidget({100, 30}, {50, 30}, {300, 30}, Qt::Horizontal);
    QWidget* second = DockingTest::sizedWidget({100, 30}, {50, 30}, {300, 30}, Qt::Horizontal);
    line->addWidget(first);
    line->addWidget(second);
    window.dockLayout()->insertLineDock(-1, DockAreaTop, line);
    window.show();
    QCoreApplication::processEvents();
    window.dockLayout()->activate();
    // The line starts at (0, 0), so window coordinates serve as line coordinates in the mouse
    // calls below, and row 10 lies inside its 30 rows.
    ASSERT_EQ(line->geometry(), QRect(0, 0, 400, 30));
    // Read from the layout instead of assumed, so the test does not depend on how the line shares
    // its width between the two items.
    const int split = first->width(); // the splitter starts right after it
    ASSERT_EQ(second->x(), split + 4);

    QWindow* handle = window.windowHandle();
    // The press is on the second splitter column. The move to split + 3 covers 2 pixels and does
    // nothing, while the move to split + 7 covers 6 and widens the first item by 6.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(split + 1, 10));
    QTest::mouseMove(handle, QPoint(split + 3, 10));
    EXPECT_EQ(first->width(), split);
    QTest::mouseMove(handle, QPoint(split + 7, 10));
    EXPECT_EQ(first->width(), split + 6);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(split + 7, 10));
    // Lets pending layout requests run, so the sum below is taken from settled widths: 400 less
    // the 4 of the splitter is 396.
    QCoreApplication::processEvents();
    // The item after the splitter gave up the room.
    EXPECT_EQ(first->width() + second->width(), 396);
}

} // namespace
