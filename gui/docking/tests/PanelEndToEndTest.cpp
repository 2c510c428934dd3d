// A window as an application would arrange it: two panel groups on the right
// (three panels), a floating group and a tool palette on the left. The user
// drags one tab off into a floating window and opens the minimised group by
// double-clicking its header; the arrangement is saved as "Edit", everything
// is moved about, and loading "Edit" puts it all back.
#include "gui/docking/DockPanel.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/DockPanelGroupLayout.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/QorvaMainWindow.h"
#include "gui/docking/TabBar.h"
#include "gui/docking/ToolPalette.h"
#include "gui/docking/tests/DockingTestSupport.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace Qorva::GUI;
using DockingTest::contentPanel;

namespace {

void settle(QorvaMainWindow& window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    window.dockLayout()->activate();
}

// Where a panel stands and how, as the user would describe it.
struct PanelState
{
    fDockArea area;
    bool floating;
    QStringList groupMates;
    bool visible;
    bool current;
    bool minimized;
    QSize sizeHint;

    bool operator==(const PanelState& o) const
    {
        return area == o.area && floating == o.floating && groupMates == o.groupMates &&
               visible == o.visible && current == o.current && minimized == o.minimized &&
               sizeHint == o.sizeHint;
    }
};

std::ostream& operator<<(std::ostream& os, const PanelState& s)
{
    return os << "area " << int(s.area) << (s.floating ? " floating" : "") << " with "
              << qPrintable(s.groupMates.join(QLatin1Char(','))) << (s.visible ? " visible" : " hidden")
              << (s.current ? " current" : "") << (s.minimized ? " minimised" : "") << " hint "
              << s.sizeHint.width() << "x" << s.sizeHint.height();
}

PanelState stateOf(QorvaMainWindow& window, DockPanel* panel)
{
    PanelState s{};
    DockPanelGroup* group = panel->Group();
    if (!group) return s;
    QWidget* holder = group->parentWidget();
    s.floating = qobject_cast<FloatingDock*>(holder) != nullptr;
    s.area = s.floating ? DockAreaNone : window.dockLayout()->widgetArea(holder);
    for (int i = 0; i < group->count(); ++i)
        s.groupMates << group->groupLayout()->panelAt(i)->IdString();
    s.visible = panel->visibleFlag();
    s.current = panel->isActive();
    s.minimized = group->isMinimized();
    s.sizeHint = panel->sizeHint();
    return s;
}

TEST(PanelEndToEnd, TabTornOffAndMinimisedGroupOpenedAreRestoredFromTheSavedWorkspace)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QSettings settings(folder.filePath(QStringLiteral("larkfen.ini")), QSettings::IniFormat);
    QorvaMainWindow window;
    window.setSettings(&settings);
    window.setGeometry(0, 0, 1000, 700);
    window.setCentralWidget(new QWidget);

    auto* tools = new ToolPalette("tools", &window);
    tools->addAction(QStringLiteral("Brush"));
    tools->addAction(QStringLiteral("Stamp"));
    window.addToolPalette(DockAreaLeft, tools);
    DockPanel* layers = contentPanel("layers", QStringLiteral("Layers"), QSize(220, 180), &window);
    DockPanel* history = contentPanel("history", QStringLiteral("History"), QSize(220, 160), &window);
    DockPanel* info = contentPanel("info", QStringLiteral("Info"), QSize(220, 120), &window);
    DockPanel* navigator = contentPanel("navigator", QStringLiteral("Navigator"), QSize(200, 140), &window);
    layers->Group()->addDockPanel(history);
    window.addDockPanel(DockAreaRight, layers);
    window.addDockPanel(DockAreaRight, info);
    info->Group()->setMinimized(true);
    // A line made with two groups at once starts at its minimum thickness;
    // the user would have widened it.
    qobject_cast<LineDock*>(layers->Group()->parentWidget())->setSizeHint(QSize(240, 600));
    auto* floating = new FloatingDock(&window);
    floating->addWidget(navigator->Group());
    floating->setGeometry(400, 150, 210, 170);
    window.show();
    floating->show();
    settle(window);
    ASSERT_EQ(layers->Group()->parentWidget(), info->Group()->parentWidget());
    ASSERT_TRUE(info->Group()->isMinimized());

    // Drag the "History" tab down out of its tab bar and let go over the
    // middle of the window, away from every drop zone.
    QWindow* handle = window.windowHandle();
    TabBar* tabs = layers->Group()->groupLayout()->tabBar();
    const QPoint tab = window.mapFromGlobal(tabs->mapToGlobal(tabs->tabRect(1).center()));
    history->setSizeHint(QSize(230, 150));
    QTest::mousePress(handle, Qt::LeftButton, {}, tab);
    EXPECT_TRUE(history->isActive());
    QTest::mouseMove(handle, tab + QPoint(0, 10));
    EXPECT_EQ(history->Group(), layers->Group());
    QTest::mouseMove(handle, tab + QPoint(-40, 60));
    auto* torn = qobject_cast<FloatingDock*>(history->Group()->parentWidget());
    ASSERT_NE(torn, nullptr);
    QTest::mouseMove(handle, QPoint(500, 400));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(500, 400));
    settle(window);
    EXPECT_EQ(qobject_cast<FloatingDock*>(history->Group()->parentWidget()), torn);
    EXPECT_FALSE(torn->dragging);
    EXPECT_TRUE(layers->isActive());

    // Double-click the minimised group's header, left of its buttons.
    DockPanelGroup* infoGroup = info->Group();
    const QPoint header = window.mapFromGlobal(infoGroup->mapToGlobal(QPoint(20, 6)));
    QTest::mouseDClick(handle, Qt::LeftButton, {}, header);
    settle(window);
    EXPECT_FALSE(infoGroup->isMinimized());
    EXPECT_EQ(info->Group()->parentWidget(), layers->Group()->parentWidget()) << "a double click is no drag";

    navigator->hide();
    const std::vector<DockPanel*> all{layers, history, info, navigator};
    std::map<DockPanel*, PanelState> saved;
    for (DockPanel* panel : all)
        saved[panel] = stateOf(window, panel);
    const QRect tornGeometry = torn->geometry();
    window.saveWorkSpace(QStringLiteral("Edit"));

    // Everything moves: one left group, the palette in a new bottom line.
    auto* merged = layers->Group();
    for (DockPanel* panel : {history, info, navigator})
        merged->addDockPanel(panel);
    window.addDockPanelGroupInNewLine(DockAreaLeft, merged);
    navigator->show();
    info->hide();
    merged->SetCurrentTab(navigator);
    merged->setMinimized(true);
    window.addToolPaletteInNewLine(DockAreaBottom, tools);
    settle(window);
    EXPECT_TRUE(window.findChildren<FloatingDock*>().isEmpty()) << "emptied floating windows went";
    for (DockPanel* panel : all)
        ASSERT_FALSE(stateOf(window, panel) == saved[panel]) << qPrintable(panel->IdString());

    std::vector<ToolPalette*> palettes{tools};
    window.loadWorkSpace(QStringLiteral("Edit"), const_cast<DockPanel**>(all.data()), int(all.size()),
                         palettes.data(), int(palettes.size()));
    settle(window);
    for (DockPanel* panel : all)
        EXPECT_EQ(stateOf(window, panel), saved[panel]) << qPrintable(panel->IdString());
    EXPECT_EQ(window.dockLayout()->widgetArea(tools->parentWidget()), DockAreaLeft);
    EXPECT_EQ(window.dockLayout()->count(), 2) << "the left and the right line only";
    auto* restoredTorn = qobject_cast<FloatingDock*>(history->Group()->parentWidget());
    ASSERT_NE(restoredTorn, nullptr);
    EXPECT_EQ(restoredTorn->geometry(), tornGeometry);
    EXPECT_TRUE(restoredTorn->isVisible());
    EXPECT_TRUE(navigator->Group()->parentWidget()->isHidden()) << "its only panel is hidden";
    EXPECT_TRUE(layers->widget()->isVisible());
}

} // namespace
