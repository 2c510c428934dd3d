// The thumbnail-size bar: its range rules, the buttons and the queued
// relay of every slider step.
#include "filedialog/places/HeaderWidget.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using namespace Qorva::Document::FileFormat;

TEST(HeaderWidget, StartsAt96AndStepsByOne)
{
    // The widget starts at the lower end of its range, 96. Each click on plus adds a step of one,
    // so two clicks give 98, and the label is checked along with the value because both must move
    // together.
    HeaderWidget header;
    EXPECT_EQ(header.form().label->text(), "96");
    EXPECT_EQ(header.GetValue(), header.GetMinimum());
    QTest::mouseClick(header.form().buttonPlus, Qt::LeftButton);
    QTest::mouseClick(header.form().buttonPlus, Qt::LeftButton);
    EXPECT_EQ(header.GetValue(), 98);
    EXPECT_EQ(header.form().label->text(), "98");
}

TEST(HeaderWidget, RangeAndValueClamping)
{
    struct Case
    {
        int min, max, value, expectMin, expectMax, expectValue;
    };
    // Each row runs on a new widget, so no range carries over to the next. From -5 to 5000 the
    // ends are cut to 0 and 1000: 700 then passes unchanged, while 5000 comes out as 1000.
    const std::vector<Case> cases = {
        {300, 100, 500, 96, 256, 256}, // reversed range ignored, value clamped to 256
        {300, 100, 10, 96, 256, 96},
        {-5, 5000, 700, 0, 1000, 700},
        {-5, 5000, 5000, 0, 1000, 1000},
    };
    for (const Case& c : cases) {
        HeaderWidget header;
        header.SetRange(c.min, c.max);
        header.SetValue(c.value);
        EXPECT_EQ(header.GetMinimum(), c.expectMin);
        EXPECT_EQ(header.GetMaximum(), c.expectMax);
        EXPECT_EQ(header.GetValue(), c.expectValue);
        EXPECT_EQ(header.form().label->text(), QString::number(c.expectValue));
    }
}

TEST(HeaderWidget, ButtonsStopAtTheEnds)
{
    HeaderWidget header;
    QSignalSpy changed(&header, &HeaderWidget::valueChanged);
    // The value is already at the minimum, so this click must neither move the slider nor send a
    // signal.
    QTest::mouseClick(header.form().buttonMinus, Qt::LeftButton);
    header.SetValue(256);
    QTest::mouseClick(header.form().buttonPlus, Qt::LeftButton);
    // The relay from the slider is queued, so the signals are counted only after the event loop
    // has run.
    QTest::qWait(10);
    EXPECT_EQ(header.GetValue(), 256);
    EXPECT_EQ(changed.count(), 1); // only SetValue(256) moved the slider
}

TEST(HeaderWidget, EveryDragStepUpdatesLabelAndSignalsOnce)
{
    HeaderWidget header;
    QSignalSpy changed(&header, &HeaderWidget::valueChanged);
    QStringList labels;
    // The label is read at the moment of each signal, which proves that it is updated before
    // valueChanged goes out and shows that step's own value, not the slider's last one.
    QObject::connect(&header, &HeaderWidget::valueChanged, [&] { labels << header.form().label->text(); });
    for (int v = 100; v <= 104; ++v)
        header.form().slider->setValue(v);
    EXPECT_EQ(header.form().label->text(), "96"); // queued: nothing yet
    QTest::qWait(10);
    // This must stop the test on failure, since the loop below indexes five recorded signals.
    ASSERT_EQ(changed.count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(changed.at(i).at(0).toInt(), 100 + i);
    EXPECT_EQ(labels, (QStringList{"100", "101", "102", "103", "104"}));
}
