// The view geometry without GL: zoom limits, the scroll rule with and without
// a split, fitting, the move bookkeeping and the view/image maps.
#include "DataView/GPU/Viewport/ViewGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace Qorva;
using Qorva::GPU::LineT;
using Qorva::GPU::ViewGeometry;

namespace {

// Only the two sizes are set, so a view from here is still at zoom 1, scroll (0, 0) and split
// shift (0, 0). Tests below rely on that, for example when an ignored fit must leave the zoom at
// 1.
ViewGeometry makeView(SizeT<int> view, SizeT<int> image)
{
    ViewGeometry g;
    g.SetViewportSize(view);
    g.SetBaseImageSize(image);
    return g;
}

// One row of the zoom table. With testRange set, the request is limited to 0.05 to 16 and rounded
// to three decimals. Without it, the decimals after the sixth are cut off, so 0.1234567 is stored
// as 0.123456 and 20 stays 20.
struct ZoomCase
{
    double requested;
    bool testRange;
    double stored;
};

class ZoomStorage : public ::testing::TestWithParam<ZoomCase>
{
};

} // namespace

// Every case starts from zoom 2 so that the "same zoom" shortcut never hides
// the limiting and rounding.
TEST_P(ZoomStorage, StoresLimitedOrTruncatedZoomInBothAxes)
{
    const ZoomCase c = GetParam();
    ViewGeometry g = makeView({800, 600}, {1000, 1000});
    g.SetImagePivotZoom({500, 500}, 2.0, false);
    // The pivot is the one already in place, so the result must be the zoom flag alone, even
    // though the scroll follows the new zoom.
    EXPECT_EQ(g.SetImagePivotZoom({500, 500}, c.requested, c.testRange), ViewGeometry::Change_Zoom);
    // The comparison is exact. The row for 1e-7 therefore lists 9.999999974752427e-07, the float
    // nearest to 1e-6 widened to double; a plain double 1e-6 would not match.
    EXPECT_EQ(g.ImageScale().x, c.stored);
    EXPECT_EQ(g.ImageScale().y, c.stored);
}

INSTANTIATE_TEST_SUITE_P(Table, ZoomStorage,
                         ::testing::Values(ZoomCase{0.99999995, false, 1.0}, // snaps to exactly 1
                                           ZoomCase{1.0000009, false, 1.0},  // upper edge of the snap
                                           ZoomCase{1e-7, false, 9.999999974752427e-07}, // below eps
                                           ZoomCase{20, true, 16},                       // above the ladder
                                           ZoomCase{0.01, true, 0.05},                   // below the ladder
                                           ZoomCase{0.333333, true, 0.333},              // three decimals
                                           ZoomCase{0.3335, true, 0.334},                // half rounds up
                                           ZoomCase{0.1234567, false, 0.123456}, // six decimals truncated
                                           ZoomCase{20, false, 20}),             // no range test
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ViewGeometry, NonFiniteZoomsAndPivotsAreIgnored)
{
    ViewGeometry g = makeView({800, 600}, {1000, 1000});
    // Zoom 2 at pivot (300, 300) gives scroll (200, 300). Since this differs from the starting
    // state, a rejected call that reset the view would show up below as well.
    g.SetImagePivotZoom({300, 300}, 2.0, true);
    const PointT<double> scroll = g.ScrollOffset();
    const PointT<double> pivot = g.ImagePivot();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(g.SetImagePivotZoom({300, 300}, nan, true), ViewGeometry::Change_None);
    EXPECT_EQ(g.SetImageZoom(inf, false), ViewGeometry::Change_None);
    // One bad coordinate is enough to drop the whole pivot.
    EXPECT_EQ(g.SetImagePivot({nan, 10}, false), ViewGeometry::Change_None);
    // The zoom of 1.0 is valid here, but it must not be applied without its pivot: the zoom
    // checked below is still 2.
    EXPECT_EQ(g.SetImagePivotZoom({10, inf}, 1.0, true), ViewGeometry::Change_None);
    g.SetSplitShift({nan, 0});
    EXPECT_EQ(g.ImageZoom(), 2.0);
    EXPECT_EQ(g.ScrollOffset(), scroll);
    EXPECT_EQ(g.ImagePivot(), pivot);
    EXPECT_EQ(g.SplitShift(), PointT<double>(0, 0));
}

// One row of the one-axis scroll table. The name goes into the failure message, because the
// generated test names only carry the row's index.
struct AxisCase
{
    const char* name;
    double p, s, v, i;
    double scroll;
};

class ScrollRule : public ::testing::TestWithParam<AxisCase>
{
};

TEST_P(ScrollRule, OneAxis)
{
    const AxisCase c = GetParam();
    EXPECT_EQ(ViewGeometry::ScrollAxis(c.p, c.s, c.v, c.i), c.scroll) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScrollRule,
    ::testing::Values(AxisCase{"empty image", 50, 0, 100, 0, 0},
                      AxisCase{"image smaller than view: centred, negative", 999, 0, 300, 100, -100},
                      AxisCase{"centring rounds half away from zero", 0, 0, 200, 101, -50},
                      AxisCase{"pivot near the start: clamped to 0", 10, 0, 100, 1000, 0},
                      AxisCase{"pivot near the end: clamped to I - V", 990, 0, 100, 1000, 900},
                      AxisCase{"pivot inside", 500, 0, 100, 1000, 450},
                      AxisCase{"fraction rounds half up", 100.5, 0, 100, 1000, 51},
                      AxisCase{"positive split, half wider than view fits", 0, 500, 600, 1000, 400},
                      AxisCase{"negative split, half fits", 900, -500, 600, 1000, 0},
                      AxisCase{"positive split: pivot on the right edge", 500, 500, 400, 1000, 600},
                      AxisCase{"positive split: clamped to the half", 1000, 500, 400, 1000, 700},
                      AxisCase{"negative split: pivot on the left edge", 520, -500, 400, 1000, 20},
                      AxisCase{"negative split: clamped to the half", 0, -500, 400, 1000, -100}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ViewGeometry, ImageSmallerThanViewKeepsNegativeScrollAndCentrePivot)
{
    // 100 x 50 image in an 800 x 500 view at zoom 1.
    ViewGeometry g = makeView({800, 500}, {100, 50});
    g.SetImagePivot({10, 5}, false);
    // Centring ignores the requested pivot: (100 - 800) / 2 = -350 and (50 - 500) / 2 = -225.
    EXPECT_EQ(g.ScrollOffset(), PointT<double>(-350, -225));
    EXPECT_EQ(g.ImagePivot(), PointT<double>(50, 25));
    // A request from the opposite corner must give the same pivot. The whole image is visible, so
    // its centre is the only answer.
    g.SetImagePivot({90, 45}, false);
    EXPECT_EQ(g.ImagePivot(), PointT<double>(50, 25));
}

TEST(ViewGeometry, PivotIsWhatIsVisibleNotWhatWasAsked)
{
    // 1000 x 1000 image, 200 x 100 view, zoom 1: the corner pivot is pulled in.
    ViewGeometry g = makeView({200, 100}, {1000, 1000});
    EXPECT_EQ(g.SetImagePivot({0, 0}, true), ViewGeometry::Change_None) << "scroll already 0, 0";
    // The same request with the last argument false goes through, although the scroll stays at (0,
    // 0). The pivot then becomes the centre of the visible 200 x 100 pixels.
    EXPECT_EQ(g.SetImagePivot({0, 0}, false), ViewGeometry::Change_Pivot);
    EXPECT_EQ(g.ImagePivot(), PointT<double>(100, 50));
    // 500.3 - 100 = 400.3 and 500.3 - 50 = 450.3 round to scroll (400, 450). The pivot is derived
    // back from that scroll, which is why it reads (500, 500) below and not the requested
    // fraction.
    EXPECT_EQ(g.SetImagePivot({500.3, 500.3}, true), ViewGeometry::Change_Pivot);
    EXPECT_EQ(g.ScrollOffset(), PointT<double>(400, 450));
    // A request that moves the scroll by less than a pixel changes nothing.
    EXPECT_EQ(g.SetImagePivot({500.1, 500.1}, true), ViewGeometry::Change_None);
    EXPECT_EQ(g.ImagePivot(), PointT<double>(500, 500));
}

TEST(ViewGeometry, FitRectOf4000x3000Into800x500)
{
    ViewGeometry g = makeView({800, 500}, {4000, 3000});
    g.FitRect2Viewport(RectT<int>(0, 0, 4000, 3000), false);
    // The smaller ratio wins: 800 / 4000 = 0.2 against 500 / 3000 = 0.16666..., cut to five
    // decimals so that the image does not outgrow the view.
    EXPECT_EQ(g.ImageZoom(), 0.16666);
    EXPECT_EQ(g.ImagePivot(), PointT<double>(2000, 1500));
    // The width becomes 4000 * 0.16666 = 666.64, and (666.64 - 800) / 2 = -66.68 rounds to -67.
    // The height of 499.98 leaves -0.01, which rounds to 0.
    EXPECT_EQ(g.ScrollOffset(), PointT<double>(-67, 0));

    // Rounded up, the image is 501 pixels high: one row scrolls out and the
    // pivot names the centre of what stays visible.
    g.FitRect2Viewport(RectT<int>(0, 0, 4000, 3000), true);
    EXPECT_EQ(g.ImageZoom(), 0.167);
    EXPECT_EQ(g.ScrollOffset(), PointT<double>(-66, 1));
    EXPECT_DOUBLE_EQ(g.ImagePivot().x, 2000);
    // The visible rows run from scroll 1, which is 1 / 0.167 in image units, to the last row at
    // 3000. Their mean is the pivot.
    EXPECT_DOUBLE_EQ(g.ImagePivot().y, (1 / 0.167 + 3000) * 0.5);
}

TEST(ViewGeometry, FitsIgnoreEmptyExtentsAndFollowTheSplit)
{
    ViewGeometry g = makeView({800, 500}, {4000, 3000});
    // Left equals right, so the rectangle has no width and no zoom could be derived from it; the
    // zoom stays as it was.
    EXPECT_EQ(g.FitRect2Viewport(RectT<int>(10, 10, 10, 50), true), ViewGeometry::Change_None);
    EXPECT_EQ(g.ImageZoom(), 1.0);
    ViewGeometry empty = makeView({0, 500}, {4000, 3000});
    EXPECT_EQ(empty.Fit2Viewport(true), ViewGeometry::Change_None);

    g.FitWidth2Viewport(false);
    EXPECT_EQ(g.ImageZoom(), 0.2);
    g.FitHeight2Viewport(false);
    EXPECT_EQ(g.ImageZoom(), 0.16666);
    // A split viewport shows half the width: fitting the width doubles the zoom.
    g.SetSplitShift({2000, 0});
    // Half the width is 400 screen pixels per 1000 image pixels, or 800 / 2000 = 0.4 instead of
    // 0.2.
    g.FitWidth2Viewport(false);
    EXPECT_EQ(g.ImageZoom(), 0.4);
    g.Fit2Viewport(false);
    EXPECT_EQ(g.ImageZoom(), 0.16666) << "the height is the limit";
}

TEST(ViewGeometry, MovedOnceForOnePivotAndSplitShift)
{
    ViewGeometry g = makeView({200, 100}, {1000, 1000});
    g.SetImagePivot({500, 500}, false);
    // Reading the flag also clears it, so a second call without a new move returns false. Each
    // step below starts from a cleared flag.
    EXPECT_TRUE(g.TakeMoved());
    EXPECT_FALSE(g.TakeMoved());
    g.SetImagePivot({500, 500}, false);
    EXPECT_FALSE(g.TakeMoved()) << "same pivot again";
    g.SetSplitShift({500, 0});
    EXPECT_TRUE(g.TakeMoved()) << "only the split shift changed";
    EXPECT_FALSE(g.TakeMoved());
    // A reset counts as a move, even though the flag had just been read and cleared.
    g.ResetToEmpty();
    EXPECT_EQ(g.ImagePivot(), PointT<double>(0, 0));
    EXPECT_TRUE(g.TakeMoved()) << "the last move is forgotten";
}

TEST(ViewGeometry, IntegerMapsTruncateToImageAndRoundToView)
{
    // Zoom 1 and scroll 0: the offset alone makes the fractions.
    const ViewGeometry g = makeView({200, 100}, {1000, 1000});
    // The image direction subtracts the offset and truncates, so 1.5 gives -1.5 and then -1. The
    // view direction adds it and rounds halves away from zero, so 0.5 gives 1 and -1.5 gives -2.
    struct
    {
        double offset;
        int toImage;
        int toView;
    } cases[] = {{0.7, 0, 1}, {-0.7, 0, -1}, {0.5, 0, 1}, {-0.5, 0, -1}, {1.5, -1, 2}, {-1.5, 1, -2}};
    for (const auto& c : cases) {
        const PointT<double> o(c.offset, c.offset);
        EXPECT_EQ(g.Viewport2Image(PointT<int>(0, 0), o), PointT<int>(c.toImage, c.toImage)) << c.offset;
        EXPECT_EQ(g.Image2Viewport(PointT<int>(0, 0), o), PointT<int>(c.toView, c.toView)) << c.offset;
        // Rectangles and lines must follow the same rule as single points, so an empty rectangle
        // stays empty after the map.
        EXPECT_EQ(g.Image2Viewport(RectT<int>(0, 0, 0, 0), o),
                  RectT<int>(c.toView, c.toView, c.toView, c.toView));
        EXPECT_EQ(g.Viewport2Image(LineT<int>({0, 0}, {0, 0}), o).p2, PointT<int>(c.toImage, c.toImage));
    }
    // A size has no position: it takes no offset and at zoom 1 comes back unchanged.
    EXPECT_EQ(g.Viewport2Image(SizeT<int>(3, 5)), SizeT<int>(3, 5));
}

TEST(ViewGeometry, MapsAndMatricesAgreeAndInvert)
{
    // Zoom 2, split shift (100, 0), offset (3.5, -2): every form of the map
    // gives the same points, and the two directions undo each other.
    ViewGeometry g = makeView({300, 200}, {1000, 800});
    g.SetSplitShift({100, 0});
    g.SetImagePivotZoom({400, 300}, 2.0, true);
    const PointT<double> o(3.5, -2);
    const PointT<double> img(123.25, 456.5);
    const PointT<double> view = g.Image2Viewport(img, o);
    // Split shift and offset are in image units and are added before the zoom; the scroll is in
    // screen pixels and is subtracted after it. The split only has an x part here. The inputs are
    // exact in binary, for example (123.25 + 100 + 3.5) * 2 = 453.5, so exact equality holds.
    EXPECT_EQ(view, PointT<double>((img.x + 100 + o.x) * 2 - g.ScrollOffset().x,
                                   (img.y + o.y) * 2 - g.ScrollOffset().y));
    const PointT<double> back = g.Viewport2Image(view, o);
    EXPECT_DOUBLE_EQ(back.x, img.x);
    EXPECT_DOUBLE_EQ(back.y, img.y);

    const auto toView = g.Image2ViewportTransform(o);
    const auto toImage = g.Viewport2ImageTransform(o);
    EXPECT_DOUBLE_EQ(toView.mapX(img.x, img.y), view.x);
    EXPECT_DOUBLE_EQ(toView.mapY(img.x, img.y), view.y);
    EXPECT_DOUBLE_EQ(toImage.mapX(view.x, view.y), img.x);
    EXPECT_DOUBLE_EQ(toImage.mapY(view.x, view.y), img.y);
    EXPECT_EQ(g.Image2Viewport(SizeT<double>(10, 20)), SizeT<double>(20, 40));
    // Integer sizes round, whereas integer points truncate on the way to the image.
    EXPECT_EQ(g.Viewport2Image(SizeT<int>(5, 3)), SizeT<int>(3, 2)) << "2.5 and 1.5 round away from zero";
}
