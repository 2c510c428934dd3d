// The labelled parameter control: its linear and exponential scales, which
// signals a spin-box edit, a typed commit and a deferred drag produce, and
// the spin box that reports where the user lets go.
#include "gui/values/Param.h"
#include "gui/values/Exponential.h"
#include "gui/values/GeneralSlider.h"
#include "gui/values/TrueSpinBox.h"
#include "gui/values/TrueSpinBoxDbl.h"
#include "gui/values/tests/MouseEvents.h"
#include "gui/values/tests/ValuesTestSupport.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using Qorva::GUI::Exponential;
using Qorva::GUI::GeneralSlider;
using Qorva::GUI::Param;
using Qorva::GUI::TrueSpinBox;
using Qorva::GUI::TrueSpinBoxDbl;
using namespace ValuesTest;

namespace {

// The value comes first and the slider position second in both directions, so {2, 3} read
// backwards means that position 3 gives value 2.
struct ScaleCase
{
    int value, position;
};

QRect upArrow(QAbstractSpinBox& box)
{
    QStyleOptionSpinBox option;
    // Filled by hand because the spin box's own initStyleOption is protected. Frame and button
    // symbols are copied since a style may place the arrows by them. The result is in the box's
    // coordinates, so its centre can be pressed directly.
    option.initFrom(&box);
    option.subControls =
        QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.frame = box.hasFrame();
    option.buttonSymbols = box.buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return box.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, &box);
}

// A Param 200 pixels wide over 0 .. 100, shown.
struct ShownParam
{
    Param param;
    ShownParam(int min = 0, int max = 100)
    {
        param.setRange(min, max);
        // A width of 200 gives the slider positions 0 to 200, which the expected positions in the
        // tests depend on. Showing the control afterwards lets the layout settle before a test
        // reads the slider or sends it events.
        param.resize(200, 43);
        showAndWait(&param);
    }
};

} // namespace

TEST(ParamScale, LinearScaleRoundsHalfUpBothWays)
{
    const Param::DrawingScaleBase scale(200, 0, 100); // 0 .. 100 on 200 pixels
    // Truncation toward zero after adding a half: -19.5 gives -19.
    for (const ScaleCase& c : {ScaleCase{50, 100}, {0, 0}, {100, 200}, {1, 2}, {-10, -19}})
        EXPECT_EQ(scale.toSliderValue(c.value), c.position) << c.value;
    // Position 3 is 1.5 and rounds to 2, position 1 is 0.5 and rounds to 1. The trip is not exact:
    // position 1 gives value 1, which goes back to position 2.
    for (const ScaleCase& c : {ScaleCase{1, 1}, {2, 3}, {50, 100}, {100, 200}, {0, 0}})
        EXPECT_EQ(scale.fromSliderValue(c.position), c.value) << c.position;
    // One pixel per value with the minimum as offset: value 0 lies 50 above -50, and position 25
    // is -50 + 25 = -25.
    const Param::DrawingScaleBase shifted(100, -50, 50);
    EXPECT_EQ(shifted.toSliderValue(0), 50);
    EXPECT_EQ(shifted.fromSliderValue(25), -25);
}

TEST(ParamScale, ExponentialScalePutsTheMiddleValueAtTheCentre)
{
    const Exponential scale(200, 0, 100, 10); // mid 10 on 200 pixels
    EXPECT_EQ(scale.fromSliderValue(100), 10);
    EXPECT_EQ(scale.toSliderValue(10), 100);
    EXPECT_EQ(scale.toSliderValue(100), 200);
    EXPECT_EQ(scale.toSliderValue(0), 0);
    // Unlike the linear scale, which takes -10 to -19, this one clamps values outside its range to
    // the ends of the slider.
    EXPECT_EQ(scale.toSliderValue(-30), 0) << "below the range";
    EXPECT_EQ(scale.toSliderValue(500), 200) << "above the range";
    EXPECT_EQ(scale.fromSliderValue(200), 100);
    // Position 50 is half way to the centre. A straight line from 0 to the middle value would give
    // 5 there, so the result must be smaller for the scale to be curved.
    EXPECT_LT(scale.fromSliderValue(50), 10 / 2) << "small values get most of the slider";
}

TEST(ParamScale, DegenerateScalesKeepTheSliderWithinItsWidth)
{
    // Empty ranges, zero widths and middle values at or past the ends.
    const Param::DrawingScaleBase none;
    const Param::DrawingScaleBase empty(200, 5, 5);
    const Param::DrawingScaleBase narrow(0, 0, 100);
    const Exponential midAtMax(200, 0, 100, 100);
    const Exponential midAboveMax(200, 0, 100, 300);
    const Exponential midBelowMin(200, 0, 100, -4);
    const Exponential emptyExp(200, 7, 7, 7);
    const Exponential narrowExp(0, 0, 100, 10);
    // Base pointers let both kinds of scale run through the same loop.
    const Param::DrawingScaleBase* scales[] = {&none,        &empty,       &narrow,   &midAtMax,
                                               &midAboveMax, &midBelowMin, &emptyExp, &narrowExp};
    for (const auto* scale : scales)
        for (int v : {-1000, -1, 0, 5, 7, 50, 100, 1000}) {
            const int p = scale->toSliderValue(v);
            // For the scales of width 0 the two bounds meet, so position 0 is the only result
            // accepted, whatever the value.
            EXPECT_GE(p, 0);
            EXPECT_LE(p, scale->sliderWidth());
        }
    // With no width to divide by, the scale must still answer, and gives its minimum. The empty
    // range likewise has 7 as its only answer.
    EXPECT_EQ(narrow.fromSliderValue(0), 0);
    EXPECT_EQ(emptyExp.fromSliderValue(100), 7);
    // A middle value equal to the maximum cannot be put at the centre, so the exponent becomes 1
    // and 50 of 100 lands on pixel 100 of 200.
    EXPECT_DOUBLE_EQ(midAtMax.exponent(), 1.0);
    EXPECT_EQ(midAtMax.toSliderValue(50), 100) << "falls back to a linear spread";
}

TEST(Param, ResizeAndRangeLayTheValueOnTheSliderSilently)
{
    Param param;
    param.setRange(0, 100, 10);
    param.setValue(10);
    // Connected after the first setValue, so that only signals caused by the resize and the new
    // range would be counted.
    QSignalSpy changed(&param, &Param::valueChanged);
    param.resize(200, 43);
    showAndWait(&param);
    EXPECT_EQ(param.slider()->maximum(), 200);
    EXPECT_EQ(param.slider()->value(), 100);
    // Leaving out the third argument drops the middle value of 10, so the same value moves from
    // pixel 100 to 10 * 200 / 1000 = 2.
    param.setRange(0, 1000); // linear now: 10 of 1000 on 200 pixels
    EXPECT_EQ(param.slider()->value(), 2);
    // Checked before the next setValue, which is a real change and may emit.
    EXPECT_EQ(changed.count(), 0);
    param.setValue(5000);
    EXPECT_EQ(param.value(), 1000) << "the spin box clamps";
    EXPECT_EQ(param.slider()->value(), 200);
}

TEST(Param, SpinBoxChangeToTheCurrentPositionEmitsNothing)
{
    ShownParam shown(0, 1000); // five values per pixel
    Param& param = shown.param;
    param.setUsedDefferedValueChanged(true);
    param.setValue(500);
    QSignalSpy changed(&param, &Param::valueChanged);
    QSignalSpy deferred(&param, &Param::defferedValueChanged);
    // 501 / 5 = 100.2 rounds to the position the slider already has. The signals follow the
    // slider's position, so a change smaller than a pixel is not reported.
    param.setValue(501); // still position 100
    EXPECT_EQ(param.slider()->value(), 100);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(deferred.count(), 0);
    // 510 / 5 = 102 moves the slider. The deferred signal is expected without any waiting, because
    // only a drag has to come to rest first.
    param.setValue(510); // position 102
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 510);
    ASSERT_EQ(deferred.count(), 1) << "a spin-box change in deferred mode reports at once";
    EXPECT_EQ(deferred.at(0).at(0).toInt(), 510);
}

TEST(Param, TypedCommitEmitsTheFinalValueTwice)
{
    ShownParam shown;
    Param& param = shown.param;
    param.setValue(20);
    // Both signals go into one list because their order matters, and separate spies would only
    // give the counts.
    QStringList log;
    QObject::connect(&param, &Param::valueChanged,
                     [&](int v) { log << QStringLiteral("changed %1").arg(v); });
    QObject::connect(&param, &Param::finalizedValue,
                     [&](int v) { log << QStringLiteral("final %1").arg(v); });
    TrueSpinBox* box = param.spinBox();
    box->setFocus();
    // With the old text selected, the typed digits replace 20 instead of being added to it.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("70"));
    EXPECT_TRUE(log.isEmpty()) << "keyboard tracking is off";
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(log, QStringList({"final 70", "changed 70", "final 70"}));
    EXPECT_EQ(param.slider()->value(), 140);
}

TEST(Param, DeferredDragReportsAfterFourQuietTicks)
{
    ShownParam shown;
    Param& param = shown.param;
    param.setUsedDefferedValueChanged(true);
    GeneralSlider* slider = param.slider();
    const int y = slider->height() / 2, h = slider->halfHandle();
    QSignalSpy changed(&param, &Param::valueChanged);
    QSignalSpy deferred(&param, &Param::defferedValueChanged);
    QSignalSpy finalized(&param, &Param::finalizedValue);

    // The slider spans the control: its travel is width - 1 - 2h pixels for 0 .. 200.
    auto xFor = [&](int position) { return h + position * (slider->width() - 1 - 2 * h) / 200; };
    press(slider, QPoint(xFor(40), y));
    EXPECT_TRUE(param.Captured());
    for (int p : {60, 80, 100})
        move(slider, QPoint(xFor(p), y));
    // One change from the press at 40 and one from each of the three moves.
    EXPECT_EQ(changed.count(), 4) << "every move";
    EXPECT_EQ(deferred.count(), 0) << "not before the slider rests";
    // The button stays down during this wait, so the report comes from the slider resting and not
    // from a release.
    ASSERT_TRUE(QTest::qWaitFor([&] { return deferred.count() > 0; }, 2000));
    EXPECT_EQ(deferred.count(), 1);
    EXPECT_EQ(deferred.at(0).at(0).toInt(), param.value());
    EXPECT_EQ(finalized.count(), 0);
    QTest::qWait(300);
    EXPECT_EQ(deferred.count(), 1) << "resting longer reports nothing new";

    release(slider, QPoint(xFor(100), y));
    EXPECT_FALSE(param.Captured());
    ASSERT_EQ(finalized.count(), 1);
    EXPECT_EQ(finalized.at(0).at(0).toInt(), param.value());
    // The slider may have stopped at 99 instead of 100 because of the truncation in xFor, but 99 /
    // 2 + 0.5 gives 50 as well.
    EXPECT_EQ(param.value(), 50);
}

TEST(TrueSpinBox, HoldingAnArrowReportsOnceAfterRelease)
{
    TrueSpinBox box;
    // The wide range keeps the auto-repeat from reaching the maximum, where the steps would stop.
    box.setRange(0, 10000);
    box.resize(80, 24);
    showAndWait(&box);
    QSignalSpy released(&box, &TrueSpinBox::ButtonReleased);
    QSignalSpy changed(&box, QOverload<int>::of(&QSpinBox::valueChanged));
    const QPoint up = upArrow(box).center();
    press(&box, up);
    QTest::qWait(1500);
    EXPECT_GT(changed.count(), 3) << "auto-repeat stepped";
    EXPECT_EQ(released.count(), 0);
    release(&box, up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return released.count() > 0; }, 1000));
    // The report comes some time after the release, so the test waits on to catch a second one
    // before it insists on a single report.
    QTest::qWait(400);
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released.at(0).at(0).toInt(), box.value());

    // Typed and committed: at once.
    box.setKeyboardTracking(false);
    // Without this each digit would change the value by itself, and 4 could be reported before 42.
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("42"));
    QTest::keyClick(&box, Qt::Key_Return);
    // No wait this time: a typed value is reported as soon as Return commits it.
    ASSERT_EQ(released.count(), 2);
    EXPECT_EQ(released.at(1).at(0).toInt(), 42);
}

TEST(TrueSpinBox, DoubleBoxReportsCodeChangesAtOnceAndPressesLater)
{
    TrueSpinBoxDbl box;
    box.setRange(0, 10);
    box.resize(80, 24);
    showAndWait(&box);
    QSignalSpy released(&box, &TrueSpinBoxDbl::ButtonReleased);
    box.setValue(2.5);
    ASSERT_EQ(released.count(), 1);
    EXPECT_DOUBLE_EQ(released.at(0).at(0).toDouble(), 2.5);
    const QPoint up = upArrow(box).center();
    press(&box, up);
    release(&box, up);
    // Press and release follow each other without the event loop running, so a timer has had no
    // chance to fire and only the report from setValue is there.
    EXPECT_EQ(released.count(), 1) << "the press's step waits for the timer";
    ASSERT_TRUE(QTest::qWaitFor([&] { return released.count() == 2; }, 1000));
    // The default step of a double spin box is 1, so one click takes 2.5 to 3.5.
    EXPECT_DOUBLE_EQ(released.at(1).at(0).toDouble(), 3.5);
}
