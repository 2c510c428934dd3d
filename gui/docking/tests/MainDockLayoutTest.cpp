// The main window's rings: where lines land, how rings are numbered and
// removed, splitters after resizable lines, the minimum size and the events
// the window handles itself.
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/LineDockScrollBar.h"
#include "gui/docking/QorvaMainWindow.h"
#include "gui/docking/tests/DockingTestSupport.h"

#include "app/core/QorvaApplication.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <memory>

using namespace Qorva::GUI;

namespace {

// A line of one widget: `size` with thickness limits `least` .. `most`; its
// length may grow without bound, so the line spans the room left for it.
LineDock* makeLine(eDockArea side, QSize size, int least, int most)
{
    // Created without a parent: the window becomes the parent when the line is inserted into its
    // layout, so a line that is never inserted would stay with the caller.
    auto* line = new LineDock(side);
    const bool vertical = side == DockAreaLeft || side == DockAreaRight;
    // The limits `least` and `most` apply across the line, which is the width on the left and
    // right and the height at the top and bottom. A left line of {60, 100} with 40 and 200 thus
    // gets the minimum 40 x 100 and the maximum width 200. The length given is also its minimum.
    const QSize minimum = vertical ? QSize(least, size.height()) : QSize(size.width(), least);
    const QSize maximum = vertical ? QSize(most, QWIDGETSIZE_MAX) : QSize(QWIDGETSIZE_MAX, most);
    line->addWidget(DockingTest::sizedWidget(size, minimum, maximum));
    return line;
}

// Gives each test a fresh 800 x 600 window. Ring 0 is the outermost ring and higher numbers lie
// further in. Tests that check geometry call setGeometry on the layout themselves, so the result
// does not wait for the event loop.
class Rings : public ::testing::Test
{
protected:
    void SetUp() override { window.resize(800, 600); }

    MainDockLayout* layout() { return window.dockLayout(); }
    QWidget* at(eDockArea side, int ring)
    {
        // A free slot has no layout item, so the result is null both for an unused side of an
        // existing ring and for a ring that does not exist.
        QLayoutItem* item = layout()->lineItem(side, ring);
        return item ? item->widget() : nullptr;
    }

    QorvaMainWindow window;
};

TEST_F(Rings, EmptyWindowLaysOutAndItsMinimumIsTheStatusBarHeight)
{
    layout()->setGeometry(window.rect());
    EXPECT_EQ(layout()->minimumSize(), QSize(0, 0));
    EXPECT_EQ(layout()->getFreeSpace(), window.rect());
    EXPECT_EQ(layout()->count(), 0);
    // An index past the end must give null, because Qt walks a layout by counting up until itemAt
    // returns null.
    EXPECT_EQ(layout()->itemAt(0), nullptr);

    auto* bar = new QStatusBar;
    window.setStatusBar(bar);
    // The bar was added after the first placement, so the window has to be laid out again before
    // its geometry can be read.
    layout()->setGeometry(window.rect());
    // Only the height of the bar counts towards the minimum; the width stays 0.
    EXPECT_EQ(layout()->minimumSize(), QSize(0, bar->height()));
    EXPECT_EQ(bar->geometry(), QRect(0, 600 - bar->height(), 800, bar->height()));
    EXPECT_EQ(layout()->getFreeSpace(), QRect(0, 0, 800, 600 - bar->height()));
}

TEST_F(Rings, RightLineFillsTheLastRingBesideALeftLineAndATopLineOpensANewRing)
{
    LineDock* left = makeLine(DockAreaLeft, {60, 100}, 40, 200);
    LineDock* right = makeLine(DockAreaRight, {60, 100}, 40, 200);
    LineDock* top = makeLine(DockAreaTop, {100, 30}, 20, 80);
    layout()->insertLineDock(-1, DockAreaLeft, left);
    // With index -1 the right line joins ring 0, where its side is still free opposite the left
    // line.
    layout()->insertLineDock(-1, DockAreaRight, right);
    EXPECT_EQ(layout()->ringCount(), 1);
    EXPECT_EQ(at(DockAreaRight, 0), right);
    layout()->insertLineDock(-1, DockAreaTop, top);
    ASSERT_EQ(layout()->ringCount(), 2);
    EXPECT_EQ(at(DockAreaTop, 1), top);
    // Ring 0 has its top slot free, yet the top line does not take it. It opens ring 1 and so lies
    // between the left and right lines instead of spanning the window above them.
    EXPECT_EQ(at(DockAreaTop, 0), nullptr);
    EXPECT_EQ(left->parentWidget(), &window);
    EXPECT_EQ(layout()->widgetArea(top), DockAreaTop);
}

TEST_F(Rings, InsertingAtZeroPushesTheRingsInward)
{
    LineDock* first = makeLine(DockAreaLeft, {60, 100}, 40, 200);
    LineDock* second = makeLine(DockAreaLeft, {60, 100}, 40, 200);
    LineDock* right = makeLine(DockAreaRight, {60, 100}, 40, 200);
    layout()->insertLineDock(-1, DockAreaLeft, first);
    // The left slot of ring 0 is taken, so a new ring is put in front and the existing one moves
    // from 0 to 1.
    layout()->insertLineDock(0, DockAreaLeft, second);
    ASSERT_EQ(layout()->ringCount(), 2);
    EXPECT_EQ(at(DockAreaLeft, 0), second);
    EXPECT_EQ(at(DockAreaLeft, 1), first);
    // A free slot in the ring at that index is filled instead.
    layout()->insertLineDock(0, DockAreaRight, right);
    EXPECT_EQ(layout()->ringCount(), 2);
    EXPECT_EQ(at(DockAreaRight, 0), right);
}

TEST_F(Rings, FixedLineGetsNoSplitterAndTheSpacingInsteadOfTheGap)
{
    layout()->setSpacing(2);
    LineDock* fixed = new LineDock(DockAreaLeft);
    // Equal minimum and maximum width make the thickness fixed. Only the length can grow, so there
    // is nothing for a splitter to drag.
    fixed->addWidget(DockingTest::sizedWidget({60, 100}, {60, 100}, {60, QWIDGETSIZE_MAX}));
    LineDock* resizable = makeLine(DockAreaLeft, {70, 100}, 40, 200);
    layout()->insertLineDock(-1, DockAreaLeft, fixed);
    layout()->insertLineDock(-1, DockAreaLeft, resizable);
    window.show();
    layout()->setGeometry(window.rect());
    const auto& splitters = layout()->splitters(DockAreaLeft);
    // The splitters are keyed by ring number, and a ring without one has no entry at all.
    EXPECT_EQ(splitters.count(0), 0u);
    ASSERT_EQ(splitters.count(1), 1u);
    EXPECT_EQ(fixed->geometry(), QRect(0, 0, 60, 600));
    // The fixed line covers 0..59 and is followed by the spacing of 2, so this one starts at 62
    // and covers 62..131.
    EXPECT_EQ(resizable->geometry(), QRect(62, 0, 70, 600));
    // The gap is the larger of the spacing and the splitter width (4).
    EXPECT_EQ(splitters.at(1).rect, QRect(132, 0, 4, 600));
    // What is left for the centre starts after the splitter: 132 + 4 = 136.
    EXPECT_EQ(layout()->getFreeSpace(), QRect(QPoint(136, 0), QPoint(799, 599)));
}

TEST_F(Rings, TakeAtAndItemAtAgreeAndRemovingARingsOnlyItemRenumbers)
{
    LineDock* left = makeLine(DockAreaLeft, {60, 100}, 40, 200);
    LineDock* right = makeLine(DockAreaRight, {60, 100}, 40, 200);
    LineDock* top = makeLine(DockAreaTop, {100, 30}, 20, 80);
    LineDock* bottom = makeLine(DockAreaBottom, {100, 30}, 20, 80);
    layout()->insertLineDock(-1, DockAreaLeft, left);
    layout()->insertLineDock(-1, DockAreaRight, right);
    // Bottom is inserted before top on purpose: the two share ring 1, and the flat index has to
    // follow the order within the ring, not the order of insertion.
    layout()->insertLineDock(-1, DockAreaBottom, bottom);
    layout()->insertLineDock(-1, DockAreaTop, top);
    ASSERT_EQ(layout()->count(), 4);
    // Within a ring: top, left, right, bottom.
    const QWidget* expected[] = {left, right, top, bottom};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(layout()->itemAt(i)->widget(), expected[i]) << i;
    EXPECT_EQ(layout()->indexOf(bottom), 3);

    // takeAt hands the layout item to the caller, as Qt layouts do, so the unique_ptr frees it.
    // The line widget itself is not deleted with the item.
    std::unique_ptr<QLayoutItem> taken(layout()->takeAt(1));
    EXPECT_EQ(taken->widget(), right);
    EXPECT_EQ(layout()->ringCount(), 2); // the left line keeps ring 0
    // Taking right has shifted nothing before it, so left is still at index 0. It is the last line
    // of ring 0, and removing it makes the ring disappear.
    taken.reset(layout()->takeAt(0));
    EXPECT_EQ(taken->widget(), left);
    ASSERT_EQ(layout()->ringCount(), 1); // ring 0 is gone, ring 1 is ring 0
    EXPECT_EQ(at(DockAreaTop, 0), top);
    EXPECT_EQ(at(DockAreaBottom, 0), bottom);
    EXPECT_EQ(layout()->takeAt(5), nullptr);
    // Both lines have left the layout but still exist as widgets, so the test deletes them itself.
    delete left;
    delete right;
}

TEST_F(Rings, RemovingTheLastWidgetOfALineDropsTheLineAndItsRing)
{
    LineDock* first = makeLine(DockAreaLeft, {60, 100}, 40, 200);
    LineDock* second = makeLine(DockAreaTop, {100, 30}, 20, 80);
    layout()->insertLineDock(-1, DockAreaLeft, first);
    layout()->insertLineDock(-1, DockAreaTop, second);
    QPointer<LineDock> watch(first);
    // The widget goes to the caller, while the line, now empty, takes itself out of the window.
    std::unique_ptr<QWidget> widget(first->removeWidget(0));
    // The ring is gone at once, before any posted event runs, and the top line moves from ring 1
    // to ring 0. Only the deletion of the line object waits for the event below.
    EXPECT_EQ(layout()->ringCount(), 1);
    EXPECT_EQ(at(DockAreaTop, 0), second);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

// Each line adds its minimum thickness in one direction, while its minimum length only competes
// with what it encloses. The preferred thicknesses of 60 and 30 do not enter the sum.
TEST_F(Rings, MinimumSizeAddsTheRingsAroundTheCentralMinimum)
{
    auto* central = new QWidget;
    central->setMinimumSize(200, 150);
    window.setCentralWidget(central);
    // Ring 0: left (min 40 x 100) and right (min 50 x 120); ring 1: top (min 300 x 20).
    layout()->insertLineDock(-1, DockAreaLeft, makeLine(DockAreaLeft, {60, 100}, 40, 200));
    layout()->insertLineDock(-1, DockAreaRight, makeLine(DockAreaRight, {60, 120}, 50, 200));
    layout()->insertLineDock(-1, DockAreaTop, makeLine(DockAreaTop, {300, 30}, 20, 80));
    // The status bar lies outside the rings, so its height is added last, on top of the 170.
    auto* bar = new QStatusBar;
    window.setStatusBar(bar);
    // Innermost first: (max(200, 300), 150 + 20), then (300 + 40 + 50, max(170, 120)).
    EXPECT_EQ(layout()->minimumSize(), QSize(390, 170 + bar->height()));
}

TEST_F(Rings, PlainWidgetsLieOutsideTheLines)
{
    QWidget* topBar = DockingTest::barWidget(40);
    window.addWidget(DockAreaTop, topBar);
    LineDock* left = makeLine(DockAreaLeft, {60, 100}, 40, 200);
    layout()->insertLineDock(-1, DockAreaLeft, left);
    window.show();
    layout()->setGeometry(window.rect());
    // Plain widgets have rings of their own, counted apart from the line rings.
    EXPECT_EQ(layout()->plainRingCount(), 1);
    EXPECT_EQ(topBar->geometry(), QRect(0, 0, 800, 40));
    // The bar takes rows 0..39, so the lines start at 40 and the left line is 600 - 40 = 560 high.
    EXPECT_EQ(layout()->getLineArea(), QRect(QPoint(0, 40), QPoint(799, 599)));
    EXPECT_EQ(left->geometry(), QRect(0, 40, 60, 560));
    EXPECT_EQ(layout()->count(), 1); // plain widgets are not line slots
}

TEST_F(Rings, CentralWidgetIsReplacedAndAGoneWidgetLeavesNoItemBehind)
{
    QPointer<QWidget> first = new QWidget;
    window.setCentralWidget(first);
    auto* second = new QWidget;
    window.setCentralWidget(second);
    EXPECT_EQ(window.centralWidget(), second);
    // Replacing the central widget only schedules the old one for deletion; the pointer clears
    // once the event is delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    window.setCentralWidget(nullptr);
    EXPECT_EQ(window.centralWidget(), nullptr);

    auto* central = new QWidget;
    window.setCentralWidget(central);
    QWidget* topBar = DockingTest::barWidget(40);
    window.addWidget(DockAreaTop, topBar);
    // Both widgets are deleted without telling the window first, so the layout has to notice their
    // end and drop its entries for them.
    delete central;
    delete topBar;
    EXPECT_EQ(window.centralWidget(), nullptr);
    EXPECT_EQ(layout()->plainRingCount(), 0);
    layout()->setGeometry(window.rect()); // must not touch the dead widgets
}

TEST_F(Rings, StyleChangeIsAnnouncedAndToolBarChangeOnlyAsksForGeometry)
{
    LineDock* left = makeLine(DockAreaLeft, {60, 100}, 40, 200);
    layout()->insertLineDock(-1, DockAreaLeft, left);
    window.show();
    auto* app = qobject_cast<QorvaApplication*>(QCoreApplication::instance());
    // The signal belongs to the application class, so this test needs a QorvaApplication as the
    // running instance and stops here with any other.
    ASSERT_TRUE(app);
    QSignalSpy styleSpy(app, &QorvaApplication::styleChanged);
    QEvent style(QEvent::StyleChange);
    // sendEvent returns after the event has been handled, so the signal can be counted directly.
    QCoreApplication::sendEvent(&window, &style);
    EXPECT_EQ(styleSpy.count(), 1);

    QEvent toolBar(QEvent::ToolBarChange);
    QCoreApplication::sendEvent(&window, &toolBar);
    // The line and the window both have to stay visible after the event, so it must not toggle
    // anything off.
    EXPECT_TRUE(left->isVisible());
    EXPECT_TRUE(window.isVisible());
}

} // namespace

namespace {

TEST(SideOptions, ChangesThroughTheWindowReachEveryLineOfThatSide)
{
    QorvaMainWindow window;
    window.setGeometry(0, 0, 600, 400);
    auto* first = new LineDock(DockAreaLeft);
    first->addWidget(DockingTest::sizedWidget({60, 100}, {40, 100}, {200, QWIDGETSIZE_MAX}));
    auto* second = new LineDock(DockAreaLeft);
    second->addWidget(DockingTest::sizedWidget({60, 100}, {40, 100}, {200, QWIDGETSIZE_MAX}));
    window.dockLayout()->insertLineDock(-1, DockAreaLeft, first);
    window.dockLayout()->insertLineDock(-1, DockAreaLeft, second);
    // Set after both lines are in place, so the change has to reach lines that already exist. The
    // inner line is checked, which rules out that only ring 0 is updated, and the right side must
    // stay unaffected.
    window.leftSideOptions().setSBAllwaysVisible(true);
    EXPECT_TRUE(second->lineLayout()->dockSideOptions().SBAllwaysVisible());
    EXPECT_FALSE(window.rightSideOptions().SBAllwaysVisible());

    // The option keeps the scroll bar of a line that does not overflow.
    second->lineLayout()->setGeometry(QRect(0, 0, 60, 400));
    // The item is 100 long in a line of 400, so the overflow is 100 - 400 = -300; a negative value
    // means spare room.
    EXPECT_EQ(second->lineLayout()->lastOverflow(), -300);
    EXPECT_FALSE(second->lineLayout()->lineScrollBar()->isHidden());
    // The bar is shown but has nothing to scroll, so its range is empty.
    EXPECT_EQ(second->lineLayout()->lineScrollBar()->maximum(), 0);
}

} // namespace
