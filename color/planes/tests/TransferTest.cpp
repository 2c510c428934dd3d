// Transfers between containers (geometry forms, clipping, channel selection,
// whole-image sharing, the one-channel pyramid refresh) and interleaved
// pixel access (formats, skipped slots, missing alpha, palettes, fills).
#include "color/planes/ContainerCopy.h"
#include "color/planes/DataPyramid.h"
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/store/DataChannel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using R = RectT<int>;
using P = PointT<int>;

namespace {

const ChannelSet RGB(3, ChannelRed, ChannelGreen, ChannelBlue);

void put8(DataChannel& ch, int x, int y, std::uint8_t v)
{
    DataChannel::TileReadWrite w(&ch, (y / 64) * ch.tilesAcross() + x / 64);
    w.data()[(y % 64) * 64 + x % 64] = v;
}

std::uint8_t get8(const DataChannel& ch, int x, int y)
{
    DataChannel::TileReadOnly r(&ch, (y / 64) * ch.tilesAcross() + x / 64);
    return r.data()[(y % 64) * 64 + x % 64];
}

// Red of every element = x + y * 7 (mod 256): positions show where elements came from.
PixelPlane pattern(int w, int h)
{
    PixelPlane p(RGB, ChannelTypeUInt8, SizeT<int>(w, h));
    DataChannel* red = p.channelReadWrite(ChannelRed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            put8(*red, x, y, std::uint8_t(x + y * 7));
    return p;
}

// The rectangle of the target whose Red differs from 0.
R written(const PixelPlane& p)
{
    R box(1 << 20, 1 << 20, -1, -1);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (get8(*p.channelReadOnly(ChannelRed), x, y)) box = box | R(x, y, x + 1, y + 1);
    return box;
}

} // namespace

TEST(Transfer, RectangleAndRegionFormsMeanDifferentThings)
{
    const PixelPlane src = pattern(30, 30);
    const std::uint8_t one = 1;
    src.channelReadOnly(ChannelRed); // (0, 0) holds 0: make it visible
    PixelPlane s2(src);
    put8(*s2.channelReadWrite(ChannelRed), 0, 0, one);

    PixelPlane a(RGB, ChannelTypeUInt8, SizeT<int>(30, 30));
    copy(a, s2, RGB, R(10, 10, 20, 20), P(0, 0));
    EXPECT_EQ(written(a), R(0, 0, 10, 10));
    EXPECT_EQ(get8(*a.channelReadOnly(ChannelRed), 0, 0), std::uint8_t(10 + 70));

    PixelPlane b(RGB, ChannelTypeUInt8, SizeT<int>(30, 30));
    copy(b, s2, RGB, tRegion<int>(R(10, 10, 20, 20)), P(0, 0));
    EXPECT_EQ(written(b), R(10, 10, 20, 20));

    PixelPlane c(RGB, ChannelTypeUInt8, SizeT<int>(30, 30));
    copy(c, s2, RGB, R(0, 0, 10, 10), P(-5, -5));
    EXPECT_EQ(written(c), R(0, 0, 5, 5));
    EXPECT_EQ(get8(*c.channelReadOnly(ChannelRed), 0, 0), std::uint8_t(5 + 35));

    // Target region: one rectangle inside, one wholly outside.
    PixelPlane d(RGB, ChannelTypeUInt8, SizeT<int>(30, 30));
    tRegion<int> region;
    region.Include(R(2, 2, 4, 4));
    region.Include(R(100, 100, 110, 110));
    copy(d, region, s2, RGB, P(1, 1));
    EXPECT_EQ(written(d), R(2, 2, 4, 4));
    EXPECT_EQ(get8(*d.channelReadOnly(ChannelRed), 2, 2), std::uint8_t(1 + 7));
}

TEST(Transfer, LargerRectanglesCopyOnlyWhatTheSourceCovers)
{
    PixelPlane src = pattern(20, 20);
    PixelPlane target(RGB, ChannelTypeUInt8, SizeT<int>(40, 40));
    const std::uint8_t nine = 9;
    target.channelWriteOnly(ChannelRed)->fillRect(target.bounds(), &nine);
    PixelPlane sharer(target);
    copy(target, src, RGB, R(0, 0, 40, 40), P(0, 0));
    EXPECT_EQ(get8(*target.channelReadOnly(ChannelRed), 30, 30), 9);
    EXPECT_EQ(get8(*target.channelReadOnly(ChannelRed), 19, 19), std::uint8_t(19 + 19 * 7));
    EXPECT_EQ(get8(*sharer.channelReadOnly(ChannelRed), 19, 19), 9);
}

TEST(Transfer, WholeImageTransfersShareChannelObjects)
{
    PixelPlane src = pattern(65, 65);
    PixelPlane target(RGB, ChannelTypeUInt8, SizeT<int>(65, 65));
    copy(target, src, RGB, R(0, 0, 65, 65), P(0, 0));
    EXPECT_EQ(target.channelReadOnly(ChannelRed), src.channelReadOnly(ChannelRed));
    put8(*src.channelReadWrite(ChannelRed), 0, 0, 200);
    EXPECT_EQ(get8(*target.channelReadOnly(ChannelRed), 0, 0), 0);

    // A set lacking a channel, or two rectangles covering everything: general copy.
    PixelPlane partial(RGB, ChannelTypeUInt8, SizeT<int>(65, 65));
    copy(partial, src, ChannelSet(2, ChannelRed, ChannelGreen), R(0, 0, 65, 65), P(0, 0));
    EXPECT_NE(partial.channelReadOnly(ChannelRed), src.channelReadOnly(ChannelRed));
    EXPECT_EQ(get8(*partial.channelReadOnly(ChannelRed), 0, 0), 200);
    tRegion<int> halves;
    halves.Include(R(0, 0, 30, 65));
    halves.Include(R(30, 0, 65, 40));
    halves.Include(R(30, 40, 65, 65));
    ASSERT_EQ(halves.rects.size(), 2u);
    PixelPlane split(RGB, ChannelTypeUInt8, SizeT<int>(65, 65));
    copy(split, src, RGB, halves, P(0, 0));
    EXPECT_NE(split.channelReadOnly(ChannelRed), src.channelReadOnly(ChannelRed));

    // Into a pyramid: FastUpdate announces the change itself; half the plane does not.
    DataPyramid pyramid(RGB, ChannelTypeUInt8, SizeT<int>(65, 65));
    pyramid.internalValidateLevel(0); // read once, so that writes are announced
    pyramid.NotifyChanges();
    QSignalSpy updated(&pyramid, &DataPyramid::Updated);
    copy(pyramid, src, RGB, R(0, 0, 65, 65), P(0, 0));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(pyramid.level(0).sharedChannel(ChannelRed).get(), src.channelReadOnly(ChannelRed));
    copy(pyramid, src, RGB, R(0, 0, 30, 65), P(0, 0));
    EXPECT_EQ(updated.count(), 1);
}

TEST(Transfer, OneChannelPyramidRefresh)
{
    DataChannel ch(SizeT<int>(256, 256), ChannelTypeUInt8);
    put8(ch, 100, 100, 5);
    DataPyramid p(ch, ChannelMask);
    p.internalValidateLevel(2);
    p.NotifyChanges();
    put8(ch, 200, 200, 6);
    copy(p, ch, ChannelMask, R(0, 0, 64, 64), P(0, 0));
    EXPECT_TRUE(p.level(0).sharedChannel(ChannelMask)->fastIsClone(ch)); // whole channel replaced
    EXPECT_EQ(p.level(1).validTiles()[0], 0u);                           // only the rectangle invalidated
    EXPECT_NE(p.level(1).validTiles()[3], 0u);

    DataPyramid q(DataChannel(SizeT<int>(256, 256), ChannelTypeUInt8), ChannelMask);
    copy(q, ch, ChannelMask, R(0, 0, 64, 64), P(1, 0));
    EXPECT_EQ(get8(*q.channelReadOnly(ChannelMask), 200, 200), 0);
    const DataChannel* before = q.level(0).sharedChannel(ChannelMask).get();
    copy(q, ch, ChannelMask, tRegion<int>(), P(0, 0)); // empty region: still replaces
    EXPECT_NE(q.level(0).sharedChannel(ChannelMask).get(), before);
    EXPECT_EQ(get8(*q.channelReadOnly(ChannelMask), 200, 200), 6);
}

TEST(Interleaved, MissingAlphaReadsFullAndSkippedSlotsAreUntouched)
{
    PixelPlane p = pattern(65, 65);
    PixelFormat rgba(ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha), ChannelTypeUInt8);
    std::vector<std::uint8_t> buf(65 * 65 * 4, 0x11);
    getData(p, R(0, 0, 65, 65), buf.data(), 65 * 4, rgba);
    EXPECT_EQ(buf[(64 * 65 + 64) * 4 + 0], std::uint8_t(64 + 64 * 7));
    EXPECT_EQ(buf[(64 * 65 + 64) * 4 + 3], 255);

    PixelFormat rgba16(ChannelSet(4, ChannelRed, ChannelGreen, ChannelBlue, ChannelAlpha), ChannelTypeUInt16);
    std::vector<std::uint16_t> b16(4);
    getData(p, R(1, 1, 2, 2), b16.data(), 8, rgba16);
    EXPECT_EQ(b16[3], 65535);
    EXPECT_EQ(b16[0], std::uint16_t((1 + 7) * 257));

    PixelFormat withSkip(RGB, ChannelTypeUInt8);
    withSkip.addChannel(ChannelNone, ChannelTypeUInt8);
    std::fill(buf.begin(), buf.end(), 0x11);
    getData(p, R(0, 0, 65, 65), buf.data(), 65 * 4, withSkip);
    for (int i = 3; i < 65 * 65 * 4; i += 4)
        ASSERT_EQ(buf[i], 0x11);
}

TEST(Interleaved, RectanglesReachingOutsideKeepTheirOrigin)
{
    PixelPlane p = pattern(65, 65);
    PixelFormat red(ChannelSet(1, ChannelRed), ChannelTypeUInt8);
    const unsigned stride = 32;
    std::vector<std::uint8_t> buf(20 * stride, 0xAA);
    getData(p, R(-10, -10, 10, 10), buf.data(), stride, red);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const std::uint8_t v = buf[y * stride + x];
            if (x < 10 || y < 10)
                ASSERT_EQ(v, 0xAA) << x << "," << y;
            else
                ASSERT_EQ(v, std::uint8_t((x - 10) + (y - 10) * 7)) << x << "," << y;
        }
    EXPECT_EQ(buf[10 * stride + 20], 0xAA); // beyond the row's pixels
}

TEST(Interleaved, SetDataConvertsAndMergesMonotoneTiles)
{
    PixelPlane p(ChannelSet(2, ChannelGray, ChannelAlpha), ChannelTypeUInt8, SizeT<int>(130, 70));
    PixelFormat f(ChannelSet(1, ChannelGray), ChannelTypeFloat);
    f.addChannel(ChannelMask, ChannelTypeFloat); // the plane has no Mask: ignored
    std::vector<float> buf(64 * 64 * 2, 1.0f);
    setData(p, R(64, 0, 128, 64), buf.data(), 64 * 8, f);
    const DataChannel* gray = p.channelReadOnly(ChannelGray);
    EXPECT_TRUE(gray->isTileMonotone(1));
    DataChannel probe(SizeT<int>(64, 64), ChannelTypeUInt8);
    const std::uint8_t full = 255;
    probe.tileFill(0, &full);
    EXPECT_EQ(gray->coalesced(1).get(), probe.coalesced(0).get()); // the shared tile of 255
    EXPECT_FALSE(p.hasChannel(ChannelMask));

    // A format that names Red twice writes the first position twice and leaves the second.
    PixelPlane rgb = pattern(10, 10);
    PixelFormat twice;
    twice.addChannel(ChannelRed, ChannelTypeUInt8);
    twice.addChannel(ChannelRed, ChannelTypeUInt8);
    twice.buildTables();
    std::uint8_t pair[2] = {0x33, 0x33};
    getData(rgb, R(2, 1, 3, 2), pair, 2, twice);
    EXPECT_EQ(pair[0], 2 + 7);
    EXPECT_EQ(pair[1], 0x33);
}

// Writing whole tiles skips copying the tiles they replace: a plane sharing
// those tiles keeps them, and pieces that cover part of a tile keep the rest.
TEST(Interleaved, SetDataOverSharedTilesLeavesTheSharerAlone)
{
    const PixelPlane original = pattern(200, 130);
    PixelPlane copy(original);
    const R rect(64, 0, 138, 70); // tile (1, 0) whole, parts of three more
    const PixelFormat f(RGB, ChannelTypeUInt8);
    std::vector<std::uint8_t> buf(size_t(rect.width()) * rect.height() * 3);
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x)
            for (int c = 0; c < 3; ++c)
                buf[(size_t(y) * rect.width() + x) * 3 + c] = std::uint8_t(x * 3 + y * 5 + c * 11 + 1);
    setData(copy, rect, buf.data(), unsigned(rect.width() * 3), f);

    const int channels[3] = {ChannelRed, ChannelGreen, ChannelBlue};
    for (int c = 0; c < 3; ++c) {
        const DataChannel& was = *original.channelReadOnly(channels[c]);
        const DataChannel& now = *copy.channelReadOnly(channels[c]);
        for (int y = 0; y < 130; ++y)
            for (int x = 0; x < 200; ++x) {
                const std::uint8_t before = c == 0 ? std::uint8_t(x + y * 7) : 0;
                ASSERT_EQ(get8(was, x, y), before) << c << " " << x << " " << y;
                const bool inside = rect.contains(x, y);
                const std::uint8_t after = inside ? std::uint8_t((x - 64) * 3 + y * 5 + c * 11 + 1) : before;
                ASSERT_EQ(get8(now, x, y), after) << c << " " << x << " " << y;
            }
    }
}

TEST(Interleaved, PaletteLookupAndFills)
{
    DataPalettePtr pal(new DataPalette);
    pal->count = 2;
    pal->entries[5] = 0xff00ff00u;
    PixelPlane p(pal, SizeT<int>(100, 70));
    const std::uint8_t five = 5;
    p.channelWriteOnly(ChannelIndexed)->fillRect(R(0, 0, 64, 64), &five);
    put8(*p.channelReadWrite(ChannelIndexed), 70, 3, 5);
    std::vector<std::uint32_t> buf(100 * 70, 0);
    getData(p, R(0, 0, 100, 70), buf.data(), 400, *pal);
    EXPECT_EQ(buf[0], 0xff00ff00u);
    EXPECT_EQ(buf[3 * 100 + 70], 0xff00ff00u);
    EXPECT_EQ(buf[3 * 100 + 71], 0u);

    PixelPlane q(RGB, ChannelTypeUInt8, SizeT<int>(100, 70));
    const std::uint8_t px[3] = {1, 2, 3};
    fill(q, R(0, 0, 100, 70), px, PixelFormat(RGB, ChannelTypeUInt8));
    for (int t = 0; t < 4; ++t)
        EXPECT_TRUE(q.channelReadOnly(ChannelBlue)->isTileMonotone(t));
    tRegion<int> region;
    region.Include(R(0, 0, 5, 5));
    region.Include(R(200, 200, 210, 210));
    const std::uint8_t px2[3] = {9, 9, 9};
    fill(q, region, px2, PixelFormat(RGB, ChannelTypeUInt8));
    EXPECT_EQ(get8(*q.channelReadOnly(ChannelGreen), 4, 4), 9);
    EXPECT_EQ(get8(*q.channelReadOnly(ChannelGreen), 5, 5), 2);
}

TEST(Interleaved, ConversionsAndMonotoneTiles)
{
    PixelPlane p(ChannelSet(2, ChannelGray, ChannelAlpha), ChannelTypeUInt16, SizeT<int>(65, 65));
    const std::uint16_t v = 1000, seven = 7;
    p.channelWriteOnly(ChannelGray)->fillRect(R(0, 0, 10, 10), &v);
    p.channelWriteOnly(ChannelAlpha)->fillRect(p.bounds(), &seven);
    PixelFormat f;
    f.addChannel(ChannelGray, ChannelTypeUInt8);
    f.addChannel(ChannelAlpha, ChannelTypeUInt16);
    std::vector<std::uint8_t> buf(65 * 65 * 3, 0);
    getData(p, p.bounds(), buf.data(), 65 * 3, f);
    EXPECT_EQ(buf[0], (1000 + 127) / 257);
    std::uint16_t alpha;
    std::memcpy(&alpha, &buf[(64 * 65 + 64) * 3 + 1], 2);
    EXPECT_EQ(alpha, 7);

    PixelPlane g(ChannelSet(1, ChannelGray), ChannelTypeUInt8, SizeT<int>(2, 1));
    put8(*g.channelReadWrite(ChannelGray), 1, 0, 255);
    float fl[2];
    getData(g, R(0, 0, 2, 1), fl, 8, PixelFormat(ChannelSet(1, ChannelGray), ChannelTypeFloat));
    EXPECT_EQ(fl[1], 255.f * (1.f / 255.f));
    const float above = 2.5f; // above white saturates instead of wrapping
    setData(g, R(0, 0, 1, 1), &above, 4, PixelFormat(ChannelSet(1, ChannelGray), ChannelTypeFloat));
    EXPECT_EQ(get8(*g.channelReadOnly(ChannelGray), 0, 0), 255);
}

// 8-bit RGB and CMYK pixels, 130 x 70 (three tile columns, two tile rows):
// written with setData, each element where its channel's own element read
// says, read back over an offset rectangle with a wider stride, whole tiles
// and pieces, with one tile of one value among tiles of many; three samples
// also into four-byte pixels with a skipped slot.
TEST(Interleaved, EightBitPixelsOfThreeAndFourSamplesAcrossTiles)
{
    const ChannelSet sets[] = {RGB, ChannelSet::standardChannels(ColorSpaceCMYK, false)};
    for (const ChannelSet& set : sets) {
        const int n = set.count, w = 130, h = 70;
        SCOPED_TRACE(n);
        const PixelFormat f(set, ChannelTypeUInt8);
        std::vector<std::uint8_t> pixels(std::size_t(w) * h * n);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = std::uint8_t(i * 7 + i / 251);
        PixelPlane p(set, ChannelTypeUInt8, SizeT<int>(w, h));
        setData(p, p.bounds(), pixels.data(), unsigned(w * n), f);
        int c = 0;
        for (Channel id : set) {
            for (int y = 0; y < h; y += 13)
                for (int x = 0; x < w; x += 3)
                    ASSERT_EQ(pixels[(std::size_t(y) * w + x) * n + c], get8(*p.channelReadOnly(id), x, y));
            ++c;
        }
        const std::uint8_t flat = 200;
        Channel second = ChannelNone;
        int k = 0;
        for (Channel id : set)
            if (k++ == 1) second = id;
        p.channelReadWrite(second)->fillRect(R(64, 0, 128, 64), &flat);
        for (int y = 0; y < 64; ++y)
            for (int x = 64; x < 128; ++x)
                pixels[(std::size_t(y) * w + x) * n + 1] = flat;

        const R rect(1, 3, 129, 69);
        const int stride = (rect.width() + 5) * n;
        std::vector<std::uint8_t> read(std::size_t(stride) * rect.height(), 0xEE);
        getData(p, rect, read.data(), unsigned(stride), f);
        for (int y = 0; y < rect.height(); ++y) {
            for (int x = 0; x < rect.width() * n; ++x)
                ASSERT_EQ(pixels[(std::size_t(y + rect.top) * w + rect.left) * n + x],
                          read[std::size_t(y) * stride + x])
                    << x << ", " << y;
            EXPECT_EQ(0xEE, read[std::size_t(y) * stride + rect.width() * n]);
        }

        // Four-byte pixels with the samples and one skipped slot (a texture's
        // BGRX layout): the skipped bytes keep what the buffer held.
        if (n != 3) continue;
        PixelFormat withSkip = f;
        withSkip.addChannel(ChannelNone, ChannelTypeUInt8);
        const int stride4 = (rect.width() + 5) * 4;
        std::vector<std::uint8_t> held(std::size_t(stride4) * rect.height());
        for (std::size_t i = 0; i < held.size(); ++i)
            held[i] = std::uint8_t(i * 13 + 5);
        std::vector<std::uint8_t> read4 = held;
        getData(p, rect, read4.data(), unsigned(stride4), withSkip);
        for (int y = 0; y < rect.height(); ++y)
            for (int x = 0; x < rect.width(); ++x)
                for (int k = 0; k < 4; ++k) {
                    const std::size_t at = std::size_t(y) * stride4 + std::size_t(x) * 4 + k;
                    const std::uint8_t want =
                        k == 3 ? held[at] : pixels[(std::size_t(y + rect.top) * w + rect.left + x) * n + k];
                    ASSERT_EQ(read4[at], want) << x << ", " << y << " byte " << k;
                }
    }
}

TEST(Transfer, LevelsAndPyramidsAsSourcesAndTargets)
{
    // A level source is brought up to date by the read access.
    DataPyramid pyr(RGB, ChannelTypeUInt8, SizeT<int>(256, 256));
    const std::uint8_t v = 90;
    pyr.channelWriteOnly(ChannelRed)->fillRect(R(0, 0, 256, 256), &v);
    PixelPlane small(RGB, ChannelTypeUInt8, SizeT<int>(128, 128));
    copy(small, pyr.level(1), ChannelSet(1, ChannelRed), R(0, 0, 10, 10), P(0, 0));
    EXPECT_EQ(get8(*small.channelReadOnly(ChannelRed), 9, 9), 90);
    EXPECT_EQ(pyr.level(1).validTiles()[0], 1u << ChannelRed);

    // A user channel never takes part with a level on either side; a missing target channel is skipped.
    PixelPlane user(RGB, ChannelTypeUInt8, SizeT<int>(128, 128));
    user.addChannel(ChannelUser0, ChannelTypeUInt8);
    ChannelSet set = RGB;
    set |= ChannelSet(2, ChannelUser0, ChannelAlpha);
    copy(pyr.level(1), user, set, R(0, 0, 10, 10), P(0, 0));
    EXPECT_FALSE(pyr.level(1).hasChannel(ChannelUser0));
    EXPECT_FALSE(pyr.level(1).hasChannel(ChannelAlpha));

    // A plane built from a pyramid shares level 0's channels.
    PixelPlane whole(pyr);
    EXPECT_EQ(whole.channelReadOnly(ChannelRed), pyr.level(0).sharedChannel(ChannelRed).get());
    PixelPlane half(pyr.level(1));
    EXPECT_EQ(half.size(), SizeT<int>(128, 128));
    EXPECT_EQ(get8(*half.channelReadOnly(ChannelRed), 127, 127), 90);

    // A general transfer into a pyramid announces nothing by itself.
    pyr.internalValidateLevel(0);
    pyr.NotifyChanges();
    QSignalSpy updated(&pyr, &DataPyramid::Updated);
    copy(pyr, small, RGB, R(0, 0, 10, 10), P(0, 0));
    EXPECT_EQ(updated.count(), 0);
    EXPECT_FALSE(pyr.pendingRegion().isEmpty());
}

TEST(Transfer, FastUpdateKeepsAPaletteOfEqualContent)
{
    DataPalettePtr a(new DataPalette), b(new DataPalette);
    a->count = b->count = 3;
    PixelPlane plane(b, SizeT<int>(64, 64));
    DataPyramid pyr(a, SizeT<int>(64, 64));
    pyr.NotifyChanges();
    QSignalSpy palette(&pyr, &DataPyramid::PaletteChanged);
    pyr.FastUpdate(plane, tRegion<int>(R(0, 0, 64, 64)));
    EXPECT_EQ(palette.count(), 0);
    EXPECT_EQ(pyr.palette().get(), a.get());
}

// A picture written a row at a time, as the file readers do: each row's
// one-value test reads what the row wrote, not its whole tile again, and a
// row that a one-value tile already holds neither copies nor tests it.
// Tiles of one column, of 63 (cut) and of 64 columns, each of them 4,096
// rows; rows of zeros on the zero plane, a tile of ones with a two at its
// foot (its witness found last), a tile that ends in the zero it began
// with, and steps of a new value every row.
TEST(Interleaved, RowsWrittenOneAtATimeTestWhatTheyWrite)
{
    struct Case
    {
        const char* name;
        int width;
        std::uint8_t (*value)(int y);
    } cases[] = {
        {"zeros", 1, [](int) { return std::uint8_t(0); }},
        {"zeros, 63 wide", 63, [](int) { return std::uint8_t(0); }},
        {"ones, a two at each tile's foot", 1, [](int y) { return std::uint8_t(y % 64 == 63 ? 2 : 1); }},
        {"ones, a two at each tile's foot, 63 wide", 63,
         [](int y) { return std::uint8_t(y % 64 == 63 ? 2 : 1); }},
        {"ones, a two at each tile's foot, 64 wide", 64,
         [](int y) { return std::uint8_t(y % 64 == 63 ? 2 : 1); }},
        {"ones back to zero", 1, [](int y) { return std::uint8_t(y % 64 == 0 || y % 64 == 63 ? 0 : 1); }},
        {"a new value every row", 1, [](int y) { return std::uint8_t(y); }},
    };
    const int height = 4096;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelPlane plane(ChannelSet(1, ChannelGray), ChannelTypeUInt8, SizeT<int>(c.width, height));
        const PixelFormat format(ChannelSet(1, ChannelGray), ChannelTypeUInt8);
        std::vector<std::uint8_t> row(size_t(c.width));
        const std::uint64_t before = TileDescriptor::checkedElements();
        for (int y = 0; y < height; ++y) {
            std::fill(row.begin(), row.end(), c.value(y));
            setData(plane, R(0, y, c.width, y + 1), row.data(), unsigned(c.width), format);
        }
        // Each row's elements about twice over, and the tile once where the
        // last row meets what the tile held; a tile a row once read 64 times
        // what it wrote.
        const std::uint64_t pixels = std::uint64_t(c.width) * height;
        EXPECT_LE(TileDescriptor::checkedElements() - before, 3 * pixels);

        const DataChannel& gray = *plane.channelReadOnly(ChannelGray);
        for (int t = 0; t < gray.tileCount(); ++t) {
            bool one = true;
            for (int y = 0; y < 64; ++y)
                one = one && c.value(t * 64 + y) == c.value(t * 64);
            ASSERT_EQ(gray.isTileMonotone(t), one) << t;
        }
        std::vector<std::uint8_t> back(size_t(c.width) * height);
        getData(plane, plane.bounds(), back.data(), unsigned(c.width), format);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(back[size_t(y) * c.width + x], c.value(y)) << x << " " << y;
    }
}
