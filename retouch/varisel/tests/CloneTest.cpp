// Tests of the clone data and the brush-mask mixing: placement by the
// anchors, flips and scales of the clone data, tile-wise preparation, and
// the mix of base and clone through the mask with and without alpha.
#include "color/planes/PixelPlane.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/scale/ScaleData.h"
#include "pixels/store/DataChannel.h"
#include "retouch/varisel/LarkfenClone.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qorva;
using namespace Qorva::DataStorage;
using Qorva::Document::Filters::LarkfenClone;

namespace {

const int W = 200, H = 150;

unsigned char pattern(int x, int y, int c)
{
    return static_cast<unsigned char>((x * 3 + y * 5 + c * 40) & 255);
}

void fillPlane(PixelPlane& plane, const std::function<unsigned char(int, int, int)>& f)
{
    for (const Channel c : plane.channelSet(7)) {
        DataChannel* ch = plane.channelReadWrite(c);
        for (int t = 0; t < ch->tileCount(); ++t) {
            DataChannel::TileReadWrite w(ch, t);
            const RectT<int> r = ch->tileRect(t);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    w.data()[y * 64 + x] = f(r.left + x, r.top + y, int(c));
        }
    }
}

unsigned char at(const PixelPlane& p, int c, int x, int y)
{
    return p.channelReadOnly(c)->getElementT<unsigned char>(PointT<int>(x, y));
}

struct CloneScene
{
    LarkfenClone f;
    PixelPlane layer;
    DataChannel mask{SizeT<int>(W, H), ChannelTypeUInt8};

    explicit CloneScene(bool alpha)
    {
        f.workingChannels = alpha ? ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha)
                                  : ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue);
        f.alphaWithColour = alpha;
        f.basePlane = PixelPlane(f.workingChannels, ChannelTypeUInt8, SizeT<int>(W, H));
        fillPlane(f.basePlane,
                  [](int x, int y, int c) { return c == ChannelAlpha ? 255 : pattern(x, y, c); });
        f.cloneData = f.basePlane;
        f.brushMask = DataChannel(SizeT<int>(W, H), ChannelTypeUInt8);
        f.tileDone.assign(static_cast<std::size_t>(f.cloneData.tilesAcross() * f.cloneData.tilesDown()), 0);
        layer = f.basePlane;
    }

    void mix() { f.mixDataOnMask(RectT<int>(0, 0, W, H), mask, f.basePlane, f.cloneData, layer); }
};

} // namespace

// Scale 1, no flip: where the mask is 255 the layer shows the base moved by
// destination - source anchor, where it is 0 the base itself; 128 lies between.
TEST(CloneMix, MaskZeroShowsTheBaseAndFullShowsTheClone)
{
    for (const bool alpha : {false, true}) {
        CloneScene s(alpha);
        s.f.jobKind = LarkfenClone::JobCloneStampStroke;
        s.f.sourceAnchor = PointT<int>(10, 20);
        s.f.destinationAnchor = PointT<int>(63, 71);
        const unsigned char full = 255, half = 128;
        s.mask.fillRect(RectT<int>(60, 70, 130, 140), &full);
        s.mask.fillRect(RectT<int>(140, 70, 141, 140), &half);
        s.mix();
        for (int c = ChannelRed; c <= ChannelBlue; ++c)
            for (int y = 0; y < H; y += 3)
                for (int x = 0; x < W; x += 1) {
                    const bool painted = x >= 60 && x < 130 && y >= 70 && y < 140;
                    const unsigned char expect = painted ? pattern(x - 53, y - 51, c) : pattern(x, y, c);
                    if (x == 140 && y >= 70 && y < 140) {
                        const int a = pattern(x, y, c), b = pattern(x - 53, y - 51, c);
                        EXPECT_NEAR(at(s.layer, c, x, y), (a + b) / 2.0, 1.5) << alpha;
                        continue;
                    }
                    ASSERT_EQ(at(s.layer, c, x, y), expect) << alpha << " " << c << " " << x << "," << y;
                }
    }
}

TEST(CloneMix, LockedAlphaStaysBitIdentical)
{
    // Alpha with colour, alpha locked, the layer's alpha a pattern of its own,
    // the clone half transparent: the layer's alpha is unchanged; colours are
    // blended with the base's alpha as backdrop.
    CloneScene s(true);
    s.f.jobKind = LarkfenClone::JobCloneStampStroke;
    s.f.layerLocks = LarkfenClone::LockAlpha;
    s.f.sourceAnchor = PointT<int>(5, 5);
    s.f.destinationAnchor = PointT<int>(70, 65);
    PixelPlane clone(s.f.basePlane);
    fillPlane(clone, [](int x, int y, int c) { return c == ChannelAlpha ? 128 : pattern(x, y, c); });
    s.f.cloneData = clone;
    DataChannel* layerAlpha = s.layer.channelReadWrite(ChannelAlpha);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const unsigned char v = static_cast<unsigned char>((x * 7 + y) | 1);
            layerAlpha->fillRect(RectT<int>(x, y, x + 1, y + 1), &v);
        }
    const DataChannel alphaBefore(*s.layer.channelReadOnly(ChannelAlpha));
    const unsigned char full = 255;
    s.mask.fillRect(RectT<int>(64, 64, 129, 129), &full);
    s.mix();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(s.layer.channelReadOnly(ChannelAlpha)->getElementT<unsigned char>(PointT<int>(x, y)),
                      alphaBefore.getElementT<unsigned char>(PointT<int>(x, y)));
    // Painted colour: half of the clone over the opaque base.
    const int a = pattern(100, 100, ChannelRed), b = pattern(35, 40, ChannelRed);
    EXPECT_NEAR(at(s.layer, ChannelRed, 100, 100), a + (b - a) * 128 / 255.0, 1.5);
    EXPECT_EQ(at(s.layer, ChannelRed, 10, 10), pattern(10, 10, ChannelRed));
}

TEST(CloneMix, UnlockedAlphaIsTheUnionOfBaseAndPaintedAlpha)
{
    // Base alpha 255 where x < 100, else 0; opaque clone; mask 255 over the
    // painted block: alpha 255 inside the block, the base's elsewhere.
    CloneScene s(true);
    s.f.jobKind = LarkfenClone::JobCloneStampStroke;
    fillPlane(s.f.basePlane,
              [](int x, int y, int c) { return c == ChannelAlpha ? (x < 100 ? 255 : 0) : pattern(x, y, c); });
    const unsigned char full = 255;
    s.mask.fillRect(RectT<int>(120, 10, 180, 60), &full);
    s.mix();
    EXPECT_EQ(at(s.layer, ChannelAlpha, 150, 30), 255);
    EXPECT_EQ(at(s.layer, ChannelAlpha, 150, 100), 0);
    EXPECT_EQ(at(s.layer, ChannelAlpha, 50, 100), 255);
}

// "Horizontal Flip" with scale 1: source column src.x + k lands on
// destination column dest.x - 1 - k; "Vertical Flip" likewise for rows.
TEST(CloneData, FlipsMirrorAroundTheSourceAnchor)
{
    for (const int flip : {1, 2, 3}) {
        CloneScene s(false);
        s.f.jobKind = LarkfenClone::JobCloneStampStroke;
        s.f.flipFlags = flip;
        s.f.sourceAnchor = PointT<int>(100, 70);
        s.f.destinationAnchor = PointT<int>(40, 65);
        PixelPlane clone(s.f.basePlane);
        const RectT<int> r(20, 45, 65, 90);
        s.f.makeData(r, s.f.basePlane, clone);
        for (int j = -20; j < 25; ++j)
            for (int k = -20; k < 25; ++k) {
                const int dx = (flip & 1) ? 40 - 1 - k : 40 + k;
                const int dy = (flip & 2) ? 65 - 1 - j : 65 + j;
                if (!r.contains(dx, dy)) continue;
                ASSERT_EQ(at(clone, ChannelGreen, dx, dy), pattern(100 + k, 70 + j, ChannelGreen))
                    << flip << " " << k << "," << j;
            }
        // Outside the rectangle nothing changed.
        EXPECT_EQ(at(clone, ChannelGreen, 10, 10), pattern(10, 10, ChannelGreen));
    }
}

TEST(CloneData, ScaleTwoEnlargesTheSourceBicubically)
{
    // Scale 2: the 128 x 128 destination at the anchor draws on the 64 x 64 source at its anchor.
    CloneScene s(false);
    s.f.jobKind = LarkfenClone::JobCloneStampStroke;
    s.f.dataScale = 2.f;
    s.f.sourceAnchor = PointT<int>(30, 40);
    s.f.destinationAnchor = PointT<int>(65, 1);
    PixelPlane clone(s.f.basePlane);
    s.f.makeData(RectT<int>(65, 1, 193, 129), s.f.basePlane, clone);
    DataChannel expect(SizeT<int>(128, 128), ChannelTypeUInt8);
    ASSERT_TRUE(scaleData<Bicubic>(&expect, s.f.basePlane.channelReadOnly(ChannelRed), expect.bounds(),
                                   RectT<int>(30, 40, 94, 104)));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(at(clone, ChannelRed, 65 + x, 1 + y),
                      expect.getElementT<unsigned char>(PointT<int>(x, y)));
}

TEST(CloneData, QuarterScaleAveragesFourByFourBoxes)
{
    // Scale 0.25, source of constant 4 x 4 blocks: each destination pixel is its block's value.
    CloneScene s(false);
    fillPlane(s.f.basePlane,
              [](int x, int y, int c) { return static_cast<unsigned char>((x / 4) * 5 + (y / 4) * 3 + c); });
    s.f.jobKind = LarkfenClone::JobCloneStampStroke;
    s.f.dataScale = 0.25f;
    s.f.sourceAnchor = PointT<int>(8, 4);
    s.f.destinationAnchor = PointT<int>(150, 100);
    PixelPlane clone(s.f.basePlane);
    s.f.makeData(RectT<int>(150, 100, 182, 132), s.f.basePlane, clone);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(at(clone, ChannelBlue, 150 + x, 100 + y),
                      static_cast<unsigned char>((2 + x) * 5 + (1 + y) * 3 + ChannelBlue))
                << x << "," << y;
}

TEST(CloneData, MaskApplyPreparesEachTileOnce)
{
    // Flip set: the first call prepares the whole box, a later call only new tiles.
    CloneScene s(false);
    s.f.jobKind = LarkfenClone::JobCloneStampStroke;
    s.f.flipFlags = LarkfenClone::FlipHorizontal;
    s.f.sourceAnchor = PointT<int>(190, 10);
    s.f.destinationAnchor = PointT<int>(0, 0);
    s.f.pendingCloneRegion.Include(RectT<int>(0, 0, 64, 64));
    s.f.maskApply();
    EXPECT_TRUE(s.f.pendingCloneRegion.isEmpty());
    EXPECT_TRUE(s.f.firstDone);
    EXPECT_EQ(at(s.f.cloneData, ChannelRed, 0, 0), pattern(189, 10, ChannelRed));
    // The base changes; tile (0, 0) is not prepared again, tile (1, 0) is.
    fillPlane(s.f.basePlane, [](int, int, int) { return 9; });
    s.f.pendingCloneRegion.Include(RectT<int>(10, 10, 70, 20));
    s.f.maskApply();
    EXPECT_EQ(at(s.f.cloneData, ChannelRed, 0, 0), pattern(189, 10, ChannelRed));
    EXPECT_EQ(at(s.f.cloneData, ChannelRed, 64, 10), 9);
    // Without scale or flip nothing is computed and the region stays.
    s.f.flipFlags = 0;
    s.f.pendingCloneRegion.Include(RectT<int>(130, 0, 140, 10));
    s.f.maskApply();
    EXPECT_FALSE(s.f.pendingCloneRegion.isEmpty());
}
