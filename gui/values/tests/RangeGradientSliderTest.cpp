// The range band: equality, neighbours and overlap, glued pairs with and
// without Control, the pile at 0, commits and the deferred signal.
#include "gui/values/RangeGradientSlider.h"

#include "gui/values/tests/MouseEvents.h"
#include "gui/values/tests/ValuesTestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Qorva::GUI::RangeGradientSlider;
using namespace ValuesTest;

namespace {

using Points = std::vector<float>;

// Width 209: the band runs from x = 4 to 204, 200 pixels for 0 .. 1.
struct Band
{
    RangeGradientSlider slider;
    explicit Band(const Points& points, bool glue = false)
    {
        slider.resize(209, 20);
        slider.setPointList(points);
        slider.setGlueMode(glue);
    }
    // Pixel of a position, halfway down the 20 pixel height: 0.3 gives 4 + 60 = 64. With dx the
    // press lands beside the tip, which is how a test picks one member of a joined pair.
    static QPoint at(double pos, int dx = 0) { return QPoint(4 + int(200 * pos + 0.5) + dx, 10); }
    Points points() const
    {
        Points p;
        slider.getPointList(p);
        return p;
    }
    // Every event carries the same dx, so the distance between cursor and tip is kept and the tip
    // itself ends at the target. The modifiers go with each event too, as a held key would.
    void drag(double from, double to, Qt::KeyboardModifiers m = {}, int dx = 0)
    {
        press(&slider, at(from, dx), Qt::LeftButton, m);
        move(&slider, at((from + to) / 2, dx), Qt::LeftButton, m);
        move(&slider, at(to, dx), Qt::LeftButton, m);
        release(&slider, at(to, dx), Qt::LeftButton, m);
    }
};

// One pixel of the band is 1/200 = 0.005, so a handle may be one pixel off, with a little room for
// float rounding. Sizes are compared first because the loop indexes both lists.
MATCHER_P(PointsNear, expected, "")
{
    if (arg.size() != expected.size()) return false;
    for (std::size_t i = 0; i < arg.size(); ++i)
        if (std::abs(arg[i] - expected[i]) > 0.0051f) return false;
    return true;
}

} // namespace

TEST(RangeGradientSlider, EqualityHasATolerance)
{
    Band band({0.2f, 0.5f});
    // Index -1 asks whether any handle is there, another index asks that handle alone. The
    // tolerance lies between 0.00009 and 0.0002. Index 2 names no handle and gives false, yet a
    // negative x counts as equal even for index 7.
    const struct
    {
        int index;
        float x;
        bool equal;
    } cases[] = {{-1, 0.5f, true},  {-1, 0.50009f, true}, {-1, 0.5002f, false}, {-1, 0.3f, false},
                 {0, 0.2f, true},   {0, 0.5f, false},     {1, 0.49995f, true},  {2, 0.5f, false},
                 {-1, -0.5f, true}, {7, -1.0f, true},     {0, -0.0001f, true}};
    for (const auto& c : cases)
        EXPECT_EQ(band.slider.isEqualValue(c.index, c.x), c.equal) << c.index << " " << c.x;
}

TEST(RangeGradientSlider, NeighboursBoundAHandleUntilOverlapIsAllowed)
{
    Band band({0.2f, 0.5f, 0.8f});
    QSignalSpy changed(&band.slider, &RangeGradientSlider::valueChanged);
    // The handle stops at its neighbours: 0.95 is cut to 0.8, and -3 in the next call to 0.2.
    band.slider.updSlider(1, 0.95f, false);
    EXPECT_THAT(band.points(), PointsNear(Points{0.2f, 0.8f, 0.8f}));
    band.slider.updSlider(1, -3.0f, false);
    EXPECT_THAT(band.points(), PointsNear(Points{0.2f, 0.2f, 0.8f}));
    ASSERT_EQ(changed.count(), 2);
    // The signal's second argument is the position reached after the limit, not the -3 that was
    // asked for.
    EXPECT_FLOAT_EQ(changed.at(1).at(1).toFloat(), 0.2f);
    band.slider.updSlider(1, 0.2f, false);
    EXPECT_EQ(changed.count(), 2) << "already there";

    band.slider.setCanOverlap(true);
    // Handles 0 and 1 both lie at 0.2 now, and the result shows that handle 0 took the drag. It
    // goes past 0.8, which the limits had forbidden.
    band.drag(0.2, 0.95);
    EXPECT_THAT(band.points(), PointsNear(Points{0.95f, 0.2f, 0.8f})) << "the front handle passed both";
    // Going back to no overlap has to restore ascending positions, so 0.95 passes from index 0 to
    // index 2.
    band.slider.setCanOverlap(false);
    EXPECT_THAT(band.points(), PointsNear(Points{0.2f, 0.8f, 0.95f})) << "sorted";
}

TEST(RangeGradientSlider, JoinedPairMovesTogetherUnlessControlIsHeld)
{
    Band band({0.3f, 0.3f, 0.7f, 0.7f}, /*glue=*/true);
    // Pairs are fixed by index: 0 with 1, 2 with 3. Each member names the other.
    EXPECT_EQ(band.slider.glueSlider(0), 1);
    EXPECT_EQ(band.slider.glueSlider(3), 2);
    band.drag(0.3, 0.45);
    EXPECT_THAT(band.points(), PointsNear(Points{0.45f, 0.45f, 0.7f, 0.7f})) << "pushed to the right";
    band.drag(0.45, 0.1);
    EXPECT_THAT(band.points(), PointsNear(Points{0.1f, 0.1f, 0.7f, 0.7f})) << "followed to the left";
    // The first pair cannot cross the second, so the wish for 0.9 ends at 0.7.
    band.drag(0.1, 0.9);
    EXPECT_THAT(band.points(), PointsNear(Points{0.7f, 0.7f, 0.7f, 0.7f})) << "stopped by the next pair";

    // With Control the even member is grabbed left of the tip and leaves its
    // partner; the grab offset keeps the tip where it was against the cursor.
    Band apart({0.3f, 0.3f, 0.7f, 0.7f}, true);
    // The press lands at pixel 62, two left of the tip at 64. The last move goes to 32, which puts
    // the tip at 34, or 0.15.
    apart.drag(0.3, 0.15, Qt::ControlModifier, -2);
    EXPECT_THAT(apart.points(), PointsNear(Points{0.15f, 0.3f, 0.7f, 0.7f}));
    // The odd member right of its tip, with Control, leaves it too.
    apart.drag(0.3, 0.5, Qt::ControlModifier, 2);
    EXPECT_THAT(apart.points(), PointsNear(Points{0.15f, 0.5f, 0.7f, 0.7f}));
}

TEST(RangeGradientSlider, MemberDraggedIntoItsPartnerPushesIt)
{
    Band band({0.2f, 0.4f, 0.8f, 0.9f}, true);
    // The pair is apart at first, and no Control is held. On its way to 0.6 the even handle meets
    // its partner at 0.4 and takes it along; the second pair at 0.8 is not touched.
    band.drag(0.2, 0.6, {}, -2); // the even member, left of its tip
    EXPECT_THAT(band.points(), PointsNear(Points{0.6f, 0.6f, 0.8f, 0.9f}));
    band.drag(0.9, 0.1, {}, 2); // the odd member of the second pair, right of its tip
    EXPECT_THAT(band.points(), PointsNear(Points{0.6f, 0.6f, 0.6f, 0.6f}))
        << "pushed, bounded by the first pair";
}

TEST(RangeGradientSlider, PileAtZeroIsPulledApartFromTheNextPair)
{
    // Two handles of the first pair and the next pair's even handle at 0.
    Band band({0.0f, 0.0f, 0.0f, 0.6f}, true);
    // Connected after the points are set, so the first entry comes from the drag.
    QSignalSpy changed(&band.slider, &RangeGradientSlider::valueChanged);
    // Handle 1 could not go right, as handle 2 lies at the same place and bounds it. The drag must
    // therefore go to handle 2, or the pile could never be opened.
    band.drag(0.0, 0.3, Qt::ControlModifier, 3);
    EXPECT_THAT(band.points(), PointsNear(Points{0.0f, 0.0f, 0.3f, 0.6f}));
    ASSERT_GT(changed.count(), 0);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(band.slider.order().mid(0, 2), QVector<int>({2, 3}))
        << "the active handle and its partner in front";

    // The same pile at 1 hands over to the pair before.
    Band top({0.4f, 1.0f, 1.0f, 1.0f}, true);
    // Mirrored case: handle 2 is bounded on its left by handle 1, so handle 1 takes the drag and
    // the second pair stays at 1.
    top.drag(1.0, 0.7, Qt::ControlModifier, -3);
    EXPECT_THAT(top.points(), PointsNear(Points{0.4f, 0.7f, 1.0f, 1.0f}));
}

TEST(RangeGradientSlider, OnlyAMovedHandleCommitsAndFixedHandlesStay)
{
    Band band({0.25f, 0.75f});
    QSignalSpy commits(&band.slider, &RangeGradientSlider::valueCommit);
    press(&band.slider, Band::at(0.25));
    // A press and release without a move between them changes nothing and must not commit.
    release(&band.slider, Band::at(0.25));
    EXPECT_EQ(commits.count(), 0);
    band.drag(0.25, 0.5);
    EXPECT_EQ(commits.count(), 1);
    press(&band.slider, Band::at(0.9), Qt::RightButton);
    band.drag(0.98, 0.99); // misses every tip by more than 5 pixels
    EXPECT_EQ(commits.count(), 1);

    // Fixing also places the handle, here from 0.75 to 0.6. After that the drag neither moves it
    // nor commits.
    band.slider.setFixed(1, true, 0.6f);
    band.drag(0.6, 0.9);
    EXPECT_THAT(band.points(), PointsNear(Points{0.5f, 0.6f}));
    EXPECT_EQ(commits.count(), 1);
}

TEST(RangeGradientSlider, DeferredModeReportsWhileTheHandleIsHeld)
{
    Band band({0.5f});
    band.slider.setUsedDefferedValueChanged(true);
    QSignalSpy deferred(&band.slider, &RangeGradientSlider::defferedValueChanged);
    QSignalSpy commits(&band.slider, &RangeGradientSlider::valueCommit);
    press(&band.slider, Band::at(0.5));
    move(&band.slider, Band::at(0.6));
    // The move itself sends nothing; the reports come from a timer and go on while the pointer
    // rests.
    EXPECT_EQ(deferred.count(), 0);
    // About every 128 ms while the button stays down.
    ASSERT_TRUE(QTest::qWaitFor([&] { return deferred.count() >= 2; }, 3000));
    release(&band.slider, Band::at(0.6));
    // Read after the release, so the 300 ms wait, more than two periods, would reveal a timer
    // still running.
    const int held = deferred.count();
    EXPECT_EQ(commits.count(), 1);
    QTest::qWait(300);
    EXPECT_EQ(deferred.count(), held) << "the release stops the timer";

    band.slider.setUsedDefferedValueChanged(false);
    // With the mode off a drag still commits but adds no deferred report.
    band.drag(0.6, 0.2);
    EXPECT_EQ(deferred.count(), held);
    EXPECT_EQ(commits.count(), 2);
}

TEST(RangeGradientSlider, PointListResetsHandlesAndOutOfRangeIndexesAreIgnored)
{
    RangeGradientSlider slider;
    std::vector<float> points;
    slider.getPointList(points);
    // A new slider already has one handle, at 0.
    EXPECT_EQ(points, std::vector<float>({0.0f}));
    // The list is taken in the order given, unsorted, as position 1 staying 0.9 shows further
    // down.
    slider.setPointList({0.1f, 0.9f, 0.5f});
    EXPECT_EQ(slider.order(), QVector<int>({0, 1, 2}));
    // Three handles exist, so 5, -1 and 3 are outside and must leave the slider as it is.
    slider.setColors(5, Qt::red, Qt::blue);
    slider.setFixed(-1, true, 0.5f);
    slider.setFixed(3, true, 0.5f);
    // 0.5 is where handle 2 lies, so the false answer comes from the index alone.
    EXPECT_FALSE(slider.isEqualValue(3, 0.5f));
    slider.setFixed(1, true, 2.0f); // out of 0 .. 1: the position stays
    EXPECT_TRUE(slider.isFixed(1));
    EXPECT_FLOAT_EQ(slider.getPos(1), 0.9f);
    // A new list replaces the handles: the count falls from three to one.
    slider.setPointList({0.3f});
    EXPECT_FALSE(slider.isFixed(0));
    EXPECT_EQ(slider.count(), 1);
}
