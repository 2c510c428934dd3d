// A whole window as the application builds it: a top bar, two left lines,
// a bottom line and a central widget; the user drags the left splitter, then
// drags a dock over the left edge and drops it there.
#include "gui/docking/LineDock.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/Overlay.h"
#include "gui/docking/QorvaMainWindow.h"
#include "gui/docking/tests/DockingTestSupport.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qorva::GUI;

namespace {

LineDock* leftLine()
{
    auto* line = new LineDock(DockAreaLeft);
    line->addWidget(DockingTest::sizedWidget({90, 150}, {40, 150}, {250, QWIDGETSIZE_MAX}));
    return line;
}

TEST(DockingEndToEnd, SplitterDragAndADroppedDockMakingANewOutermostLine)
{
    QorvaMainWindow window;
    window.setGeometry(0, 0, 1200, 800);
    auto* central = new QWidget;
    central->setMinimumSize(300, 200);
    window.setCentralWidget(central);
    window.addWidget(DockAreaTop, DockingTest::barWidget(40));
    LineDock* outer = leftLine();
    LineDock* inner = leftLine();
    auto* bottom = new LineDock(DockAreaBottom);
    bottom->addWidget(DockingTest::sizedWidget({200, 60}, {200, 30}, {QWIDGETSIZE_MAX, 200}));
    MainDockLayout* layout = window.dockLayout();
    layout->insertLineDock(-1, DockAreaLeft, outer);
    layout->insertLineDock(-1, DockAreaLeft, inner);
    layout->insertLineDock(-1, DockAreaBottom, bottom);
    window.show();
    QCoreApplication::processEvents();
    layout->activate();
    ASSERT_EQ(layout->ringCount(), 3);
    ASSERT_EQ(outer->geometry(), QRect(0, 40, 90, 760));
    ASSERT_EQ(inner->geometry(), QRect(94, 40, 90, 760));
    // Central 300 x 200, bottom 30 high, two left lines 40 wide, the bar 40.
    EXPECT_EQ(window.minimumSize(), QSize(380, 270));

    // Drag the outer line's splitter (columns 90..93) by 60, then far past
    // its maximum of 250: the second step waits.
    QWindow* handle = window.windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(91, 400));
    QTest::mouseMove(handle, QPoint(151, 400));
    EXPECT_EQ(outer->width(), 150);
    QTest::mouseMove(handle, QPoint(300, 400));
    EXPECT_EQ(outer->width(), 150);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(300, 400));
    layout->invalidate();
    layout->activate();
    EXPECT_EQ(outer->width(), 150);
    EXPECT_EQ(inner->x(), 154);
    EXPECT_EQ(central->x(), 248);

    // A dock of two widgets dragged over the left edge.
    auto* dragged = new DockingTest::TestFloatingLine;
    QWidget* first = DockingTest::sizedWidget({60, 100}, {40, 100}, {200, QWIDGETSIZE_MAX});
    QWidget* second = DockingTest::sizedWidget({60, 100}, {40, 100}, {200, QWIDGETSIZE_MAX});
    dragged->addWidget(first);
    dragged->addWidget(second);
    dragged->setGeometry(700, 300, 60, 200);
    dragged->show();
    dragged->dragTo(window.mapToGlobal(QPoint(3, 400)));
    const ActiveDock& active = BaseDock::sDockList.activeDock();
    ASSERT_EQ(active.dock(), &window);
    auto* options = dynamic_cast<QorvaMainWindow::Options*>(active.options().get());
    ASSERT_TRUE(options);
    EXPECT_EQ(options->area, DockAreaLeft);
    EXPECT_EQ(options->line, 0);
    EXPECT_EQ(options->rect, QRect(QPoint(0, 40), QPoint(9, 799)));
    EXPECT_TRUE(window.overlay()->isVisible());
    EXPECT_EQ(window.overlay()->geometry(), options->rect);

    dragged->drop();
    EXPECT_FALSE(window.overlay()->isVisible());
    QCoreApplication::processEvents();
    layout->activate();
    ASSERT_EQ(layout->ringCount(), 4);
    auto* added = qobject_cast<LineDock*>(layout->lineItem(DockAreaLeft, 0)->widget());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->indexOf(first), 0);
    EXPECT_EQ(added->indexOf(second), 1);
    EXPECT_EQ(layout->lineItem(DockAreaLeft, 1)->widget(), outer);
    EXPECT_EQ(added->x(), 0);
    EXPECT_EQ(outer->x(), added->width() + 4);
    EXPECT_EQ(dragged->count(), 0);
    EXPECT_EQ(window.minimumSize(), QSize(420, 270));
    delete dragged;
}

} // namespace
