// The colour swatches: the ARGB setter and empty colours of the button, the
// value, borders and mouse rules of the colour-value swatch, and the colour
// dialog answered by a test timer.
#include "gui/values/ColorWidget.h"
#include "gui/values/colorButton.h"

#include "gui/values/tests/MouseEvents.h"
#include "gui/values/tests/ValuesTestSupport.h"

#include <QColorDialog>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using Qorva::DataStorage::ColorExchange;
using Qorva::GUI::ColorWidget;
using namespace ValuesTest;

namespace {

// Answers the next colour dialog with `color` (or cancels it for an invalid one).
std::function<void(QDialog*)> choose(const QColor& color, QString* title = nullptr)
{
    // The returned function holds a copy of the colour but only a pointer to the title, so the
    // caller's string must outlive the dialog.
    return [color, title](QDialog* dialog) {
        auto* colors = qobject_cast<QColorDialog*>(dialog);
        ASSERT_TRUE(colors);
        if (title) *title = dialog->windowTitle();
        if (!color.isValid()) {
            // Rejecting makes QColorDialog::getColor return an invalid colour, the same result as
            // a user's cancel.
            dialog->reject();
            return;
        }
        // The colour has to be current before accept, because accepting is what turns it into the
        // dialog's result.
        colors->setCurrentColor(color);
        dialog->accept();
    };
}

// Converts with an empty profile pointer, so that the checks below can compare plain QColor
// values.
QColor colorOf(const ColorExchange& value)
{
    return value.GetQColor(Qorva::CMM::cProfile::ptr_t());
}

} // namespace

// The same integer is set three times. First it is stored as opaque red, then it matches the
// stored colour and stays silent, and once empty colours are allowed it keeps alpha 128 and so
// counts as a new colour.
TEST(colorButton, ArgbSetterKeepsAlphaOnlyWhenEmptyColoursAreAllowed)
{
    colorButton button;
    EXPECT_EQ(button.GetButtonColor().alpha(), 255);
    QSignalSpy changed(&button, &colorButton::valueChanged);
    button.setColor(int(0x80FF0000u)); // alpha 128, red 255
    EXPECT_EQ(button.GetButtonColor(), QColor(255, 0, 0, 255));
    button.setColor(int(0x80FF0000u));
    EXPECT_EQ(changed.count(), 1) << "the same colour twice";
    // The signal carries the stored colour, with the alpha already raised to 255, and not the
    // integer passed in.
    EXPECT_EQ(changed.at(0).at(0).toInt(), int(0xFFFF0000u));

    button.setEmptyAllowed(true);
    button.setColor(int(0x80FF0000u));
    EXPECT_EQ(button.GetButtonColor(), QColor(255, 0, 0, 128));
    EXPECT_EQ(changed.count(), 2);
}

TEST(colorButton, RightClickEmptiesOnlyWhenAllowed)
{
    colorButton button;
    button.resize(30, 20);
    // The Alt and left press further down is still a click for the tool button; in the default
    // mode its release would open a modal dialog and hold up the test.
    button.setDialogMode(colorButton::NoDialog);
    button.setColor(int(0xFF00FF00u));
    QSignalSpy changed(&button, &colorButton::valueChanged);
    press(&button, QPoint(10, 10), Qt::RightButton);
    release(&button, QPoint(10, 10), Qt::RightButton);
    EXPECT_EQ(button.GetButtonColor(), QColor(0, 255, 0));
    EXPECT_EQ(changed.count(), 0);

    button.setEmptyAllowed(true);
    press(&button, QPoint(10, 10), Qt::RightButton);
    release(&button, QPoint(10, 10), Qt::RightButton);
    EXPECT_EQ(button.GetButtonColor().alpha(), 0);
    ASSERT_EQ(changed.count(), 1);
    // An empty colour is black with alpha 0, so its ARGB integer is 0.
    EXPECT_EQ(changed.at(0).at(0).toInt(), 0);

    // Alt with the left button empties as well.
    button.setColor(int(0xFF0000FFu));
    press(&button, QPoint(10, 10), Qt::LeftButton, Qt::AltModifier);
    release(&button, QPoint(10, 10), Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(button.GetButtonColor().alpha(), 0);
}

// The dialog runs its own event loop inside the click, so each click that opens one goes through
// answerModal, which has the answer ready before the call blocks.
TEST(colorButton, ClickOpensTheColourDialogOnlyInItsMode)
{
    colorButton button;
    button.resize(30, 20);
    showAndWait(&button);
    QSignalSpy changed(&button, &colorButton::valueChanged);
    QString title;
    answerModal([&] { QTest::mouseClick(&button, Qt::LeftButton); }, choose(QColor(10, 20, 200), &title));
    EXPECT_EQ(title, QStringLiteral("Select Color"));
    EXPECT_EQ(button.GetButtonColor(), QColor(10, 20, 200));
    EXPECT_EQ(changed.count(), 1);
    // An invalid colour makes the helper reject the dialog.
    answerModal([&] { QTest::mouseClick(&button, Qt::LeftButton); }, choose(QColor()));
    EXPECT_EQ(button.GetButtonColor(), QColor(10, 20, 200)) << "a cancelled dialog keeps the colour";

    // Double-click mode: a click does nothing, a double click asks.
    button.setDialogMode(colorButton::DialogOnDoubleClick);
    QSignalSpy doubles(&button, &colorButton::mouseDblClickEvent);
    // This click is sent without answerModal because no dialog may open: changing the mode has
    // disconnected clicked from showDialog.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    answerModal([&] { QTest::mouseDClick(&button, Qt::LeftButton); }, choose(QColor(200, 100, 0)));
    // One double click gives one signal, which is emitted in every dialog mode and before the
    // dialog opens.
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(button.GetButtonColor(), QColor(200, 100, 0));

    button.setEnabled(false);
    // Called directly, since a disabled button gets no mouse clicks and the check inside
    // showDialog would otherwise not be reached.
    button.showDialog();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no dialog while disabled";
}

// Needs the application's own style to be in use: setSelected starts the timer only then, and
// without it the wait for phase 2 would run out.
TEST(colorButton, SelectionAnimatesTheOutline)
{
    colorButton button;
    button.setSelected(true);
    EXPECT_TRUE(button.isSelected());
    // At 100 ms a step, phase 2 comes after about 200 ms and lasts long enough to be caught by
    // polling; the 2000 ms limit leaves room for a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return button.animationPhase() == 2; }, 2000));
    // The direct calls never return to the event loop, so the timer cannot add a step between
    // them: (2 + 6) % 6 is 2 again.
    for (int i = 0; i < 6; ++i)
        button.updateAnimate();
    EXPECT_EQ(button.animationPhase(), 2) << "six phases";
    button.setSelected(false);
    const int phase = button.animationPhase();
    // Long enough for two more timer steps, so an unchanged phase shows that deselecting stopped
    // the timer.
    QTest::qWait(250);
    EXPECT_EQ(button.animationPhase(), phase);
}

// Two signals are counted side by side. Emptying the swatch raises changed but not colorChanged,
// so after set, equal set, empty and set again the counts are 3 and 2.
TEST(ColorWidget, SetColorShowsTheValueAndEmptySwatchesAlwaysTakeIt)
{
    ColorWidget swatch;
    swatch.setChangeId(7);
    EXPECT_TRUE(swatch.isEmptyColor());
    QSignalSpy colorChanged(&swatch, &ColorWidget::colorChanged);
    QSignalSpy changed(&swatch, &ColorWidget::changed);
    const ColorExchange red(QColor(220, 20, 30));
    swatch.setColor(red);
    EXPECT_EQ(swatch.displayColor(), QColor(220, 20, 30));
    swatch.setColor(red);
    EXPECT_EQ(colorChanged.count(), 1) << "an equal value changes nothing";
    swatch.setEmptyColor();
    EXPECT_TRUE(swatch.isEmptyColor());
    EXPECT_EQ(changed.count(), 2);
    // The value is equal to the one shown before emptying; an equality check alone would ignore it
    // and leave the swatch empty.
    swatch.setColor(red);
    EXPECT_FALSE(swatch.isEmptyColor()) << "the empty swatch took the same value again";
    EXPECT_EQ(colorChanged.count(), 2);
    ASSERT_EQ(changed.count(), 3);
    // The argument of changed is the id given through setChangeId.
    EXPECT_EQ(changed.at(2).at(0).toInt(), 7);

    swatch.setDefColor(ColorExchange(QColor(Qt::blue)));
    EXPECT_TRUE(colorOf(swatch.value()) == QColor(220, 20, 30)) << "ignored while a colour shows";
    swatch.setEmptyColor();
    // On an empty swatch the default colour becomes the value, yet the swatch still counts as
    // empty.
    swatch.setDefColor(ColorExchange(QColor(Qt::blue)));
    EXPECT_EQ(colorOf(swatch.value()), QColor(Qt::blue));
    EXPECT_TRUE(swatch.isEmptyColor());
}

// Each refusal comes before the one release that succeeds, so the swatch is still filled when the
// next condition is tried.
TEST(ColorWidget, RightReleaseEmptiesOnlyInsideAndWhenAllowed)
{
    ColorWidget swatch;
    swatch.resize(20, 20);
    swatch.setColor(ColorExchange(QColor(Qt::green)));
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5));
    EXPECT_TRUE(QApplication::sendEvent(&swatch, &menu)) << "the context menu is swallowed";

    press(&swatch, QPoint(5, 5), Qt::RightButton);
    // The swatch is 20 pixels wide, so x = 40 lies outside it and the release does not count.
    release(&swatch, QPoint(40, 5), Qt::RightButton); // dragged out
    EXPECT_FALSE(swatch.isEmptyColor());
    swatch.setEmptyAllowed(false);
    // Sent without a new press: the place of the release and the permission decide, as the last
    // release, also without a press, shows by emptying the swatch.
    release(&swatch, QPoint(5, 5), Qt::RightButton);
    EXPECT_FALSE(swatch.isEmptyColor());
    swatch.setEmptyAllowed(true);
    release(&swatch, QPoint(5, 5), Qt::RightButton);
    EXPECT_TRUE(swatch.isEmptyColor());
}

TEST(ColorWidget, DisabledSwatchDrawsGreyAndStaysSilent)
{
    ColorWidget swatch;
    swatch.resize(20, 20);
    swatch.setColor(ColorExchange(QColor(255, 0, 0)));
    swatch.setDialogMode(1);
    QSignalSpy selected(&swatch, &ColorWidget::colorSelected);
    QSignalSpy enter(&swatch, &ColorWidget::colorHoverEnter);
    QSignalSpy leave(&swatch, &ColorWidget::colorHoverLeave);
    QSignalSpy changed(&swatch, &ColorWidget::changed);
    swatch.setChangeId(1);

    press(&swatch, QPoint(5, 5));
    // This count of 1 is the baseline: the same press after disabling must leave it there, which
    // ties the silence to the disabled state and not to the mode.
    EXPECT_EQ(selected.count(), 1) << "enabled: a press on a filled swatch selects";

    swatch.setEnabled(false);
    // Red alone carries a weight of 11 in 32, so 255 gives 2805 >> 5 = 87 for all three channels.
    const int grey = (255 * 11) >> 5;
    EXPECT_EQ(grab(&swatch).pixel(10, 10), qRgb(grey, grey, grey));
    QEvent in(QEvent::Enter), out(QEvent::Leave);
    // Enter and leave are sent by hand, so the hover signals are tested without a real cursor.
    QApplication::sendEvent(&swatch, &in);
    QApplication::sendEvent(&swatch, &out);
    press(&swatch, QPoint(5, 5));
    release(&swatch, QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(enter.count(), 0);
    EXPECT_EQ(leave.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(swatch.isEmptyColor());
}

TEST(ColorWidget, BordersOfAlphaZeroHaveNoWidth)
{
    ColorWidget swatch;
    swatch.resize(16, 12);
    swatch.setColor(ColorExchange(QColor(30, 60, 90)));
    ColorWidget::sBorderDef border;
    border.color = QColor(255, 0, 0, 0);
    border.width = 3;
    border.radius = 4;
    swatch.setStyleOption(border);
    // Reading the option back into the same struct shows the stored width: the 3 set above has
    // become 0 because the border colour has alpha 0.
    swatch.getStyleOption(border);
    EXPECT_EQ(border.width, 0);
    const QImage plain = grab(&swatch);
    // Two opposite corners and a point near the middle all show the fill, so the radius of 4
    // rounds nothing off either.
    for (QPoint p : {QPoint(0, 0), QPoint(15, 11), QPoint(8, 6)})
        EXPECT_EQ(plain.pixel(p), qRgb(30, 60, 90));

    // Square border of width 1 with the inner frame: border, white frame, fill.
    border = ColorWidget::sBorderDef();
    // In the 16 x 12 swatch the default border takes the outermost pixel and the white frame the
    // next one, leaving the fill from (2, 2) to (13, 9).
    swatch.setStyleOption(border);
    const QImage framed = grab(&swatch);
    EXPECT_EQ(framed.pixel(0, 0), qRgb(131, 130, 129));
    EXPECT_EQ(framed.pixel(15, 11), qRgb(131, 130, 129));
    EXPECT_EQ(framed.pixel(1, 5), qRgb(255, 255, 255));
    EXPECT_EQ(framed.pixel(14, 5), qRgb(255, 255, 255));
    EXPECT_EQ(framed.pixel(2, 2), qRgb(30, 60, 90));
    EXPECT_EQ(framed.pixel(13, 9), qRgb(30, 60, 90));

    border.radius = -1;
    swatch.setStyleOption(border);
    // With a translucent background, pixels nobody paints stay at alpha 0 in the grabbed image, so
    // an undrawn swatch can be told from one drawn in some colour.
    swatch.setAttribute(Qt::WA_TranslucentBackground);
    EXPECT_EQ(qAlpha(grab(&swatch).pixel(8, 6)), 0) << "a negative radius draws nothing";
}

// Both signals write to one log, which checks their order as well as their number: the choice is
// announced as selected before it is announced as changed.
TEST(ColorWidget, DialogModesOpenTheDialogFromTheEventLoop)
{
    ColorWidget swatch;
    swatch.resize(20, 20);
    showAndWait(&swatch);
    // Set before the signals are connected, so white does not appear in the log.
    swatch.setColor(ColorExchange(QColor(Qt::white)));
    QStringList log;
    QObject::connect(&swatch, &ColorWidget::colorSelected,
                     [&](const ColorExchange& c) { log << QStringLiteral("selected ") + colorOf(c).name(); });
    QObject::connect(&swatch, &ColorWidget::colorChanged,
                     [&](const ColorExchange& c) { log << QStringLiteral("changed ") + colorOf(c).name(); });

    // Mode 0: the left release queues the dialog.
    swatch.setDialogMode(0);
    answerModal([&] { QTest::mouseClick(&swatch, Qt::LeftButton); }, choose(QColor(0, 128, 255)));
    EXPECT_EQ(log, QStringList({"selected #0080ff", "changed #0080ff"}));

    // Mode 1 (the default): a press selects, a double click asks.
    log.clear();
    swatch.setDialogMode(1);
    QString title;
    answerModal([&] { QTest::mouseDClick(&swatch, Qt::LeftButton); }, choose(QColor(255, 128, 0), &title));
    EXPECT_EQ(title, QStringLiteral("Select Color"));
    // The log holds the dialog's choice alone; the earlier colour #0080ff is not announced again.
    EXPECT_EQ(log, QStringList({"selected #ff8000", "changed #ff8000"}));
    EXPECT_EQ(swatch.displayColor(), QColor(255, 128, 0));
}
