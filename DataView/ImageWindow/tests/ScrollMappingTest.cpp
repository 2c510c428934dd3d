// Scroll bars in hundredths of a viewport pixel.
#include "DataView/ImageWindow/ScrollMapping.h"

#include <gtest/gtest.h>

namespace Qorva {
namespace DataView {
namespace {

// Checks the mapping in both directions: ComputeScrollBars turns viewport size, image size in
// screen pixels and image origin into bar states, and PivotFromScrollValues turns bar values back
// into the image point at the viewport's centre.
TEST(ScrollMapping, RangesValuesAndSteps)
{
    const ScrollBars bars = ComputeScrollBars(true, SizeT<int>(800, 600), SizeT<double>(2000, 1500),
                                              PointT<double>(-300, -200), 1.0);
    // The maximum is (2000 - 800) * 100 = 120000, the value is the negated origin, 300 * 100, and
    // 80000 is the viewport's own width.
    EXPECT_EQ(bars.horizontal, (ScrollBarState{0, 120000, 30000, 80000, 100}));
    EXPECT_EQ(bars.vertical, (ScrollBarState{0, 90000, 20000, 60000, 100}));

    // A hundred times the zoom is only 0.5 and 0.4 here, yet the step stays 1; a step of 0 would
    // not scroll.
    for (double zoom : {0.005, 0.004})
        EXPECT_EQ(ComputeScrollBars(true, SizeT<int>(800, 600), SizeT<double>(10, 7.5),
                                    PointT<double>(395, 296), zoom)
                      .horizontal.singleStep,
                  1)
            << zoom;

    // A smaller image: nothing to scroll, and an origin inside the view gives value 0.
    const ScrollBars small =
        ComputeScrollBars(true, SizeT<int>(800, 600), SizeT<double>(400, 300), PointT<double>(200, 150), 1.0);
    EXPECT_EQ(small.horizontal.maximum, 0);
    EXPECT_EQ(small.horizontal.value, 0);
    EXPECT_EQ(small.vertical.maximum, 0);

    const ScrollBars none = ComputeScrollBars(false, SizeT<int>(800, 600), SizeT<double>(2000, 1500),
                                              PointT<double>(-300, -200), 1.0);
    EXPECT_EQ(none.horizontal.maximum, 0);
    EXPECT_EQ(none.vertical.maximum, 0);
}

TEST(ScrollMapping, SliderValueSetsThePivot)
{
    const PointT<double> pivot =
        PivotFromScrollValues(50000, 20000, SizeT<int>(800, 600), PointT<double>(1.0, 1.0));
    // 50000 / 100 = 500 pixels scrolled plus half of 800 gives 900; at zoom 2 that becomes 450.
    EXPECT_DOUBLE_EQ(pivot.x, 900.0);
    EXPECT_DOUBLE_EQ(pivot.y, 500.0);
    EXPECT_DOUBLE_EQ(PivotFromScrollValues(50000, 0, SizeT<int>(800, 600), PointT<double>(2.0, 2.0)).x,
                     450.0);
}

} // namespace
} // namespace DataView
} // namespace Qorva
