// The roll-up bar at the top of a window: the hover popup with its two
// timers, the swallowed first hover, outer buttons, disabling and the
// background, driven offscreen with QTest mouse moves.
#include "gui/kit/RollupBar.h"
#include "gui/kit/tests/KitTestSupport.h"
#include "pixels/testsupport/EventualAssert.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using Qorva::GUI::RollupBar;

namespace {

// A 300 x 200 window: the bar at the top holding a 40-pixel-high panel, and
// a filler below it where the mouse can rest outside bar and popup.
struct Window
{
    QWidget window;
    RollupBar* bar;
    QWidget* contents;
    QWidget* filler;

    Window()
    {
        window.resize(300, 200);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        contents = new QWidget;
        contents->setObjectName(QStringLiteral("panel"));
        contents->setFixedHeight(40);
        contents->setAutoFillBackground(true);
        QPalette pal = contents->palette();
        pal.setColor(QPalette::Window, QColor(0x30, 0x60, 0x90));
        contents->setPalette(pal);
        bar = new RollupBar(&window, Qt::TopToolBarArea, contents);
        bar->setObjectName(QStringLiteral("topRollup"));
        filler = new QWidget;
        layout->addWidget(bar);
        layout->addWidget(filler, 1);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QTimer* timer(const char* name) const { return bar->findChild<QTimer*>(QLatin1String(name)); }

    void moveTo(QWidget* target, QPoint pos)
    {
        QTest::mouseMove(target, pos);
        QCoreApplication::processEvents();
    }
    void moveOverBar()
    {
        // The bar shrinks when it rolls up: let the layout settle first.
        QCoreApplication::processEvents();
        moveTo(&window, bar->geometry().center());
        EXPECT_TRUE(bar->underMouse());
    }
    void moveOutside() { moveTo(&window, QPoint(150, 190)); }

    // Rolls up with the mouse away from the bar and lets the one swallowed
    // hover pass, so that the next hover pops up.
    void rollUpAndSpendTheSkippedHover()
    {
        moveOutside();
        bar->setExpanded(false);
        moveOverBar();
        EXPECT_FALSE(timer("showTimer")->isActive()) << "the first hover after rolling up is swallowed";
        moveOutside();
    }
};

} // namespace

TEST(RollupBar, RestingOnTheRolledUpBarPopsTheContentsUpBelowIt)
{
    Window w;
    w.rollUpAndSpendTheSkippedHover();
    EXPECT_FALSE(w.contents->isVisible());
    EXPECT_EQ(w.timer("showTimer")->interval(), 250);

    QElapsedTimer clock;
    clock.start();
    w.moveOverBar();
    ASSERT_TRUE(w.timer("showTimer")->isActive());
    ASSERT_EVENTUALLY(w.bar->popup()->isVisible(), 2000);
    EXPECT_GE(clock.elapsed(), 200);

    // Below the bar, at the bar's width, with the contents' height.
    const QRect expected(w.bar->mapToGlobal(QPoint(0, w.bar->height())), QSize(w.bar->width(), 40));
    EXPECT_EQ(w.bar->popup()->geometry(), expected);
    EXPECT_EQ(w.contents->parentWidget(), w.bar->popup());
    EXPECT_TRUE(w.contents->isVisible());
}

TEST(RollupBar, LeavingHidesThePopupLaterAndReenteringKeepsIt)
{
    Window w;
    w.rollUpAndSpendTheSkippedHover();
    w.moveOverBar();
    ASSERT_EVENTUALLY(w.bar->popup()->isVisible(), 2000);
    QTimer* hide = w.timer("hideTimer");
    EXPECT_EQ(hide->interval(), 350);

    // Into the popup, then out of both: the hide timer runs; back into the
    // popup within its time stops it.
    w.moveTo(w.bar->popup(), QPoint(10, 10));
    EXPECT_FALSE(hide->isActive());
    w.moveTo(w.bar->popup(), QPoint(10, 150));
    ASSERT_TRUE(hide->isActive());
    w.moveTo(w.bar->popup(), QPoint(10, 10));
    EXPECT_FALSE(hide->isActive());
    EXPECT_TRUE(w.bar->popup()->isVisible());

    // Out again, then back onto the bar itself: kept as well.
    w.moveTo(w.bar->popup(), QPoint(10, 150));
    ASSERT_TRUE(hide->isActive());
    w.moveTo(w.bar->popup(), w.bar->popup()->mapFromGlobal(w.bar->mapToGlobal(w.bar->rect().center())));
    EXPECT_FALSE(hide->isActive());
    EXPECT_TRUE(w.bar->popup()->isVisible());

    QElapsedTimer clock;
    clock.start();
    w.moveTo(w.bar->popup(), QPoint(10, 150));
    ASSERT_TRUE(hide->isActive());
    ASSERT_EVENTUALLY(!w.bar->popup()->isVisible(), 2000);
    EXPECT_GE(clock.elapsed(), 300);
}

TEST(RollupBar, RollingUpByTheButtonUnderTheMouseDoesNotPopUpAtOnce)
{
    Window w;
    QSignalSpy spy(w.bar, &RollupBar::expandChanged);
    QTest::mouseClick(w.bar->rollupButton(), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    // The mouse arrives on the bar again: swallowed.
    w.moveOutside();
    w.moveOverBar();
    EXPECT_FALSE(w.timer("showTimer")->isActive());
    // The next hover pops up.
    w.moveOutside();
    w.moveOverBar();
    EXPECT_TRUE(w.timer("showTimer")->isActive());
}

TEST(RollupBar, ExpandingTakesTheContentsBackFromThePopup)
{
    Window w;
    w.rollUpAndSpendTheSkippedHover();
    w.bar->showPopup();
    ASSERT_TRUE(w.bar->popup()->isVisible());
    w.bar->setExpanded(true);
    EXPECT_FALSE(w.bar->popup()->isVisible());
    EXPECT_EQ(w.contents->parentWidget(), w.bar);
    EXPECT_TRUE(w.contents->isVisible());
    // Expanded, hovering does nothing and showPopup is refused.
    w.bar->showPopup();
    EXPECT_FALSE(w.bar->popup()->isVisible());
}

namespace {

// The test resources hold a light up-arrow as ":/png/expand_to_top" and an
// orange down-arrow as ":/png/expand_to_bottom".
QRgb arrowColour(const QToolButton& button)
{
    return button.icon().pixmap(16).toImage().pixel(7, 8) & 0xFFFFFF;
}
const QRgb towardTheEdge = 0xF0F0F0, awayFromTheEdge = 0xFFA000;

} // namespace

TEST(RollupBar, ArrowsPointToTheEdgeWhileExpandedAndAwayWhileRolledUp)
{
    Window w;
    EXPECT_EQ(arrowColour(*w.bar->rollupButton()), towardTheEdge);
    w.bar->setExpanded(false);
    EXPECT_EQ(arrowColour(*w.bar->rollupButton()), awayFromTheEdge);

    // A single outer button follows the roll-up button's arrow.
    QToolButton single;
    w.bar->setOuterControl(&single, nullptr);
    EXPECT_EQ(arrowColour(single), awayFromTheEdge);
    w.bar->setExpanded(true);
    EXPECT_EQ(arrowColour(single), towardTheEdge);

    // Two outer buttons: the first rolls up, the second expands.
    QToolButton b1, b2;
    w.bar->setOuterControl(&b1, &b2);
    EXPECT_EQ(arrowColour(b1), towardTheEdge);
    EXPECT_EQ(arrowColour(b2), awayFromTheEdge);
}

TEST(RollupBar, OuterButtonsShowTheOneThatFitsTheState)
{
    Window w;
    QToolButton b1(&w.window), b2(&w.window);
    b1.show();
    b2.show();
    w.bar->setOuterControl(&b1, &b2);
    w.bar->setExpanded(true);
    EXPECT_TRUE(b1.isVisible());
    EXPECT_FALSE(b2.isVisible());
    EXPECT_FALSE(w.bar->rollupButton()->isVisible());
    EXPECT_EQ(b1.property("qorvaShape").toString(), "None");

    QTest::mouseClick(&b1, Qt::LeftButton);
    EXPECT_FALSE(w.bar->isExpanded());
    EXPECT_FALSE(b1.isVisible());
    EXPECT_TRUE(b2.isVisible());
    EXPECT_TRUE(w.bar->rollupButton()->isVisible());

    // With an outer control the popup lies over the bar.
    w.bar->showPopup();
    EXPECT_EQ(w.bar->popup()->geometry(), QRect(w.bar->mapToGlobal(QPoint(0, 0)), QSize(w.bar->width(), 40)));
    QTest::mouseClick(&b2, Qt::LeftButton);
    EXPECT_TRUE(w.bar->isExpanded());

    // Replacing the outer buttons disconnects the old ones.
    w.bar->setOuterControl(nullptr, nullptr);
    QTest::mouseClick(&b1, Qt::LeftButton);
    EXPECT_TRUE(w.bar->isExpanded());
}

TEST(RollupBar, DisablingRollupExpandsAndHidesTheControls)
{
    Window w;
    w.bar->setExpanded(false);
    QSignalSpy spy(w.bar, &RollupBar::expandChanged);
    w.bar->setEnableRollup(false);
    EXPECT_TRUE(w.bar->isExpanded());
    EXPECT_FALSE(w.bar->rollupButton()->isVisible());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toBool());

    // Single outer button: visible exactly while rolling up is enabled.
    QToolButton outer(&w.window);
    outer.show();
    w.bar->setOuterControl(&outer, nullptr);
    w.bar->setEnableRollup(false);
    EXPECT_FALSE(outer.isVisible());
    w.bar->setEnableRollup(true);
    EXPECT_TRUE(outer.isVisible());
}

TEST(RollupBar, SetExpandedWithTheCurrentStateStillSignals)
{
    Window w;
    QSignalSpy spy(w.bar, &RollupBar::expandChanged);
    w.bar->setExpanded(true);
    w.bar->setExpanded(true);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(1).at(0).toBool());
}

TEST(RollupBar, BackgroundFollowsTheStateAndFallsBackToTheSavedBrush)
{
    Window w;
    QToolButton* button = w.bar->rollupButton();
    const QBrush original = button->palette().brush(QPalette::Window);
    QPixmap rolled(4, 4);
    rolled.fill(Qt::red);
    w.bar->setBackgrounds(QPixmap(), rolled);
    EXPECT_FALSE(button->autoFillBackground());
    EXPECT_EQ(button->palette().brush(QPalette::Window), original);
    w.bar->setExpanded(false);
    EXPECT_TRUE(button->autoFillBackground());
    EXPECT_EQ(button->palette().brush(QPalette::Inactive, QPalette::Window).texture().toImage().pixel(0, 0),
              qRgb(255, 0, 0));
}

TEST(RollupBar, ReplacedContentsAreDeletedLater)
{
    Window w;
    QPointer<QWidget> old = w.contents;
    auto* next = new QWidget;
    w.bar->setContentsWidget(next);
    EXPECT_EQ(next->parentWidget(), w.bar);
    EXPECT_TRUE(next->isVisible());
    ASSERT_EVENTUALLY(old.isNull(), 5000);
    // The same contents again changes nothing.
    w.bar->setContentsWidget(next);
    EXPECT_TRUE(next->isVisible());
}

namespace {

// Counts the context-menu and status-tip events that reach the window.
class RecordingWindow : public QWidget
{
public:
    int contextMenus = 0, statusTips = 0;
    bool spontaneous = true;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ContextMenu || e->type() == QEvent::StatusTip) {
            (e->type() == QEvent::ContextMenu ? contextMenus : statusTips)++;
            spontaneous = e->spontaneous();
            return true;
        }
        return QWidget::event(e);
    }
};

} // namespace

TEST(RollupBar, PopupPassesContextMenusAndStatusTipsToTheWindow)
{
    RecordingWindow window;
    RollupBar bar(&window, Qt::TopToolBarArea, new QWidget);
    QStatusTipEvent tip(QStringLiteral("hint"));
    QCoreApplication::sendEvent(bar.popup(), &tip);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(3, 3), QPoint(103, 53));
    QCoreApplication::sendEvent(bar.popup(), &menu);
    EXPECT_EQ(window.statusTips, 1);
    EXPECT_EQ(window.contextMenus, 1);
    EXPECT_FALSE(window.spontaneous);
}
