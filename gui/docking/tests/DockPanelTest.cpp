// Dock panels and their groups: visibility, widgets and sizes, tabs and the
// current panel, the header buttons and sizes, the header and tab gestures,
// and the panel-group branches of the lines and the main window.
#include "gui/docking/DockPanel.h"
#include "gui/docking/DockPanelGroup.h"
#include "gui/docking/DockPanelGroupLayout.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/LineDockLayout.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/QorvaMainWindow.h"
#include "gui/docking/TabBar.h"
#include "gui/docking/ToolPalette.h"
#include "gui/docking/tests/DockingTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>

using namespace Qorva::GUI;
using DockingTest::contentPanel;

namespace {

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void send(QObject* target, QEvent::Type type, const QPoint& local, const QPoint& global,
          Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// A main window with one right line holding `count` panels in one group.
struct GroupInWindow
{
    explicit GroupInWindow(int count, QSize size = QSize(200, 150))
    {
        window.setGeometry(0, 0, 900, 700);
        window.setCentralWidget(new QWidget);
        const char* ids[] = {"one", "two", "three", "four"};
        for (int i = 0; i < count; ++i) {
            panels[i] = contentPanel(ids[i], QString::fromLatin1(ids[i]).toUpper(), size, &window);
            if (i == 0)
                group = panels[0]->Group();
            else
                group->addDockPanel(panels[i]);
        }
        window.addDockPanelGroup(DockAreaRight, group);
        window.show();
        QCoreApplication::processEvents();
        window.dockLayout()->activate();
        layout()->activate();
    }

    DockPanelGroupLayout* layout() const { return group->groupLayout(); }
    LineDock* line() const { return qobject_cast<LineDock*>(group->parentWidget()); }

    QorvaMainWindow window;
    DockPanel* panels[4] = {};
    QPointer<DockPanelGroup> group;
};

TEST(DockPanel, NewPanelSitsAloneInAHiddenGroupUntilItsWidgetShowsTheTabAndTheLine)
{
    QWidget holder;
    auto* panel = new DockPanel("solo", &holder);
    DockPanelGroup* group = panel->Group();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->count(), 1);
    EXPECT_TRUE(group->isHidden());
    EXPECT_FALSE(panel->isVisible()) << "no widget yet";
    EXPECT_EQ(group->groupLayout()->visibleCount(), 0);

    LineDock line(DockAreaLeft, &holder);
    line.addWidget(group);
    line.hide();
    holder.show();
    auto* content = new QWidget;
    content->resize(120, 80);
    EXPECT_EQ(panel->setWidget(content), nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(group->isHidden());
    EXPECT_FALSE(line.isHidden());
    EXPECT_EQ(content->parentWidget(), group);
    EXPECT_EQ(group->currentIndex(), 0);
    EXPECT_TRUE(panel->isActive());
}

TEST(DockPanel, HidingTheOnlyPanelHidesTheGroupAndRemovingTheLastDeletesItLaterOutOfItsLine)
{
    GroupInWindow w(1);
    LineDock* line = w.line();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->lineLayout()->myDockType(), DockTypeTakesPanelGroups);
    w.panels[0]->hide();
    EXPECT_TRUE(w.group->isHidden());
    EXPECT_FALSE(w.panels[0]->toggleViewAction()->isChecked());
    w.panels[0]->toggleViewAction()->trigger();
    EXPECT_FALSE(w.group->isHidden());

    QWidget* content = w.panels[0]->widget();
    EXPECT_EQ(w.group->removeDockPanel(5), nullptr);
    EXPECT_EQ(w.group->removeDockPanel(0), w.panels[0]);
    EXPECT_EQ(w.panels[0]->Group(), nullptr);
    EXPECT_EQ(content->parentWidget(), nullptr);
    EXPECT_FALSE(w.group.isNull()) << "deleted later";
    flushDeletes();
    EXPECT_TRUE(w.group.isNull());
    EXPECT_EQ(w.window.dockLayout()->count(), 0) << "the emptied line left the window";
    delete content;
}

TEST(DockPanel, SetWidgetOfTheSameWidgetReturnsNullAndANewOneTakesItsAdjustedSize)
{
    QWidget holder;
    DockPanel* panel = contentPanel("p", QStringLiteral("P"), QSize(150, 90), &holder);
    QWidget* first = panel->widget();
    EXPECT_EQ(panel->sizeHint(), QSize(150, 90));
    panel->setSizeHint(QSize(130, 70));
    EXPECT_EQ(panel->setWidget(first), nullptr);
    EXPECT_EQ(panel->sizeHint(), QSize(130, 70)) << "the remembered size stays";

    auto* second = new QWidget;
    second->setMinimumSize(60, 50);
    second->resize(300, 300);
    EXPECT_EQ(panel->setWidget(second), first);
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_TRUE(first->isHidden());
    EXPECT_EQ(panel->sizeHint(), second->size());
    delete first;
}

TEST(DockPanel, NegativeSizeHintForgetsTheRememberedSizeAndTheHintIsBoundedByTheMaximum)
{
    QWidget holder;
    DockPanel* panel = contentPanel("p", QStringLiteral("P"), QSize(150, 90), &holder);
    panel->widget()->setMaximumSize(400, 100);
    panel->setSizeHint(QSize(500, 500));
    EXPECT_EQ(panel->sizeHint(), QSize(400, 100));
    panel->setSizeHint(QSize(-1, 40));
    EXPECT_FALSE(panel->hasSavedSize());
    panel->widget()->resize(170, 95);
    EXPECT_EQ(panel->sizeHint(), QSize(170, 95));
    EXPECT_EQ(panel->minimumSize(), QSize(40, 30));

    DockPanel bare("bare", &holder);
    EXPECT_EQ(bare.sizeHint(), QSize(0, 0));
    EXPECT_EQ(bare.minimumSize(), QSize(0, 0));
    EXPECT_EQ(bare.maximumSize(), QSize(0, 0));
}

TEST(PanelGroupLayout, FirstShownPanelIsCurrentWithTheTabBarHiddenAndTheSecondShowsIt)
{
    GroupInWindow w(1);
    TabBar* tabs = w.layout()->tabBar();
    EXPECT_EQ(w.group->currentIndex(), 0);
    EXPECT_TRUE(tabs->isHidden());
    EXPECT_TRUE(tabs->testAttribute(Qt::WA_TransparentForMouseEvents));

    w.group->addDockPanel(contentPanel("more", QStringLiteral("More"), QSize(200, 150), &w.window));
    EXPECT_FALSE(tabs->isHidden());
    EXPECT_FALSE(tabs->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(w.group->currentIndex(), 0);
    EXPECT_EQ(w.group->tabText(1), QStringLiteral("More"));
}

struct HideCase
{
    int current;
    int hidden;
    const char* expectedCurrent;
};

void PrintTo(const HideCase& c, std::ostream* os)
{
    *os << "current " << c.current << ", hidden " << c.hidden;
}

class HidingTabs : public ::testing::TestWithParam<HideCase>
{
};

TEST_P(HidingTabs, TheRightNeighbourOrTheNewLastTabBecomesCurrent)
{
    const HideCase c = GetParam();
    GroupInWindow w(3);
    w.panels[c.current]->SetCurrentTab();
    ASSERT_EQ(w.group->currentIndex(), c.current);
    w.panels[c.hidden]->hide();
    ASSERT_EQ(w.layout()->visibleCount(), 2);
    const DockPanel* current = nullptr;
    for (DockPanel* panel : w.panels)
        if (panel && panel->isActive()) current = panel;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->IdString(), QString::fromLatin1(c.expectedCurrent));
    EXPECT_EQ(w.layout()->tabBar()->currentIndex(), w.group->currentIndex());
    EXPECT_TRUE(w.panels[c.hidden]->widget()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(ThreeTabs, HidingTabs,
                         ::testing::Values(HideCase{1, 1, "three"}, HideCase{0, 0, "two"},
                                           HideCase{2, 2, "two"}, HideCase{2, 0, "three"}));

TEST(PanelGroupLayout, HidingEveryTabHidesTheGroupAndShowingOneBringsItBack)
{
    GroupInWindow w(2);
    w.panels[0]->hide();
    EXPECT_FALSE(w.group->isHidden());
    EXPECT_TRUE(w.layout()->tabBar()->isHidden()) << "one panel left";
    w.panels[1]->hide();
    EXPECT_TRUE(w.group->isHidden());
    EXPECT_EQ(w.group->currentIndex(), -1);
    w.panels[1]->show();
    EXPECT_FALSE(w.group->isHidden());
    EXPECT_EQ(w.group->currentIndex(), 0);
}

TEST(PanelGroupLayout, CloseButtonStandsThreePixelsInsideTheRightMarginOnlyWithOnePanel)
{
    GroupInWindow w(1);
    w.panels[0]->setCloseButtonVisible(true);
    w.layout()->invalidate();
    w.layout()->activate();
    QToolButton* close = w.layout()->closeButton();
    EXPECT_FALSE(close->isHidden());
    EXPECT_TRUE(close->isEnabled());
    // Margin 1, then 3 pixels: the button's last column is width - 5.
    EXPECT_EQ(close->geometry().right(), w.group->width() - 5);
    const QRect minimise = w.layout()->minimizeButton()->geometry();
    EXPECT_EQ(minimise.right(), close->geometry().left() - 4);

    close->click();
    EXPECT_FALSE(w.panels[0]->visibleFlag());
    w.panels[0]->show();
    auto* second = contentPanel("second", QStringLiteral("Second"), QSize(200, 150), &w.window);
    second->setCloseButtonVisible(true);
    w.group->addDockPanel(second);
    w.layout()->activate();
    EXPECT_TRUE(close->isHidden());
    EXPECT_TRUE(w.layout()->tabBar()->tabUsesCloseButton(1));
}

TEST(PanelGroupLayout, ButtonsTallerThanTheTabBarRaiseTheHeaderAndAreCentredInIt)
{
    GroupInWindow w(2);
    QToolButton* minimise = w.layout()->minimizeButton();
    QToolButton* menu = w.layout()->menuButton();
    const int tabHeight = w.layout()->tabBar()->sizeHint().height();
    QPixmap tall(tabHeight + 10, tabHeight + 10);
    tall.fill(Qt::darkGray);
    minimise->setIcon(QIcon(tall));
    minimise->setIconSize(tall.size());
    w.layout()->invalidate();
    w.layout()->activate();
    const int header = minimise->sizeHint().height();
    ASSERT_GT(header, tabHeight);
    ASSERT_LT(menu->sizeHint().height(), header);
    const int top = 1;
    EXPECT_EQ(minimise->geometry().top(), top);
    EXPECT_EQ(menu->geometry().top(), top + (header - menu->sizeHint().height()) / 2);
    EXPECT_EQ(w.panels[0]->widget()->geometry().top(), top + header);
    EXPECT_EQ(w.group->sizeHint().height(), header + w.panels[0]->sizeHint().height() + 2);
}

TEST(PanelGroupLayout, MinimisedGroupIsAsHighAsItsHeaderUntilATabIsSelected)
{
    GroupInWindow w(2);
    const QSize header = w.layout()->sizeHint() - QSize(0, w.panels[0]->sizeHint().height());
    w.group->setMinimized(true);
    EXPECT_TRUE(w.group->isMinimized());
    EXPECT_EQ(w.group->maximumHeight(), header.height());
    EXPECT_EQ(w.layout()->maximumSize().height(), header.height());
    w.layout()->activate();
    EXPECT_TRUE(w.panels[0]->widget()->isHidden());

    w.group->SetCurrentTab(1);
    EXPECT_FALSE(w.group->isMinimized());
    EXPECT_GT(w.group->maximumHeight(), header.height());
}

TEST(PanelGroupLayout, HeaderDragOf25PixelsDoesNothingAnd26DetachesTheGroup)
{
    GroupInWindow w(1);
    LineDock* line = w.line();
    const QPoint press = w.group->mapToGlobal(QPoint(30, 5));
    send(w.group, QEvent::MouseButtonPress, QPoint(30, 5), press, Qt::LeftButton, Qt::LeftButton);
    send(w.group, QEvent::MouseMove, QPoint(45, 15), press + QPoint(15, 10), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(w.group->parentWidget(), line);
    send(w.group, QEvent::MouseMove, QPoint(46, 15), press + QPoint(16, 10), Qt::NoButton, Qt::LeftButton);
    auto* floating = qobject_cast<FloatingDock*>(w.group->parentWidget());
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(floating->dragging);
    EXPECT_NEAR(floating->windowOpacity(), 0.75, 0.01);
    floating->releaseMouse();
}

TEST(PanelGroupLayout, NoHeaderDragWhileDocksMayNotBeMoved)
{
    GroupInWindow w(1);
    Docking::setGlobalMovable(false);
    const QPoint press = w.group->mapToGlobal(QPoint(30, 5));
    QMouseEvent down(QEvent::MouseButtonPress, QPoint(30, 5), press, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w.group, &down);
    EXPECT_FALSE(down.isAccepted()) << "passed on to the line";
    send(w.group, QEvent::MouseMove, QPoint(130, 5), press + QPoint(100, 0), Qt::NoButton, Qt::LeftButton);
    Docking::setGlobalMovable(true);
    EXPECT_EQ(w.group->parentWidget(), w.line());
}

TEST(PanelGroupLayout, DetachingANarrowerGroupKeepsTheCursorsRelativePosition)
{
    GroupInWindow w(1, QSize(120, 100));
    // The line is wider than the group wants: stretch it.
    w.window.dockLayout()->activate();
    w.group->resize(400, w.group->height());
    const QSize hint = w.group->sizeHint();
    ASSERT_LT(hint.width(), 400);
    const QPoint origin = w.group->mapToGlobal(QPoint(0, 0));
    const QPoint press = origin + QPoint(300, 5);
    const QPoint to = press + QPoint(40, 30);
    w.group->detach(to, press);
    auto* floating = qobject_cast<FloatingDock*>(w.group->parentWidget());
    ASSERT_NE(floating, nullptr);
    const int frame = floating->style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth);
    const int left = static_cast<int>(press.x() - hint.width() * (300.0 / 400.0));
    EXPECT_EQ(floating->geometry().topLeft(), QPoint(left + 40 - frame, origin.y() + 30 - frame));
    floating->releaseMouse();
}

TEST(PanelGroupLayout, TabDragLeavesTheTabBarOnlyBeyondItsBand)
{
    GroupInWindow w(2);
    TabBar* tabs = w.layout()->tabBar();
    ASSERT_FALSE(tabs->isHidden());
    w.panels[1]->SetCurrentTab();
    const QRect bar(tabs->mapToGlobal(QPoint(0, 0)), tabs->size());
    const QPoint press = tabs->mapToGlobal(tabs->tabRect(1).center());
    auto move = [&](const QPoint& global) {
        send(tabs, QEvent::MouseMove, tabs->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton);
    };
    send(tabs, QEvent::MouseButtonPress, tabs->mapFromGlobal(press), press, Qt::LeftButton, Qt::LeftButton);
    move(QPoint(bar.right() + 25, press.y()));
    move(QPoint(bar.left() - 25, press.y()));
    move(QPoint(press.x(), bar.bottom() + 15));
    move(QPoint(press.x(), bar.top() - 15));
    EXPECT_EQ(w.panels[1]->Group(), w.group.data());
    move(QPoint(press.x(), bar.bottom() + 16));
    DockPanelGroup* torn = w.panels[1]->Group();
    ASSERT_NE(torn, w.group.data());
    auto* floating = qobject_cast<FloatingDock*>(torn->parentWidget());
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->parentWidget(), &w.window);
    EXPECT_EQ(w.group->count(), 1);
    EXPECT_TRUE(tabs->isHidden());
    floating->releaseMouse();
}

TEST(PanelGroupLayout, TearingTheLastTabOutOfAFloatingWindowPutsItInANewWindowOfTheMainWindow)
{
    QorvaMainWindow window;
    window.show();
    DockPanel* panel = contentPanel("a", QStringLiteral("A"), QSize(100, 80), &window);
    QPointer<FloatingDock> old = new FloatingDock(&window);
    old->addWidget(panel->Group());
    old->show();
    QPointer<DockPanelGroup> oldGroup = panel->Group();
    oldGroup->startDrag(QPoint(60, 70), QPoint(40, 40), 0);
    flushDeletes();
    EXPECT_TRUE(oldGroup.isNull());
    EXPECT_TRUE(old.isNull()) << "the emptied window went";
    auto* now = qobject_cast<FloatingDock*>(panel->Group()->parentWidget());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->parentWidget(), &window);
    EXPECT_TRUE(now->isVisible());
    now->releaseMouse();
}

TEST(PanelLines, GroupInsertedAfterAPaletteMakesTheLineKindTwo)
{
    QorvaMainWindow window;
    ToolPalette palette("tools");
    palette.addAction(QStringLiteral("A"));
    window.addToolPalette(DockAreaLeft, &palette);
    auto* line = qobject_cast<LineDock*>(palette.parentWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetDockType(), DockTypeTakesToolPalettes);
    DockPanel* panel = contentPanel("p", QStringLiteral("P"), QSize(100, 80), &window);
    panel->setAllowedAreas(DockAreaLeft | DockAreaRight);
    window.addDockPanel(DockAreaLeft, panel);
    EXPECT_EQ(panel->Group()->parentWidget(), line);
    EXPECT_EQ(line->GetDockType(), DockTypeTakesPanelGroups);
    EXPECT_EQ(line->allowedAreas(), fDockArea(DockAreaLeft | DockAreaRight) & palette.allowedAreas());
    window.removeToolPalette(&palette);
}

TEST(PanelLines, NewLineAndRemovalGoThroughTheMainWindow)
{
    QorvaMainWindow window;
    DockPanel* first = contentPanel("a", QStringLiteral("A"), QSize(100, 80), &window);
    DockPanel* second = contentPanel("b", QStringLiteral("B"), QSize(100, 80), &window);
    window.addDockPanel(DockAreaRight, first);
    window.addDockPanelInNewLine(DockAreaRight, second);
    EXPECT_EQ(window.dockLayout()->ringCount(), 2);
    EXPECT_NE(first->Group()->parentWidget(), second->Group()->parentWidget());
    QPointer<DockPanelGroup> group = second->Group();
    window.removeDockPanel(second);
    EXPECT_EQ(second->Group(), nullptr);
    flushDeletes();
    EXPECT_TRUE(group.isNull());
    EXPECT_EQ(window.dockLayout()->count(), 1);
    delete second->setWidget(nullptr);
}

TEST(PanelLines, FloatingDockWithOneGroupDragsAsKindThreeWithTwoAsTwo)
{
    QWidget holder;
    FloatingDock floating(&holder);
    DockPanel* first = contentPanel("a", QStringLiteral("A"), QSize(100, 80), &holder);
    floating.addWidget(first->Group());
    EXPECT_EQ(floating.dragType(), fDockType(DockTypeTakesPanelGroups | DockTypePanelGroup));
    DockPanel* second = contentPanel("b", QStringLiteral("B"), QSize(100, 80), &holder);
    floating.addWidget(second->Group());
    EXPECT_EQ(floating.dragType(), fDockType(DockTypeTakesPanelGroups));
}

TEST(PanelLines, ADroppedFloatingGroupMergesItsPanelsIntoTheTargetGroup)
{
    GroupInWindow w(1);
    QWidget holder;
    auto* floating = new FloatingDock(&holder);
    DockPanel* a = contentPanel("a", QStringLiteral("A"), QSize(100, 80), &w.window);
    DockPanel* b = contentPanel("b", QStringLiteral("B"), QSize(100, 80), &w.window);
    a->Group()->addDockPanel(b);
    QPointer<DockPanelGroup> dropped = a->Group();
    floating->addWidget(dropped);
    w.group->addItem(floating, PDockOptions());
    EXPECT_EQ(w.group->count(), 3);
    EXPECT_EQ(a->Group(), w.group.data());
    EXPECT_EQ(w.group->indexOf(b), 2);
    flushDeletes();
    EXPECT_TRUE(dropped.isNull());
    delete floating;
}

} // namespace
