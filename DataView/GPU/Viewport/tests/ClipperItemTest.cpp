// Clip items: bounds of their shapes, when they announce a change, and the
// rectangle they affect in a frame.
#include "DataView/GPU/Viewport/ClipperItem.h"
#include "DataView/GPU/Viewport/Decoration.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qorva;
using namespace Qorva::GPU;

TEST(ClipperItem, BoundsAndInvalidation)
{
    ClipperItem clip;
    QSignalSpy invalidated(&clip, &ClipperItem::Invalidate);
    clip.BeginConstruct(true);
    clip.SetArea(10, 10, 19, 19);
    tAffineTransform<double> t;
    t.m[6] = 5;
    clip.SetTransform(t);
    EXPECT_EQ(invalidated.count(), 0);
    clip.EndConstruct();
    EXPECT_EQ(invalidated.count(), 1);
    EXPECT_EQ(clip.LocalBounds(), RectT<double>(10, 10, 20, 20));
    EXPECT_EQ(clip.ScreenBounds(), RectT<double>(15, 10, 25, 20));
    clip.SetTransform(tAffineTransform<double>());
    EXPECT_EQ(invalidated.count(), 2);
    EXPECT_EQ(clip.ScreenBounds(), RectT<double>(10, 10, 20, 20));

    // A pie that does not sweep still has bounds.
    clip.BeginConstruct(true);
    clip.SetPie(PointT<double>(50, 50), 10, 0.5, 1.0, 1.0);
    clip.EndConstruct();
    EXPECT_EQ(clip.LocalBounds(), RectT<double>(40, 45, 60, 55));
}

TEST(ClipperItem, AffectedRectangleByMode)
{
    const RectT<int> view(0, 0, 200, 100);
    ClipperItem clip;
    RectT<int> dirty;
    clip.GetDirtyBackground(dirty, view); // no shapes: unchanged
    EXPECT_TRUE(dirty.isEmpty());

    clip.BeginConstruct(true);
    clip.SetArea(10.5, 10, 19, 19);
    clip.EndConstruct();
    clip.GetDirtyBackground(dirty, view);
    // Widened by at least a pixel and aligned outward to 8.
    EXPECT_EQ(dirty, RectT<int>(8, 8, 24, 24));
    dirty = RectT<int>(100, 50, 110, 60);
    clip.GetDirtyBackground(dirty, view);
    EXPECT_EQ(dirty, RectT<int>(8, 8, 110, 60));

    clip.BeginConstruct(false);
    clip.SetArea(10, 10, 19, 19);
    clip.EndConstruct();
    dirty = RectT<int>();
    clip.GetDirtyBackground(dirty, view);
    EXPECT_EQ(dirty, view);
}

TEST(ClipperItem, LimitsWhereALinkedDecorationIsHit)
{
    Decoration d;
    d.BeginConstruct(DataView::Effect_Overlay, 1.0f, true, 4);
    d.DrawArea(0, 0, 39, 39, true, true, -1);
    d.EndConstruct();
    ClipperItem clip;
    clip.BeginConstruct(true);
    clip.SetArea(0, 0, 9, 39);
    clip.EndConstruct();
    d.SetClipperItem(&clip);
    EXPECT_EQ(d.HitTest(PointT<double>(5, 5), 0), std::vector<int>{-1});
    EXPECT_TRUE(d.HitTest(PointT<double>(20, 5), 0).empty());
    // Outside mode: a decoration lying wholly inside the excluded shape is never hit.
    clip.BeginConstruct(false);
    clip.SetArea(-5, -5, 50, 50);
    clip.EndConstruct();
    EXPECT_TRUE(d.HitTest(PointT<double>(5, 5), 0).empty());
    d.SetClipperItem(nullptr);
    EXPECT_EQ(d.HitTest(PointT<double>(20, 5), 0), std::vector<int>{-1});
}
