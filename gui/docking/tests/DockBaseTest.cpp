// The docking base: the overlay's show and hide rules, the registry's zone
// search (never into the dragged dock, outer docks first, later windows
// otherwise), activation order, drop and the active dock's lifetime.
#include "gui/docking/BaseDock.h"
#include "gui/docking/DockList.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/Overlay.h"
#include "gui/docking/QorvaMainWindow.h"
#include "gui/docking/tests/DockingTestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace Qorva::GUI;

namespace {

// A dock that takes tool palettes over its whole rectangle and records drops.
class TestDock : public BaseDock
{
public:
    explicit TestDock(QWidget* parent = nullptr) : BaseDock(parent, parent ? Qt::WindowFlags() : Qt::Window)
    {
    }
    fDockType GetDockType() const override { return DockTypeTakesToolPalettes; }
    void addItem(QObject* dropped, PDockOptions options) override
    {
        droppedObject = dropped;
        droppedZone = options ? options->rect : QRect();
    }

    QObject* droppedObject = nullptr;
    QRect droppedZone;
};

DockList& registry()
{
    return BaseDock::sDockList;
}

TEST(DockOverlay, InvalidZoneMovesTheOverlayButLeavesItHidden)
{
    TestDock dock;
    dock.resize(200, 100);
    dock.show();
    dock.updateRect(QRect(10, 20, 0, 5));
    EXPECT_FALSE(dock.overlay()->isVisible());
    EXPECT_EQ(dock.overlay()->pos(), QPoint(10, 20));
    dock.updateRect(QRect(10, 20, 50, 30));
    EXPECT_TRUE(dock.overlay()->isVisible());
    EXPECT_EQ(dock.overlay()->geometry(), QRect(10, 20, 50, 30));
    EXPECT_EQ(dock.overlay()->rectangle(), QRect(0, 0, 50, 30));
    dock.clearRect();
    EXPECT_FALSE(dock.overlay()->isVisible());
    EXPECT_FALSE(dock.overlay()->geometry().isValid());
}

TEST(DockOverlay, AreasAndGlobalMovableSwitch)
{
    TestDock dock;
    EXPECT_TRUE(dock.isAreaAllowed(DockAreaBottom));
    dock.setAlloweedArea(DockAreaLeft | DockAreaRight);
    EXPECT_TRUE(dock.isAreaAllowed(DockAreaRight | DockAreaTop));
    EXPECT_FALSE(dock.isAreaAllowed(DockAreaTop));
    EXPECT_TRUE(Docking::isGlobalMovable());
    Docking::setGlobalMovable(false);
    EXPECT_FALSE(Docking::isGlobalMovable());
    Docking::setGlobalMovable(true);
}

TEST(DockRegistry, DocksRegisterForTheirWholeLife)
{
    auto dock = std::make_unique<TestDock>();
    BaseDock* raw = dock.get();
    EXPECT_TRUE(registry().findDock(raw));
    dock.reset();
    EXPECT_FALSE(registry().findDock(raw));
}

TEST(DockRegistry, DraggedDockNeverGetsAZoneFromItselfOrItsContents)
{
    DockingTest::TestFloatingLine floating;
    floating.setGeometry(100, 100, 200, 200);
    auto* inside = new TestDock(&floating);
    inside->setGeometry(0, 0, 200, 200);
    floating.show();
    const QPoint point = floating.mapToGlobal(QPoint(50, 50));

    EXPECT_EQ(registry().findDockPanel(point, nullptr, DockTypeTakesToolPalettes, DockAreaAll).dock(),
              inside);
    EXPECT_FALSE(registry().findDockPanel(point, &floating, DockTypeTakesToolPalettes, DockAreaAll).isSet());
}

TEST(DockRegistry, OuterDockKeepsItsZoneOverNestedDocksAndLaterWindowsWinOtherwise)
{
    QorvaMainWindow window;
    window.setGeometry(0, 0, 400, 300);
    window.setCentralWidget(new QWidget);
    auto* nested = new TestDock(&window);
    nested->setGeometry(0, 0, 100, 100);
    window.show();
    window.dockLayout()->activate();
    const QPoint point = window.mapToGlobal(QPoint(20, 50)); // in the left new-line strip

    ActiveDock found = registry().findDockPanel(point, nullptr, DockTypeTakesToolPalettes, DockAreaAll);
    EXPECT_EQ(found.dock(), &window);

    // Two unrelated windows: the later one in the list wins until the
    // earlier one is activated.
    TestDock first, second;
    for (TestDock* w : {&first, &second}) {
        w->setGeometry(600, 100, 100, 100);
        w->show();
    }
    QCoreApplication::processEvents();
    const QPoint over = first.mapToGlobal(QPoint(50, 50));
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&second, &activate);
    EXPECT_EQ(registry().docks().last(), &second);
    EXPECT_EQ(registry().findDockPanel(over, nullptr, DockTypeTakesToolPalettes, DockAreaAll).dock(),
              &second);
    QCoreApplication::sendEvent(&first, &activate);
    EXPECT_EQ(registry().docks().last(), &first);
    EXPECT_EQ(registry().findDockPanel(over, nullptr, DockTypeTakesToolPalettes, DockAreaAll).dock(), &first);

    // A dock inside the main window keeps its place when activated.
    const int index = registry().docks().indexOf(nested);
    QCoreApplication::sendEvent(nested, &activate);
    EXPECT_EQ(registry().docks().indexOf(nested), index);
}

TEST(DockRegistry, KindsAndAreasFilterTheDocks)
{
    TestDock dock;
    dock.setGeometry(600, 400, 100, 100);
    dock.show();
    const QPoint point = dock.mapToGlobal(QPoint(10, 10));
    EXPECT_FALSE(registry().findDockPanel(point, nullptr, DockTypeTakesPanelGroups, DockAreaAll).isSet());
    dock.setAlloweedArea(DockAreaLeft);
    EXPECT_FALSE(registry().findDockPanel(point, nullptr, DockTypeTakesToolPalettes, DockAreaTop).isSet());
    EXPECT_TRUE(registry().findDockPanel(point, nullptr, DockTypeTakesToolPalettes, DockAreaLeft).isSet());
}

TEST(DockRegistry, ZoneIsShownReplacedDroppedAndClearedWithItsDock)
{
    DockingTest::TestFloatingLine floating;
    auto target = std::make_unique<TestDock>();
    target->setGeometry(300, 300, 120, 80);
    target->show();
    const QPoint point = target->mapToGlobal(QPoint(10, 10));

    floating.dragTo(point);
    ASSERT_EQ(registry().activeDock().dock(), target.get());
    EXPECT_TRUE(target->overlay()->isVisible());
    floating.dragTo(QPoint(-5000, -5000)); // nowhere: the zone goes away
    EXPECT_FALSE(registry().activeDock().isSet());
    EXPECT_FALSE(target->overlay()->isVisible());

    floating.dragTo(point);
    floating.drop();
    EXPECT_EQ(target->droppedObject, &floating);
    EXPECT_EQ(target->droppedZone, QRect(0, 0, 120, 80));
    EXPECT_FALSE(registry().activeDock().isSet());
    EXPECT_FALSE(target->overlay()->isVisible());

    floating.dragTo(point);
    ASSERT_TRUE(registry().activeDock().isSet());
    target.reset();
    EXPECT_FALSE(registry().activeDock().isSet());
    floating.drop(); // without an active dock it only resets
}

} // namespace

namespace {

TEST(MouseGrabHandOver, NewWidgetHoldsTheMouseUntilTheButtonComesUp)
{
    QWidget widget;
    widget.resize(50, 50);
    widget.show();
    SetMouseGrabberWidget(&widget);
    EXPECT_EQ(QWidget::mouseGrabber(), &widget);
    QMouseEvent move(QEvent::MouseMove, QPoint(5, 5), QPoint(5, 5), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &move);
    EXPECT_EQ(QWidget::mouseGrabber(), &widget);
    QMouseEvent release(QEvent::MouseButtonRelease, QPoint(5, 5), QPoint(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &release);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

} // namespace
