// The power parameter control: its two mappings, what it reports and when.
#include "gui/controls/PowerParam.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVector>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// Widgets load the system's font configuration, which keeps a cache block the
// leak checker cannot see freed; that block is not ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif

namespace {

class PowerParamTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "gui_controls_tests";
        static char* argv[] = {name, nullptr};
        // Lives until the process ends, like the program's own application.
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
    }
};

} // namespace

TEST_F(PowerParamTest, PowerTenOverZeroToHundredIsFineBelowTheThresholdAndCoarseAbove)
{
    // Range 0 to 100, power 10: half the slider for 0..10, then halving shares.
    PowerParam p;
    p.setRange(0, 100, 10);
    EXPECT_EQ(p.sliderBox()->minimum(), 0);
    EXPECT_EQ(p.sliderBox()->maximum(), 200);

    const std::pair<int, int> toSlider[] = {{0, 0},    {5, 50},   {10, 100}, {15, 125},
                                            {20, 150}, {30, 163}, {90, 194}, {100, 200}};
    for (const auto& [value, position] : toSlider)
        EXPECT_EQ(p.sboxToSlider(value), position) << value;

    const std::pair<int, int> toValue[] = {{0, 0},    {4, 0},    {5, 1},    {101, 10},
                                           {125, 15}, {190, 84}, {200, 100}};
    for (const auto& [position, value] : toValue)
        EXPECT_EQ(p.sliderToSbox(position), value) << position;

    // Monotonic both ways over the whole slider, ending exactly at the maximum.
    for (int s = 1; s <= 200; ++s)
        EXPECT_LE(p.sliderToSbox(s - 1), p.sliderToSbox(s)) << s;
    for (int v = 1; v <= 100; ++v)
        EXPECT_LE(p.sboxToSlider(v - 1), p.sboxToSlider(v)) << v;

    int minimum, maximum, power;
    p.getRange(minimum, maximum, power);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 100);
    EXPECT_EQ(power, 10);
}

TEST_F(PowerParamTest, OffsetRangeMapsRelativeToItsMinimum)
{
    // Range 20 to 120 with power 30 is range 0 to 100 with power 10, shifted.
    PowerParam p;
    p.setRange(20, 120, 30);
    EXPECT_EQ(p.sboxToSlider(50), 163);
    EXPECT_EQ(p.sliderToSbox(190), 104);
    EXPECT_EQ(p.sliderToSbox(4), 20);
}

TEST_F(PowerParamTest, PowerAtOrBelowTheMinimumIsLinear)
{
    PowerParam p;
    p.setRange(1, 50, 0);
    EXPECT_EQ(p.sliderBox()->maximum(), 49);
    for (int v = 1; v <= 50; ++v) {
        EXPECT_EQ(p.sboxToSlider(v), v - 1);
        EXPECT_EQ(p.sliderToSbox(v - 1), v);
    }
    int minimum, maximum, power;
    p.getRange(minimum, maximum, power);
    EXPECT_EQ(power, 0);
}

TEST_F(PowerParamTest, SetValueReportsOnlyTheSliderChangeAndOnlyForANewValue)
{
    PowerParam p;
    p.setRange(0, 100, 10);
    QSignalSpy slider(&p, &PowerParam::sliderChanged);
    QSignalSpy value(&p, &PowerParam::valueChanged);

    p.setValue(30);
    EXPECT_EQ(p.intValue(), 30);
    EXPECT_EQ(p.sliderBox()->value(), 163);
    ASSERT_EQ(slider.count(), 1);
    EXPECT_EQ(slider.at(0).at(0).toInt(), 30);
    EXPECT_EQ(value.count(), 0);

    p.setValue(30);
    EXPECT_EQ(slider.count(), 1);
    // Out of range clamps; the clamped value is new, so it is reported.
    p.setValue(500);
    EXPECT_EQ(p.intValue(), 100);
    EXPECT_EQ(slider.count(), 2);
    // The end of editing after setValue has nothing new to report.
    p.ParamBoxEndEditing();
    EXPECT_EQ(value.count(), 0);
}

TEST_F(PowerParamTest, UserEditsMoveTheOtherWidgetAndEndOfEditingReportsOnce)
{
    PowerParam p;
    p.setRange(0, 100, 10);
    QSignalSpy slider(&p, &PowerParam::sliderChanged);
    QSignalSpy value(&p, &PowerParam::valueChanged);

    p.sliderBox()->setValue(125); // a drag
    EXPECT_EQ(p.intValue(), 15);
    p.spinBox()->setValue(90); // typing
    EXPECT_EQ(p.sliderBox()->value(), 194);
    ASSERT_EQ(slider.count(), 2);
    EXPECT_EQ(slider.at(0).at(0).toInt(), 15);
    EXPECT_EQ(slider.at(1).at(0).toInt(), 90);

    emit p.sliderBox()->sliderReleased();
    emit p.spinBox()->editingFinished();
    ASSERT_EQ(value.count(), 1);
    EXPECT_EQ(value.at(0).at(0).toInt(), 90);
}

TEST_F(PowerParamTest, DisabledOrBlockedControlUpdatesItsWidgetsButEmitsNothing)
{
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "signals blocked" : "disabled");
        PowerParam p;
        p.setRange(0, 100, 10);
        if (blocked)
            p.blockSignals(true);
        else
            p.setEnabled(false);
        QSignalSpy slider(&p, &PowerParam::sliderChanged);
        QSignalSpy value(&p, &PowerParam::valueChanged);

        p.setValue(20);
        p.sliderBox()->setValue(50);
        EXPECT_EQ(p.intValue(), 5);
        p.spinBox()->setValue(30);
        EXPECT_EQ(p.sliderBox()->value(), 163);
        emit p.sliderBox()->sliderReleased();
        EXPECT_EQ(slider.count(), 0);
        EXPECT_EQ(value.count(), 0);
    }
}

TEST_F(PowerParamTest, ReleaseAfterAClampingSetRangeReportsTheClampedValue)
{
    PowerParam p;
    p.setRange(0, 100, 10);
    p.setValue(80);
    QSignalSpy value(&p, &PowerParam::valueChanged);

    p.setRange(0, 50, 10); // clamps 80 to 50
    EXPECT_EQ(p.intValue(), 50);
    EXPECT_EQ(p.sliderBox()->value(), 200);
    emit p.sliderBox()->sliderReleased(); // released without moving
    ASSERT_EQ(value.count(), 1);
    EXPECT_EQ(value.at(0).at(0).toInt(), 50);
    emit p.sliderBox()->sliderReleased();
    EXPECT_EQ(value.count(), 1);

    // Without clamping there is nothing new to report, and the slider follows
    // the new power value.
    p.setRange(0, 50, 5);
    emit p.sliderBox()->sliderReleased();
    EXPECT_EQ(value.count(), 1);
    EXPECT_EQ(p.sliderBox()->maximum(), 100);
    EXPECT_EQ(p.sliderBox()->value(), 100);
}

TEST_F(PowerParamTest, RepeatTimeReportsTheValueHalfASecondAfterTheLastMove)
{
    PowerParam p;
    p.setRange(0, 100, 10);
    p.setRepeatTime(500);
    QSignalSpy value(&p, &PowerParam::valueChanged);

    // Times are taken when the signal arrives, so a loaded machine that
    // oversleeps a wait cannot make a correct control look early or late.
    QElapsedTimer sinceFirstMove, sinceLastMove;
    QVector<qint64> reportedAt;
    QObject::connect(&p, &PowerParam::valueChanged, [&] { reportedAt.append(sinceLastMove.elapsed()); });

    sinceFirstMove.start();
    p.sliderBox()->setValue(100);
    QTest::qWait(250);
    const bool restartedInTime = sinceFirstMove.elapsed() < 450;
    // Started before the move: a stall between the two can only make the
    // report look later, never early.
    sinceLastMove.start();
    p.sliderBox()->setValue(150); // restarts the wait
    ASSERT_TRUE(value.wait(3000) || value.count() > 0);
    if (restartedInTime) {
        ASSERT_EQ(value.count(), 1) << "reported before the slider rested";
        // Coarse timers may fire up to 5% early, and Qt counts a timer from
        // the whole millisecond it was started in: 475 less one.
        EXPECT_GE(reportedAt.at(0), 474);
        EXPECT_EQ(value.at(0).at(0).toInt(), 20);
    }
    // After a stalled first wait the first move may have been reported on
    // its own; the last move's value still follows.
    for (int tries = 0; tries < 6 && value.last().at(0).toInt() != 20; ++tries)
        value.wait(500);
    EXPECT_EQ(value.last().at(0).toInt(), 20);
    QTest::qWait(100);
    const int reported = value.count();

    // A release afterwards has nothing new; a short repeat time never fires.
    emit p.sliderBox()->sliderReleased();
    p.setRepeatTime(100);
    p.sliderBox()->setValue(160);
    QTest::qWait(300);
    EXPECT_EQ(value.count(), reported);
}
