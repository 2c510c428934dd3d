// The palette button's delayed menu, driven by real presses: the timer, the
// menu's place by orientation and screen edge, clicks before the delay and
// the entries reaching the palette.
#include "gui/docking/ToolPaletteButton.h"
#include "gui/docking/ToolPalette.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qorva::GUI;

namespace {

// A palette with one plain action and one action with a two-entry menu.
class DelayedMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QSignalSpy stores signal arguments as QVariant, so the pointer type must be a registered
        // meta type before a spy can hand a QAction* back through value<QAction*>().
        qRegisterMetaType<QAction*>();
        plain = palette.addAction(QStringLiteral("Plain"));
        withMenu = new QAction(QStringLiteral("Menu"), &palette);
        menu.addAction(QStringLiteral("First"));
        second = menu.addAction(QStringLiteral("Second"));
        // The menu is attached before the action is added, so the palette creates its button for
        // an action that already has a menu.
        withMenu->setMenu(&menu);
        palette.addAction(withMenu);
        palette.setMovable(false);
    }

    // Yields null when the action has no widget or its widget is of another class; the tests
    // dereference the result directly.
    ToolPaletteButton* button(QAction* action) const
    {
        return qobject_cast<ToolPaletteButton*>(palette.widgetForAction(action));
    }

    // Shows the palette at a global position and forces the layout, so that button rectangles read
    // afterwards are final and can serve for expected menu positions.
    void place(QPoint topLeft)
    {
        palette.move(topLeft);
        palette.show();
        QCoreApplication::processEvents();
        palette.layout()->activate();
    }

    // Holds the menu button down until the menu shows; returns where it
    // showed, closing it at once (the entry `choose`, when given, is taken).
    QPoint holdForMenu(QAction* choose = nullptr)
    {
        // This value remains if the menu never shows, so a failed popup cannot pass for a real
        // position.
        QPoint shown(-1, -1);
        QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&] {
            // aboutToShow is emitted before the menu has its final place. The zero timer defers
            // reading the position, and closing, until the menu's own events run.
            QTimer::singleShot(0, &menu, [&] {
                shown = menu.pos();
                if (choose) choose->trigger();
                menu.close();
            });
        });
        // The spy exists before the press, and its wait() runs the event loop that the popup timer
        // needs. Two seconds is the upper limit, not the expected delay.
        QSignalSpy hidden(&menu, &QMenu::aboutToHide);
        QTest::mousePress(button(withMenu), Qt::LeftButton);
        EXPECT_NE(button(withMenu)->popupTimerId(), 0);
        EXPECT_TRUE(hidden.wait(2000));
        // The lambda refers to locals of this call. Left connected, it would write through dead
        // references when a test calls this method a second time, as the vertical one does.
        QObject::disconnect(&menu, &QMenu::aboutToShow, &menu, nullptr);
        QTest::mouseRelease(button(withMenu), Qt::LeftButton);
        return shown;
    }

    ToolPalette palette{"P"};
    QMenu menu;
    QAction* plain = nullptr;
    QAction* withMenu = nullptr;
    QAction* second = nullptr;
};

TEST_F(DelayedMenu, PlainButtonStartsNoTimerAndKeepsTheDelayedMode)
{
    place({100, 100});
    EXPECT_EQ(button(withMenu)->popupMode(), QToolButton::DelayedPopup);
    EXPECT_FALSE(button(plain)->hasMenu());
    QTest::mousePress(button(plain), Qt::LeftButton);
    EXPECT_EQ(button(plain)->popupTimerId(), 0);
    QTest::mouseRelease(button(plain), Qt::LeftButton);
}

TEST_F(DelayedMenu, HorizontalOpensOnePixelBelowTheBottomLeftCorner)
{
    place({100, 100});
    ToolPaletteButton* b = button(withMenu);
    // QRect::bottomLeft() is the last row inside the rectangle, so the added pixel gives the first
    // row below. A button 30 high has its bottom at 29 and the menu at 30.
    const QPoint expected = b->mapToGlobal(b->rect().bottomLeft()) + QPoint(0, 1);
    EXPECT_EQ(holdForMenu(), expected);
    EXPECT_FALSE(b->isDown());
}

TEST_F(DelayedMenu, HorizontalOpensAboveWhenTheScreenEndsBelow)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    place({100, screen.height() - 60});
    ToolPaletteButton* b = button(withMenu);
    const QSize sh = menu.sizeHint();
    // The menu goes up by its own height from the button's top, then down by the same one pixel: a
    // top at global y 700 and a menu 50 high give 651.
    const QPoint expected = b->mapToGlobal(QPoint(0, -sh.height())) + QPoint(0, 1);
    EXPECT_EQ(holdForMenu(), expected);
}

TEST_F(DelayedMenu, VerticalOpensAtTheTopRightCornerOrToTheLeft)
{
    palette.setOrientation(Qt::Vertical);
    place({100, 100});
    ToolPaletteButton* b = button(withMenu);
    // For a button 30 wide with its corner at global (100, 100), topRight() is (129, 100) and the
    // menu is expected at (129, 101).
    EXPECT_EQ(holdForMenu(), b->mapToGlobal(b->rect().topRight()) + QPoint(0, 1));

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Leaves about ten pixels to the right of the palette, so the menu has to open on the left,
    // its full width away from the button's left edge.
    place({screen.right() - palette.width() - 10, 100});
    const QPoint left = b->mapToGlobal(QPoint(-menu.sizeHint().width(), 0)) + QPoint(0, 1);
    EXPECT_EQ(holdForMenu(), left);
}

TEST_F(DelayedMenu, ReleaseBeforeTheDelayTriggersTheDefaultActionOnly)
{
    place({100, 100});
    QSignalSpy triggered(withMenu, &QAction::triggered);
    QSignalSpy shown(&menu, &QMenu::aboutToShow);
    QTest::mouseClick(button(withMenu), Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
    // Lets events run for half a second, so that a timer left going after the release would have
    // the chance to open the menu.
    QTest::qWait(500);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(button(withMenu)->popupTimerId(), 0);
}

TEST_F(DelayedMenu, ChosenEntryReachesThePalette)
{
    place({100, 100});
    QSignalSpy reported(&palette, &ToolPalette::actionTriggered);
    // The entry is triggered while the menu is open, and the spy sits on the palette, so the
    // signal has to travel from the menu through the button to the palette.
    holdForMenu(second);
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(reported.at(0).at(0).value<QAction*>(), second);
}

TEST_F(DelayedMenu, ChangingTheDefaultActionMovesTheMenuConnection)
{
    ToolPaletteButton* b = button(withMenu);
    QMenu other;
    QAction* otherEntry = other.addAction(QStringLiteral("Other"));
    QAction replacement(QStringLiteral("Replacement"));
    replacement.setMenu(&other);
    b->setDefaultAction(&replacement);
    QSignalSpy reported(b, &QToolButton::triggered);
    // An entry of the former menu must no longer be relayed by the button, while an entry of the
    // new menu, below, is reported once.
    second->trigger();
    EXPECT_EQ(reported.count(), 0);
    otherEntry->trigger();
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(reported.at(0).at(0).value<QAction*>(), otherEntry);
    EXPECT_EQ(b->popupMode(), QToolButton::DelayedPopup);
}

} // namespace
