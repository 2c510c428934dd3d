// Floating docks: borders and header, resizing against the limits, fitting
// to the contents, events handed to the main window, the drag through the
// dock registry and the drop that merges the window into a line; and the
// palette branches of the line docks and the main window.
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/Overlay.h"
#include "gui/docking/QorvaMainWindow.h"
#include "gui/docking/StyleOptionToolPalette.h"
#include "gui/docking/ToolPalette.h"
#include "gui/docking/tests/DockingTestSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStatusTipEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qorva::GUI;

namespace {

ToolPalette* palette(const char* id, int buttons = 2)
{
    auto* p = new ToolPalette(id);
    for (int i = 0; i < buttons; ++i)
        p->addWidget(DockingTest::fixedWidget({26, 26}));
    return p;
}

void send(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, {});
    QApplication::sendEvent(target, &event);
}

TEST(FloatingDockBorders, SidesUnderAPoint)
{
    FloatingDock dock;
    dock.resize(200, 300);
    ASSERT_EQ(dock.frameWidth, 3);
    const std::pair<QPoint, int> cases[] = {{{3, 4}, 3},      {{199, 150}, 4}, {{100, 150}, 0}, {{0, 150}, 1},
                                            {{100, 2}, 2},    {{100, 297}, 8}, {{195, 0}, 6},   {{0, 295}, 9},
                                            {{199, 299}, 12}, {{200, 150}, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(int(dock.inSizingBorder(c.first)), c.second) << c.first.x() << "," << c.first.y();
    // The header strip: 17 pixels under the 3-pixel frame.
    EXPECT_TRUE(dock.inHeader({100, 3}));
    EXPECT_TRUE(dock.inHeader({100, 19}));
    EXPECT_FALSE(dock.inHeader({100, 20}));
    EXPECT_FALSE(dock.inHeader({100, 2}));
}

TEST(FloatingDockBorders, PressAwayFromBordersAndHeaderStartsNothing)
{
    FloatingDock dock;
    dock.resize(200, 300);
    send(&dock, QEvent::MouseButtonPress, {100, 150}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(int(dock.resizeSides), 0);
    EXPECT_FALSE(dock.dragging);
    send(&dock, QEvent::MouseButtonPress, {100, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(dock.dragging);
    EXPECT_NEAR(dock.windowOpacity(), 0.75, 0.01);
    send(&dock, QEvent::MouseButtonRelease, {100, 10}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(dock.dragging);
    EXPECT_DOUBLE_EQ(dock.windowOpacity(), 1.0);
}

// One plain widget at least 80 wide: the window is at least 86 wide.
class FloatingResize : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dock.addWidget(DockingTest::sizedWidget({100, 200}, {80, 100}, {400, 800}, Qt::Vertical));
        dock.show();
        QCoreApplication::processEvents();
        dock.setGeometry(200, 100, 106, 300);
    }

    FloatingDock dock;
};

TEST_F(FloatingResize, LeftResizeStoppedByTheMinimumPutsTheCursorBack)
{
    ASSERT_EQ(dock.minimumWidth(), 86);
    const QPoint press = dock.mapToGlobal(QPoint(1, 150));
    send(&dock, QEvent::MouseButtonPress, {1, 150}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(int(dock.resizeSides), 1);
    const QPoint to = press + QPoint(50, 0);
    QMouseEvent move(QEvent::MouseMove, dock.mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&dock, &move);
    EXPECT_EQ(dock.geometry(), QRect(220, 100, 86, 300));
    // Stopped after 20 of the 50 pixels: 30 back to the left.
    EXPECT_EQ(dock.lastGlobalPos, to - QPoint(30, 0));
    EXPECT_EQ(QCursor::pos(), to - QPoint(30, 0));
}

TEST_F(FloatingResize, TopEdgeLetsTheFirstItemsTakeTheChangeBottomTheLast)
{
    auto drag = [this](QPoint local, QPoint by) {
        send(&dock, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
        const QPoint to = dock.mapToGlobal(local) + by;
        QMouseEvent move(QEvent::MouseMove, dock.mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&dock, &move);
        send(&dock, QEvent::MouseButtonRelease, dock.mapFromGlobal(to), Qt::LeftButton, Qt::NoButton);
    };
    drag({50, 1}, {0, -20});
    EXPECT_TRUE(dock.lineLayout()->isStartFirst());
    EXPECT_EQ(dock.geometry(), QRect(200, 80, 106, 320));
    drag({50, 319}, {0, 10});
    EXPECT_FALSE(dock.lineLayout()->isStartFirst());
    EXPECT_EQ(dock.geometry(), QRect(200, 80, 106, 330));
}

// Contents wanting 2000 pixels: nine tenths of the screen's available height
// (540 on the offscreen screen of 600; 900 under the 1000-pixel screen that
// the X run gives).
TEST(FloatingDockFit, TallContentsTakeNineTenthsOfTheScreen)
{
    FloatingDock dock;
    dock.addWidget(DockingTest::sizedWidget({100, 2000}, {100, 100}, {100, 5000}, Qt::Vertical));
    dock.show();
    QCoreApplication::processEvents();
    dock.adjustSize();
    const int available = dock.screen()->availableGeometry().height();
    EXPECT_EQ(dock.height(), available * 9 / 10);
    EXPECT_EQ(dock.width(), 106);
    if (qEnvironmentVariableIsSet("LARKFEN_EXPECT_FIT_HEIGHT")) {
        EXPECT_EQ(dock.height(), qEnvironmentVariableIntValue("LARKFEN_EXPECT_FIT_HEIGHT"));
    }
}

class EventRecorder : public QWidget
{
public:
    std::vector<QEvent::Type> seen;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ContextMenu || event->type() == QEvent::StatusTip)
            seen.push_back(event->type());
        return QWidget::event(event);
    }
};

TEST(FloatingDockEvents, ContextMenusAndStatusTipsReachTheParentWindow)
{
    EventRecorder parent;
    auto* dock = new FloatingDock(&parent);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5));
    QStatusTipEvent tip(QStringLiteral("tip"));
    EXPECT_TRUE(QApplication::sendEvent(dock, &menu));
    EXPECT_TRUE(QApplication::sendEvent(dock, &tip));
    EXPECT_EQ(parent.seen, (std::vector<QEvent::Type>{QEvent::ContextMenu, QEvent::StatusTip}));
    FloatingDock orphan;
    EXPECT_TRUE(QApplication::sendEvent(&orphan, &menu));
}

// A main window with one left line holding palette A, and a floating dock
// holding palettes B and C outside the window.
class FloatingDrop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setGeometry(0, 0, 600, 500);
        window.setCentralWidget(DockingTest::sizedWidget({300, 300}, {100, 100}, {5000, 5000}));
        a = palette("A");
        window.insertToolPalette(DockAreaLeft, a, -1, -1);
        window.show();
        QCoreApplication::processEvents();
        window.dockLayout()->activate();
        floating = new FloatingDock(&window);
        b = palette("B");
        c = palette("C");
        floating->addWidget(b);
        floating->addWidget(c);
        floating->setGeometry(650, 100, 40, 200);
        floating->show();
        QCoreApplication::processEvents();
    }

    QorvaMainWindow window;
    ToolPalette* a = nullptr;
    ToolPalette* b = nullptr;
    ToolPalette* c = nullptr;
    QPointer<FloatingDock> floating;
};

TEST_F(FloatingDrop, DraggedDockIsNeverItsOwnTarget)
{
    EXPECT_EQ(int(floating->GetDockType()), 4);
    EXPECT_EQ(int(floating->dragType()), 4);
    emit floating->showDockZone(floating->mapToGlobal(QPoint(20, 190)), floating->dragType(),
                                floating->allowedAreas());
    EXPECT_FALSE(BaseDock::sDockList.activeDock().isSet());
}

TEST_F(FloatingDrop, DragShowsTheZoneAndReleaseMergesInOrder)
{
    auto* line = qobject_cast<LineDock*>(a->parentWidget());
    ASSERT_NE(line, nullptr);
    send(floating, QEvent::MouseButtonPress, {20, 8}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(floating->dragging);
    // Palette A fills the line. Over its first 12 pixels, below the main
    // window's top strip and between its new-line strips along the line's
    // two edges: insert before A.
    ASSERT_GE(line->width(), 28);
    ASSERT_EQ(a->y(), 0);
    const QPoint target = line->mapToGlobal(QPoint(13, 11));
    QMouseEvent move(QEvent::MouseMove, floating->mapFromGlobal(target), target, Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(floating, &move);
    EXPECT_EQ(BaseDock::sDockList.activeDock().dock(), line);
    EXPECT_TRUE(line->overlay()->isVisible());
    send(floating, QEvent::MouseButtonRelease, floating->mapFromGlobal(target), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(line->indexOf(b), 0);
    EXPECT_EQ(line->indexOf(c), 1);
    EXPECT_EQ(line->indexOf(a), 2);
    EXPECT_EQ(b->orientation(), Qt::Vertical);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(floating.isNull());
}

TEST(PaletteLines, InsertingTwiceOnTheLeftUsesOneLineOfKindFour)
{
    QorvaMainWindow window;
    ToolPalette* first = palette("A");
    ToolPalette* second = palette("B");
    window.insertToolPalette(DockAreaLeft, first, -1, -1);
    window.insertToolPalette(DockAreaLeft, second, -1, -1);
    EXPECT_EQ(window.dockLayout()->ringCount(), 1);
    auto* line = qobject_cast<LineDock*>(first->parentWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(second->parentWidget(), line);
    EXPECT_EQ(int(line->GetDockType()), 4);
    EXPECT_EQ(first->orientation(), Qt::Vertical);
    StyleOptionToolPalette option;
    first->initStyleOption(&option);
    EXPECT_EQ(int(option.fDockArea), int(DockAreaLeft));

    window.addToolPaletteInNewLine(DockAreaLeft, second);
    EXPECT_EQ(window.dockLayout()->ringCount(), 2);
    EXPECT_NE(second->parentWidget(), line);
}

TEST(PaletteLines, PalettesNarrowTheAllowedSidesAndStayPinned)
{
    LineDock line(DockAreaTop);
    line.addWidget(DockingTest::fixedWidget({40, 30}));
    ToolPalette* p = palette("P");
    p->setAllowedAreas(DockAreaTop | DockAreaBottom);
    line.addWidget(p);
    EXPECT_EQ(int(line.allowedAreas()), int(DockAreaTop | DockAreaBottom));
    EXPECT_EQ(p->orientation(), Qt::Horizontal);
    line.show();
    QCoreApplication::processEvents();
    line.lineLayout()->setupGeom();
    ASSERT_EQ(line.lineLayout()->records().size(), 2u);
    EXPECT_TRUE(line.lineLayout()->records()[1].pinned);
    // A palette's preferred size is its own, not its current size.
    EXPECT_EQ(line.lineLayout()->records()[1].hint, p->sizeHint());
}

TEST(PaletteLines, SavedUnderItsItemIndexAndRestoredByIdentifier)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("l.ini")), QSettings::IniFormat);
    {
        LineDock line(DockAreaTop);
        line.addWidget(DockingTest::fixedWidget({40, 30}));
        line.addWidget(palette("Tools"));
        line.saveState(settings);
    }
    EXPECT_EQ(settings.value(QStringLiteral("LineDock/size")).toInt(), 2);
    EXPECT_EQ(settings.value(QStringLiteral("LineDock/2/ToolPalette/IdString")).toString(),
              QStringLiteral("Tools"));
    EXPECT_FALSE(settings.contains(QStringLiteral("LineDock/1/ToolPalette/IdString")));

    LineDock elsewhere(DockAreaLeft);
    ToolPalette* tools = palette("Tools");
    elsewhere.addWidget(tools);
    ToolPalette* other = palette("Other");
    std::vector<DockPanel*> panels;
    std::vector<ToolPalette*> candidates{other, tools};
    LineDock restored(DockAreaTop);
    restored.restoreState(settings, panels, candidates);
    EXPECT_EQ(tools->parentWidget(), &restored);
    EXPECT_EQ(tools->orientation(), Qt::Horizontal);
    EXPECT_EQ(candidates, std::vector<ToolPalette*>{other});
    delete other;
}

// Saved while floating, restored while the palette sits in a left line: it
// moves into the floating window, which takes the saved geometry and shows.
TEST(PaletteLines, FloatingBlockRestoresItsPaletteAndGeometry)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("f.ini")), QSettings::IniFormat);
    QRect saved;
    {
        FloatingDock dock;
        dock.addWidget(palette("Tools"));
        dock.show();
        QCoreApplication::processEvents();
        dock.setGeometry(300, 120, 40, 150);
        saved = dock.geometry();
        dock.saveState(settings);
    }
    EXPECT_TRUE(settings.contains(QStringLiteral("FloatingDock/Geometry")));
    EXPECT_EQ(settings.value(QStringLiteral("FloatingDock/1/ToolPalette/IdString")).toString(),
              QStringLiteral("Tools"));

    QorvaMainWindow window;
    ToolPalette* tools = palette("Tools");
    window.insertToolPalette(DockAreaLeft, tools, -1, -1);
    std::vector<DockPanel*> panels;
    std::vector<ToolPalette*> candidates{tools};
    FloatingDock restored(&window);
    restored.restoreState(settings, panels, candidates);
    EXPECT_EQ(tools->parentWidget(), &restored);
    EXPECT_TRUE(candidates.empty());
    EXPECT_TRUE(restored.isVisible());
    EXPECT_EQ(restored.geometry().topLeft(), saved.topLeft());
    EXPECT_EQ(window.dockLayout()->ringCount(), 0);
}

TEST(PaletteLines, ReplacePutsTheNewPaletteWhereTheOldStood)
{
    LineDock line(DockAreaTop);
    ToolPalette* before = palette("Before");
    ToolPalette* old = palette("Old");
    line.addWidget(before);
    line.addWidget(old);
    line.show();
    ToolPalette replacement("New");
    Docking::Replace(replacement, *old);
    EXPECT_EQ(line.indexOf(&replacement), 1);
    EXPECT_TRUE(old->isHidden());
    line.removeWidget(&replacement);
}

} // namespace
