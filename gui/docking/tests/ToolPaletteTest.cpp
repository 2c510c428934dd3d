// Tool palettes and their layout: allowed sides, items made from actions,
// the layout's sizes and placement, the settings block and the handle drag
// that tears a palette off into a floating dock.
#include "gui/docking/ToolPalette.h"
#include "gui/docking/BaseDock.h"
#include "gui/docking/FloatingDock.h"
#include "gui/docking/LineDock.h"
#include "gui/docking/StyleOptionToolPalette.h"
#include "gui/docking/ToolPaletteLayout.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qorva::GUI;

namespace {

// Returns a widget without a parent; it belongs to whoever takes it next, here a palette or a
// widget action. With minimum and maximum equal, the layout can neither stretch nor squeeze it,
// which keeps the expected numbers exact.
QWidget* fixed(int w, int h)
{
    auto* widget = new QWidget;
    widget->setFixedSize(w, h);
    return widget;
}

// Three fixed b x h widgets; frame 2 on every side.
std::unique_ptr<ToolPalette> threeWidgets(int b, int h, bool movable)
{
    auto palette = std::make_unique<ToolPalette>("P");
    palette->setMovable(movable);
    for (int i = 0; i < 3; ++i)
        palette->addWidget(fixed(b, h));
    return palette;
}

// Brings geometry up to date without waiting for a posted layout request. The widget must have a
// layout, since it is used without a check.
void settle(QWidget* widget)
{
    widget->show();
    QCoreApplication::processEvents();
    widget->layout()->activate();
}

TEST(ToolPalette, AllowedAreasAreMaskedAndSignalledOnlyOnAChange)
{
    ToolPalette palette("P");
    // Fifteen is the four side bits together, the state of a new palette.
    EXPECT_EQ(int(palette.allowedAreas()), 15);
    std::vector<int> emitted;
    QObject::connect(&palette, &ToolPalette::allowedAreasChanged,
                     [&emitted](fDockArea areas) { emitted.push_back(int(areas)); });
    // 0x1F is 31; the mask keeps the low four bits, which gives 15 again. The comparison has to
    // come after the masking, or this call would emit a signal.
    palette.setAllowedAreas(fDockArea(0x1F));
    EXPECT_EQ(int(palette.allowedAreas()), 15);
    EXPECT_TRUE(emitted.empty());
    // 0x13 is 16 + 3. The bit outside the mask is dropped, and the signal carries the stored 3,
    // not the 19 passed in.
    palette.setAllowedAreas(fDockArea(0x13));
    EXPECT_EQ(int(palette.allowedAreas()), 3);
    EXPECT_EQ(emitted, std::vector<int>{3});
    EXPECT_TRUE(palette.isAreaAllowed(DockAreaRight));
    // A query may name several sides. With 3 stored, neither top nor bottom is allowed, so the
    // answer is false.
    EXPECT_FALSE(palette.isAreaAllowed(DockAreaTop | DockAreaBottom));
}

TEST(ToolPalette, UnchangedSettersEmitNothing)
{
    // Without a registered type the spy could not record the style argument of the signal.
    qRegisterMetaType<Qt::ToolButtonStyle>();
    ToolPalette palette("P");
    QSignalSpy styles(&palette, &ToolPalette::toolButtonStyleChanged);
    QSignalSpy icons(&palette, &ToolPalette::iconSizeChanged);
    // Icon only is already the style of a new palette, so this call changes nothing and must stay
    // silent.
    palette.setToolButtonStyle(Qt::ToolButtonIconOnly);
    const QSize before = palette.iconSize();
    EXPECT_EQ(before, QSize(27, 27));
    // A size with a negative side is not valid and leaves the current one in place.
    palette.setIconSize(QSize(-1, 16));
    EXPECT_EQ(palette.iconSize(), before);
    EXPECT_EQ(styles.count(), 0);
    EXPECT_EQ(icons.count(), 0);

    palette.setToolButtonStyle(Qt::ToolButtonTextOnly);
    EXPECT_EQ(styles.count(), 1);
    // Buttons follow the palette's icon size and style.
    QAction* action = palette.addAction(QStringLiteral("A"));
    // The style was set before the button existed and the icon size after, so the checks below
    // cover both ways: values taken over on creation and values passed on later.
    palette.setIconSize(QSize(16, 16));
    auto* button = qobject_cast<QToolButton*>(palette.widgetForAction(action));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->iconSize(), QSize(16, 16));
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_EQ(button->property("qorvaShape").toString(), QStringLiteral("ToolType"));
}

// Three b x h items: minimum = hint = (3b + 4, h) in the layout; the palette
// adds its frame of 2; a movable palette starts its items after the handle.
TEST(ToolPaletteLayout, ThreeItemsWithAndWithoutHandle)
{
    // With these numbers the layout asks for 64 x 24 when fixed and 75 x 24 when movable; the
    // palette's frame makes that 68 x 28 and 79 x 28.
    const int b = 20, h = 24;
    for (bool movable : {false, true}) {
        auto palette = threeWidgets(b, h, movable);
        ToolPaletteLayout* layout = palette->paletteLayout();
        // The handle is 9 thick and is followed by the usual spacing of 2.
        const int handle = movable ? 9 + 2 : 0;
        EXPECT_EQ(layout->minimumSize(), QSize(3 * b + 4 + handle, h)) << movable;
        EXPECT_EQ(layout->sizeHint(), QSize(3 * b + 4 + handle, h)) << movable;
        // Along its direction the layout may grow to Qt's largest widget size, while its depth
        // stays that of the fixed items.
        EXPECT_EQ(layout->maximumSize(), QSize(16777215, h)) << movable;
        EXPECT_EQ(palette->sizeHint(), QSize(3 * b + 8 + handle, h + 4)) << movable;
        settle(palette.get());
        const QList<QAction*> actions = palette->actions();
        ASSERT_EQ(actions.size(), 3);
        // The items start at x 2, 24 and 46 in the fixed palette, and 11 further on, at 13, 35 and
        // 57, in the movable one.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(palette->widgetForAction(actions[i])->geometry(),
                      QRect(2 + handle + i * (b + 2), 2, b, h))
                << movable << " item " << i;
    }
}

TEST(ToolPaletteLayout, GlobalSwitchOffMakesNoPaletteMovable)
{
    auto palette = threeWidgets(20, 24, true);
    // The switch is shared by the whole process, so it is read under and then turned back on
    // within the test; left off, later tests that expect a handle would fail.
    Docking::setGlobalMovable(false);
    const QSize hint = palette->paletteLayout()->sizeHint();
    const bool movable = palette->isMovable();
    Docking::setGlobalMovable(true);
    EXPECT_FALSE(movable);
    // Three items of 20 and two spacings make 64. The 11 pixels for the handle are gone although
    // the palette itself was set movable.
    EXPECT_EQ(hint, QSize(64, 24));
}

// A hidden action leaves no gap; an invisible last item still lets the item
// before it count its spacing.
TEST(ToolPaletteLayout, HiddenActionsLeaveNoGap)
{
    const int b = 20, h = 24;
    auto palette = threeWidgets(b, h, false);
    settle(palette.get());
    const QList<QAction*> actions = palette->actions();
    ToolPaletteLayout* layout = palette->paletteLayout();

    actions[1]->setVisible(false);
    settle(palette.get());
    // Two items and the one spacing between them make 42; the hidden item adds neither its width
    // nor a spacing.
    EXPECT_EQ(layout->sizeHint(), QSize(2 * b + 2, h));
    EXPECT_TRUE(palette->widgetForAction(actions[1])->isHidden());
    // The third item moves from x 46 to 24, the place the hidden one had.
    EXPECT_EQ(palette->widgetForAction(actions[2])->x(), 2 + b + 2);

    actions[1]->setVisible(true);
    settle(palette.get());
    EXPECT_FALSE(palette->widgetForAction(actions[1])->isHidden());
    EXPECT_EQ(palette->widgetForAction(actions[2])->x(), 2 + 2 * (b + 2));

    actions[2]->setVisible(false);
    // Here the hint is 44 and not 42, because the second item is followed by the hidden last one
    // and keeps its spacing. No layout pass runs in between, so hiding the action must itself make
    // the cached size out of date.
    EXPECT_EQ(layout->sizeHint(), QSize(2 * b + 4, h));
}

TEST(ToolPaletteLayout, TwoSpacersShareSevenSparePixelsAsThreeAndFour)
{
    ToolPalette palette("P");
    palette.setMovable(false);
    palette.addWidget(fixed(20, 24));
    QAction* first = palette.addSpacer();
    palette.addWidget(fixed(20, 24));
    QAction* second = palette.addSpacer();
    QAction* last = palette.addWidget(fixed(20, 24));
    const QSize hint = palette.sizeHint();
    // Seven spare pixels do not divide evenly between two spacers: each gets 7 / 2 = 3, and the
    // remainder goes to the later one.
    palette.resize(hint.width() + 7, hint.height());
    settle(&palette);
    EXPECT_EQ(palette.widgetForAction(first)->width(), 3);
    EXPECT_EQ(palette.widgetForAction(second)->width(), 4);
    // The palette is hint.width() + 7 wide and right() is inclusive, so the last column inside the
    // frame of 2 is the width minus 3. No spare pixel may be lost to rounding.
    EXPECT_EQ(palette.widgetForAction(last)->geometry().right(), hint.width() + 7 - 3);
}

TEST(ToolPaletteLayout, SeparatorSpansTheDepthAndNarrowItemsAreCentred)
{
    ToolPalette palette("P");
    palette.setMovable(false);
    QAction* narrow = palette.addWidget(fixed(20, 20));
    QAction* separator = palette.addSeparator();
    palette.addWidget(fixed(20, 25));
    settle(&palette);
    // Contents 25 deep from y = 2: the 20-pixel item gets 2 above, 3 below.
    EXPECT_EQ(palette.widgetForAction(narrow)->geometry(), QRect(2, 4, 20, 20));
    // The x value is frame 2 + item 20 + spacing 2 = 24. The separator is 2 thick and takes the
    // full 25 of depth.
    EXPECT_EQ(palette.widgetForAction(separator)->geometry(), QRect(24, 2, 2, 25));

    palette.setOrientation(Qt::Vertical);
    settle(&palette);
    auto* line = qobject_cast<QFrame*>(palette.widgetForAction(separator));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->frameShape(), QFrame::HLine);
    EXPECT_EQ(line->geometry(), QRect(2, 24, 20, 2));
}

TEST(ToolPalette, RemovingActionsDeletesButtonsAndHandsWidgetsBack)
{
    ToolPalette palette("P");
    QAction* plain = palette.addAction(QStringLiteral("A"));
    QWidget* embedded = fixed(10, 10);
    auto* widgetAction = new QWidgetAction(&palette);
    widgetAction->setDefaultWidget(embedded);
    palette.addAction(widgetAction);
    // QPointer turns null when the button is destroyed, which lets the test see the deletion
    // without touching freed memory.
    QPointer<QWidget> button = palette.widgetForAction(plain);
    ASSERT_TRUE(button);
    ASSERT_EQ(embedded->parentWidget(), &palette);

    palette.removeAction(plain);
    palette.removeAction(widgetAction);
    // The button is deleted through the event queue, so the pending deletions must run before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(button);
    EXPECT_EQ(palette.paletteLayout()->count(), 0);
    // A widget that came from a widget action is not the palette's to delete: it is released
    // without a parent and stays with its action.
    EXPECT_EQ(embedded->parentWidget(), nullptr);
    // The action can hand it out again.
    palette.addAction(widgetAction);
    EXPECT_EQ(palette.widgetForAction(widgetAction), embedded);
}

TEST(ToolPalette, InsertingBeforeKeepsActionListAndLayoutInStep)
{
    ToolPalette palette("P");
    QAction* a = palette.addAction(QStringLiteral("A"));
    QAction* c = palette.addAction(QStringLiteral("C"));
    auto* b = new QAction(QStringLiteral("B"), &palette);
    // Inserting before an action gives A, B, C; the spacer at index 1 then makes it A, spacer, B,
    // C.
    palette.insertAction(c, b);
    QAction* spacer = palette.insertSpacer(1);
    // An index past the end appends, so D becomes the fifth entry.
    palette.insertAction(99, new QAction(QStringLiteral("D"), &palette));
    const QList<QAction*> actions = palette.actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions.mid(0, 4), (QList<QAction*>{a, spacer, b, c}));
    // Each index must match in both lists, since the palette is addressed by action as well as by
    // position.
    for (int i = 0; i < actions.size(); ++i)
        EXPECT_EQ(palette.paletteLayout()->indexOf(actions[i]), i);
    // A null action is ignored: the count stays 5 and no empty item enters the layout.
    palette.insertAction(1, nullptr);
    EXPECT_EQ(palette.paletteLayout()->count(), 5);
    palette.clear();
    EXPECT_EQ(palette.paletteLayout()->count(), 0);
    // clear() empties the layout, but the actions remain in the widget's own action list.
    EXPECT_EQ(palette.actions().size(), 5);
}

TEST(ToolPalette, SaveStateWritesTheBlockAndRestoreDefaultsToVisible)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
    ToolPalette palette("Tools");
    // The state is written relative to the group that is open, so the caller decides where the
    // block lands.
    settings.beginGroup(QStringLiteral("G"));
    palette.saveState(settings);
    settings.endGroup();
    EXPECT_EQ(settings.value(QStringLiteral("G/ToolPalette/IdString")).toString(), QStringLiteral("Tools"));
    EXPECT_EQ(settings.value(QStringLiteral("G/ToolPalette/Visible")).toBool(), true);
    EXPECT_EQ(settings.value(QStringLiteral("G/ToolPalette/size")).toInt(), 0);
    // A missing key would also read as 0, so the presence of the size key needs a check of its
    // own.
    EXPECT_TRUE(settings.contains(QStringLiteral("G/ToolPalette/size")));

    // The block holds nothing but the visibility, so restoring must cope without the other keys.
    settings.setValue(QStringLiteral("H/ToolPalette/Visible"), false);
    settings.beginGroup(QStringLiteral("H"));
    palette.restoreState(settings);
    settings.endGroup();
    EXPECT_FALSE(palette.toggleViewAction()->isChecked());
    // This group has no keys. The palette is hidden at this point, so a checked toggle action
    // proves that the default was applied and not merely left over.
    settings.beginGroup(QStringLiteral("Empty"));
    palette.restoreState(settings);
    settings.endGroup();
    EXPECT_TRUE(palette.toggleViewAction()->isChecked());
}

// A horizontal palette in a top line, its handle at (2..10, 2..27).
class HandleDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.setGeometry(100, 100, 400, 100);
        // The host owns the line, and the line takes over the palette, so the raw pointers below
        // need no cleanup until a test tears the palette off.
        line = new LineDock(DockAreaTop, &host);
        palette = new ToolPalette("P");
        for (int i = 0; i < 3; ++i)
            palette->addWidget(fixed(26, 26));
        line->addWidget(palette);
        // The geometry is set by hand because the drag tests calculate with exactly 200 x 30. A
        // height of 30 less the frame of 2 on both sides gives the handle its 26 rows.
        palette->setGeometry(0, 0, 200, 30);
    }

    // Calls the layout's handler directly instead of sending the event, because its return value
    // tells whether the press was used.
    bool press(QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseButtonPress, pos, palette->mapToGlobal(pos), button, button, {});
        return palette->paletteLayout()->onMousePress(&event);
    }
    bool move(QPoint pos)
    {
        // In a move event no button is the cause, while the held left button goes into the state
        // argument, as Qt delivers it.
        QMouseEvent event(QEvent::MouseMove, pos, palette->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                          {});
        return palette->paletteLayout()->onMouseMove(&event);
    }
    void release(QPoint pos)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, pos, palette->mapToGlobal(pos), Qt::LeftButton,
                          Qt::NoButton, {});
        // The release is sent to the palette itself, so the way from the widget's event handling
        // to the layout is covered as well.
        QApplication::sendEvent(palette, &event);
    }

    QWidget host;
    LineDock* line = nullptr;
    ToolPalette* palette = nullptr;
};

TEST_F(HandleDrag, PressOutsideTheHandleOrWithAnotherButtonIsNotUsed)
{
    // The handle ends at x 10, so 20 lies outside it. The next press is inside, but with the wrong
    // button. Neither may store a press point.
    EXPECT_FALSE(press({20, 15}));
    EXPECT_FALSE(press({5, 15}, Qt::RightButton));
    EXPECT_FALSE(palette->paletteLayout()->hasPressPoint());
    EXPECT_TRUE(press({5, 15}));
}

TEST_F(HandleDrag, TwentyFivePixelsDoNotTearOffTwentySixDo)
{
    ASSERT_TRUE(press({5, 15}));
    // The distance is the sum of both axes: 20 + 5 = 25 is still no drag, and 20 + 6 = 26 below is
    // one.
    EXPECT_FALSE(move({5 + 20, 15 + 5}));
    EXPECT_EQ(palette->parentWidget(), line);
    // Must be taken before the next move, which gives the palette another parent and position and
    // so changes what mapToGlobal() returns.
    const QPoint pressGlobal = palette->mapToGlobal(QPoint(5, 15));
    EXPECT_TRUE(move({5 + 20, 15 + 6}));
    auto* floating = qobject_cast<FloatingDock*>(palette->parentWidget());
    ASSERT_NE(floating, nullptr);
    // The torn-off window is owned here, so it is deleted with the palette inside it even if a
    // later check stops the test.
    std::unique_ptr<FloatingDock> owned(floating);
    const QPoint pos = pressGlobal + QPoint(20, 6);

    // 200 x 30 turned around the pointer and framed by 3 on every side.
    EXPECT_EQ(floating->size(), QSize(36, 206));
    // With the palette's corner at (X, Y), the drag first shifts it by (20, 6). The pointer is
    // then 5 from its left and 14 from its bottom edge. After the turn these become 5 from the top
    // and 14 from the left, and the frame takes 3 more, so the corner is (X + 8, Y + 13).
    EXPECT_EQ(floating->geometry().topLeft(), QPoint(pos.x() - (pressGlobal.y() - 15 + 29 + 6 - pos.y()) - 3,
                                                     pos.y() - (pos.x() - (pressGlobal.x() - 5 + 20)) - 3));
    // A tolerance is needed because the platform may keep the opacity in coarser steps.
    EXPECT_NEAR(floating->windowOpacity(), 0.75, 0.01);
    EXPECT_EQ(palette->orientation(), Qt::Vertical);
    EXPECT_TRUE(floating->dragging);
    EXPECT_EQ(floating->lastGlobalPos, pos);
    EXPECT_TRUE(palette->isVisible());

    // The drag goes on in the new window without a new press.
    const QPoint start = floating->pos();
    // The window moves by the difference from the last global position. That must therefore be
    // stored at the tear-off, or the first move would make the window jump.
    QMouseEvent drag(QEvent::MouseMove, floating->mapFromGlobal(pos + QPoint(15, 10)), pos + QPoint(15, 10),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(floating, &drag);
    EXPECT_EQ(floating->pos(), start + QPoint(15, 10));
    // Makes sure no mouse grab from the unfinished drag outlives the test.
    floating->releaseMouse();
}

// The press point is forgotten on release: a later drag that did not start
// on the handle does not tear the palette off.
TEST_F(HandleDrag, ReleaseForgetsThePressPoint)
{
    ASSERT_TRUE(press({5, 15}));
    release({5, 15});
    EXPECT_FALSE(palette->paletteLayout()->hasPressPoint());
    // This point is 75 pixels from the old press, far past the threshold, so the move is refused
    // because no press point is stored and not because it is short.
    EXPECT_FALSE(move({80, 15}));
    EXPECT_EQ(palette->parentWidget(), line);
}

TEST(ToolPalette, StyleOptionCarriesOrientationMovableAndSpacing)
{
    ToolPalette palette("P");
    StyleOptionToolPalette option;
    palette.initStyleOption(&option);
    EXPECT_EQ(option.version, 1);
    EXPECT_TRUE(option.state & QStyle::State_Horizontal);
    EXPECT_TRUE(option.movable);
    EXPECT_EQ(option.spacing, 2);
    // The palette is in no dock line, so the area is 0.
    EXPECT_EQ(int(option.fDockArea), 0);
    palette.setOrientation(Qt::Vertical);
    palette.setMovable(false);
    // The same option object is filled again, so the horizontal flag must be cleared and not
    // merely left unset.
    palette.initStyleOption(&option);
    EXPECT_FALSE(option.state & QStyle::State_Horizontal);
    EXPECT_FALSE(option.movable);
}

} // namespace
