// The labelled value slider: step snapping, the calculation burst and when it
// comes, the double range, the focus hand-over, and the combo box's popup
// signal. Mouse input goes through the window system, so that the pointer's
// place is known as it would be.
#define QTEST_QPA_MOUSE_HANDLING
#include "gui/values/QorvaParam.h"
#include "gui/values/QorvaComboBox.h"
#include "gui/values/QorvaSlider.h"
#include "gui/values/tests/ValuesTestSupport.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace ValuesTest;

namespace {

// Records the burst and sliderChanged in the order they come.
struct Recorder
{
    // The lambdas below append to this list through the recorder's own address and stay connected
    // as long as the param lives. So a recorder must stay where it was built, and nothing may be
    // emitted once it is gone.
    QStringList log;
    explicit Recorder(QorvaParam& p)
    {
        QObject::connect(&p, QOverload<double>::of(&QorvaParam::valueChanged),
                         [this](double d) { log << QStringLiteral("double %1").arg(d); });
        QObject::connect(&p, QOverload<int>::of(&QorvaParam::valueChanged),
                         [this](int i) { log << QStringLiteral("int %1").arg(i); });
        QObject::connect(&p, QOverload<QString>::of(&QorvaParam::valueChanged),
                         [this](const QString& s) { log << QStringLiteral("text ") + s; });
        QObject::connect(&p, &QorvaParam::sliderChanged,
                         [this](int i) { log << QStringLiteral("slider %1").arg(i); });
    }
    // Each burst logs one "int " entry, so counting those counts bursts. The filter matches
    // substrings, and "slider 30", "double 0" and "text 40" do not contain "int ".
    int bursts() const { return log.filter(QStringLiteral("int ")).size(); }
};

// Asks the widget's style where the handle lies, so the mouse tests hold under any style. The
// option is filled by hand because QSlider's own initStyleOption is protected. The result holds
// only until the slider moves; callers ask again after that.
QPoint handleCenter(QSlider* slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

} // namespace

TEST(QorvaParam, CommittedValuesSnapToTheStepWithHalvesRoundingUp)
{
    // The rounding goes toward the larger number, not away from zero. With step 2, 3 is 1.5 steps
    // and becomes 2 steps, 4, while -3 is -1.5 steps and becomes -1 step, -2. Steps of 1 and 0
    // both leave 7 alone, so 0 must not end in a division.
    const struct
    {
        int steps, typed, expected;
    } cases[] = {{5, 12, 10}, {5, 13, 15}, {5, -12, -10}, {5, -13, -15},
                 {2, 3, 4},   {2, -3, -2}, {1, 7, 7},     {0, 7, 7}};
    for (const auto& c : cases) {
        // A new control for each row, so that no last value carries over from the row before.
        QorvaParam param;
        param.setIntRange(-100, 100);
        param.setSteps(c.steps);
        param.spinBox()->setValue(c.typed);
        // Stands for the end of typing. The snapped number must reach both the value and the spin
        // box, or the user would see 13 while 15 counts.
        param.ParamBoxEndEditing();
        EXPECT_EQ(param.intValue(), c.expected) << c.steps << ": " << c.typed;
        EXPECT_EQ(param.spinBox()->value(), c.expected) << c.steps << ": " << c.typed;
    }
}

TEST(QorvaParam, BurstComesOncePerNewValueAndAgainAfterARangeChange)
{
    QorvaParam param;
    param.setIntRange(0, 100);
    Recorder rec(param);
    param.spinBox()->setValue(40);
    // Drops whatever setValue logged by itself, so the comparison sees only what the commit emits.
    rec.log.clear();
    param.ParamBoxEndEditing();
    // The order is part of the contract: double, int, text. The double is 0 because no double
    // range has been set.
    EXPECT_EQ(rec.log, QStringList({"double 0", "int 40", "text 40"}));
    param.ParamBoxEndEditing();
    EXPECT_EQ(rec.bursts(), 1) << "an unchanged value stays quiet";
    // The same range again, with the value still at 40: the call alone is enough to make the next
    // commit report.
    param.setIntRange(0, 100);
    param.ParamBoxEndEditing();
    EXPECT_EQ(rec.bursts(), 2) << "after setIntRange the next calculation reports";

    param.setEnabled(false);
    // 41 is a new value, so the silence comes from the disabled state and not from an unchanged
    // value.
    param.spinBox()->setValue(41);
    param.ParamBoxEndEditing();
    EXPECT_EQ(rec.bursts(), 2) << "a disabled control is silent";
}

TEST(QorvaParam, SetIntValueMovesBothAndOnlyReportsTheSlider)
{
    QorvaParam param;
    param.setIntRange(0, 50);
    Recorder rec(param);
    param.setIntValue(30);
    EXPECT_EQ(rec.log, QStringList({"slider 30"}));
    EXPECT_EQ(param.spinBox()->value(), 30);
    EXPECT_EQ(param.intValue(), 30);
    // Repeating 30 logs nothing; only the clamped move to 50 adds an entry.
    param.setIntValue(30);
    param.setIntValue(80); // clamped to 50
    EXPECT_EQ(rec.log, QStringList({"slider 30", "slider 50"}));
    // setIntRange had armed a report, but the later setIntValue cancels it, so the order of the
    // two calls matters.
    param.ParamBoxEndEditing();
    EXPECT_EQ(rec.bursts(), 0) << "setIntValue made 50 the last value";
}

TEST(QorvaParam, DoubleRangeConvertsWithHalvesRoundingUp)
{
    QorvaParam param;
    param.setRange(0, 100, 0.0, 1.0);
    // 0.255 lies halfway between two integer steps: 25.5 rounds up to 26, which reads back as
    // 0.26.
    param.setDoubleValue(0.255);
    EXPECT_EQ(param.intValue(), 26);
    EXPECT_DOUBLE_EQ(param.doubleValue(), 0.26);
    Recorder rec(param);
    param.ParamBoxEndEditing();
    EXPECT_TRUE(rec.log.isEmpty()) << "setDoubleValue made 26 the last value";
    param.setDoubleRange(0.0, 1.0); // the next calculation reports
    param.ParamBoxEndEditing();
    EXPECT_EQ(rec.log, QStringList({"double 0.26", "int 26", "text 26"}));

    QorvaParam plain;
    plain.setRange(0, 10, 0.0, 0.0); // both ends 0: no double range
    // Without a double range the double value stays 0 whatever the integer is.
    plain.setIntValue(7);
    EXPECT_DOUBLE_EQ(plain.doubleValue(), 0.0);
    EXPECT_FALSE(plain.sliderBox()->hasDoubleRange());
}

TEST(QorvaParam, SliderMovesReportOnReleaseOrAfterTheRepeatTime)
{
    QorvaParam param;
    param.setIntRange(0, 100);
    param.resize(248, 38);
    // Mouse events go through the window system here, so the control has to be on screen before
    // the first press.
    showAndWait(&param);
    QorvaSlider* slider = param.sliderBox();
    Recorder rec(param);

    // Repeat time 0: every move is a slider change, the burst waits for the release.
    QTest::mousePress(slider, Qt::LeftButton, {}, handleCenter(slider));
    // Setting values while the button is down plays the part of the drag's moves.
    for (int v : {10, 20, 30})
        slider->setValue(v);
    EXPECT_EQ(rec.log, QStringList({"slider 10", "slider 20", "slider 30"}));
    QTest::qWait(100);
    EXPECT_EQ(rec.bursts(), 0);
    // The handle has moved with the values, so its place is worked out anew.
    QTest::mouseRelease(slider, Qt::LeftButton, {}, handleCenter(slider));
    EXPECT_EQ(rec.bursts(), 1);
    EXPECT_EQ(param.intValue(), 30);

    // Repeat time 300: also once the slider has rested that long.
    param.setRepeatTime(300);
    rec.log.clear();
    // Two moves in quick succession must end in a single burst that carries the later value, 45.
    slider->setValue(35);
    slider->setValue(45);
    QTest::qWait(100);
    EXPECT_EQ(rec.bursts(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rec.bursts() == 1; }, 2000));
    EXPECT_TRUE(rec.log.contains(QStringLiteral("int 45")));
    // Waits longer than the repeat time, so that a second burst from the same rest would show up.
    QTest::qWait(400);
    EXPECT_EQ(rec.bursts(), 1);

    // Repeat time 1: at once.
    param.setRepeatTime(1);
    slider->setValue(50);
    // The log still holds the burst for 45. A count of 2 without any wait means that setValue
    // reported before it returned.
    EXPECT_EQ(rec.bursts(), 2);
}

TEST(QorvaParam, MovingTheSliderUnderTheMouseHandsTheKeyboardToTheSpinBox)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLabel(QStringLiteral("elsewhere"), &window);
    auto* param = new QorvaParam(&window);
    layout->addWidget(other);
    layout->addWidget(param);
    param->setIntRange(0, 100);
    window.resize(260, 120);
    showAndWait(&window);
    QorvaSlider* slider = param->sliderBox();
    QSpinBox* box = param->spinBox();
    // Another widget holds the focus first, otherwise the hand-over to the spin box could not be
    // seen.
    other->setFocusPolicy(Qt::StrongFocus);
    other->setFocus();
    ASSERT_FALSE(box->hasFocus());

    // The wheel with the pointer elsewhere moves the slider but keeps the focus.
    QTest::mouseMove(other, other->rect().center());
    // One notch of the wheel, 120 units. It is sent straight to the slider, so the real pointer
    // stays over the label.
    QWheelEvent wheel(QPointF(5, 5), QPointF(slider->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &wheel);
    // Proves that the wheel did move the slider; without this the missing focus change would mean
    // nothing.
    EXPECT_NE(slider->value(), 0);
    EXPECT_FALSE(box->hasFocus());

    // A drag of the handle: the spin box takes the focus with its text selected.
    const QPoint grip = handleCenter(slider);
    QTest::mouseMove(slider, grip);
    QTest::mousePress(slider, Qt::LeftButton, {}, grip);
    QTest::mouseMove(slider, grip + QPoint(40, 0));
    // Checked before the release: the focus changes during the drag. With the whole text selected,
    // typing replaces the number.
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->findChild<QLineEdit*>()->selectedText(), box->text());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, grip + QPoint(40, 0));
}

TEST(QorvaComboBox, EachClosingOfThePopupReportsOnce)
{
    QorvaComboBox box;
    box.addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    showAndWait(&box);
    QSignalSpy hided(&box, &QorvaComboBox::popupHided);
    box.showPopup();
    // The popup must really be open, or the closing counted next would prove nothing.
    EXPECT_TRUE(box.view()->isVisible());
    box.hidePopup();
    EXPECT_EQ(hided.count(), 1);
    box.showPopup();
    // The second way to close, by key instead of by call, must also add exactly one signal.
    QTest::keyClick(box.view(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box.view()->isVisible(); }, 1000));
    EXPECT_EQ(hided.count(), 2);

    // Switching editing on and off again must create the line edit and then take it away.
    box.setEditable(true);
    ASSERT_TRUE(box.lineEdit());
    box.setEditable(false);
    EXPECT_FALSE(box.lineEdit());
}
