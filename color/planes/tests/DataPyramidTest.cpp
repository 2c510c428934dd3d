// Pyramids: level geometry and choice, lazy building tile by tile, the
// invalidation of the worked example, notifications, the fatal format checks
// and assignment by update in place or rebuild.
#include "color/planes/DataPyramid.h"

#include "color/planes/PixelPlane.h"
#include "pixels/store/DataChannel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qorva;
using namespace Qorva::DataStorage;
using R = RectT<int>;

namespace {

const ChannelSet RGB(3, ChannelRed, ChannelGreen, ChannelBlue);

// Each call makes a new object. Two calls with the same colour space give profiles that differ
// only in identity, which the ProfileChanged tests depend on.
ProfilePtr makeProfile(unsigned int space)
{
    ProfilePtr p(new CMM::cProfile());
    p->SetColorSpace(space);
    return p;
}

// Returns a copy, so a list saved before a write can be compared with the region after it.
std::vector<R> rectsOf(const tRegion<int>& g)
{
    return g.rects;
}

// Tiles are numbered row by row, and pixels within a 64 x 64 tile likewise. In a channel 256 wide,
// (70, 5) is tile 1, offset 5 * 64 + 6 = 326. The channel must be 8-bit and the point inside it,
// as nothing is checked here.
void put8(DataChannel& ch, int x, int y, std::uint8_t v)
{
    DataChannel::TileReadWrite w(&ch, (y / 64) * ch.tilesAcross() + x / 64);
    w.data()[(y % 64) * 64 + x % 64] = v;
}

// Uses the same addressing as put8, but through a read-only tile, so looking at a pixel does not
// count as a write.
std::uint8_t get8(const DataChannel& ch, int x, int y)
{
    DataChannel::TileReadOnly r(&ch, (y / 64) * ch.tilesAcross() + x / 64);
    return r.data()[(y % 64) * 64 + x % 64];
}

} // namespace

TEST(DataPyramid, LevelCountsAndSizes)
{
    // A level is added until the longer side fits one tile of 64, halves being rounded up: 65
    // needs 33, so 2 levels; 129 goes to 65 and 33, so 3; 1000 goes to 500, 250, 125 and 63, so 5.
    EXPECT_EQ(CalcPyramidLevels(SizeT<int>(0, 0)), 0);
    EXPECT_EQ(CalcPyramidLevels(SizeT<int>(64, 64)), 1);
    EXPECT_EQ(CalcPyramidLevels(SizeT<int>(65, 10)), 2);
    EXPECT_EQ(CalcPyramidLevels(SizeT<int>(129, 1)), 3);
    EXPECT_EQ(CalcPyramidLevels(SizeT<int>(1000, 600)), 5);

    // The count for an empty size is 0, yet a pyramid of that size still has one level, of a
    // single 64 x 64 tile, so level(0) can be used.
    DataPyramid zero(RGB, ChannelTypeUInt8, SizeT<int>(0, 0));
    ASSERT_EQ(zero.levelCount(), 1);
    EXPECT_EQ(zero.level(0).size(), SizeT<int>(64, 64));

    DataPyramid p(RGB, ChannelTypeUInt8, SizeT<int>(1000, 600));
    const SizeT<int> sizes[] = {{1000, 600}, {500, 300}, {250, 150}, {125, 75}, {63, 38}};
    ASSERT_EQ(p.levelCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p.level(i).size(), sizes[i]) << i;
        EXPECT_EQ(p.level(i).index(), i);
        EXPECT_EQ(p.level(i).owner(), &p);
    }
    // A new pyramid starts with its whole area pending, widened to whole tiles: 1000 becomes 16 *
    // 64 = 1024 and 600 becomes 10 * 64 = 640.
    EXPECT_EQ(rectsOf(p.pendingRegion()), std::vector<R>{R(0, 0, 1024, 640)});
}

// The scale is passed by reference and comes back as what is left to apply to the chosen level,
// scale * 2^level: 0.3 leaves 1.2 at level 2 and 0.6 at level 1. The last level is the limit, so
// 0.01 stops at level 4 with 0.16.
TEST(DataPyramid, LevelForScaleAndSize)
{
    DataPyramid p(RGB, ChannelTypeUInt8, SizeT<int>(1000, 600));
    struct Case
    {
        double scale;
        bool finer;
        int level;
        double rest;
    } cases[] = {{0.3, false, 2, 1.2},
                 {0.3, true, 1, 0.6},
                 {0.25, true, 2, 1.0},
                 {2.0, false, 0, 2.0},
                 {0.01, false, 4, 0.16}};
    for (const Case& c : cases) {
        // The call overwrites its argument, so it gets a copy and c.scale stays intact for the
        // failure messages.
        double s = c.scale;
        EXPECT_EQ(p.GetLevelForScale(s, c.finer), c.level) << c.scale;
        EXPECT_NEAR(s, c.rest, 1e-9) << c.scale;
    }
    // Judged on the longer side. For 256 the finer choice is 500 pixels at level 1; for 300 the
    // coarser choice is 250 at level 2. A request for 10 ends at the last level, although that is
    // still 63 wide.
    EXPECT_EQ(p.GetLevelForSize(256, true), 1);
    EXPECT_EQ(p.GetLevelForSize(300, false), 2);
    EXPECT_EQ(p.GetLevelForSize(10, false), 4);
    DataPyramid one(RGB, ChannelTypeUInt8, SizeT<int>(50, 50));
    EXPECT_EQ(one.GetLevelForSize(256, true), 0);
    EXPECT_EQ(one.GetLevelForSize(10, false), 0);
}

TEST(DataPyramid, ReadingLevelTwoBuildsLevelOneFirst)
{
    // 256 x 256: levels of 256, 128 and 64.
    DataPyramid p(RGB, ChannelTypeUInt8, SizeT<int>(256, 256));
    DataChannel* base = p.channelWriteOnly(ChannelRed);
    const std::uint8_t v = 200;
    base->fillRect(R(0, 0, 128, 128), &v);
    // This read triggers the building: level 2 is derived from level 1, which is derived from the
    // base, so level 1 has to be filled on the way.
    const DataChannel* l2 = p.level(2).channelReadOnly(R(0, 0, 64, 64), ChannelRed);
    ASSERT_TRUE(l2);
    // validTiles holds one word per tile with one bit per channel id. Level 2 has one tile and
    // level 1 has four, each with only the red bit set. The base is the source rather than a
    // derived level, and its list is empty.
    EXPECT_EQ(p.level(2).validTiles(), std::vector<std::uint32_t>{1u << ChannelRed});
    EXPECT_EQ(p.level(1).validTiles(), std::vector<std::uint32_t>(4, 1u << ChannelRed));
    EXPECT_TRUE(p.level(0).validTiles().empty());
    // Level 2 (64 x 64) shows the filled quarter of the base as its top-left 32 x 32.
    EXPECT_EQ(get8(*l2, 0, 0), 200);
    EXPECT_EQ(get8(*l2, 31, 31), 200);
    EXPECT_EQ(get8(*l2, 32, 32), 0);
    // Green was not read: its tiles stay unbuilt.
    EXPECT_EQ(p.level(1).validTiles()[0] & (1u << ChannelGreen), 0u);
}

TEST(DataPyramid, AWriteMarksExactlyThePendingTileAndRepeatsAddNothing)
{
    DataPyramid p(RGB, ChannelTypeUInt8, SizeT<int>(256, 256));
    // Clears the area a new pyramid has pending; otherwise the small write below would vanish in
    // it.
    p.NotifyChanges();
    // Reading all of level 2 builds the red tiles below it and thereby uses up the base's changed
    // region. Without this read there would be no valid bits for the write to clear.
    p.level(2).channelReadOnly(R(0, 0, 64, 64), ChannelRed);
    EXPECT_TRUE(p.pendingRegion().isEmpty());
    EXPECT_TRUE(p.level(0).changedRegion().isEmpty());

    // The 10 x 10 area is widened to its tile, 0 to 64. In level 1 it falls in tile 0, which loses
    // its red bit, while tile 1 comes from base columns 128 to 255 and keeps it. The single tile
    // of level 2 depends on the area too.
    p.channelWriteOnly(R(10, 10, 20, 20), ChannelRed);
    EXPECT_EQ(rectsOf(p.pendingRegion()), std::vector<R>{R(0, 0, 64, 64)});
    EXPECT_EQ(rectsOf(p.level(0).changedRegion()), std::vector<R>{R(0, 0, 64, 64)});
    EXPECT_EQ(p.level(1).validTiles()[0], 0u);
    EXPECT_EQ(p.level(1).validTiles()[1], 1u << ChannelRed);
    EXPECT_EQ(p.level(2).validTiles()[0], 0u);

    const auto pending = rectsOf(p.pendingRegion());
    const auto l1 = rectsOf(p.level(1).changedRegion());
    // The same write with no read in between must leave both regions as they are, without a
    // duplicate rectangle.
    p.channelWriteOnly(R(10, 10, 20, 20), ChannelRed);
    EXPECT_EQ(rectsOf(p.pendingRegion()), pending);
    EXPECT_EQ(rectsOf(p.level(1).changedRegion()), l1);

    QSignalSpy updated(&p, &DataPyramid::Updated);
    // The two regions have separate lives: notifying empties the pending region, while the changed
    // region stays until a read brings the derived levels up to date.
    p.NotifyChanges();
    EXPECT_EQ(updated.count(), 1);
    EXPECT_TRUE(p.pendingRegion().isEmpty());
    EXPECT_EQ(rectsOf(p.level(0).changedRegion()), std::vector<R>{R(0, 0, 64, 64)});
}

TEST(DataPyramid, IndexedAndUnsmoothedPyramidsPickInsteadOfAveraging)
{
    // Block 10, 20 / 30, 40: averaging gives 25, picking 20.
    auto build = [](DataPyramid& p, int id) {
        DataChannel* ch = p.channelWriteOnly(id);
        put8(*ch, 0, 0, 10);
        put8(*ch, 1, 0, 20);
        put8(*ch, 0, 1, 30);
        put8(*ch, 1, 1, 40);
        return get8(*p.level(1).channelReadOnly(R(0, 0, 1, 1), id), 0, 0);
    };
    // No setSmooth call here: averaging is what a new RGB pyramid does.
    DataPyramid smooth(RGB, ChannelTypeUInt8, SizeT<int>(128, 128));
    EXPECT_EQ(build(smooth, ChannelRed), 25);
    DataPyramid rough(RGB, ChannelTypeUInt8, SizeT<int>(128, 128));
    rough.setSmooth(false);
    EXPECT_EQ(build(rough, ChannelRed), 20);
    DataPalettePtr palette(new DataPalette);
    DataPyramid indexed(palette, SizeT<int>(128, 128));
    // Smoothing is asked for and still has no effect on an indexed channel. The mean of two
    // palette indices would name an unrelated entry, so a pixel has to be picked.
    indexed.setSmooth(true);
    EXPECT_EQ(build(indexed, ChannelIndexed), 20);
}

TEST(DataPyramid, NotificationsAndTheUpdateCounter)
{
    DataPyramid a(RGB, ChannelTypeUInt8, SizeT<int>(100, 100)), b(ChannelTypeUInt8, SizeT<int>(10, 10));
    a.NotifyChanges();
    QSignalSpy updated(&a, &DataPyramid::Updated);
    a.NotifyChanges(); // nothing pending
    EXPECT_EQ(updated.count(), 0);

    QSignalSpy ra(&a, &DataPyramid::Recreated), rb(&b, &DataPyramid::Recreated);
    // Both sides announce the swap with the same nonzero number, which lets a listener match the
    // two signals. Both pending regions end up empty, even that of b, which never called
    // NotifyChanges.
    a.swap(b);
    ASSERT_EQ(ra.count(), 1);
    ASSERT_EQ(rb.count(), 1);
    EXPECT_EQ(ra.at(0).at(0).toInt(), rb.at(0).at(0).toInt());
    EXPECT_NE(ra.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(a.pendingRegion().isEmpty());
    EXPECT_TRUE(b.pendingRegion().isEmpty());
    EXPECT_EQ(a.level(0).size(), SizeT<int>(10, 10));
    // Levels point back to their pyramid, so after trading places they must name the new owner.
    EXPECT_EQ(a.level(0).owner(), &a);
    EXPECT_EQ(b.level(0).owner(), &b);
}

TEST(DataPyramid, PaletteAndProfileSignals)
{
    DataPalettePtr pal(new DataPalette);
    pal->count = 2;
    pal->entries[1] = 0xff00ff00u;
    DataPyramid p(pal, SizeT<int>(64, 64));
    QSignalSpy changed(&p, &DataPyramid::PaletteChanged);
    // Neither the same pointer nor an equal copy counts as a change: no signal is sent and the
    // pyramid keeps the palette object it had.
    p.setPalette(pal);
    DataPalettePtr equal(new DataPalette(*pal));
    p.setPalette(equal);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(p.palette().get(), pal.get());

    // Entry 1 lies within the count of 2, so this palette differs. Its smooth flag carries over to
    // the pyramid, and a null palette switches smoothing off again.
    DataPalettePtr other(new DataPalette(*pal));
    other->entries[1] = 1;
    other->smooth = true;
    p.setPalette(other);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(p.isSmooth());
    p.setPalette(DataPalettePtr());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(p.isSmooth());

    QSignalSpy profile(&p, &DataPyramid::ProfileChanged);
    ProfilePtr rgb = makeProfile(CMM::Sig('R', 'G', 'B', ' '));
    p.setProfile(rgb);
    p.setProfile(rgb);
    EXPECT_EQ(profile.count(), 1);
}

TEST(DataPyramid, ResizeRebuildsOnlyForAnotherSize)
{
    DataPyramid p(RGB, ChannelTypeUInt16, SizeT<int>(100, 100));
    QSignalSpy recreated(&p, &DataPyramid::Recreated);
    // Asking for the present size does nothing. Another size rebuilds the levels but keeps the
    // channel set and the sample type.
    p.resize(SizeT<int>(100, 100), false);
    EXPECT_EQ(recreated.count(), 0);
    p.resize(SizeT<int>(300, 20), false);
    EXPECT_EQ(recreated.count(), 1);
    EXPECT_EQ(p.level(0).size(), SizeT<int>(300, 20));
    EXPECT_EQ(p.level(0).channelSet(3), RGB);
    EXPECT_EQ(p.level(0).channelType(0), ChannelTypeUInt16);
}

// Each statement runs in a child process, so the fatal exit does not end the test run. The text is
// a pattern searched for in what the child writes to stderr.
TEST(DataPyramidDeathTest, InitRejectsFormatsWithFatalMessages)
{
    DataPalettePtr pal(new DataPalette);
    EXPECT_DEATH(
        {
            DataPyramid p;
            p.Init(SizeT<int>(64, 64), PixelFormat(RGB, ChannelTypeUInt16), pal, ProfilePtr(), false);
        },
        "Unsupported ChannelId: 2 with palette");
    EXPECT_DEATH(DataPyramid(PixelFormat(ChannelSet(1, ChannelUser0), ChannelTypeUInt8), SizeT<int>(64, 64)),
                 "Unsupported ChannelId: 17");
    EXPECT_DEATH(
        DataPyramid(PixelFormat(ChannelSet(1, ChannelIndexed), ChannelTypeUInt8), SizeT<int>(64, 64)),
        "For indexed mode, palette must be defined");
    // A plane accepts a channel of type 3, as the plane tests show, but a pyramid does not.
    EXPECT_DEATH(DataPyramid(PixelFormat(ChannelSet(1, ChannelRed), ChannelType(3)), SizeT<int>(64, 64)),
                 "Unsupported ChannelType: 3");
    EXPECT_DEATH(
        {
            DataPyramid p;
            p.Init(SizeT<int>(64, 64), PixelFormat(ChannelSet(1, ChannelIndexed), ChannelTypeUInt16), pal,
                   ProfilePtr(), false);
        },
        "Palette supported only 8bit channel type");
    // Channels of 8 and 16 bits in one format leave no common type, which a pyramid requires.
    PixelFormat mixed(RGB, ChannelTypeUInt8);
    mixed.addChannel(ChannelAlpha, ChannelTypeUInt16);
    EXPECT_DEATH(DataPyramid(mixed, SizeT<int>(64, 64)), "Expected ChannelType: -1");
}

TEST(DataPyramid, AssigningAPlaneUpdatesInPlaceOrRebuilds)
{
    ProfilePtr rgb = makeProfile(CMM::Sig('R', 'G', 'B', ' '));
    PixelPlane plane(RGB, ChannelTypeUInt8, SizeT<int>(256, 256), rgb);
    DataPyramid p(plane);
    p.NotifyChanges();
    p.internalValidateLevel(2); // read everything: the base's changed region is empty now
    ASSERT_TRUE(p.level(0).changedRegion().isEmpty());
    // Tile 3 of level 1 comes from base pixels 128 to 255 in both directions, well away from the
    // pixel changed below, so its bits must survive the assignment.
    const std::uint32_t built = p.level(1).validTiles()[3];
    ASSERT_NE(built, 0u);

    // One differing tile: Updated with that tile, derived tiles elsewhere kept.
    PixelPlane next(plane);
    // Writing through next gives it its own green channel and its own copy of one tile. The other
    // tiles stay shared, so the assignment finds a single difference.
    put8(*next.channelReadWrite(ChannelGreen), 70, 5, 9);
    QSignalSpy updated(&p, &DataPyramid::Updated), profile(&p, &DataPyramid::ProfileChanged),
        recreated(&p, &DataPyramid::Recreated);
    std::vector<R> pendingAtSignal;
    // The region is copied while the signal is being delivered, because the notification empties
    // it and it would be gone once the assignment returns.
    QObject::connect(&p, &DataPyramid::Updated, [&](int) { pendingAtSignal = p.pendingRegion().rects; });
    p = next;
    EXPECT_EQ(updated.count(), 1);
    // Pixel (70, 5) lies in the second tile column, hence 64 to 128.
    EXPECT_EQ(pendingAtSignal, std::vector<R>{R(64, 0, 128, 64)});
    EXPECT_EQ(p.level(1).validTiles()[3], built);
    EXPECT_EQ(p.level(1).validTiles()[0], 0u);
    // The base takes over the plane's channel object itself instead of copying its pixels.
    EXPECT_EQ(p.level(0).sharedChannel(ChannelGreen).get(), next.channelReadOnly(ChannelGreen));

    // Another profile object: ProfileChanged, levels kept.
    PixelPlane other(next);
    // The colour space is equal but the object is new: profiles are told apart by identity.
    other.setProfile(makeProfile(CMM::Sig('R', 'G', 'B', ' ')));
    p = other;
    EXPECT_EQ(profile.count(), 1);
    EXPECT_EQ(recreated.count(), 0);
    EXPECT_EQ(p.profile().get(), other.profile().get());

    // Another size, or another channel: Recreated.
    p = PixelPlane(RGB, ChannelTypeUInt8, SizeT<int>(100, 100), other.profile());
    // The spy counts over the whole test, so the size change brings it to 1 and the added channel
    // to 2.
    EXPECT_EQ(recreated.count(), 1);
    PixelPlane withAlpha(RGB, ChannelTypeUInt8, SizeT<int>(100, 100), other.profile());
    withAlpha.addChannel(ChannelAlpha, ChannelTypeUInt8);
    p = withAlpha;
    EXPECT_EQ(recreated.count(), 2);
    EXPECT_EQ(p.level(0).channelSet(3).count, 4);
}

TEST(DataPyramid, AssignmentFromPyramidsAndChannels)
{
    DataPyramid p(RGB, ChannelTypeUInt8, SizeT<int>(130, 70));
    QSignalSpy recreated(&p, &DataPyramid::Recreated), updated(&p, &DataPyramid::Updated);
    const DataPyramid& self = p;
    p = self;
    EXPECT_EQ(recreated.count() + updated.count(), 0);

    // A copy shares its channels until one side writes. The single write then parts them, and the
    // difference is the one tile around (1, 1).
    DataPyramid copy(p);
    EXPECT_TRUE(p.fastIsClone(copy, true));
    put8(*copy.channelReadWrite(ChannelRed), 1, 1, 5);
    EXPECT_FALSE(p.fastIsClone(copy, true));
    tRegion<int> diff;
    p.fastDifferent(copy, diff, true);
    EXPECT_EQ(diff.rects, std::vector<R>{R(0, 0, 64, 64)});

    // A bare channel is taken as an image with just ChannelMask. That is another channel set than
    // RGB, so the levels are rebuilt although the size is equal.
    DataChannel mask(SizeT<int>(130, 70), ChannelTypeUInt8);
    p = mask;
    EXPECT_EQ(recreated.count(), 1);
    EXPECT_EQ(p.level(0).channelSet(3), ChannelSet(1, ChannelMask));

    // Levels of different sizes count as different throughout: the result is the larger one's area
    // in whole tiles, 130 to 192 and 70 to 128.
    tRegion<int> levels;
    p.level(0).fastDifferent(p.level(1), levels);
    EXPECT_EQ(levels.rects, std::vector<R>{R(0, 0, 192, 128)});
}

TEST(DataPyramid, FastUpdateFromAPlaneWithAnotherProfileAnnouncesTheProfile)
{
    ProfilePtr a = makeProfile(CMM::Sig('R', 'G', 'B', ' ')), b = makeProfile(CMM::Sig('R', 'G', 'B', ' '));
    PixelPlane plane(RGB, ChannelTypeUInt8, SizeT<int>(64, 64), a);
    DataPyramid p(plane);
    PixelPlane other(RGB, ChannelTypeUInt8, SizeT<int>(64, 64), b);
    QSignalSpy updated(&p, &DataPyramid::Updated), profile(&p, &DataPyramid::ProfileChanged);
    // Size and type agree, so only the profile differs. The change is announced by ProfileChanged
    // alone, even though a region is passed as well.
    p.FastUpdate(other, tRegion<int>(R(0, 0, 64, 64)));
    EXPECT_EQ(profile.count(), 1);
    EXPECT_EQ(updated.count(), 0);
}

TEST(DataPyramid, MovingTheBaseUpEnlargesIntoTheFinerLevel)
{
    DataPyramid p(ChannelSet(1, ChannelGray), ChannelTypeUInt8, SizeT<int>(256, 256));
    // The base is now the 128 x 128 level, so level 0 is derived from it by enlarging and level 2
    // by reducing.
    p.SetBaseLevel(1, false);
    EXPECT_EQ(p.baseLevel(), 1);
    put8(*p.channelWriteOnly(ChannelGray), 3, 3, 77);
    const DataChannel* l0 = p.level(0).channelReadOnly(R(0, 0, 16, 16), ChannelGray);
    // Base pixel (3, 3) covers columns and rows 6 and 7 of level 0. Pixel (8, 8) comes from base
    // pixel (4, 4), which was never written.
    EXPECT_EQ(get8(*l0, 6, 6), 77);
    EXPECT_EQ(get8(*l0, 7, 7), 77);
    EXPECT_EQ(get8(*l0, 8, 8), 0);
    // Once read, a write marks level 0 and level 2 stale and doubles the area into level-0 coordinates.
    p.level(1).channelReadOnly(R(0, 0, 128, 128), ChannelGray);
    p.level(2).channelReadOnly(R(0, 0, 64, 64), ChannelGray);
    p.NotifyChanges();
    // The area is first widened to the base's tile, 0 to 64, then doubled to 0 to 128, since
    // pending regions are given in level-0 pixels.
    p.channelWriteOnly(R(0, 0, 10, 10), ChannelGray);
    EXPECT_EQ(p.level(0).validTiles()[0], 0u);
    EXPECT_EQ(p.level(2).validTiles()[0], 0u);
    EXPECT_EQ(p.pendingRegion().rects, std::vector<R>{R(0, 0, 128, 128)});
}
