// Pairing of tablet pen data with the mouse events that follow: the 150 ms
// window of a fresh slot, the 60 ms double click, and the late release of a
// pen button.
#include "DataView/ImageWindow/PenData.h"

#include <gtest/gtest.h>

namespace Qorva {
namespace DataView {
namespace {

TabletInfo Pen(float pressure)
{
    TabletInfo t;
    t.pressure = pressure;
    return t;
}

TEST(PenData, FreshSlotPairsWithinItsWindowOnce)
{
    struct Case
    {
        unsigned long later;
        bool paired;
    } cases[] = {{0, true}, {149, true}, {150, false}, {200, false}};
    for (const Case& c : cases) {
        PenData pen;
        pen.Store(QEvent::TabletPress, 1000, Pen(0.5f));
        const TabletInfo* got =
            pen.Lookup(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 1000 + c.later);
        EXPECT_EQ(got != nullptr, c.paired) << c.later;
        if (got) {
            EXPECT_FLOAT_EQ(got->pressure, 0.5f);
        }
    }
    // A used slot is not given again; a move does not take the press's data.
    PenData pen;
    pen.Store(QEvent::TabletPress, 1000, Pen(0.5f));
    ASSERT_NE(pen.Lookup(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 1010), nullptr);
    EXPECT_EQ(pen.Lookup(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 1020), nullptr);
    EXPECT_EQ(pen.Lookup(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, 1020), nullptr);
    pen.Store(QEvent::TabletMove, 1030, Pen(0.7f));
    const TabletInfo* move = pen.Lookup(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, 1031);
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->pressure, 0.7f);
}

TEST(PenData, DoubleClickReusesThePressWithinSixtyMilliseconds)
{
    PenData pen;
    pen.Store(QEvent::TabletPress, 5000, Pen(0.25f));
    EXPECT_EQ(pen.Lookup(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, 5010), nullptr)
        << "only a used press is reused";
    ASSERT_NE(pen.Lookup(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 5005), nullptr);
    const TabletInfo* twice = pen.Lookup(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, 5059);
    ASSERT_NE(twice, nullptr);
    EXPECT_FLOAT_EQ(twice->pressure, 0.25f);
    EXPECT_EQ(pen.Lookup(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, 5060), nullptr);
}

TEST(PenData, LateReleaseOfAPenButtonTakesTheLaterOfPressAndMove)
{
    PenData pen;
    pen.Store(QEvent::TabletPress, 100, Pen(0.3f));
    ASSERT_NE(pen.Lookup(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 110), nullptr);
    EXPECT_EQ(pen.penButtons(), Qt::MouseButtons(Qt::LeftButton));
    pen.Store(QEvent::TabletMove, 150, Pen(0.9f));
    pen.Store(QEvent::TabletRelease, 200, Pen(0.0f));
    // 300 ms after the tablet release: the fresh slot has expired.
    const TabletInfo* late = pen.Lookup(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 500);
    ASSERT_NE(late, nullptr);
    EXPECT_FLOAT_EQ(late->pressure, 0.9f);
    EXPECT_EQ(pen.penButtons(), Qt::MouseButtons());
    EXPECT_EQ(pen.Lookup(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 510), nullptr);
}

TEST(PenData, TimesWrapAtThirtyTwoBits)
{
    PenData pen;
    pen.Store(QEvent::TabletPress, 0xFFFFFFF0ul, Pen(0.4f));
    EXPECT_NE(pen.Lookup(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 0x20ul), nullptr);
}

} // namespace
} // namespace DataView
} // namespace Qorva
