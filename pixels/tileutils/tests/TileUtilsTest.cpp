// Tile position holders, per-thread buffers and interleaving, mirrored copy,
// opacity bounds and the mask vectoriser.
#include "pixels/core/PixelFormat.h"
#include "pixels/store/DataChannel.h"
#include "pixels/tileutils/CMMBuffers.h"
#include "pixels/tileutils/MirroredCopy.h"
#include "pixels/tileutils/RODataChannelPosHolderWithNeighbors.h"
#include "pixels/tileutils/RODataChannelPositionHolder.h"
#include "pixels/tileutils/RWDataChannelPositionHolder.h"
#include "pixels/tileutils/Vectorizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <type_traits>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using R = RectT<int>;
using P = PointT<int>;

namespace {

// The type of v is wrapped in common_type so that it takes no part in deduction: put(ch, 5, 5,
// 200) stays with the 8-bit default instead of picking int, and other element types must be named,
// as in put<float>.
template <class T = std::uint8_t>
void put(DataChannel& ch, int x, int y, typename std::common_type<T>::type v)
{
    // Tiles are 64 x 64 and numbered row by row. In a channel three tiles wide, x = 130 and y = 70
    // give tile 1 * 3 + 2 = 5 and, inside it, element 6 * 64 + 2 = 386.
    DataChannel::TileReadWrite w(&ch, (y / 64) * ch.tilesAcross() + x / 64);
    reinterpret_cast<T*>(w.data())[(y % 64) * 64 + x % 64] = v;
}

// Uses the same addressing as put. T must match the channel's element type, because the tile's
// bytes are simply reinterpreted.
template <class T = std::uint8_t> T get(const DataChannel& ch, int x, int y)
{
    DataChannel::TileReadOnly r(&ch, (y / 64) * ch.tilesAcross() + x / 64);
    return reinterpret_cast<const T*>(r.data())[(y % 64) * 64 + x % 64];
}

} // namespace

// With three tiles in a row, the neighbours above and below differ from the centre by 3 and those
// beside it by 1; an index of -1 stands for a position outside the grid.
TEST(PositionHolders, NeighboursFollowTheTileGrid)
{
    DataChannel ch(SizeT<int>(3 * 64, 2 * 64), ChannelTypeUInt8); // 3 x 2 tiles
    RODataChannelPosHolderWithNeighbors n(&ch);
    using W = RODataChannelPosHolderWithNeighbors;
    n.prepare(P(0, 0));
    EXPECT_EQ(n.cursor(W::Center).index(), 0);
    EXPECT_EQ(n.cursor(W::Above).index(), -1);
    EXPECT_EQ(n.cursor(W::Left).index(), -1);
    EXPECT_EQ(n.cursor(W::Right).index(), 1);
    EXPECT_EQ(n.cursor(W::Below).index(), 3);
    n.prepare(P(2, 1));
    EXPECT_EQ(n.cursor(W::Center).index(), 5);
    EXPECT_EQ(n.cursor(W::Above).index(), 2);
    EXPECT_EQ(n.cursor(W::Left).index(), 4);
    EXPECT_EQ(n.cursor(W::Right).index(), -1);
    EXPECT_EQ(n.cursor(W::Below).index(), -1);
    // Column 3 lies just right of the grid. The centre has no tile there, but the left neighbour
    // is still tile 2, so each neighbour is judged by its own position and not by the centre's.
    n.prepare(P(3, 0));
    EXPECT_EQ(n.cursor(W::Center).index(), -1);
    EXPECT_EQ(n.cursor(W::Above).index(), -1);
    EXPECT_EQ(n.cursor(W::Right).index(), -1);
    EXPECT_EQ(n.cursor(W::Below).index(), -1);
    EXPECT_EQ(n.cursor(W::Left).index(), 2);

    RWDataChannelPositionHolder w(&ch);
    w.prepare(P(1, 1));
    ASSERT_TRUE(w.data());
    w.data()[0] = 9;
    // w is still in scope when r reads the same tile, so the 9 has to be visible once setChannel
    // has been called, without waiting for w to be destroyed.
    w.setChannel(&ch);
    RODataChannelPositionHolder r(&ch);
    r.prepare(P(1, 1));
    EXPECT_EQ(r.data()[0], 9);
    // The grid has rows 0 and 1 only, so row 2 gives a null pointer and callers have to test
    // data() before using it.
    r.prepare(P(0, 2));
    EXPECT_EQ(r.data(), nullptr);
}

TEST(CMMBuffers, GrowPerThreadAndZeroOnRequest)
{
    unsigned char* a = GetCMMInpBuf(1000, true);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(a[i], 0);
    a[70000 - 65536] = 1; // inside the initial 65536 bytes
    unsigned char* b = GetCMMInpBuf(100000, false);
    b[99999] = 1;
    EXPECT_EQ(GetCMMInpBuf(10, false), b); // capacities never shrink
    unsigned char* other = nullptr;
    // Only the addresses are compared. Nothing is read through other, since a buffer that belongs
    // to a thread need not outlive it.
    std::thread t([&] { other = GetCMMInpBuf(10, false); });
    t.join();
    EXPECT_NE(other, b);
    EXPECT_NE(GetCMMOutBuf(10, false), b);
}

TEST(CMMBuffers, InterleavingHonoursFormatsAndSkippedSlots)
{
    DataChannel bl(SizeT<int>(64, 64), ChannelTypeUInt8), gr(bl), rd(bl), al(bl);
    put(bl, 1, 0, 1);
    put(gr, 1, 0, 2);
    put(rd, 1, 0, 3);
    put(al, 1, 0, 4);
    // The holders are listed in the order of the format's samples (blue, green, red, alpha), which
    // is why the expected pixel reads 1, 2, 3, 4.
    DataChannel::TileReadOnly c[4] = {{&bl, 0}, {&gr, 0}, {&rd, 0}, {&al, 0}};
    std::uint8_t flat[8] = {};
    channels2Flat(flat, c, PixelFormat::qrgbaFormat(), 0, 2);
    // Element 0 was left at zero and fills bytes 0 to 3; the samples put at x = 1 are the second
    // pixel, bytes 4 to 7.
    EXPECT_EQ(std::vector<int>(flat + 4, flat + 8), (std::vector<int>{1, 2, 3, 4}));

    // A ChannelNone slot takes up a byte in the pixel but has no entry in the tile array, so three
    // slots go with two holders. The filler 7 must survive in the skipped bytes 1 and 4.
    PixelFormat skip;
    skip.addChannel(ChannelRed, ChannelTypeUInt8);
    skip.addChannel(ChannelNone, ChannelTypeUInt8);
    skip.addChannel(ChannelBlue, ChannelTypeUInt8);
    DataChannel::TileReadOnly two[2] = {{&rd, 0}, {&bl, 0}};
    std::uint8_t px[6] = {7, 7, 7, 7, 7, 7};
    channels2Flat(px, two, skip, 0, 2);
    EXPECT_EQ(std::vector<int>(px, px + 6), (std::vector<int>{0, 7, 0, 3, 7, 1}));

    // Samples of different sizes in one pixel are not interleaved: the call has to leave the
    // output as it was. A pixel would take 1 + 2 bytes, hence six bytes for two.
    PixelFormat mixed;
    mixed.addChannel(ChannelRed, ChannelTypeUInt8);
    mixed.addChannel(ChannelBlue, ChannelTypeUInt16);
    std::uint8_t untouched[6] = {5, 5, 5, 5, 5, 5};
    channels2Flat(untouched, two, mixed, 0, 2);
    EXPECT_EQ(untouched[0], 5);

    DataChannel target(SizeT<int>(64, 64), ChannelTypeUInt8);
    {
        // The inner block ends the write access to the tiles before get opens the same tile for
        // reading.
        DataChannel::TileReadWrite w[2] = {{&target, 0}, {&rd, 0}};
        const std::uint8_t in[6] = {9, 0, 8, 0, 0, 0};
        PixelFormat two8;
        two8.addChannel(ChannelRed, ChannelTypeUInt8);
        two8.addChannel(ChannelNone, ChannelTypeUInt8);
        two8.addChannel(ChannelBlue, ChannelTypeUInt8);
        // One pixel goes to element 10: 9 to target, the 0 of the skipped slot nowhere, and 8 to
        // the second holder. The last three bytes of the input lie outside the run.
        flat2Channels(w, in, two8, 10, 1);
    }
    EXPECT_EQ(get(target, 10, 0), 9);
}

// Pixels of three or four samples of one type with no gaps take the
// whole-pixel moves: a run from element 70 of 200 pixels (whole vectors and
// a tail) out of the tiles and back into fresh ones; the elements around
// the run stay as they were.
template <class T> class CMMBuffersDense : public ::testing::Test
{
};
using DenseTypes = ::testing::Types<std::uint8_t, std::uint16_t, float>;
TYPED_TEST_SUITE(CMMBuffersDense, DenseTypes);

TYPED_TEST(CMMBuffersDense, RunsOfThreeAndFourSamplesGoOutAndBackUnchanged)
{
    using T = TypeParam;
    const int type = std::is_same_v<T, float>           ? ChannelTypeFloat
                     : std::is_same_v<T, std::uint16_t> ? ChannelTypeUInt16
                                                        : ChannelTypeUInt8;
    const Channel ids[4] = {ChannelBlue, ChannelGreen, ChannelRed, ChannelAlpha};
    // The run covers elements 70 to 269, from row 1, column 6 to row 4, column 13 of the tile, so
    // it neither starts nor ends on a row edge.
    constexpr int first = 70, count = 200;
    // Results stay below 251 and so fit all three sample types. As 7 and 251 share no factor, no
    // value repeats within a run of 200, and a shifted pixel shows; the 50 per channel exposes
    // swapped samples. value(0, 70) is 490 % 251 = 239.
    auto value = [](int c, int i) { return T((i * 7 + c * 50) % 251); };
    for (const int n : {3, 4}) {
        PixelFormat format;
        for (int c = 0; c < n; ++c)
            format.addChannel(ids[c], ChannelType(type));
        // Equality means that the pixel has no padding or gaps, the condition for the whole-pixel
        // moves this test is about.
        ASSERT_EQ(format.pixelSize, n * int(sizeof(T)));
        std::vector<DataChannel> sources, targets;
        for (int c = 0; c < n; ++c) {
            sources.emplace_back(SizeT<int>(64, 64), type);
            targets.emplace_back(SizeT<int>(64, 64), type);
            for (int i = 0; i < 4096; ++i) {
                put<T>(sources[c], i % 64, i / 64, value(c, i));
                put<T>(targets[c], i % 64, i / 64, T(3));
            }
        }
        // The one extra byte is a guard: it must still hold 0xAB after the last pixel has been
        // written.
        std::vector<unsigned char> flat(std::size_t(count) * n * sizeof(T) + 1, 0xAB);
        {
            std::vector<DataChannel::TileReadOnly> read;
            for (int c = 0; c < n; ++c)
                read.emplace_back(&sources[c], 0);
            channels2Flat(flat.data(), read.data(), format, first, count);
        }
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < n; ++c) {
                T v;
                // The buffer consists of plain bytes, so the sample is copied out instead of being
                // read through a cast pointer.
                std::memcpy(&v, &flat[(std::size_t(i) * n + c) * sizeof(T)], sizeof(T));
                ASSERT_EQ(v, value(c, first + i)) << n << " samples, pixel " << i << " sample " << c;
            }
        EXPECT_EQ(flat.back(), 0xAB) << "nothing written past the run";
        {
            std::vector<DataChannel::TileReadWrite> write;
            for (int c = 0; c < n; ++c)
                write.emplace_back(&targets[c], 0);
            flat2Channels(write.data(), flat.data(), format, first, count);
        }
        for (int c = 0; c < n; ++c)
            for (int i = 0; i < 4096; ++i) {
                // The run is half open: element 269 must hold the copied value, while 69 and 270
                // must still hold the 3 from the setup.
                const bool inside = i >= first && i < first + count;
                ASSERT_EQ(get<T>(targets[c], i % 64, i / 64), inside ? value(c, i) : T(3))
                    << n << " samples, channel " << c << " element " << i;
            }
    }
}

TEST(MirroredCopy, ClippedMirroredAndConverted)
{
    // 10 x 1 rectangle starting 3 columns left of the source, mirrored.
    DataChannel src(SizeT<int>(65, 65), ChannelTypeUInt8), dst(SizeT<int>(65, 65), ChannelTypeUInt8);
    for (int x = 0; x < 65; ++x)
        put(src, x, 1, std::uint8_t(x + 1));
    // Only columns 0 to 6 of the ten exist. Mirroring puts column 6 (value 7) at 20 and column 0
    // (value 1) at 26; the missing columns -3 to -1 would fall on 27 to 29, which therefore keep
    // their zero.
    flipCopy(dst, src, R(-3, 1, 7, 2), P(20, 0), FlipHorizontal);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(get(dst, 20 + i, 0), 7 - i) << i; // source columns 6..0
    EXPECT_EQ(get(dst, 27, 0), 0);

    DataChannel plain(SizeT<int>(65, 65), ChannelTypeUInt8);
    // Here the target does the clipping: five columns from 62 would end at 66, but the channel
    // stops at 64. Column 62 gets source column 60 (value 61) and 64 gets 62 (value 63), across a
    // tile edge.
    flipCopy(plain, src, R(60, 1, 65, 2), P(62, 63), FlipModes());
    EXPECT_EQ(get(plain, 62, 63), 61);
    EXPECT_EQ(get(plain, 64, 63), 63);

    DataChannel both(SizeT<int>(130, 70), ChannelTypeUInt8);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 130; ++x)
            put(both, x, y, std::uint8_t(x * 3 + y));
    DataChannel out(SizeT<int>(130, 70), ChannelTypeUInt8);
    // The rectangle spans columns 1 to 128 and rows 1 to 68 and is copied onto its own position,
    // so x reads from 129 - x and y from 69 - y: the first column gets column 128, the first row
    // gets row 68.
    flipCopy(out, both, R(1, 1, 129, 69), P(1, 1), FlipHorizontal | FlipVertical);
    for (int y = 1; y < 69; ++y)
        for (int x = 1; x < 129; ++x)
            ASSERT_EQ(get(out, x, y), get(both, 129 - x, 69 - y)) << x << "," << y;

    DataChannel mono(SizeT<int>(64, 64), ChannelTypeUInt8), wide(SizeT<int>(64, 64), ChannelTypeUInt16);
    const std::uint8_t v = 255;
    mono.fillRect(R(0, 0, 64, 64), &v);
    // Conversion scales to the full range, so 255 becomes 65535 and not 255. Column 4 lies just
    // outside the target rectangle and stays zero.
    flipCopy(wide, mono, R(0, 0, 10, 10), P(5, 5), FlipVertical);
    EXPECT_EQ(get<std::uint16_t>(wide, 5, 5), 65535);
    EXPECT_EQ(get<std::uint16_t>(wide, 4, 5), 0);
}

TEST(OpacityBounds, FindsTheNonZeroExtent)
{
    DataChannel ch(SizeT<int>(200, 100), ChannelTypeUInt8);
    // Without a hit inside the channel the result is the inverted rectangle, with left and right
    // as well as top and bottom exchanged; a rectangle wholly outside the channel gives all zeros.
    // Callers should test isEmpty() instead of comparing with one form.
    EXPECT_EQ(opacityBounds(ch, R(10, 10, 50, 50)), R(50, 50, 10, 10));
    EXPECT_EQ(opacityBounds(ch, R(300, 0, 400, 10)), R(0, 0, 0, 0));
    put(ch, 3, 70, 1);
    put(ch, 130, 5, 1);
    // Left comes from one point and top from the other. Right and bottom are exclusive, hence 130
    // + 1 and 70 + 1.
    EXPECT_EQ(opacityBounds(ch, R(0, 0, 200, 100)), R(3, 5, 131, 71));
    const std::uint8_t full = 9;
    ch.fillRect(R(128, 64, 192, 100), &full);
    EXPECT_EQ(opacityBounds(ch, R(0, 0, 200, 100)), R(3, 5, 192, 100));

    DataChannel f(SizeT<int>(70, 70), ChannelTypeFloat);
    // Negative zero has its sign bit set but compares equal to zero, so the search must go by
    // value; a test for non-zero bytes would report the whole channel.
    const float negZero = -0.0f;
    f.fillRect(f.bounds(), &negZero);
    EXPECT_TRUE(opacityBounds(f, f.bounds()).isEmpty());
    // NaN compares unequal to zero and therefore counts as content.
    put<float>(f, 66, 2, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(opacityBounds(f, f.bounds()), R(66, 2, 67, 3));
}

// The scan stops at the first hit from each side; its bounds must still be
// those of every non-zero element. Sparse points and filled whole tiles over
// 200 x 150 (tile edges crossed), against a full look at every element.
TEST(OpacityBounds, EarlyStopsAgreeWithAFullScanOnSparseContent)
{
    // The fixed seed repeats the same sequence on every run, so a failing round and query can be
    // reproduced.
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        DataChannel ch(SizeT<int>(200, 150), ChannelTypeUInt8);
        std::vector<std::uint8_t> all(200 * 150, 0);
        // Even rounds place at most 11 points, possibly none, and odd rounds up to 399, so both
        // early and late first hits occur.
        const int points = int(rng() % (round % 2 ? 400 : 12));
        for (int k = 0; k < points; ++k) {
            const int x = int(rng() % 200), y = int(rng() % 150);
            put(ch, x, y, 7);
            all[size_t(y) * 200 + x] = 7;
        }
        if (round % 4 == 3) {
            // These ranges pick from the tiles that lie wholly inside 200 x 150, the furthest
            // ending at 192 x 128.
            const int tx = int(rng() % 3), ty = int(rng() % 2);
            const std::uint8_t v = 5;
            const R tile = R(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64) & ch.bounds();
            ch.fillRect(tile, &v);
            for (int y = tile.top; y < tile.bottom; ++y)
                for (int x = tile.left; x < tile.right; ++x)
                    all[size_t(y) * 200 + x] = v;
        }
        for (int q = 0; q < 6; ++q) {
            const int l = int(rng() % 200), t = int(rng() % 150);
            const R rect = q == 0 ? ch.bounds()
                                  : R(l, t, l + 1 + int(rng() % (200 - l)), t + 1 + int(rng() % (150 - t)));
            // Starting from the inverted rectangle lets min and max work from the first hit on,
            // and leaves it empty when there is none.
            R expected(rect.right, rect.bottom, rect.left, rect.top);
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x)
                    if (all[size_t(y) * 200 + x])
                        expected = R(std::min(expected.left, x), std::min(expected.top, y),
                                     std::max(expected.right, x + 1), std::max(expected.bottom, y + 1));
            const R found = opacityBounds(ch, rect);
            if (expected.isEmpty())
                EXPECT_TRUE(found.isEmpty()) << "round " << round << " query " << q;
            else
                EXPECT_EQ(found, expected) << "round " << round << " query " << q;
        }
    }
}

TEST(Vectorizer, SingleElementAndBlocks)
{
    DataChannel ch(SizeT<int>(65, 65), ChannelTypeUInt8);
    put(ch, 5, 5, 200);
    std::vector<Vectorizer::sSegment> segs;
    Vectorizer::Make(ch, ch.bounds(), 127, segs);
    ASSERT_EQ(segs.size(), 4u);
    // The columns are x0, y0, x1, y1 and flags, in the order Make emits them: top, left, right,
    // bottom. The bottom edge has flags 3, horizontal (2) with the inside above it (1); the right
    // edge differs from the left by bit 0.
    const int expect[4][5] = {{5, 5, 6, 5, 2}, {5, 5, 5, 6, 0}, {6, 5, 6, 6, 1}, {5, 6, 6, 6, 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(segs[i].x0, expect[i][0]);
        EXPECT_EQ(segs[i].y0, expect[i][1]);
        EXPECT_EQ(segs[i].x1, expect[i][2]);
        EXPECT_EQ(segs[i].y1, expect[i][3]);
        EXPECT_EQ(segs[i].flags, expect[i][4]);
    }
    std::vector<Vectorizer::sPolyPoint> poly;
    EXPECT_EQ(Vectorizer::PolylineSegments(segs, poly), 1);
    // One separator and five points: four corners and the first one again to close the outline.
    // Moved onto the boundary elements, all of them fall on the single element (5, 5).
    ASSERT_EQ(poly.size(), 6u);
    EXPECT_EQ(poly[0].x, Vectorizer::SeparatorX);
    EXPECT_EQ(poly[0].y, 6);
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(poly[i].x == 5 && poly[i].y == 5) << i;

    // 3 x 3 block, and an element equal to the threshold is outside.
    DataChannel block(SizeT<int>(65, 65), ChannelTypeUInt8);
    for (int y = 5; y < 8; ++y)
        for (int x = 5; x < 8; ++x)
            put(block, x, y, 128);
    put(block, 30, 30, 127);
    Vectorizer::Make(block, block.bounds(), 127, segs);
    EXPECT_EQ(Vectorizer::PolylineSegments(segs, poly), 1);
    std::vector<std::pair<int, int>> corners;
    // Different grid corners can land on the same element, so repeated neighbours are collapsed
    // before the path is checked.
    for (std::size_t i = 1; i < poly.size(); ++i)
        if (corners.empty() || corners.back() != std::make_pair(poly[i].x, poly[i].y))
            corners.emplace_back(poly[i].x, poly[i].y);
    EXPECT_EQ(corners.front(), std::make_pair(5, 5));
    EXPECT_EQ(corners.back(), std::make_pair(5, 5));
    // The outline runs through the elements themselves, so its far side is 7, the last element
    // inside, and not the grid line at 8.
    for (auto c : corners)
        EXPECT_TRUE((c.first == 5 || c.first == 7) && (c.second == 5 || c.second == 7));

    // Corner-touching elements: two closed outlines of four segments each.
    DataChannel diag(SizeT<int>(10, 10), ChannelTypeUInt8);
    put(diag, 2, 2, 255);
    put(diag, 3, 3, 255);
    Vectorizer::Make(diag, diag.bounds(), 127, segs);
    // segs still held the block's segments before this Make, so a count of 8 also shows that Make
    // replaces the old content.
    EXPECT_EQ(segs.size(), 8u);
    // Four segments meet at grid point (3, 3); joining must pair those of the same element, or the
    // two outlines would merge into one.
    EXPECT_EQ(Vectorizer::PolylineSegments(segs, poly), 2);
}

TEST(Vectorizer, WholeChannelInsideAndAcrossBands)
{
    // 70 x 130: the scan crosses tile rows and columns; the outline is the border.
    DataChannel ch(SizeT<int>(70, 130), ChannelTypeUInt8);
    const std::uint8_t v = 255;
    ch.fillRect(ch.bounds(), &v);
    std::vector<Vectorizer::sSegment> segs;
    Vectorizer::Make(ch, ch.bounds(), 127, segs);
    // Lengths are added up instead of counting segments, so the test holds however the scan
    // divides a side: twice 70 across and twice 130 down.
    long long horizontal = 0, vertical = 0;
    for (const auto& s : segs) {
        if (s.y0 == s.y1) {
            horizontal += s.x1 - s.x0;
            EXPECT_TRUE(s.y0 == 0 || s.y0 == 130);
        } else {
            vertical += s.y1 - s.y0;
            EXPECT_TRUE(s.x0 == 0 || s.x0 == 70);
        }
    }
    EXPECT_EQ(horizontal, 140);
    EXPECT_EQ(vertical, 260);
    std::vector<Vectorizer::sPolyPoint> poly;
    EXPECT_EQ(Vectorizer::PolylineSegments(segs, poly), 1);
    EXPECT_EQ(poly[1].x, poly.back().x);
    EXPECT_EQ(poly[1].y, poly.back().y);
}

TEST(Vectorizer, SimplifyKeepsChordEnds)
{
    std::vector<Vectorizer::sPolyPoint> in;
    // A separator's y is the index of the next one: 100 points follow index 0, so 101. The single
    // point leads to 103, and the last four points to 108, the size of the array.
    in.push_back({Vectorizer::SeparatorX, 101, std::numeric_limits<int>::min()});
    for (int i = 0; i < 100; ++i)
        in.push_back({i, 2 * i, 0});
    in.push_back({Vectorizer::SeparatorX, 103, std::numeric_limits<int>::min()});
    in.push_back({7, 7, 0});
    in.push_back({Vectorizer::SeparatorX, 108, std::numeric_limits<int>::min()});
    in.push_back({0, 0, 0});
    in.push_back({10, 0, 0});
    in.push_back({10, 10, 0});
    in.push_back({0, 0, 0});
    std::vector<Vectorizer::sPolyPoint> out;
    // A count of 0 means all polylines. The answer is 3 although the single-point one leaves
    // nothing in the output, so it is not the number of polylines written.
    EXPECT_EQ(Vectorizer::Simplify(out, in, 0), 3);
    ASSERT_GE(out.size(), 3u);
    // All 100 points lie on one line, so only the ends (0, 0) and (99, 198) remain; with the
    // separator they fill indices 0 to 2, and the next separator is at 3.
    EXPECT_EQ(out[0].y, 3);
    EXPECT_EQ(out[1].x, 0);
    EXPECT_EQ(out[2].x, 99);
    // The single-point polyline is skipped; the triangle keeps its corners.
    EXPECT_EQ(out[3].x, Vectorizer::SeparatorX);
    // The link is an index into the output, not the input's 108; for the last polyline it equals
    // the size.
    EXPECT_EQ(out[3].y, int(out.size()));
    EXPECT_EQ(out.size() - 4, 4u);
}
