// The context panel: copies that edit the option widgets live, Escape and
// acceptance, Defaults, and its place on the screen.
#include "FilterUiSession.h"

#include "gui/controls/PowerParam.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace FilterUiTest;

namespace {

// Gives the first descendant of class W with that object name. Null means there is none, so tests
// check the result before using it.
template <class W> W* copyIn(QWidget* panel, const char* name)
{
    for (W* w : panel->findChildren<W*>(QString::fromLatin1(name)))
        return w;
    return nullptr;
}

// sendEvent delivers at once, so the panel's reaction can be checked on the next line.
void key(QWidget* panel, int code)
{
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(panel, &event);
}

} // namespace

TEST(LarkfenContextPanel, EscapeRestoresAndAcceptanceKeeps)
{
    Session s;
    s.select(1);
    s.f().ExecContextUI();
    QWidget* panel = s.f().contextPanel();
    ASSERT_NE(panel, nullptr);
    auto* size = copyIn<PowerParam>(panel, "toolsPenSize");
    auto* keep = copyIn<QCheckBox>(panel, "toolsProtectBlue");
    ASSERT_NE(size, nullptr);
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(size->intValue(), 50);
    // The slider drives the option widget; the end of the edit the tool.
    size->setValue(120);
    // The test emits both signals itself, so the checks below do not depend on whether setValue
    // emits them.
    emit size->sliderChanged(120);
    emit size->valueChanged(120);
    keep->setChecked(true);
    EXPECT_EQ(s.f().form().toolsPenSize->intValue(), 120);
    EXPECT_EQ(s.f().penTool().penSize(), 120);
    EXPECT_TRUE(s.f().keepExclusion());
    key(panel, Qt::Key_Escape);
    EXPECT_EQ(s.f().contextPanel(), nullptr);
    EXPECT_EQ(s.f().form().toolsPenSize->intValue(), 50);
    // The size lives in three places that must agree after Escape: the option widget, the tool's
    // record (params[0]) and the pen tool itself.
    EXPECT_EQ(s.f().entries()[0].params[0].value.toInt(), 50);
    EXPECT_EQ(s.f().penTool().penSize(), 50);
    EXPECT_FALSE(s.f().keepExclusion());
    flushDeletes();

    // Hiding (a click outside) accepts.
    s.f().ExecContextUI();
    // The pointer is fetched again because the first panel is gone after Escape.
    panel = s.f().contextPanel();
    ASSERT_NE(panel, nullptr);
    copyIn<QCheckBox>(panel, "toolsProtectBlue")->setChecked(true);
    panel->hide();
    EXPECT_EQ(s.f().contextPanel(), nullptr);
    EXPECT_TRUE(s.f().form().toolsProtectBlue->isChecked());
    EXPECT_TRUE(s.f().entries()[0].params[1].value.toBool());
    flushDeletes();
}

TEST(LarkfenContextPanel, DefaultsResetWithoutChangeSignals)
{
    Session s;
    s.select(1);
    // Checked before the panel opens, so the copy has to start from the widget's present state and
    // not from the default.
    s.f().form().toolsProtectBlue->setChecked(true);
    s.f().ExecContextUI();
    QWidget* panel = s.f().contextPanel();
    ASSERT_NE(panel, nullptr);
    auto* keep = copyIn<QCheckBox>(panel, "toolsProtectBlue");
    ASSERT_TRUE(keep->isChecked());
    // The spy is attached once the copy has its state, so it counts only what the Defaults button
    // causes.
    QSignalSpy toggled(keep, &QCheckBox::toggled);
    copyIn<QPushButton>(panel, "btnDefaults")->click();
    EXPECT_FALSE(keep->isChecked());
    // The box went from checked to unchecked without a toggled signal, so the option widget's own
    // reset below cannot have come through that signal.
    EXPECT_EQ(toggled.count(), 0);
    EXPECT_FALSE(s.f().form().toolsProtectBlue->isChecked());
    EXPECT_EQ(s.f().form().toolsPenSize->intValue(), 50);
    s.f().AcceptContextUI(true);
    flushDeletes();
}

TEST(LarkfenContextPanel, CloneStampFlipBoxesAreRowsOfTheirOwn)
{
    Session s;
    s.select(10);
    QWidget* panel = s.f().MakeContextUI();
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(copyIn<QCheckBox>(panel, "toolsFlipH"), nullptr);
    EXPECT_NE(copyIn<QCheckBox>(panel, "toolsFlipV"), nullptr);
    // The flip boxes are copied one by one, without the container that holds them.
    EXPECT_EQ(copyIn<QWidget>(panel, "widgetFlip"), nullptr);
    // Two of the three are the flip boxes; the exact count also catches a box copied twice.
    EXPECT_EQ(panel->findChildren<QCheckBox*>().size(), 3);
    s.f().AcceptContextUI(true);
    flushDeletes();
}

TEST(LarkfenContextPanel, StaysInsideTheAvailableArea)
{
    Session s;
    s.select(1);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    // With the cursor three pixels from the corner, a panel opened there without adjustment would
    // run off the screen.
    QCursor::setPos(area.bottomRight() - QPoint(3, 3));
    s.f().ExecContextUI();
    QWidget* panel = s.f().contextPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(area.contains(panel->frameGeometry())) << panel->x() << "," << panel->y();
    // The panel must have moved left of the cursor, not merely fit: with area.right() at 799 the
    // cursor is at 796 and x may be at most 793.
    EXPECT_LT(panel->x(), area.right() - 3 - 2);
    s.f().AcceptContextUI(true);
    flushDeletes();
}

TEST(LarkfenContextPanel, NoPanelWithoutOptions)
{
    Session s;
    s.select(4);
    EXPECT_EQ(s.f().MakeContextUI(), nullptr);
}
