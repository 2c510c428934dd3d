// The area fill end to end on small planes: scale choice, a Run on RGB and
// gray planes of every sample type, exact samples outside the filled pixels,
// excluded strokes untouched, a walled-in area, stops, previews only in
// interactive runs and at most every 200 ms, repeatable fills with a fixed
// seed, reduced-scale search, brightness matching and slivers.
#include "retouch/engine/LarkfenCore.h"

#include "color/planes/InterleavedAccess.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/store/ChannelOperations.h"
#include "retouch/engine/LarkfenEngineData.h"
#include "retouch/engine/LarkfenOptions.h"
#include "retouch/engine/MultiGrid.h"
#include "retouch/engine/tests/TestPhoto.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <type_traits>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document::Filters;
using FillTest::MarkScore;

namespace {

const char* const Blocked = "Can not find a suitable patch, the boundary is blocked by a forbidden stroke";

template <class T> constexpr int typeOf()
{
    if constexpr (std::is_same_v<T, std::uint8_t>) {
        return ChannelTypeUInt8;
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
        return ChannelTypeUInt16;
    } else {
        static_assert(std::is_same_v<T, float>);
        return ChannelTypeFloat;
    }
}

ChannelSet rgb()
{
    return ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue);
}

// A striped texture with noise, the same for every sample type (8-bit values scaled).
template <class T> T scaled(int v8, int noise)
{
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return static_cast<T>(v8);
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return static_cast<T>(v8 * 257 + noise % 200); // not a multiple of 257: any rewrite shows
    else
        return float(v8) / 255.0f + float(noise % 100) * 1e-6f;
}

template <class T> std::vector<T> texture(int w, int h, int channels, unsigned seed = 11)
{
    std::mt19937 rng(seed);
    std::vector<T> v(std::size_t(w) * h * channels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                const int base = ((x / 4 + y / 6) % 2) ? 180 : 60;
                v[(std::size_t(y) * w + x) * channels + c] =
                    scaled<T>(base + int(rng() % 16) + 20 * c, int(rng()));
            }
    return v;
}

struct Fixture
{
    LarkfenEngineData filter;
    ProgressData progress;
    int w, h;
    PixelFormat format;

    Fixture(int w_, int h_, const ChannelSet& channels, int type)
        : w(w_), h(h_), format(channels, ChannelType(type))
    {
        filter.workPlane = PixelPlane(channels, type, SizeT<int>(w, h));
        filter.strokeMap = DataChannel(SizeT<int>(w, h), ChannelTypeUInt8);
        filter.jobProgress = &progress;
    }
    template <class T> void setPixels(const std::vector<T>& v)
    {
        setData(filter.workPlane, filter.workPlane.bounds(), v.data(), unsigned(w * format.pixelSize),
                format);
    }
    template <class T> std::vector<T> pixels() const
    {
        std::vector<T> v(std::size_t(w) * h * format.count);
        getData(filter.workPlane, filter.workPlane.bounds(), v.data(), unsigned(w * format.pixelSize),
                format);
        return v;
    }
    void mark(const RectT<int>& r, unsigned char value)
    {
        std::vector<unsigned char> b(std::size_t(r.width()) * r.height(), value);
        setData(filter.strokeMap, r, b.data(), unsigned(r.width()));
    }
    std::vector<unsigned char> map() const
    {
        std::vector<unsigned char> b(std::size_t(w) * h);
        getData(filter.strokeMap, filter.strokeMap.bounds(), b.data(), unsigned(w));
        return b;
    }
};

std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes)
{
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes)
        h = (h ^ b) * 1099511628211ull;
    return h;
}

// Below 1,950 pixels of shorter side the search runs at full scale whatever
// "Fast Processing" says: these fills are pinned to the bytes of the fill
// that reads no marked pixel, so that a change to the search shows.
struct PinnedFill
{
    const char* name;
    int w, h;
    bool gray, smoothing;
    std::vector<RectT<int>> marks;
    std::uint64_t checksum;
};

void PrintTo(const PinnedFill& c, std::ostream* os)
{
    *os << c.name;
}

class FullScaleFillPinned : public ::testing::TestWithParam<PinnedFill>
{
};

TEST_P(FullScaleFillPinned, BytesAsBefore)
{
    const PinnedFill& c = GetParam();
    Fixture fx(c.w, c.h, c.gray ? ChannelSet(1, ChannelGray) : rgb(), ChannelTypeUInt8);
    auto pixels = FillTest::photo(c.w, c.h, 5);
    if (c.gray) {
        std::vector<std::uint8_t> g(std::size_t(c.w) * c.h);
        for (std::size_t i = 0; i < g.size(); ++i)
            g[i] = pixels[3 * i + 1];
        pixels = g;
    }
    // White under the marks, as scratches on a scan are.
    const int channels = c.gray ? 1 : 3;
    for (const RectT<int>& r : c.marks) {
        fx.mark(r, StrokeProcessed);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                for (int k = 0; k < channels; ++k)
                    pixels[(std::size_t(y) * c.w + x) * channels + k] = 255;
    }
    fx.setPixels(pixels);
    fx.filter.coarsening = true;
    fx.filter.fillOptions.levinten = c.smoothing;
    RandomSource random(21);
    ASSERT_TRUE(LarkfenCore(&fx.filter, StrokeProcessed, fx.filter.strokeMap.bounds(), &fx.progress, random));
    EXPECT_EQ(fnv1a(fx.pixels<std::uint8_t>()), c.checksum) << std::hex << fnv1a(fx.pixels<std::uint8_t>());
}

INSTANTIATE_TEST_SUITE_P(
    LarkfenCore, FullScaleFillPinned,
    ::testing::Values(
        PinnedFill{"Blob",
                   300,
                   240,
                   false,
                   false,
                   {RectT<int>(120, 90, 160, 130), RectT<int>(130, 80, 150, 140)},
                   0x0da741a69e0387a1ull},
        PinnedFill{
            "BlobSmoothing", 300, 240, false, true, {RectT<int>(120, 90, 160, 130)}, 0x6be131369d8374c3ull},
        PinnedFill{
            "GrayScratch", 260, 200, true, false, {RectT<int>(20, 100, 240, 103)}, 0xbbc2eb936000ca88ull},
        // One pixel short of the reduced-scale search: W = (1949 + 650) / 1300 = 1.
        PinnedFill{"ScratchesAt1949",
                   1949,
                   1949,
                   false,
                   false,
                   {RectT<int>(900, 960, 1100, 963), RectT<int>(1400, 300, 1403, 420),
                    RectT<int>(300, 1500, 330, 1530)},
                   0x22069d1a2b2156f7ull}),
    [](const ::testing::TestParamInfo<PinnedFill>& info) { return std::string(info.param.name); });

TEST(FillScale, ShorterSideAndFastProcessing)
{
    struct Case
    {
        int w, h;
        bool fast;
        int W;
    };
    for (const Case& c : {Case{1950, 1300, true, 1}, Case{1950, 1950, true, 2}, Case{1300, 2000, true, 1},
                          Case{1950, 3000, true, 2}, Case{100, 80, true, 1}, Case{5000, 4000, true, 3},
                          Case{5000, 4000, false, 1}, Case{1950, 1950, false, 1}})
        EXPECT_EQ(fillScale(c.w, c.h, c.fast), c.W) << c.w << "x" << c.h << " " << c.fast;
}

// Run's plan sizes a group's margin by holdsWideMark and the fill its work
// area by wideMarks: the two must agree, or a fill reads past its zone. Bars
// either side of the limit, along the edge and inside, a hair into a blob,
// specks, whole squares for the largest patch sizes, and another value's marks.
TEST(WideMarks, HoldsWideMarkAgreesWithTheChoice)
{
    struct Shape
    {
        const char* name;
        int w, h;
        std::vector<unsigned char> m;
    };
    std::vector<Shape> shapes;
    auto shape = [&](const char* name, int w, int h, auto inside) {
        Shape s{name, w, h, std::vector<unsigned char>(std::size_t(w) * h, 0)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                s.m[std::size_t(y) * w + x] = inside(x, y) ? 1 : 0;
        shapes.push_back(std::move(s));
    };
    for (int width : {8, 15, 16, 17, 29, 30, 31}) {
        shape("bar", 120, 60, [=](int x, int y) { return x > 5 && x < 110 && y >= 10 && y < 10 + width; });
        shape("top bar", 120, 60, [=](int x, int y) { return x > 5 && x < 110 && y < width; });
    }
    shape("hair into blob", 160, 120, [](int x, int y) {
        const int dx = x - 50, dy = y - 60;
        return dx * dx + dy * dy <= 30 * 30 || (x >= 50 && y >= 59 && y <= 61);
    });
    shape("specks", 90, 90, [](int x, int y) { return (x % 20) < 5 && (y % 20) < 5; });
    shape("square", 560, 520, [](int x, int y) { return x > 0 && y > 0 && x < 559 && y < 519; });
    shape("other value", 120, 60, [](int x, int y) { return x > 5 && x < 110 && y > 5 && y < 50; });
    for (const Shape& s : shapes)
        for (int p : {-1, 0, 1, 3, 6, 252, 253, 254, 300})
            for (unsigned char value : {1, 2}) {
                const bool wide = !wideMarks(s.m.data(), s.w, s.h, value, p).empty();
                EXPECT_EQ(holdsWideMark(s.m.data(), s.w, s.h, value, p), wide)
                    << s.name << " " << s.w << " x " << s.h << ", patch size " << p << ", value "
                    << int(value);
            }
    // The table holds both answers.
    EXPECT_FALSE(holdsWideMark(shapes[0].m.data(), shapes[0].w, shapes[0].h, 1, 3));
    EXPECT_TRUE(holdsWideMark(shapes.back().m.data(), shapes.back().w, shapes.back().h, 1, 3));
}

// 8-bit RGB, 160 x 130, hole 20 x 16 with an excluded stripe along its right side.
TEST(LarkfenCore, RunFillsAreaFromUnmarkedPixelsAndSparesExcluded)
{
    Fixture fx(160, 130, rgb(), ChannelTypeUInt8);
    const auto before = texture<std::uint8_t>(160, 130, 3);
    fx.setPixels(before);
    const RectT<int> hole(70, 50, 90, 66), stripe(90, 40, 94, 80);
    fx.mark(hole, StrokeProcessed);
    fx.mark(stripe, StrokeExcluded);
    const auto mapBefore = fx.map();
    // The patches are blended into the picture around them, which may carry
    // an edge of the stripes a little past its levels: a filled pixel stays
    // within a fifth of the stripes' contrast (24 levels) of the colours of
    // the unmarked ones, channel by channel.
    int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (int i = 0; i < 160 * 130; ++i)
        if (mapBefore[i] != 4)
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min<int>(low[k], before[3 * i + k]);
                high[k] = std::max<int>(high[k], before[3 * i + k]);
            }

    RandomSource random(1);
    ASSERT_TRUE(LarkfenCore(&fx.filter, StrokeProcessed, RectT<int>(64, 0, 128, 128), &fx.progress, random));
    const auto after = fx.pixels<std::uint8_t>();
    const auto map = fx.map();
    const RectT<int> bounds = fx.filter.dirtyRegion.BoundsBox();
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 160; ++x) {
            const int i = y * 160 + x;
            EXPECT_NE(map[i], StrokeProcessed) << x << "," << y;
            EXPECT_EQ(map[i], mapBefore[i] == 4 ? 0 : mapBefore[i]);
            const std::uint32_t c =
                after[3 * i] | after[3 * i + 1] << 8 | std::uint32_t(after[3 * i + 2]) << 16;
            if (hole.contains(x, y))
                for (int k = 0; k < 3; ++k) {
                    EXPECT_GE(after[3 * i + k], low[k] - 24) << x << "," << y;
                    EXPECT_LE(after[3 * i + k], high[k] + 24) << x << "," << y;
                }
            if (stripe.contains(x, y)) {
                EXPECT_EQ(c, before[3 * i] | before[3 * i + 1] << 8 | std::uint32_t(before[3 * i + 2]) << 16);
            }
            const bool changed = after[3 * i] != before[3 * i] || after[3 * i + 1] != before[3 * i + 1] ||
                                 after[3 * i + 2] != before[3 * i + 2];
            if (changed) {
                bool covered = false;
                for (const auto& r : fx.filter.dirtyRegion.rects)
                    covered = covered || r.contains(x, y);
                EXPECT_TRUE(covered) << x << "," << y;
            }
        }
    for (const auto& r : fx.filter.dirtyRegion.rects) {
        EXPECT_TRUE(r.left % 64 == 0 || r.left == 0) << r.left;
        EXPECT_TRUE(r.top % 64 == 0 || r.top == 0) << r.top;
    }
    EXPECT_TRUE(bounds.contains(hole));
    EXPECT_EQ(fx.progress.isolationStack.size(), 0);
}

// The seam of each patch may run anywhere inside the area, never outside it:
// a pixel next to the marks keeps its exact colour, however badly it matches
// the patch. Each case is a mark shape on the striped texture, whose hard
// edges make a seam that strays out of the area cheap to take.
struct SeamCase
{
    const char* name;
    int w, h;
    bool fast;
    std::vector<RectT<int>> marks;
};

class SeamStaysInside : public ::testing::TestWithParam<SeamCase>
{
};

TEST_P(SeamStaysInside, NoPixelOutsideTheMarksChanges)
{
    const SeamCase& c = GetParam();
    Fixture fx(c.w, c.h, rgb(), ChannelTypeUInt8);
    const auto before = texture<std::uint8_t>(c.w, c.h, 3);
    fx.setPixels(before);
    for (const RectT<int>& r : c.marks)
        fx.mark(r, StrokeProcessed);
    const auto mapBefore = fx.map();
    fx.filter.coarsening = c.fast;
    RandomSource random(9);
    ASSERT_TRUE(LarkfenCore(&fx.filter, StrokeProcessed, fx.filter.strokeMap.bounds(), &fx.progress, random));
    const auto after = fx.pixels<std::uint8_t>();
    int changedOutside = 0, filled = 0;
    for (int i = 0; i < c.w * c.h; ++i) {
        const bool same = after[3 * i] == before[3 * i] && after[3 * i + 1] == before[3 * i + 1] &&
                          after[3 * i + 2] == before[3 * i + 2];
        if (mapBefore[i] == 4)
            filled += !same;
        else if (!same && ++changedOutside <= 5)
            ADD_FAILURE() << "changed outside the marks at " << i % c.w << "," << i / c.w;
    }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(filled, 0);
    for (unsigned char m : fx.map())
        EXPECT_NE(m, 4);
}

INSTANTIATE_TEST_SUITE_P(
    LarkfenCore, SeamStaysInside,
    ::testing::Values(
        // A 4-pixel scratch across the stripes, as a brush leaves it.
        SeamCase{"Scratch", 200, 120, false, {RectT<int>(20, 60, 180, 64)}},
        // A block and a staircase: corners and one-pixel steps of the edge.
        SeamCase{"BlockAndSteps",
                 160,
                 130,
                 false,
                 {RectT<int>(40, 40, 60, 60), RectT<int>(90, 50, 96, 54), RectT<int>(95, 53, 101, 57),
                  RectT<int>(100, 56, 106, 60)}},
        // Fast Processing on a plane big enough for the reduced-scale search.
        SeamCase{"ScratchFastProcessing", 1950, 1950, true, {RectT<int>(900, 960, 1100, 964)}}),
    [](const ::testing::TestParamInfo<SeamCase>& info) { return std::string(info.param.name); });

TEST(LarkfenCore, FixedSeedRepeatsTheFill)
{
    std::vector<std::uint8_t> results[2];
    for (auto& result : results) {
        Fixture fx(120, 100, rgb(), ChannelTypeUInt8);
        fx.setPixels(texture<std::uint8_t>(120, 100, 3));
        fx.mark(RectT<int>(50, 40, 70, 58), StrokeProcessed);
        RandomSource random(77);
        ASSERT_TRUE(
            LarkfenCore(&fx.filter, StrokeProcessed, RectT<int>(0, 0, 120, 100), &fx.progress, random));
        result = fx.pixels<std::uint8_t>();
    }
    EXPECT_EQ(results[0], results[1]);
}

// 16-bit and float RGB: every pixel the fill did not write keeps its exact
// samples (16-bit values are not multiples of 257, floats carry offsets and
// one sample outside 0 to 1), and the written ones come from the 8-bit work copy.
template <class T> class DeepPlanes : public ::testing::Test
{
};
using DeepTypes = ::testing::Types<std::uint16_t, float>;
TYPED_TEST_SUITE(DeepPlanes, DeepTypes);

TYPED_TEST(DeepPlanes, UnwrittenPixelsKeepExactSamples)
{
    using T = TypeParam;
    Fixture fx(130, 100, rgb(), typeOf<T>());
    auto before = texture<T>(130, 100, 3);
    if constexpr (std::is_same_v<T, float>) before[3 * (5 * 130 + 5)] = 1.7f;
    fx.setPixels(before);
    const RectT<int> hole(60, 40, 75, 55);
    fx.mark(hole, StrokeProcessed);
    RandomSource random(4);
    ASSERT_TRUE(LarkfenCore(&fx.filter, StrokeProcessed, hole, &fx.progress, random));
    const auto after = fx.pixels<T>();
    int rewritten = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 130; ++x) {
            const std::size_t i = 3 * (std::size_t(y) * 130 + x);
            bool same = true;
            for (int c = 0; c < 3; ++c)
                same = same && after[i + c] == before[i + c];
            if (same) continue;
            ++rewritten;
            EXPECT_TRUE(hole.contains(x, y)) << "rewritten outside the area at " << x << "," << y;
            for (int c = 0; c < 3; ++c) {
                if constexpr (std::is_same_v<T, std::uint16_t>)
                    EXPECT_EQ(after[i + c] % 257, 0) << x << "," << y;
                else
                    EXPECT_EQ(after[i + c], float(int(after[i + c] * 255.0f + 0.5f)) / 255.0f);
            }
        }
    EXPECT_GE(rewritten, hole.width() * hole.height() / 2);
    EXPECT_EQ(after[3 * (5 * 130 + 5)], before[3 * (5 * 130 + 5)]);
}

TEST(LarkfenCore, GrayPlaneFillsFromGrayValues)
{
    Fixture fx(100, 90, ChannelSet(1, ChannelGray), ChannelTypeUInt8);
    const auto before = texture<std::uint8_t>(100, 90, 1);
    fx.setPixels(before);
    const RectT<int> hole(40, 30, 55, 50);
    fx.mark(hole, StrokeProcessed);
    // Gray in, gray out: within 24 levels of the known values, as the blend may carry an edge past them.
    int low = 255, high = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 100; ++x)
            if (!hole.contains(x, y)) {
                low = std::min<int>(low, before[y * 100 + x]);
                high = std::max<int>(high, before[y * 100 + x]);
            }
    RandomSource random(3);
    ASSERT_TRUE(LarkfenCore(&fx.filter, StrokeProcessed, hole, &fx.progress, random));
    const auto after = fx.pixels<std::uint8_t>();
    std::size_t changed = 0;
    for (int y = hole.top; y < hole.bottom; ++y)
        for (int x = hole.left; x < hole.right; ++x) {
            EXPECT_GE(after[y * 100 + x], low - 24);
            EXPECT_LE(after[y * 100 + x], high + 24);
            changed += after[y * 100 + x] != before[y * 100 + x];
        }
    EXPECT_GT(changed, 0u);
}

// Everything but the hole excluded: no usable window anywhere.
TEST(LarkfenCore, WalledInAreaFailsAndWritesNothing)
{
    Fixture fx(90, 80, rgb(), ChannelTypeUInt8);
    const auto before = texture<std::uint8_t>(90, 80, 3);
    fx.setPixels(before);
    fx.mark(RectT<int>(0, 0, 90, 80), StrokeExcluded);
    fx.mark(RectT<int>(40, 30, 50, 40), StrokeProcessed);
    const auto mapBefore = fx.map();
    RandomSource random(5);
    EXPECT_FALSE(LarkfenCore(&fx.filter, StrokeProcessed, RectT<int>(0, 0, 90, 80), &fx.progress, random));
    EXPECT_EQ(fx.filter.errorText, QString(Blocked));
    EXPECT_EQ(fx.pixels<std::uint8_t>(), before);
    EXPECT_EQ(fx.map(), mapBefore);
    EXPECT_EQ(fx.progress.isolationStack.size(), 0);
}

TEST(LarkfenCore, StopBeforeRunWritesNothing)
{
    Fixture fx(90, 80, rgb(), ChannelTypeUInt8);
    const auto before = texture<std::uint8_t>(90, 80, 3);
    fx.setPixels(before);
    fx.mark(RectT<int>(40, 30, 50, 40), StrokeProcessed);
    const auto mapBefore = fx.map();
    fx.progress.stop = true;
    RandomSource random(5);
    EXPECT_FALSE(LarkfenCore(&fx.filter, StrokeProcessed, RectT<int>(0, 0, 90, 80), &fx.progress, random));
    EXPECT_TRUE(fx.filter.errorText.isEmpty());
    EXPECT_EQ(fx.pixels<std::uint8_t>(), before);
    EXPECT_EQ(fx.map(), mapBefore);
}

TEST(LarkfenCore, NothingToFillIsSuccess)
{
    Fixture fx(70, 70, rgb(), ChannelTypeUInt8);
    RandomSource random(5);
    EXPECT_TRUE(LarkfenCore(&fx.filter, StrokeProcessed, RectT<int>(0, 0, 70, 70), &fx.progress, random));
    EXPECT_TRUE(fx.filter.dirtyRegion.isEmpty());
}

TEST(LarkfenCore, MismatchedStrokeMapFails)
{
    Fixture fx(70, 70, rgb(), ChannelTypeUInt8);
    fx.filter.strokeMap = DataChannel(SizeT<int>(60, 70), ChannelTypeUInt8);
    RandomSource random(5);
    EXPECT_FALSE(LarkfenCore(&fx.filter, StrokeProcessed, RectT<int>(0, 0, 70, 70), &fx.progress, random));
}

// A 240 x 220 hole in 520 x 460: long enough for several previews.
struct PreviewRun
{
    std::vector<std::chrono::steady_clock::time_point> previews;
    bool result = false;
    bool unfilledLeft = false;
};

PreviewRun runWithPreviews(bool batch, bool stopAtFirst)
{
    Fixture fx(520, 460, rgb(), ChannelTypeUInt8);
    fx.setPixels(texture<std::uint8_t>(520, 460, 3));
    fx.mark(RectT<int>(140, 120, 380, 340), StrokeProcessed);
    PreviewRun run;
    fx.filter.signalToGUI = [&](int code, const void* data) {
        EXPECT_EQ(code, LarkfenEngineData::SignalRedraw);
        EXPECT_EQ(data, nullptr);
        EXPECT_FALSE(fx.filter.dirtyRegion.isEmpty());
        run.previews.push_back(std::chrono::steady_clock::now());
        if (stopAtFirst) fx.progress.stop = true;
    };
    RandomSource random(6);
    run.result = LarkfenCore(&fx.filter, StrokeProcessed, RectT<int>(0, 0, 520, 460),
                             batch ? &fx.progress : nullptr, random);
    for (unsigned char m : fx.map())
        run.unfilledLeft = run.unfilledLeft || m == StrokeProcessed;
    return run;
}

TEST(LarkfenCore, PreviewsOnlyInteractiveAndAtLeast200msApart)
{
    const PreviewRun batch = runWithPreviews(/*batch=*/true, false);
    EXPECT_TRUE(batch.result);
    EXPECT_TRUE(batch.previews.empty());

    const PreviewRun interactive = runWithPreviews(/*batch=*/false, false);
    EXPECT_TRUE(interactive.result);
    EXPECT_FALSE(interactive.unfilledLeft);
    // How many previews a run gets depends on the machine's speed; the spacing
    // is checked on whatever pairs the run produced.
    if (interactive.previews.size() < 2)
        std::printf("only %zu preview(s): the fill was too quick to show the spacing\n",
                    interactive.previews.size());
    for (std::size_t i = 1; i < interactive.previews.size(); ++i)
        EXPECT_GE(interactive.previews[i] - interactive.previews[i - 1], std::chrono::milliseconds(200));
}

TEST(LarkfenCore, StopDuringInteractiveRunKeepsOnlyPreviews)
{
    const PreviewRun run = runWithPreviews(/*batch=*/false, /*stopAtFirst=*/true);
    if (run.previews.empty()) GTEST_SKIP() << "the fill finished before its first preview";
    EXPECT_FALSE(run.result);
    EXPECT_EQ(run.previews.size(), 1u);
    EXPECT_TRUE(run.unfilledLeft);
}

// 2000 x 1950 with Fast Processing: W = 2, reduced search and refinement.
TEST(LarkfenCore, ReducedScaleSearchFillsArea)
{
    Fixture fx(2000, 1950, rgb(), ChannelTypeUInt8);
    fx.setPixels(texture<std::uint8_t>(2000, 1950, 3));
    const RectT<int> hole(1000, 900, 1030, 925);
    fx.mark(hole, StrokeProcessed);
    fx.filter.coarsening = true;
    RandomSource random(8);
    ASSERT_TRUE(LarkfenCore(&fx.filter, StrokeProcessed, hole, &fx.progress, random));
    std::vector<unsigned char> m(std::size_t(hole.width()) * hole.height());
    getData(fx.filter.strokeMap, hole, m.data(), unsigned(hole.width()));
    for (unsigned char v : m)
        EXPECT_EQ(v, 0);
    // The patches are 2 x PatchSize + 1 = 13 wide: the changed region reaches beyond the hole's tiles.
    EXPECT_TRUE(fx.filter.dirtyRegion.BoundsBox().contains(hole));
}

// What lies under a mark is the damage: the fill must not follow it. A
// 2000 x 2000 picture (W = 2 with Fast Processing) with one blob painted
// white, then black; both fills alike and within 1.2 dB of the full-scale
// search (28.2 dB against 29.3 dB: the full-scale search gained 1.3 dB on
// this blob when its cuts stopped following the damage).
MarkScore fillBlob(Fixture& fx, bool fast, QRgb paint, const std::vector<std::uint8_t>& original)
{
    const int w = fx.w, h = fx.h;
    std::vector<bool> marked(std::size_t(w) * h);
    std::vector<unsigned char> map(std::size_t(w) * h, StrokeFree);
    auto pixels = original;
    const int cx = 1010, cy = 990, r = 34;
    for (int y = cy - 2 * r; y <= cy + 2 * r; ++y)
        for (int x = cx - 2 * r; x <= cx + 2 * r; ++x) {
            // An ellipse leaning across the bands.
            const float u = float(x - cx) * 0.8f + float(y - cy) * 0.6f;
            const float v = float(x - cx) * -0.6f + float(y - cy) * 0.8f;
            if (u * u / float(4 * r * r) + v * v / float(r * r) > 1.0f) continue;
            const std::size_t i = std::size_t(y) * w + x;
            marked[i] = true;
            map[i] = StrokeProcessed;
            pixels[3 * i] = std::uint8_t(qRed(paint));
            pixels[3 * i + 1] = std::uint8_t(qGreen(paint));
            pixels[3 * i + 2] = std::uint8_t(qBlue(paint));
        }
    fx.setPixels(pixels);
    setData(fx.filter.strokeMap, fx.filter.strokeMap.bounds(), map.data(), unsigned(w));
    fx.filter.coarsening = fast;
    RandomSource random(31);
    EXPECT_TRUE(LarkfenCore(&fx.filter, StrokeProcessed, fx.filter.strokeMap.bounds(), &fx.progress, random));
    return FillTest::scoreMarked(original, fx.pixels<std::uint8_t>(), marked);
}

TEST(LarkfenCore, ReducedScaleSearchDoesNotFollowThePaintUnderTheMark)
{
    const int w = 2000, h = 2000;
    const auto original = FillTest::photo(w, h, 3);
    Fixture full(w, h, rgb(), ChannelTypeUInt8);
    const MarkScore sf = fillBlob(full, false, qRgb(255, 255, 255), original);
    MarkScore first;
    for (QRgb paint : {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 0, 255)}) {
        Fixture fx(w, h, rgb(), ChannelTypeUInt8);
        const MarkScore s = fillBlob(fx, true, paint, original);
        std::printf("paint %06x: %.2f dB, mean %.2f (full scale %.2f dB, mean %.2f)\n", paint & 0xFFFFFFu,
                    s.psnr, s.mean, sf.psnr, sf.mean);
        EXPECT_GE(s.psnr, sf.psnr - 1.2) << std::hex << paint;
        if (paint == qRgb(255, 255, 255)) {
            first = s;
            continue;
        }
        EXPECT_NEAR(s.mean, first.mean, 2.0) << std::hex << paint;
        EXPECT_NEAR(s.psnr, first.psnr, 0.5) << std::hex << paint;
    }
}

struct PaintCase
{
    int w, h;
    bool fast, smoothing;
};

void PrintTo(const PaintCase& c, std::ostream* os)
{
    *os << c.w << "x" << c.h << (c.fast ? " fast" : " full-scale") << (c.smoothing ? " smoothing" : "");
}

class FillIgnoresPaint : public ::testing::TestWithParam<PaintCase>
{
};

// What lies under the marks is the damage the fill replaces: whatever colour
// it has, the same seed gives the same bytes, below and above 1,950 pixels,
// in either search and with or without brightness matching.
TEST_P(FillIgnoresPaint, EveryPaintGivesTheSameBytes)
{
    const PaintCase& c = GetParam();
    const auto original = FillTest::photo(c.w, c.h, 7);
    const std::vector<bool> marked = FillTest::scratchesDustAndBlob(c.w, c.h, c.w / 2 - 300, c.h / 2 - 200);
    std::vector<unsigned char> map(marked.size());
    for (std::size_t i = 0; i < map.size(); ++i)
        map[i] = marked[i] ? StrokeProcessed : StrokeFree;
    std::vector<std::uint8_t> first;
    for (QRgb paint : {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(255, 0, 255)}) {
        Fixture fx(c.w, c.h, rgb(), ChannelTypeUInt8);
        auto pixels = original;
        for (std::size_t i = 0; i < marked.size(); ++i)
            if (marked[i]) {
                pixels[3 * i] = std::uint8_t(qRed(paint));
                pixels[3 * i + 1] = std::uint8_t(qGreen(paint));
                pixels[3 * i + 2] = std::uint8_t(qBlue(paint));
            }
        fx.setPixels(pixels);
        setData(fx.filter.strokeMap, fx.filter.strokeMap.bounds(), map.data(), unsigned(c.w));
        fx.filter.coarsening = c.fast;
        fx.filter.fillOptions.levinten = c.smoothing;
        RandomSource random(13);
        ASSERT_TRUE(
            LarkfenCore(&fx.filter, StrokeProcessed, fx.filter.strokeMap.bounds(), &fx.progress, random));
        const std::vector<std::uint8_t> result = fx.pixels<std::uint8_t>();
        if (first.empty()) {
            first = result;
            continue;
        }
        std::size_t differing = 0;
        for (std::size_t i = 0; i < marked.size(); ++i)
            differing += !std::equal(&result[3 * i], &result[3 * i + 3], &first[3 * i]);
        EXPECT_EQ(differing, 0u) << "paint " << std::hex << (paint & 0xFFFFFFu);
    }
}

INSTANTIATE_TEST_SUITE_P(
    LarkfenCore, FillIgnoresPaint,
    ::testing::Values(PaintCase{1280, 800, true, false}, PaintCase{1280, 800, true, true},
                      PaintCase{4000, 2600, true, false}, PaintCase{4000, 2600, true, true},
                      PaintCase{4000, 2600, false, false}, PaintCase{4000, 2600, false, true}));

// The RGB picture filled over its processed marks (map) with Fast
// Processing on or off, the fill drawing from seed.
std::vector<std::uint8_t> filledWith(bool fast, int w, int h, const std::vector<std::uint8_t>& pixels,
                                     const std::vector<unsigned char>& map, unsigned seed)
{
    Fixture fx(w, h, rgb(), ChannelTypeUInt8);
    fx.setPixels(pixels);
    setData(fx.filter.strokeMap, fx.filter.strokeMap.bounds(), map.data(), unsigned(w));
    fx.filter.coarsening = fast;
    RandomSource random(seed);
    EXPECT_TRUE(LarkfenCore(&fx.filter, StrokeProcessed, fx.filter.strokeMap.bounds(), &fx.progress, random));
    return fx.pixels<std::uint8_t>();
}

// Scratches 2 to 4 pixels wide, dust and a bar along the picture's edge on a
// 4000 x 2600 picture (W = 2): with Fast Processing they take the full-scale
// search, its patches and its work area all the same, so the same seed gives
// the bytes of the fill with Fast Processing off.
TEST(LarkfenCore, ThinMarksFillAsWithoutFastProcessing)
{
    const int w = 4000, h = 2600;
    auto pixels = FillTest::photo(w, h, 9);
    std::vector<unsigned char> map(std::size_t(w) * h, StrokeFree);
    auto mark = [&](int x, int y) {
        map[std::size_t(y) * w + x] = StrokeProcessed;
        std::fill_n(&pixels[3 * (std::size_t(y) * w + x)], 3, 255);
    };
    for (int k = 0; k < 3; ++k)
        for (int x = 1800; x < 2100; ++x)
            for (int t = 0; t < 2 + k; ++t)
                mark(x, 1200 + 60 * k + (x - 1800) / 5 + t);
    for (int k = 0; k < 8; ++k)
        for (int y = -6; y <= 6; ++y)
            for (int x = -6; x <= 6; ++x)
                if (x * x + y * y <= (2 + k % 5) * (2 + k % 5)) mark(1850 + 40 * k + x, 1150 + y);
    // A bar of 12 rows along the top edge is as thin as the same bar inside.
    for (int y = 0; y < 12; ++y)
        for (int x = 2600; x < 2900; ++x)
            mark(x, y);
    const std::vector<std::uint8_t> fills[2] = {filledWith(false, w, h, pixels, map, 4),
                                                filledWith(true, w, h, pixels, map, 4)};
    EXPECT_TRUE(fills[1] == fills[0]);
    EXPECT_FALSE(fills[1] == pixels);
}

// A blob on a 4000 x 2600 picture (W = 2): its first ring takes the
// full-scale search with Fast Processing too, so its patches come in the
// full-scale fill's order and from its sources, as long as nothing the
// priorities read depends on the reduced-scale search's wider margin. The
// rim is then the full-scale fill's own rather than another draw of it.
TEST(LarkfenCore, BlobsRimFillsAsWithoutFastProcessing)
{
    const int w = 4000, h = 2600;
    auto pixels = FillTest::photo(w, h, 5);
    std::vector<unsigned char> map(std::size_t(w) * h, StrokeFree);
    const int cx = w / 2, cy = h / 2, r = 200;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
                map[std::size_t(y) * w + x] = StrokeProcessed;
                std::fill_n(&pixels[3 * (std::size_t(y) * w + x)], 3, 255);
            }
    const std::vector<std::uint8_t> fills[2] = {filledWith(false, w, h, pixels, map, 3),
                                                filledWith(true, w, h, pixels, map, 3)};
    // The rim: marked pixels within 3 of an unmarked one.
    int rim = 0, same = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d2 > r * r || d2 < (r - 3) * (r - 3)) continue;
            ++rim;
            const std::size_t i = 3 * (std::size_t(y) * w + x);
            same += std::equal(&fills[0][i], &fills[0][i] + 3, &fills[1][i]);
        }
    // Before the blur kept to the full-scale fill's work area, a third.
    EXPECT_GE(same, rim * 3 / 4) << same << " of " << rim << " rim pixels as with Fast Processing off";
}

// The marks users make on a 6000 x 4000 photograph (W = 3 with Fast
// Processing), on shaded bands, on grass stems against the sky and on the
// pores of pale wood (where the reduced-scale search cannot see the specks
// it copies, and the seams cut them along rows and columns): a brush
// stroke at the Selection Brush's default size, a hair that runs into a
// stain, wide scratches (16 to 28 pixels, along rows, columns and a
// slant) and blobs cut by the picture's edges (filled from one side, where
// a strip along the edge took other sources than the rest and the mean
// level erred by 3.9 against 2.9; and a blob whose foot holds a pale band,
// which the default carried up into it: 6.9 against 5.3). The default fill is scored against the fill
// with Fast Processing off over the whole mark, over its rim (the 3 pixels inside its edge, where the blocks
// of the reduced-scale search showed most: 3.5 dB under on the stems), over the hair away from the stain
// (filled from blocks all along, 0.7 dB and 5.8 dB under), and by the straight edges along rows and columns.
struct MarkCase
{
    const char* name;
    bool hair, stems, scratches = false;
    // The picture: FillTest::specks or FillTest::blotches, else stems or photo.
    bool specks = false, blotches = false;
    bool border = false; // blobs cut by the picture's edges, else the marks above
    // A blob cut by the left edge over a pale band across its foot, else
    // the blobs of border.
    bool band = false;
};

void PrintTo(const MarkCase& c, std::ostream* os)
{
    *os << c.name;
}

class DefaultFillAsFullScale : public ::testing::TestWithParam<MarkCase>
{
};

TEST_P(DefaultFillAsFullScale, WithinAFractionOfADecibel)
{
    const MarkCase& c = GetParam();
    const int w = 6000, h = 4000;
    auto original = c.specks     ? FillTest::specks(w, h, 12)
                    : c.blotches ? FillTest::blotches(w, h, 12)
                    : c.stems    ? FillTest::stems(w, h, 12)
                                 : FillTest::photo(w, h, 12);
    if (c.band) {
        // Pale blue-grey, 60 rows, slanting down from the picture's edge
        // across the blob's foot.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 240; ++x) {
                const int from = 1780 + x / 4;
                if (y < from || y >= from + 60) continue;
                std::uint8_t* p = &original[3 * (std::size_t(y) * w + x)];
                p[0] = std::uint8_t(150 + (x + y) % 5);
                p[1] = std::uint8_t(160 + (x * 3 + y) % 5);
                p[2] = std::uint8_t(200 + (x + 2 * y) % 5);
            }
    }
    std::vector<bool> marked(std::size_t(w) * h, false), rim(marked.size(), false), far(marked.size(), false);
    auto disc = [&](float cx, float cy, float r, bool hairPart) {
        for (int y = int(cy - r); y <= int(cy + r) + 1; ++y)
            for (int x = int(cx - r); x <= int(cx + r) + 1; ++x)
                if (x >= 0 && y >= 0 && x < w && y < h &&
                    (float(x) - cx) * (float(x) - cx) + (float(y) - cy) * (float(y) - cy) <= r * r) {
                    marked[std::size_t(y) * w + x] = true;
                    if (hairPart) far[std::size_t(y) * w + x] = true;
                }
    };
    const float cx = 2000.0f, cy = 1300.0f;
    if (c.band) {
        // One blob alone, so that its fill's confidence runs out inside it.
        disc(60.0f, 1500.0f, 300.0f, false);
    } else if (c.border) {
        // Blobs cut by the picture's edges and corner, filled from one side.
        disc(40.0f, 1500.0f, 260.0f, false);
        disc(3500.0f, 30.0f, 230.0f, false);
        disc(5980.0f, 2600.0f, 200.0f, false);
        disc(5990.0f, 3990.0f, 210.0f, false);
    } else if (c.scratches) {
        const float widths[] = {16.0f, 22.0f, 28.0f};
        for (int k = 0; k < 3; ++k) {
            const float r = widths[k] / 2.0f;
            for (int s = 0; s < 700; s += 2) {
                disc(1000.0f + float(s), 900.0f + 300.0f * float(k), r, false);
                disc(3000.0f + 300.0f * float(k), 800.0f + float(s), r, false);
                disc(1000.0f + float(s), 2200.0f + 250.0f * float(k) + 0.4f * float(s), r, false);
            }
        }
    } else if (c.hair) {
        // On the specks and the blotches, whose fill is a draw of a few of
        // them, four such marks.
        for (int k = 0; k < (c.specks || c.blotches ? 4 : 1); ++k) {
            const float sx = cx + 1900.0f * float(k % 2), sy = cy + 1400.0f * float(k / 2);
            disc(sx, sy, 60.0f, false);
            for (int s = 0; s < 500; ++s) {
                const float x = sx + 55.0f + float(s), y = sy + 40.0f * std::sin(float(s) / 90.0f);
                disc(x, y, 1.2f, s > 40);
            }
        }
    } else {
        for (int s = 0; s < 600; ++s)
            disc(cx + float(s), cy + 90.0f * std::sin(float(s) / 140.0f), 25.5f, false);
    }
    std::vector<unsigned char> map(marked.size(), StrokeFree);
    auto pixels = original;
    for (std::size_t i = 0; i < marked.size(); ++i)
        if (marked[i]) {
            map[i] = StrokeProcessed;
            std::fill_n(&pixels[3 * i], 3, 255);
        }
    for (int y = 3; y < h - 3; ++y)
        for (int x = 3; x < w - 3; ++x) {
            if (!marked[std::size_t(y) * w + x]) continue;
            bool edge = false;
            for (int dy = -3; dy <= 3 && !edge; ++dy)
                for (int dx = -3; dx <= 3 && !edge; ++dx)
                    edge = !marked[std::size_t(y + dy) * w + x + dx];
            rim[std::size_t(y) * w + x] = edge;
        }
    MarkScore whole[2], edge[2], hair[2];
    long long straight[2] = {0, 0};
    for (bool fast : {false, true}) {
        Fixture fx(w, h, rgb(), ChannelTypeUInt8);
        fx.setPixels(pixels);
        setData(fx.filter.strokeMap, fx.filter.strokeMap.bounds(), map.data(), unsigned(w));
        fx.filter.coarsening = fast;
        RandomSource random(6);
        ASSERT_TRUE(
            LarkfenCore(&fx.filter, StrokeProcessed, fx.filter.strokeMap.bounds(), &fx.progress, random));
        const auto result = fx.pixels<std::uint8_t>();
        whole[fast] = FillTest::scoreMarked(original, result, marked);
        edge[fast] = FillTest::scoreMarked(original, result, rim);
        hair[fast] = FillTest::scoreMarked(original, result, far);
        straight[fast] = FillTest::alignedEdges(result, w, h, marked);
    }
    std::printf("%s: mark %.2f / %.2f dB, rim %.2f / %.2f dB, hair %.2f / %.2f dB, mean level %.2f / %.2f "
                "(default / full scale)\n",
                c.name, whole[1].psnr, whole[0].psnr, edge[1].psnr, edge[0].psnr, hair[1].psnr, hair[0].psnr,
                whole[1].mean, whole[0].mean);
    const double level = FillTest::scoreMarked(original, original, marked).mean;
    std::printf("%s: %lld / %lld straight edges, %lld in the picture, its mean level %.2f\n", c.name,
                straight[1], straight[0], FillTest::alignedEdges(original, w, h, marked), level);
    EXPECT_GE(whole[1].psnr, whole[0].psnr - 0.3);
    EXPECT_GE(edge[1].psnr, edge[0].psnr - 0.5);
    // No straight block outlines beyond those of the full-scale fill.
    EXPECT_LE(double(straight[1]), 1.1 * double(straight[0]) + 10.0);
    // No pale or dark ribbon: the mean level errs by at most a level more.
    // Over the stems both fills lean to the sky, whose smooth patches fit any
    // stem but a matching one: there the lean is the searches' own.
    if (!c.stems) {
        EXPECT_LE(std::abs(whole[1].mean - level), std::abs(whole[0].mean - level) + 1.0);
    }
    if (c.hair) {
        EXPECT_GE(hair[1].psnr, hair[0].psnr - 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    LarkfenCore, DefaultFillAsFullScale,
    ::testing::Values(MarkCase{"BrushStroke", false, false}, MarkCase{"HairIntoStain", true, false},
                      MarkCase{"BrushStrokeOnStems", false, true},
                      MarkCase{"HairIntoStainOnStems", true, true},
                      MarkCase{"WideScratches", false, false, true},
                      MarkCase{"HairIntoStainOnSpecks", true, false, false, true},
                      MarkCase{"HairIntoStainOnBlotches", true, false, false, false, true},
                      MarkCase{"BlobsOnTheBorder", false, false, false, false, false, true},
                      MarkCase{"BlobsOnTheBorderOverABand", false, false, false, false, false, true, true}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

TEST(LarkfenCore, SmoothingFillsArea)
{
    Fixture fx(120, 100, rgb(), ChannelTypeUInt8);
    fx.filter.fillOptions.levinten = true;
    fx.setPixels(texture<std::uint8_t>(120, 100, 3));
    fx.mark(RectT<int>(50, 40, 66, 56), StrokeProcessed);
    RandomSource random(2);
    ASSERT_TRUE(LarkfenCore(&fx.filter, StrokeProcessed, RectT<int>(0, 0, 120, 100), &fx.progress, random));
    for (unsigned char v : fx.map())
        EXPECT_NE(v, 4);
}

// Planes of one and two rows: blur, solver and windows stay inside.
TEST(LarkfenCore, SliverPlanes)
{
    for (bool smoothing : {false, true}) {
        for (int h : {1, 2}) {
            Fixture fx(40, h, rgb(), ChannelTypeUInt8);
            fx.filter.fillOptions.levinten = smoothing;
            fx.setPixels(texture<std::uint8_t>(40, h, 3));
            fx.mark(RectT<int>(20, 0, 22, h), StrokeProcessed);
            RandomSource random(2);
            EXPECT_TRUE(
                LarkfenCore(&fx.filter, StrokeProcessed, RectT<int>(0, 0, 40, h), &fx.progress, random))
                << h;
            for (unsigned char v : fx.map())
                EXPECT_NE(v, 4);
        }
    }
}

// Marks a few pixels wide: every pixel of them lies next to the picture, so a
// patch that keeps its source's brightness shows as a faint line. Each kind
// is filled at least 1 dB better than by the membrane over the known pixels,
// the simplest diffusion fill, which smooths the texture away.
struct LineCase
{
    const char* name;
    float minRadius, maxRadius; // of the discs that draw the marks
    float turn;                 // largest turn per pixel of a line; 0 for dust specks
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class FillsThinMarks : public ::testing::TestWithParam<LineCase>
{
};

std::vector<bool> lineMarks(int w, int h, const LineCase& c)
{
    std::vector<bool> m(std::size_t(w) * h, false);
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    auto disc = [&](float cx, float cy, float r) {
        for (int y = std::max(0, int(cy - r)); y <= std::min(h - 1, int(cy + r)); ++y)
            for (int x = std::max(0, int(cx - r)); x <= std::min(w - 1, int(cx + r)); ++x)
                if ((float(x) - cx) * (float(x) - cx) + (float(y) - cy) * (float(y) - cy) <= r * r)
                    m[std::size_t(y) * w + x] = true;
    };
    for (int k = 0; k < 40; ++k) {
        float x = u(rng) * float(w), y = u(rng) * float(h), angle = u(rng) * 6.2832f, turn = 0.0f;
        const float r = c.minRadius + u(rng) * (c.maxRadius - c.minRadius);
        if (c.turn == 0.0f) {
            disc(x, y, r);
            continue;
        }
        for (int s = 0; s < 150; ++s) {
            turn = std::clamp(turn + (u(rng) - 0.5f) * c.turn, -c.turn, c.turn);
            angle += turn;
            x += std::cos(angle);
            y += std::sin(angle);
            disc(x, y, r);
        }
    }
    return m;
}

std::vector<std::uint8_t> membraneFill(const std::vector<std::uint8_t>& pixels,
                                       const std::vector<bool>& marked, int w, int h)
{
    std::vector<std::uint8_t> out = pixels;
    for (int c = 0; c < 3; ++c) {
        ns_multigrid::Grid values(w, h);
        ns_multigrid::Mask free(w, h);
        for (std::size_t i = 0; i < marked.size(); ++i) {
            values.data[i] = marked[i] ? 127.0f : float(pixels[3 * i + c]);
            free.data[i] = marked[i];
        }
        ns_multigrid::FullMultiGrid(values, free);
        for (std::size_t i = 0; i < marked.size(); ++i)
            out[3 * i + c] = static_cast<std::uint8_t>(std::clamp(std::round(values.data[i]), 0.0f, 255.0f));
    }
    return out;
}

TEST_P(FillsThinMarks, BeatsTheMembrane)
{
    const LineCase& c = GetParam();
    const int w = 640, h = 400;
    // The photograph with a fine texture of its own, as grass or cloth has:
    // the membrane smooths it away, a patch can continue it.
    auto original = FillTest::photo(w, h, 12);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float t = 14.0f * std::sin(0.9f * float(x) + 2.0f * std::sin(0.05f * float(y))) *
                            std::cos(0.7f * float(y) + 0.01f * float(x));
            for (int k = 0; k < 3; ++k) {
                std::uint8_t& v = original[3 * (std::size_t(y) * w + x) + k];
                v = static_cast<std::uint8_t>(std::clamp(float(v) + t, 0.0f, 255.0f));
            }
        }
    const std::vector<bool> marked = lineMarks(w, h, c);
    std::vector<unsigned char> map(marked.size());
    auto pixels = original;
    for (std::size_t i = 0; i < map.size(); ++i) {
        map[i] = marked[i] ? StrokeProcessed : StrokeFree;
        if (marked[i]) std::fill_n(&pixels[3 * i], 3, 255);
    }
    Fixture fx(w, h, rgb(), ChannelTypeUInt8);
    fx.setPixels(pixels);
    setData(fx.filter.strokeMap, fx.filter.strokeMap.bounds(), map.data(), unsigned(w));
    RandomSource random(5);
    ASSERT_TRUE(LarkfenCore(&fx.filter, StrokeProcessed, fx.filter.strokeMap.bounds(), &fx.progress, random));
    const MarkScore run = FillTest::scoreMarked(original, fx.pixels<std::uint8_t>(), marked);
    const MarkScore membrane = FillTest::scoreMarked(original, membraneFill(pixels, marked, w, h), marked);
    std::printf("%s: Run %.2f dB, membrane %.2f dB\n", c.name, run.psnr, membrane.psnr);
    EXPECT_GE(run.psnr, membrane.psnr + 1.0);
}

INSTANTIATE_TEST_SUITE_P(LarkfenCore, FillsThinMarks,
                         ::testing::Values(LineCase{"Scratches", 1.0f, 2.0f, 0.05f},
                                           LineCase{"Hairs", 0.5f, 1.0f, 0.1f},
                                           LineCase{"Dust", 2.0f, 6.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<LineCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
