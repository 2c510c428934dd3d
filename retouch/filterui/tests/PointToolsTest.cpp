// The point and patch tools and the records they queue.
#include "FilterUiSession.h"

#include "DataView/GPU/Viewport/DecoShape.h"
#include "gui/values/QorvaParam.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace FilterUiTest;

namespace {

// Sends presses, moves and releases to the point and patch tools and checks the records they
// queue. mark() writes a single pixel straight into the stroke map, the right and bottom edges
// being exclusive, so that a test can choose what lies under the press. The bucket and the local
// run judge the press by that pixel in opposite ways: the bucket refuses a selected one, the local
// run needs it.
void mark(LarkfenUI& f, int x, int y, unsigned char value)
{
    f.strokeMap.fillRect(RectT<int>(x, y, x + 1, y + 1), &value);
}

} // namespace

TEST(LarkfenPointTools, MagicWandRecordCarriesItsOptions)
{
    Session s(SizeT<int>(200, 100));
    s.select(5);
    EXPECT_TRUE(s.press(120, 45));
    s.release(120, 45);
    ASSERT_EQ(s.rec().nodes.size(), 1u);
    const Larkfen::NodeInfo& n = s.rec().nodes[0];
    EXPECT_EQ(n.phase, Larkfen::PhasePoint);
    EXPECT_DOUBLE_EQ(n.x, 120.0);
    EXPECT_DOUBLE_EQ(n.y, 45.0);
    // The options are packed into one string in a fixed order, so adding or moving a field changes
    // the record.
    EXPECT_EQ(n.data.toString(), QStringLiteral("10;1;0;1"));
}

TEST(LarkfenPointTools, BucketAndLocalRunRefuseSilently)
{
    Session s;
    mark(s.f(), 30, 30, StrokeSelected);
    s.select(4);
    s.press(30, 30);
    s.release(30, 30);
    EXPECT_TRUE(s.rec().nodes.empty());
    // One pixel to the right of the mark is unselected, so the bucket accepts it.
    s.press(31, 30);
    EXPECT_EQ(s.rec().nodes.size(), 1u);
    EXPECT_FALSE(s.rec().nodes[0].data.isValid());

    // The bucket's record has to go, or the check for an empty list below would see it.
    s.rec().nodes.clear();
    s.select(7);
    s.press(31, 30);
    EXPECT_TRUE(s.rec().nodes.empty());
    // Inside: the panel's values are taken over first.
    s.f().form().ns_SRegion->setIntValue(60);
    s.press(30, 30);
    EXPECT_EQ(s.rec().nodes.size(), 1u);
    EXPECT_EQ(s.f().coreOptions().SRegion, 60);
}

TEST(LarkfenPointTools, PointsAtTheImageBorder)
{
    Session s(SizeT<int>(200, 100));
    s.select(4);
    QSignalSpy points(&s.f().pointTool(), &PointTool::pointSelected);
    // In an image of 200 by 100 the last pixel is (199, 99). The two presses after it lie outside:
    // they are accepted, but no point is reported.
    EXPECT_TRUE(s.press(199, 99));
    EXPECT_TRUE(s.press(200, 100));
    EXPECT_TRUE(s.press(-1, 5));
    ASSERT_EQ(points.count(), 1);
    EXPECT_EQ(points[0][0].toPoint(), QPoint(199, 99));
    // No image: nothing is even accepted.
    s.window.canvas.imageSize = SizeT<int>(0, 0);
    EXPECT_FALSE(s.press(10, 10));
    EXPECT_EQ(points.count(), 1);
}

TEST(LarkfenPointTools, PatchPreviewAndJob)
{
    Session s;
    s.select(8);
    s.window.canvas.zoom = 2.0;
    PatchTool& patch = s.f().patchTool();
    EXPECT_TRUE(s.press(100, 100));
    EXPECT_TRUE(patch.previewShown());
    EXPECT_EQ(patch.cursorSize(), 33);
    EXPECT_TRUE(s.rec().nodes.empty());
    EXPECT_EQ(s.f().stampOption(), 16);
    s.move(120, 90);
    // The square keeps its size in image pixels: scaled by the zoom.
    EXPECT_DOUBLE_EQ(patch.preview().Transform().m[0], 2.0);
    // The position stays in view pixels, although the scale beside it follows the zoom.
    EXPECT_DOUBLE_EQ(patch.preview().Transform().m[6], 120.0);
    // Released at the press point: hidden, nothing queued.
    s.release(100, 100);
    EXPECT_FALSE(patch.previewShown());
    EXPECT_TRUE(s.rec().nodes.empty());
    // Elsewhere: the job with the press point as its data.
    s.press(100, 100);
    s.release(160, 120);
    // Positions are stored in image pixels: 160 / 2 = 80 for the release and 100 / 2 = 50 for the
    // press.
    ASSERT_EQ(s.rec().nodes.size(), 1u);
    EXPECT_DOUBLE_EQ(s.rec().nodes[0].x, 80.0);
    EXPECT_EQ(s.rec().nodes[0].data.toPoint(), QPoint(50, 50));
    EXPECT_FALSE(patch.previewShown());
}

TEST(LarkfenPointTools, SpotCursorBySize)
{
    Session s;
    s.select(9);
    PatchTool& patch = s.f().patchTool();
    struct Case
    {
        int size;
        bool circle;
        bool cross;
    };
    // The small size shows only the cross, the middle one only the circle and the large one both.
    for (const Case c : {Case{8, false, true}, Case{30, true, false}, Case{80, true, true}}) {
        edit(s.f().form().toolsSpotSize, c.size);
        EXPECT_EQ(patch.cursorSize(), c.size);
        EXPECT_EQ(patch.cursorShape().IsVisible(4), c.circle) << c.size;
        EXPECT_EQ(patch.cursorShape().IsVisible(3), c.cross) << c.size;
        EXPECT_FALSE(patch.cursorShape().IsVisible(1));
    }
    // A spot press queues the removal at once, with the size shown.
    s.press(40, 40);
    s.release(40, 40);
    EXPECT_EQ(s.rec().nodes.size(), 1u);
    // The loop ended with size 80, so that is the value the job takes.
    EXPECT_EQ(s.f().spotOption(), 80);
}
