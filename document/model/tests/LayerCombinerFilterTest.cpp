// The blend-if filter: the worked values of its ramps per sample type, the
// level of each colour space, both passes with offsets over tile edges
// against a scalar reference, and the uniform-tile shortcuts.
#include "document/model/LayerCombinerFilter.h"

#include "document/model/LayerCombinerFilterKernels.h"
#include "document/model/tests/CombinerTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace CombinerTest;
using Qorva::Document::LayerCombinerFilter;
namespace CD = Qorva::Document::Detail;

namespace {

using Range = LayerCombinerFilter::sParam;

// Takes ints so the case tables need no casts. Values must lie in 0 to 255, because the casts
// would wrap anything larger.
Range range(int bl, int bh, int wl, int wh)
{
    Range r;
    r.blackLow = static_cast<unsigned char>(bl);
    r.blackHigh = static_cast<unsigned char>(bh);
    r.whiteLow = static_cast<unsigned char>(wl);
    r.whiteHigh = static_cast<unsigned char>(wh);
    return r;
}

// One pixel of gray content at `lvl` under a mask sample `m`; thisLayer only.
template <int T> SampleT<T> applyGray(const Range& r, SampleT<T> m, SampleT<T> lvl)
{
    // A one-pixel plane is enough here: with a single gray channel the sample itself is the level.
    PixelPlane own(ChannelSet(1, ChannelGray), T, SizeT<int>(1, 1));
    fill<T>(own, ChannelGray, [lvl](int, int) { return lvl; });
    DataChannel mask(SizeT<int>(1, 1), T);
    fill<T>(mask, [m](int, int) { return m; });
    LayerCombinerFilter f;
    f.thisLayer = r;
    // The same plane serves as both contents. The underlying range keeps its default, so only the
    // thisLayer pass changes the sample.
    f.Apply(mask, tRegion<int>(mask.bounds()), own, PointT<int>(), own, PointT<int>());
    return at<T>(mask, 0, 0);
}

// The factor of one 8-bit range as the filter's contract states it, written
// independently of the kernels.
int reference8(const Range& r, int m, int v)
{
    // Both limits are inclusive for keeping: with whiteHigh 200 a level of 200 stays and 201 gives
    // 0. This test must come first, since it makes the unordered range 200, 100 empty: level 150
    // is already below blackLow.
    if (v < r.blackLow || v > r.whiteHigh) return 0;
    // Equal bounds mean a hard edge, and skipping them also avoids a division by zero. This ramp
    // is tested before the falling one, so a level inside both uses only this one.
    if (r.blackLow != r.blackHigh && v <= r.blackHigh) {
        // The ramp position is truncated, while the product with the mask is rounded. Range 50,
        // 100 at level 75 gives k = 255 * 25 / 50 = 127, and a mask of 255 becomes 127.
        const int k = 255 * (v - r.blackLow) / (r.blackHigh - r.blackLow);
        return (k * m + 127) / 255;
    }
    if (r.whiteLow != r.whiteHigh && v >= r.whiteLow) {
        // Range 100, 200 at level 150 gives k = 127, so a full mask keeps 255 - 127 = 128. The
        // truncation favours the mask here, which is why the two ramps differ by one at their
        // midpoints.
        const int k = 255 * (v - r.whiteLow) / (r.whiteHigh - r.whiteLow);
        return (m * (255 - k) + 127) / 255;
    }
    return m;
}

} // namespace

TEST(BlendIfValues, EightBitRanges)
{
    struct Case
    {
        Range r;
        int mask, level, expected;
    };
    const Case cases[] = {
        {range(0, 0, 200, 200), 255, 201, 0},
        {range(0, 0, 200, 200), 255, 255, 0},
        {range(0, 0, 200, 200), 180, 200, 180},
        {range(0, 0, 200, 200), 180, 0, 180},
        {range(50, 100, 255, 255), 255, 49, 0},
        {range(50, 100, 255, 255), 255, 50, 0},
        {range(50, 100, 255, 255), 255, 75, 127},
        {range(50, 100, 255, 255), 255, 100, 255},
        {range(0, 0, 100, 200), 255, 150, 128},
        {range(0, 0, 100, 200), 255, 200, 0},
        {range(0, 0, 100, 200), 255, 201, 0},
        {range(0, 200, 50, 255), 255, 100, 127}, // rising ramp wins
        {range(0, 0, 255, 255), 77, 13, 77},
        {range(200, 100, 255, 255), 255, 150, 0}, // unordered: empty
    };
    for (const Case& c : cases)
        EXPECT_EQ(applyGray<-1>(c.r, SampleT<-1>(c.mask), SampleT<-1>(c.level)), c.expected)
            << int(c.r.blackLow) << "," << int(c.r.blackHigh) << "," << int(c.r.whiteLow) << ","
            << int(c.r.whiteHigh) << " level " << c.level;
}

TEST(BlendIfValues, SixteenBitAndFloat)
{
    // The 8-bit bound is widened by 257, so 128 becomes 32896 and 255 reaches exactly the full
    // 65535.
    EXPECT_EQ(CD::BlendIfThreshold<-2>(128), 32896);
    EXPECT_EQ(CD::BlendIfThreshold<-2>(255), 65535);
    // The ramp runs from 32896 to 65535, a width of 32639, and the level lies 16319 into it. 65535
    // * 16319 / 32639 truncates to 32766, which leaves 65535 - 32766 = 32769.
    EXPECT_EQ(applyGray<-2>(range(0, 0, 128, 255), 65535, 49215), 32769);

    EXPECT_EQ(CD::BlendIfThreshold<-3>(255), 1.0f);
    EXPECT_EQ(CD::BlendIfThreshold<-3>(127), 0.49803924560546875f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every ordered comparison, so it is neither outside the range nor on a ramp and the
    // mask comes back unchanged.
    EXPECT_EQ(applyGray<-3>(range(0, 0, 100, 200), 0.7f, nan), 0.7f);
    EXPECT_EQ(applyGray<-3>(range(0, 0, 100, 255), 0.7f, 1.5f), 0.0f); // above any whiteHigh
    // Single-precision ramps in their written order.
    const float bl = CD::BlendIfThreshold<-3>(50), bh = CD::BlendIfThreshold<-3>(100);
    // The comparison is exact, so another order of operations could fail in the last bit. The
    // level is about 0.53 along the ramp, giving roughly 0.477.
    EXPECT_EQ(applyGray<-3>(range(50, 100, 255, 255), 0.9f, 0.3f), 0.9f * ((0.3f - bl) / (bh - bl)));
    const float wl = CD::BlendIfThreshold<-3>(100), wh = CD::BlendIfThreshold<-3>(200);
    // The falling ramp interpolates from the mask towards zero: about 0.53 of the way, 0.9 drops
    // to roughly 0.423.
    EXPECT_EQ(applyGray<-3>(range(0, 0, 100, 200), 0.9f, 0.6f),
              0.9f + ((0.6f - wl) / (wh - wl)) * (0.0f - 0.9f));
}

TEST(BlendIfValues, LevelsOfTheColourSpaces)
{
    // The integer mean truncates: 31 / 3 is 10, and in the 16-bit case 196604 / 3 is 65534.
    EXPECT_EQ(CD::DP_BlendIf_RGB<-1>::Level(10, 10, 11), 10);
    EXPECT_EQ(CD::DP_BlendIf_RGB<-2>::Level(65535, 65535, 65534), 65534);
    EXPECT_EQ(CD::DP_BlendIf_RGB<-3>::Level(0.25f, 0.5f, 1.0f), ((0.5f + 0.25f) + 1.0f) / 3.0f);
    // The level is the last argument less the mean of the first three, held at zero: 30 - 90 would
    // be negative.
    EXPECT_EQ(CD::DP_BlendIf_CMYK<-1>::Level(90, 90, 90, 30), 0);
    EXPECT_EQ(CD::DP_BlendIf_CMYK<-1>::Level(0, 0, 0, 200), 200);
    // The mean is truncated before the subtraction: 10 / 3 is 3, and 10 - 3 is 7.
    EXPECT_EQ(CD::DP_BlendIf_CMYK<-2>::Level(3, 3, 4, 10), 7);
    // Float input may exceed 1, so the level is also limited from above.
    EXPECT_EQ(CD::DP_BlendIf_CMYK<-3>::Level(0.0f, 0.0f, 0.0f, 1.5f), 1.0f);
    EXPECT_EQ(CD::DP_BlendIf_CMYK<-3>::Level(0.9f, 0.9f, 0.9f, 0.1f), 0.0f);
    EXPECT_EQ(CD::DP_BlendIf_CMYK<-3>::Level(0.0f, 0.0f, 0.0f, 0.5f), 0.5f);
}

TEST(BlendIfApply, EachColourSpaceReadsItsChannels)
{
    // Range 0, 0, 10, 10 keeps levels up to 10 and hides 11: the level decides alone.
    struct Case
    {
        const char* what;
        ChannelSet channels;
        std::vector<int> values; // per channel id in ascending order
        int expected;
    };
    // The second RGB row has mean 33 / 3 = 11 and is hidden, while the first truncates to 10 and
    // stays. The CMYK rows give levels 0 and 200.
    const Case cases[] = {
        {"rgb 10,10,11", ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), {10, 10, 11}, 255},
        {"rgb 10,10,13", ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), {10, 10, 13}, 0},
        {"cmyk 90,90,90,30",
         ChannelSet(4, ChannelCyan, ChannelMagenta, ChannelYellow, ChannelBlack),
         {90, 90, 90, 30},
         255},
        {"cmyk 0,0,0,200",
         ChannelSet(4, ChannelCyan, ChannelMagenta, ChannelYellow, ChannelBlack),
         {0, 0, 0, 200},
         0},
        {"lab reads L only", ChannelSet(3, ChannelL, ChannelA, ChannelB), {10, 255, 255}, 255},
        {"lab L 11", ChannelSet(3, ChannelL, ChannelA, ChannelB), {11, 0, 0}, 0},
        {"indexed: nothing", ChannelSet(1, ChannelIndexed), {200}, 255},
        {"no colour: nothing", ChannelSet(1, ChannelSelection), {200}, 255},
    };
    for (const Case& c : cases) {
        PixelPlane own(c.channels, -1, SizeT<int>(3, 2));
        // The index advances with the channel iteration, so the values must be listed in the order
        // the set yields its ids.
        int i = 0;
        for (const Channel id : c.channels) {
            const int v = c.values[i++];
            fill<-1>(own, id, [v](int, int) { return SampleT<-1>(v); });
        }
        DataChannel mask(own.size(), -1);
        fill<-1>(mask, [](int, int) { return SampleT<-1>(255); });
        LayerCombinerFilter f;
        // Only the underlying range is set, so these cases go through the second pass, where
        // applyGray uses the first.
        f.underlyingLayer = range(0, 0, 10, 10);
        f.Apply(mask, tRegion<int>(mask.bounds()), own, PointT<int>(), own, PointT<int>());
        EXPECT_EQ(at<-1>(mask, 2, 1), c.expected) << c.what;
    }
}

TEST(BlendIfApply, BothPassesWithOffsetsMatchTheScalarReference)
{
    // RGB 8-bit, 130 x 70 mask, own content at (3, 2), content beneath at (-60, 1),
    // region (1, 1, 129, 69); both ranges ramp at both ends. Each pass rounds.
    const ChannelSet rgb(3, ChannelRed, ChannelGreen, ChannelBlue);
    // In mask coordinates own covers x 3 to 127 and y 2 to 67, while under covers the whole
    // region. The outer strips of the region therefore see the second pass alone.
    PixelPlane own(rgb, -1, SizeT<int>(125, 66)), under(rgb, -1, SizeT<int>(200, 80));
    for (int id = ChannelRed; id <= ChannelBlue; ++id) {
        // The channel id enters the pattern so that the three channels differ and the level is a
        // real average.
        fill<-1>(own, id, [id](int x, int y) { return SampleT<-1>((x * 5 + y * 3 * id) % 256); });
        fill<-1>(under, id, [id](int x, int y) { return SampleT<-1>((x * id + y * 7) % 256); });
    }
    DataChannel mask(SizeT<int>(130, 70), -1);
    fill<-1>(mask, [](int x, int y) { return SampleT<-1>((x * 11 + y) % 256); });
    const DataChannel before(mask);
    LayerCombinerFilter f;
    f.thisLayer = range(30, 90, 160, 230);
    // These ramps overlap between 100 and 120, where the rising one has to win.
    f.underlyingLayer = range(10, 120, 100, 250);
    const PointT<int> ownAt(3, 2), underAt(-60, 1);
    const tRegion<int> region(RectT<int>(1, 1, 129, 69));
    f.Apply(mask, region, own, ownAt, under, underAt);

    auto levelOf = [](const PixelPlane& p, int x, int y) {
        return (at<-1>(p, ChannelRed, x, y) + at<-1>(p, ChannelGreen, x, y) + at<-1>(p, ChannelBlue, x, y)) /
               3;
    };
    // The loop visits the whole mask, not just the region, so a write outside the region would
    // show as well.
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 130; ++x) {
            int m = at<-1>(before, x, y);
            const bool inRegion = x >= 1 && x < 129 && y >= 1 && y < 69;
            // Content coordinates are mask coordinates less the offset: mask x 3 is column 0 of
            // own and column 63 of under.
            const int ox = x - ownAt.x, oy = y - ownAt.y, ux = x - underAt.x, uy = y - underAt.y;
            // Each pass covers only where its own plane lies.
            if (inRegion && ox >= 0 && oy >= 0 && ox < own.width() && oy < own.height())
                m = reference8(f.thisLayer, m, levelOf(own, ox, oy));
            // This pass starts from the already rounded result of the first, so the order of the
            // two matters.
            if (inRegion && ux >= 0 && uy >= 0 && ux < under.width() && uy < under.height())
                m = reference8(f.underlyingLayer, m, levelOf(under, ux, uy));
            ASSERT_EQ(at<-1>(mask, x, y), m) << x << ", " << y;
        }
}

TEST(BlendIfApply, ZeroMaskTilesStayAndUniformPiecesAreFilled)
{
    // Tile 0 of the mask is the fresh zero tile, tile 1 holds 200, tile 2 ramps;
    // the content is uniform 150 under a range that maps 150 to a factor.
    PixelPlane own(ChannelSet(1, ChannelGray), -1, SizeT<int>(192, 64));
    fill<-1>(own, ChannelGray, [](int, int) { return SampleT<-1>(150); });
    DataChannel mask(SizeT<int>(192, 64), -1);
    const SampleT<-1> v200 = 200;
    // The rectangle covers tile 1 exactly, which leaves it uniform.
    mask.fillRect(RectT<int>(64, 0, 128, 64), &v200);
    {
        // The block ends the writer's lifetime before the mask is copied below.
        DataChannel::TileReadWrite w(&mask, 2);
        unsigned char* d = w.prepareForWrite();
        for (int i = 0; i < 64 * 64; ++i)
            d[i] = static_cast<unsigned char>(i % 251);
    }
    const DataChannel before(mask);
    LayerCombinerFilter f;
    f.thisLayer = range(0, 0, 100, 200);
    f.Apply(mask, tRegion<int>(mask.bounds()), own, PointT<int>(), own, PointT<int>());
    // Zero times any factor is zero, so the tile must keep its storage; comparing pointers detects
    // even a write of equal values.
    EXPECT_EQ(mask.pointer_by_number(0), before.pointer_by_number(0));
    EXPECT_TRUE(mask.isTileMonotone(1));
    // Level 150 gives k = 127, so 200 becomes (200 * 128 + 127) / 255 = 100.
    EXPECT_EQ(at<-1>(mask, 100, 30), reference8(f.thisLayer, 200, 150));
    // Pixel 130, 0 is the third sample of tile 2 and holds 2, which the ramp turns into 1.
    EXPECT_EQ(at<-1>(mask, 130, 0), reference8(f.thisLayer, 2, 150));
}

TEST(BlendIfApply, NeutralRangesChangeNothing)
{
    PixelPlane own(ChannelSet(1, ChannelGray), -2, SizeT<int>(70, 70));
    fill<-2>(own, ChannelGray, [](int x, int y) { return SampleT<-2>(x * 900 + y); });
    DataChannel mask(own.size(), -2);
    fill<-2>(mask, [](int x, int y) { return SampleT<-2>(x * y * 13); });
    const DataChannel before(mask);
    LayerCombinerFilter f;
    EXPECT_FALSE(f.IsActive());
    f.Apply(mask, tRegion<int>(mask.bounds()), own, PointT<int>(), own, PointT<int>());
    // Equal pointers prove more than equal samples: no tile was detached from the copy.
    for (int t = 0; t < mask.tileCount(); ++t)
        EXPECT_EQ(mask.pointer_by_number(t), before.pointer_by_number(t));
}

TEST(BlendIfFilter, CopiesCompareAndSwapTheirBytes)
{
    LayerCombinerFilter a;
    // Eight different bytes make a swapped or dropped field visible.
    a.thisLayer = range(1, 2, 3, 4);
    a.underlyingLayer = range(5, 6, 7, 8);
    const LayerCombinerFilter b(a);
    // A copy starts with no holders of its own.
    EXPECT_EQ(b.refCount(), 0);
    EXPECT_TRUE(a.IsEqualParameters(&b));
    EXPECT_TRUE(a.IsActive());
    LayerCombinerFilter c;
    EXPECT_FALSE(a.IsEqualParameters(&c));
    // The default settings move into a, which is why it is inactive afterwards.
    c.swap(a);
    EXPECT_TRUE(c.IsEqualParameters(&b));
    EXPECT_FALSE(a.IsActive());
    c.underlyingLayer.whiteHigh = 9;
    EXPECT_FALSE(c.IsEqualParameters(&b));
}

TEST(BlendIfFilter, ContentOfAnotherSampleTypeIsFatal)
{
    PixelPlane own(ChannelSet(1, ChannelGray), -2, SizeT<int>(4, 4));
    DataChannel mask(own.size(), -1);
    LayerCombinerFilter f;
    // A range that is not neutral gives the pass work to do, so it reaches the content.
    f.thisLayer = range(10, 20, 30, 40);
    // The statement runs in a child process, so this one survives the abort. The text is a regular
    // expression, hence the escaped parentheses.
    EXPECT_DEATH(f.Apply(mask, tRegion<int>(mask.bounds()), own, PointT<int>(), own, PointT<int>()),
                 "Different type of argument2 \\( DataChannel: -2, Function: -1 \\)");
}
