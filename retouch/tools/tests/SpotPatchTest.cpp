// The Spot Remover and the Patch Tool: their refusals, cancellation, the
// uniform disc on uniform surroundings, a disc that does not follow the speck
// under it, the seam's guarantees in the patched square, a source kept inside
// the image, and exact samples outside the pixels they retouch.
#include "retouch/tools/LarkfenPatch.h"
#include "retouch/tools/LarkfenSpot.h"
#include "retouch/tools/LarkfenToolOptions.h"

#include "pixels/core/ProgressData.h"
#include "retouch/engine/tests/TestPhoto.h"
#include "retouch/tools/tests/ToolFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace Qorva;
using namespace Qorva::RetouchTesting;
using namespace Qorva::Document::Filters;

namespace {

// Saves the shared tool options on construction and puts them back when the test's scope ends,
// also when an ASSERT returns early. Declare it before changing an option, or the changed value is
// what gets restored.
struct OptionGuard
{
    int spot = optSpot, stamp = optStamp;
    ~OptionGuard()
    {
        optSpot = spot;
        optStamp = stamp;
    }
};

// Spot remover

TEST(LarkfenSpot, RefusesWithoutDocumentOrOutsideThePlane)
{
    // No plane is attached yet, so this first call has to refuse even for a point such as (0, 0).
    LarkfenEngineData f;
    EXPECT_FALSE(LarkfenSpot(&f, PointT<int>(0, 0)));
    attach(f, makePlane<unsigned char>(65, 65, ChannelTypeUInt8, [](int, int, int) { return 100; }));
    // Columns run from 0 to 64, so 65 is the first one outside.
    EXPECT_FALSE(LarkfenSpot(&f, PointT<int>(65, 10)));
    EXPECT_FALSE(LarkfenSpot(&f, PointT<int>(-1, 10)));
    EXPECT_TRUE(f.dirtyRegion.isEmpty());
}

TEST(LarkfenSpot, UniformSurroundingsGiveAUniformDisc)
{
    OptionGuard guard;
    optSpot = 12;
    LarkfenEngineData f;
    // A dark speck on a flat 16-bit grey, crossing the tile corner at (64, 64).
    attach(f, makePlane<unsigned short>(130, 130, ChannelTypeUInt16, [](int x, int y, int) -> unsigned short {
               // The speck has radius 3 and the disc radius 6, so the damage lies well inside the
               // disc. Whatever source is picked beyond it is flat grey, and the result must be
               // 40000 to within one step of rounding.
               return (x - 63) * (x - 63) + (y - 64) * (y - 64) <= 9 ? 2000 : 40000;
           }));
    std::srand(7);
    ASSERT_TRUE(LarkfenSpot(&f, PointT<int>(63, 64)));
    const auto v = readPlane<unsigned short>(f.workPlane, ChannelTypeUInt16);
    for (std::size_t i = 0; i < v.size(); ++i)
        ASSERT_NEAR(v[i], 40000, 1) << i / 3;
    // Size 12 reaches 6 pixels either side of (63, 64). The right and bottom edges are exclusive,
    // so the box is 13 wide: 57 to 69.
    EXPECT_EQ(f.dirtyRegion.BoundsBox(), RectT<int>(57, 58, 70, 71));
}

TEST(LarkfenSpot, OnlyTheDiscChangesAndEverythingElseKeepsItsSamples)
{
    OptionGuard guard;
    optSpot = 30;
    LarkfenEngineData f;
    const auto texture = [](int x, int y, int c) -> unsigned short { return noise(x, y, c) & 0xffff; };
    attach(f, makePlane<unsigned short>(200, 160, ChannelTypeUInt16, texture));
    const auto before = readPlane<unsigned short>(f.workPlane, ChannelTypeUInt16);
    ASSERT_TRUE(LarkfenSpot(&f, PointT<int>(100, 80)));
    const auto after = readPlane<unsigned short>(f.workPlane, ChannelTypeUInt16);
    int changedInDisc = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            // 225 is the square of radius 15, half of size 30. The rim counts as disc, which
            // agrees with the box 85 to 115 checked below.
            const bool disc = (x - 100) * (x - 100) + (y - 80) * (y - 80) <= 225;
            for (int c = 0; c < 3; ++c) {
                const std::size_t i = (std::size_t(y) * 200 + x) * 3 + c;
                if (!disc)
                    ASSERT_EQ(after[i], before[i]) << x << "," << y;
                else
                    changedInDisc += after[i] != before[i];
            }
        }
    // The disc holds about 700 pixels, or 2100 samples. The bound asks for well under a third of
    // them, enough to show that the disc was really rebuilt.
    EXPECT_GT(changedInDisc, 600);
    EXPECT_EQ(f.dirtyRegion.BoundsBox(), RectT<int>(85, 65, 116, 96));
}

TEST(LarkfenSpot, AtTheCornerAndWithSizeOne)
{
    OptionGuard guard;
    LarkfenEngineData f;
    const auto texture = [](int x, int y, int c) -> unsigned char { return noise(x, y, c) & 0xff; };
    attach(f, makePlane<unsigned char>(65, 65, ChannelTypeUInt8, texture));
    optSpot = 30;
    EXPECT_TRUE(LarkfenSpot(&f, PointT<int>(0, 0)));
    // The disc around (0, 0) would start at -15; the region is cut to the plane and keeps columns
    // and rows 0 to 15.
    EXPECT_EQ(f.dirtyRegion.BoundsBox(), RectT<int>(0, 0, 16, 16));

    // A spot larger than the image leaves no position a diameter away: the
    // search keeps the spot itself and still ends.
    LarkfenEngineData g;
    attach(g, makePlane<unsigned char>(20, 20, ChannelTypeUInt8, texture));
    optSpot = 60;
    EXPECT_TRUE(LarkfenSpot(&g, PointT<int>(10, 10)));

    LarkfenEngineData h;
    attach(h, makePlane<unsigned char>(65, 65, ChannelTypeUInt8, texture));
    const auto before = readPlane<unsigned char>(h.workPlane, ChannelTypeUInt8);
    // Size 1 halves to radius 0, a single pixel. The call still reports success, although not one
    // sample of the plane may change.
    optSpot = 1;
    EXPECT_TRUE(LarkfenSpot(&h, PointT<int>(30, 30)));
    EXPECT_EQ(readPlane<unsigned char>(h.workPlane, ChannelTypeUInt8), before);
}

// A speck is the damage: the disc rebuilt over a white speck and over a
// black one, on the same picture with the same draws, comes out alike.
FillTest::MarkScore spotOverPaint(unsigned char paint, int size)
{
    // The radius is halved in whole numbers, and the disc test below includes the rim, so the
    // painted disc is meant to match the one the tool rebuilds. Any paint left outside that disc
    // would count as surroundings.
    const int w = 400, h = 300, cx = 200, cy = 150, r = size / 2;
    const auto original = FillTest::photo(w, h, 4);
    std::vector<bool> disc(std::size_t(w) * h);
    LarkfenEngineData f;
    attach(f, makePlane<unsigned char>(w, h, ChannelTypeUInt8, [&](int x, int y, int c) -> unsigned char {
               const bool inside = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
               // Recorded while the plane is being built; it is set once for each channel, to the
               // same value each time. The score uses it to pick out the pixels of the disc.
               disc[std::size_t(y) * w + x] = inside;
               return inside ? paint : original[(std::size_t(y) * w + x) * 3 + c];
           }));
    optSpot = size;
    // Seeded anew on each call, so the white and black runs get the same sequence of draws.
    // Otherwise a difference between them could come from the draws and not from the paint.
    std::srand(11);
    EXPECT_TRUE(LarkfenSpot(&f, PointT<int>(cx, cy)));
    // Scores against the picture before the paint was laid on, which the tool itself never gets to
    // see.
    return FillTest::scoreMarked(original, readPlane<unsigned char>(f.workPlane, ChannelTypeUInt8), disc);
}

TEST(LarkfenSpot, DiscDoesNotFollowTheSpeckUnderIt)
{
    OptionGuard guard;
    for (int size : {30, 60}) {
        const FillTest::MarkScore white = spotOverPaint(255, size), black = spotOverPaint(0, size);
        std::printf("size %d: white %.2f dB mean %.2f, black %.2f dB mean %.2f\n", size, white.psnr,
                    white.mean, black.psnr, black.mean);
        // Just the closeness of the two runs is tested, not how good either is; the printed line
        // gives the actual scores.
        EXPECT_NEAR(white.mean, black.mean, 2.0) << size;
        EXPECT_NEAR(white.psnr, black.psnr, 0.5) << size;
    }
}

TEST(LarkfenSpot, CancelledLeavesThePlaneUnchanged)
{
    LarkfenEngineData f;
    const auto texture = [](int x, int y, int c) -> unsigned char { return noise(x, y, c) & 0xff; };
    attach(f, makePlane<unsigned char>(100, 100, ChannelTypeUInt8, texture));
    const auto before = readPlane<unsigned char>(f.workPlane, ChannelTypeUInt8);
    DataStorage::ProgressData progress;
    // Raised before the call, so this covers a job that is already cancelled when the tool starts.
    // The tool must return false, leave plane and region alone, and leave nothing on the progress
    // stack.
    progress.stop = true;
    f.jobProgress = &progress;
    EXPECT_FALSE(LarkfenSpot(&f, PointT<int>(50, 50)));
    EXPECT_EQ(readPlane<unsigned char>(f.workPlane, ChannelTypeUInt8), before);
    EXPECT_TRUE(f.dirtyRegion.isEmpty());
    EXPECT_TRUE(progress.isolationStack.isEmpty());
}

// Patch tool

struct PatchCase : ::testing::Test
{
    LarkfenEngineData f;
    std::vector<unsigned char> before;
    void SetUp() override
    {
        optStamp = 16;
        attach(f,
               makePlane<unsigned char>(130, 130, ChannelTypeUInt8, [](int x, int y, int c) -> unsigned char {
                   // A ramp that wraps at 256. A source one column off changes a sample by 3 and
                   // one row off by 5, so a misplaced copy shows up in the exact comparisons.
                   return (x * 3 + y * 5 + c * 40) & 0xff;
               }));
        before = readPlane<unsigned char>(f.workPlane, ChannelTypeUInt8);
    }
    void TearDown() override { optStamp = 16; }
    bool unchanged() const { return readPlane<unsigned char>(f.workPlane, ChannelTypeUInt8) == before; }
};

// The first point is the press, which gives the source, and the second the release, which gives
// the destination. All the calls share one plane and one map, so each refusal has to leave both as
// they were for the next one to mean anything.
TEST_F(PatchCase, Refusals)
{
    setMap(f.strokeMap, RectT<int>(60, 60, 70, 70), StrokeSelected);
    setMap(f.strokeMap, RectT<int>(20, 20, 22, 22), StrokeExcluded);
    // Kept because a successful patch clears the selection; a refusal must not.
    const auto map = readMap(f.strokeMap);
    EXPECT_FALSE(LarkfenPatch(&f, PointT<int>(65, 65), PointT<int>(65, 65)));  // release at the press
    EXPECT_FALSE(LarkfenPatch(&f, PointT<int>(62, 62), PointT<int>(65, 65)));  // press on a selected pixel
    EXPECT_FALSE(LarkfenPatch(&f, PointT<int>(21, 21), PointT<int>(65, 65)));  // press on an excluded pixel
    EXPECT_FALSE(LarkfenPatch(&f, PointT<int>(10, 10), PointT<int>(110, 20))); // nothing selected there
    EXPECT_FALSE(LarkfenPatch(&f, PointT<int>(10, 10), PointT<int>(130, 65))); // outside
    EXPECT_TRUE(unchanged());
    EXPECT_EQ(readMap(f.strokeMap), map);
    EXPECT_TRUE(f.dirtyRegion.isEmpty());
}

TEST_F(PatchCase, SelectedPixelsTakeTheSourceAndTheSelectionIsCleared)
{
    setMap(f.strokeMap, RectT<int>(58, 60, 72, 66), StrokeSelected);
    setMap(f.strokeMap, RectT<int>(66, 66, 68, 68), StrokeExcluded);
    ASSERT_TRUE(LarkfenPatch(&f, PointT<int>(30, 90), PointT<int>(64, 63)));
    const auto after = readPlane<unsigned char>(f.workPlane, ChannelTypeUInt8);
    const auto map = readMap(f.strokeMap);
    // The square reaches 16 pixels, the stamp size, either side of the release point (64, 63),
    // which makes it 33 by 33.
    const RectT<int> D(48, 47, 81, 80);
    EXPECT_EQ(f.dirtyRegion.BoundsBox(), D);
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 130; ++x) {
            const std::size_t p = std::size_t(y) * 130 + x;
            const bool selected = RectT<int>(58, 60, 72, 66).contains(x, y);
            // The outermost ring of the square must keep its samples, so that the patch joins the
            // surroundings without a step. Between this ring and the selection the seam may run
            // anywhere, so those pixels are not checked.
            const bool border = x == D.left || y == D.top || x == D.right - 1 || y == D.bottom - 1;
            for (int c = 0; c < 3; ++c) {
                if (selected) {
                    // Press minus release is (-34, +27): pixel (58, 60) takes its value from (24,
                    // 87).
                    const std::size_t s = (std::size_t(y + 27) * 130 + (x - 34)) * 3 + c;
                    ASSERT_EQ(after[p * 3 + c], before[s]) << x << "," << y;
                } else if (!D.contains(x, y) || border) {
                    ASSERT_EQ(after[p * 3 + c], before[p * 3 + c]) << x << "," << y;
                }
            }
            ASSERT_NE(map[p], 1);
        }
    // Clearing the selection touches the selected marks alone; this excluded pixel lies inside the
    // square and keeps its 2.
    EXPECT_EQ(map[std::size_t(67) * 130 + 67], 2);
}

TEST_F(PatchCase, DestinationAtTheEdgeIsClippedAndTheSourceStaysInside)
{
    setMap(f.strokeMap, RectT<int>(120, 0, 130, 6), StrokeSelected);
    // The source point lies near the corner: the square would reach outside.
    ASSERT_TRUE(LarkfenPatch(&f, PointT<int>(3, 125), PointT<int>(125, 3)));
    // Around (125, 3) the full square would span 109 to 141 and -13 to 19; the plane cuts it to 21
    // by 20. Shifted by the drag of (-122, +122), the source would start at (-13, 122), so it
    // slides to (0, 110), where it just fits.
    EXPECT_EQ(f.dirtyRegion.BoundsBox(), RectT<int>(109, 0, 130, 20));
    const auto after = readPlane<unsigned char>(f.workPlane, ChannelTypeUInt8);
    // Source square: 21 x 20 at (0, 110) after sliding inwards.
    for (int y = 0; y < 6; ++y)
        for (int x = 120; x < 130; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(after[(std::size_t(y) * 130 + x) * 3 + c],
                          before[(std::size_t(y + 110) * 130 + (x - 109)) * 3 + c])
                    << x << "," << y;
}

TEST(LarkfenPatch16, UnchangedPixelsKeepTheirSixteenBitSamples)
{
    OptionGuard guard;
    optStamp = 16;
    LarkfenEngineData f;
    attach(f,
           makePlane<unsigned short>(100, 100, ChannelTypeUInt16, [](int x, int y, int c) -> unsigned short {
               return noise(x, y, c) & 0xffff;
           }));
    const auto before = readPlane<unsigned short>(f.workPlane, ChannelTypeUInt16);
    setMap(f.strokeMap, RectT<int>(48, 48, 52, 52), StrokeSelected);
    ASSERT_TRUE(LarkfenPatch(&f, PointT<int>(20, 20), PointT<int>(50, 50)));
    const auto after = readPlane<unsigned short>(f.workPlane, ChannelTypeUInt16);
    // Counts the pixels outside the selection that kept their first channel exactly. Had the whole
    // square been written back through 8 bits, nearly all of these noise samples would have
    // changed.
    int exact = 0;
    for (int y = 34; y < 67; ++y)
        for (int x = 34; x < 67; ++x) {
            // Index of the pixel's first channel; the checks inside the square look at that
            // channel alone.
            const std::size_t i = (std::size_t(y) * 100 + x) * 3;
            if (RectT<int>(48, 48, 52, 52).contains(x, y)) {
                // The source lies 30 rows of 300 samples up and 30 pixels of 3 samples to the
                // left. An 8-bit value widens to a multiple of 257, so rounding to the nearest is
                // off by at most 128.5, hence the tolerance of 129.
                EXPECT_NEAR(after[i], before[i - 30 * 300 - 90], 129); // through 8 bits
                continue;
            }
            // Either untouched (exact) or a whole 8-bit value taken from the source.
            if (after[i] == before[i])
                ++exact;
            else
                EXPECT_EQ(after[i] % 257, 0);
        }
    // More than half of the 33 by 33 square must be untouched, so the seam has to stay reasonably
    // close to the 4 by 4 selection.
    EXPECT_GT(exact, 33 * 33 / 2);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (!RectT<int>(34, 34, 67, 67).contains(x, y)) {
                // Outside the square there is no tolerance: all three channels must match to the
                // bit.
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(after[(std::size_t(y) * 100 + x) * 3 + c],
                              before[(std::size_t(y) * 100 + x) * 3 + c]);
            }
}

} // namespace
