// Tests of the Varisel Brush's blend run: the mask processor, the solve
// rectangle and changed region, which channels are solved, the seam of an
// offset clone in a gradient, and stopping.
#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/ProgressData.h"
#include "pixels/store/DataChannel.h"
#include "retouch/varisel/IncludeMask_DP.h"
#include "retouch/varisel/LarkfenVarisel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Qorva;
using namespace Qorva::DataStorage;
using Qorva::Document::Filters::IncludeMask_DP;
using Qorva::Document::Filters::LarkfenVarisel;

namespace {

struct HintCase
{
    int first;  // -1: not uniform
    int second; // -1: not uniform
    int hint;
};

class IncludeMaskHint : public ::testing::TestWithParam<HintCase>
{
};

// First input uniform 0 takes input 1; second not uniform computes; second
// uniform non-zero fills; second uniform 0 fills when the first is uniform.
TEST_P(IncludeMaskHint, Table)
{
    const HintCase c = GetParam();
    const unsigned char a = static_cast<unsigned char>(c.first), b = static_cast<unsigned char>(c.second);
    IncludeMask_DP<-1, -1> p;
    EXPECT_EQ(p.MonotoneHint(c.first < 0 ? nullptr : &a, c.second < 0 ? nullptr : &b), c.hint);
}

INSTANTIATE_TEST_SUITE_P(Cases, IncludeMaskHint,
                         ::testing::Values(HintCase{0, -1, 1}, HintCase{0, 255, 1}, HintCase{1, -1, 0},
                                           HintCase{-1, -1, 0}, HintCase{1, 255, -1}, HintCase{-1, 3, -1},
                                           HintCase{1, 0, -1}, HintCase{-1, 0, 0}));

TEST(IncludeMask, DoMergesRowsWithThePitchOfATile)
{
    unsigned char a[128], b[128], d[128];
    for (int i = 0; i < 128; ++i) {
        a[i] = 1;
        b[i] = (i % 3) ? 0 : 200;
        d[i] = 77;
    }
    IncludeMask_DP<-1, -1> p;
    EXPECT_EQ(p.ArgumentType(0), -1);
    EXPECT_EQ(p.ArgumentType(2), -1);
    EXPECT_EQ(p.ArgumentType(3), 0);
    p.Do(d, a, b, SizeT<int>(5, 2), 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(d[y * 64 + x], (y * 64 + x) % 3 ? 1 : 0);
    EXPECT_EQ(d[5], 77);
    EXPECT_EQ(d[64 + 5], 77);
}

// An RGB plane with alpha of the given type, a brush mask of its size.
struct Scene
{
    LarkfenVarisel filter;
    ProgressData progress;

    Scene(int w, int h, int type)
    {
        filter.workingChannels = ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha);
        filter.cloneData = PixelPlane(filter.workingChannels, type, SizeT<int>(w, h));
        filter.brushMask = DataChannel(SizeT<int>(w, h), ChannelTypeUInt8);
        filter.jobKind = LarkfenVarisel::JobVariselSolve;
        filter.jobProgress = &progress;
    }

    // Every colour channel from f(x, y, channel) in [0, 1]; alpha from f as well.
    void fill(const std::function<float(int, int, int)>& f)
    {
        for (const Channel c : filter.workingChannels) {
            DataChannel* ch = filter.cloneData.channelReadWrite(c);
            DataChannel flt(ch->size(), ChannelTypeFloat);
            for (int t = 0; t < flt.tileCount(); ++t) {
                DataChannel::TileReadWrite w(&flt, t);
                float* d = reinterpret_cast<float*>(w.data());
                const RectT<int> r = flt.tileRect(t);
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 64; ++x)
                        d[y * 64 + x] = f(r.left + x, r.top + y, int(c));
            }
            ch->copy(flt, flt.bounds(), PointT<int>(0, 0));
        }
    }

    void paint(const RectT<int>& r, bool disc = false)
    {
        const unsigned char v = 255;
        if (!disc)
            filter.brushMask.fillRect(r, &v);
        else {
            const float cx = (r.left + r.right - 1) * 0.5f, cy = (r.top + r.bottom - 1) * 0.5f;
            const float rad = (r.right - r.left) * 0.5f;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= rad * rad)
                        filter.brushMask.fillRect(RectT<int>(x, y, x + 1, y + 1), &v);
        }
        filter.paintedRegion.Include(r);
    }

    float at(int c, int x, int y) const
    {
        const DataChannel* ch = filter.cloneData.channelReadOnly(c);
        switch (ch->type()) {
        case ChannelTypeUInt8:
            return ch->getElementT<unsigned char>(PointT<int>(x, y)) / 255.f;
        case ChannelTypeUInt16:
            return ch->getElementT<unsigned short>(PointT<int>(x, y)) / 65535.f;
        default:
            return ch->getElementT<float>(PointT<int>(x, y));
        }
    }
};

float gradient(int x, int y, int c)
{
    return 0.15f + 0.0015f * x + 0.001f * y + 0.05f * c;
}

} // namespace

TEST(Varisel, ChangedRegionIsThePaintedRectangleWidenedToTiles)
{
    // Painted (65, 3)-(70, 9): the changed region is (64, 0, 128, 64).
    Scene s(200, 100, ChannelTypeUInt8);
    s.fill(gradient);
    s.paint(RectT<int>(65, 3, 70, 9));
    s.filter.dirtyRegion.Include(RectT<int>(0, 0, 5, 5));
    EXPECT_TRUE(s.filter.variselRun());
    ASSERT_EQ(s.filter.dirtyRegion.rects.size(), 1u);
    EXPECT_EQ(s.filter.dirtyRegion.rects[0], RectT<int>(64, 0, 128, 64));
}

// Only the colour channels inside the solve rectangle change; alpha and
// everything outside stay bit-identical. An offset clone pasted into the
// gradient (crossing tile edges) blends without a seam: along the painted
// area's border the result lies within 1 unit of 8 bits of the gradient.
class VariselTypes : public ::testing::TestWithParam<int>
{
};

TEST_P(VariselTypes, OffsetCloneBlendsWithoutSeamAndOnlyColoursChange)
{
    const int type = GetParam();
    Scene s(200, 150, type);
    const RectT<int> painted(40, 30, 140, 110);
    // The clone: the same gradient taken 60 pixels to the right, so 0.09 brighter.
    s.fill([&](int x, int y, int c) {
        if (c == ChannelAlpha) return 0.5f + 0.002f * ((x * 13 + y * 7) % 100);
        const bool in = x >= painted.left && x < painted.right && y >= painted.top && y < painted.bottom;
        return in ? gradient(x + 60, y, c) : gradient(x, y, c);
    });
    s.paint(painted);
    const PixelPlane original(s.filter.cloneData);
    EXPECT_TRUE(s.filter.variselRun());

    const float unit = 1.f / 255.f;
    float seam = 0;
    for (const Channel c : s.filter.workingChannels) {
        const DataChannel* after = s.filter.cloneData.channelReadOnly(c);
        const DataChannel* old = original.channelReadOnly(c);
        ASSERT_EQ(after->type(), type);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) {
                // Known cells (unpainted) keep their values exactly, inside the solve rectangle too.
                if (c == ChannelAlpha || !painted.contains(x, y)) {
                    const float o = [&] {
                        switch (type) {
                        case ChannelTypeUInt8:
                            return old->getElementT<unsigned char>(PointT<int>(x, y)) / 255.f;
                        case ChannelTypeUInt16:
                            return old->getElementT<unsigned short>(PointT<int>(x, y)) / 65535.f;
                        default:
                            return old->getElementT<float>(PointT<int>(x, y));
                        }
                    }();
                    ASSERT_EQ(s.at(c, x, y), o) << c << " " << x << "," << y;
                    continue;
                }
                const bool border = x == painted.left || x == painted.right - 1 || y == painted.top ||
                                    y == painted.bottom - 1;
                if (border) seam = std::max(seam, std::fabs(s.at(c, x, y) - gradient(x, y, c)));
            }
    }
    EXPECT_LT(seam, unit + (type == ChannelTypeUInt8 ? unit * 0.5f : 0.f));
}

INSTANTIATE_TEST_SUITE_P(SampleTypes, VariselTypes,
                         ::testing::Values(int(ChannelTypeUInt8), int(ChannelTypeUInt16),
                                           int(ChannelTypeFloat)));

TEST(Varisel, FloatValuesOutsideUnitRangeAreClampedInsideTheSolveRectangle)
{
    // Float document, values 1.5 everywhere, nothing painted but one pixel at (10, 10).
    Scene s(100, 80, ChannelTypeFloat);
    s.fill([](int, int, int) { return 1.5f; });
    s.paint(RectT<int>(10, 10, 11, 11));
    EXPECT_TRUE(s.filter.variselRun());
    EXPECT_EQ(s.at(ChannelRed, 8, 8), 1.f);
    EXPECT_EQ(s.at(ChannelRed, 10, 10), 1.f);
    EXPECT_EQ(s.at(ChannelRed, 13, 13), 1.5f);
    EXPECT_EQ(s.at(ChannelAlpha, 10, 10), 1.5f);
}

TEST(Varisel, EmptyPaintedRegionSolvesTheCornerAndChangesNothing)
{
    Scene s(70, 70, ChannelTypeUInt8);
    s.fill(gradient);
    const PixelPlane before(s.filter.cloneData);
    EXPECT_TRUE(s.filter.variselRun());
    EXPECT_TRUE(s.filter.dirtyRegion.isEmpty());
    for (const Channel c : s.filter.workingChannels)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(s.at(c, x, y),
                          before.channelReadOnly(c)->getElementT<unsigned char>(PointT<int>(x, y)) / 255.f);
}

TEST(Varisel, StopRequestedBeforeTheRunIsHonoured)
{
    // The stop flag is set before the run: false, nothing written, the range closed.
    Scene s(100, 100, ChannelTypeUInt8);
    s.fill(gradient);
    s.paint(RectT<int>(20, 20, 60, 60), /*disc=*/true);
    s.fill([](int x, int y, int c) {
        return c == ChannelAlpha ? 1.f
                                 : gradient(x, y, c) + ((x > 25 && y > 25 && x < 55 && y < 55) ? 0.2f : 0.f);
    });
    const PixelPlane before(s.filter.cloneData);
    s.progress.stop.store(true);
    EXPECT_FALSE(s.filter.variselRun());
    EXPECT_TRUE(s.progress.isolationStack.isEmpty());
    EXPECT_TRUE(s.filter.cloneData.fastIsClone(before));
}

TEST(Varisel, StopDuringTheSolveReturnsFalseAndClosesTheRange)
{
    struct StopAfter : ProgressData
    {
        int left = 50;
        void incStep() override
        {
            ProgressData::incStep();
            if (--left == 0) stop.store(true);
        }
    };
    Scene s(130, 130, ChannelTypeUInt8);
    StopAfter progress;
    s.filter.jobProgress = &progress;
    s.fill(gradient);
    s.paint(RectT<int>(10, 10, 120, 120), /*disc=*/true);
    EXPECT_FALSE(s.filter.variselRun());
    EXPECT_EQ(progress.left, 0);
    EXPECT_TRUE(progress.isolationStack.isEmpty());
}
