// The demosaic routines and the 45-degree resampling: sizes left alone, flat
// planes, own samples, edges, border rules, clamping and cancellation.
#include "formats/raw/CameraSensor.h"
#include "formats/raw/Demosaic6x6.h"
#include "formats/raw/tests/PlaneFixture.h"
#include "formats/stream/FileFormatError.h"

#include "pixels/core/ProgressData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

using namespace Qorva::Document::FileFormat;
using namespace RawTest;

namespace {

// Sets the stop flag once `steps` steps have been counted.
class StopAfter : public ProgressData
{
public:
    explicit StopAfter(int steps) : m_left(steps) {}
    void incStep() override
    {
        ProgressData::incStep();
        ++count;
        if (--m_left <= 0) stop = true;
    }
    int count = 0;

private:
    int m_left;
};

using Routine = std::function<void(PixelPlane&, const QByteArray&, ProgressData*)>;
// The colour channel (0 red, 1 green, 2 blue) of the photosite at (x, y).
using ColourAt = std::function<int(const QByteArray&, int x, int y)>;

int bayerColour(const QByteArray& p, int x, int y)
{
    const int b0 = p.at((y & 7) * 2), b1 = p.at((y & 7) * 2 + 1);
    const bool evenGreen = b0 == 1;
    if (((x & 1) == 0) == evenGreen) return 1;
    return CameraSensor::CfaRgb(evenGreen ? b1 : b0);
}

int fujiColour(const QByteArray& p, int x, int y)
{
    const bool evenGreen = p.at(0) == 1;
    if (((x & 1) == 0) == evenGreen) return 1;
    return CameraSensor::CfaRgb(p.at((y & 3) * 4 + (x & 3)));
}

int exrColour(const QByteArray& p, int x, int y)
{
    const int b = p.at((y & 7) * 2 + ((x / 2) & 1));
    return b == 1 ? 1 : CameraSensor::CfaRgb(b);
}

int sixColour(const QByteArray& p, int x, int y)
{
    const int c = p.at((y % 6) * 6 + x % 6) & 3;
    return c == 3 ? 1 : c;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray a;
    for (int v : values)
        a.append(char(v));
    return a;
}

// RGGB repeating every two rows in the 8 x 2 form.
QByteArray rggb()
{
    return bytes({0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2});
}

// Raw RGB plane with alpha: sample(x, y) in the pixel's own channel, 0 in the others.
PixelPlane mosaic(int w, int h, const QByteArray& pattern, const ColourAt& colour,
                  const std::function<int(int, int)>& sample)
{
    PixelPlane plane(rgba(), ChannelTypeUInt16, SizeT<int>(w, h));
    std::vector<unsigned short> v(std::size_t(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned short* px = &v[(std::size_t(y) * w + x) * 4];
            px[colour(pattern, x, y)] = (unsigned short)sample(x, y);
            px[3] = 777;
        }
    writePixels(plane, rgba(), v);
    return plane;
}

// 45-degree Bayer layouts: green columns, and red / blue alternating down
// and across the other columns.
QByteArray fujiEvenGreen()
{
    return bytes({1, 0, 1, 2, 1, 2, 1, 0, 1, 0, 1, 2, 1, 2, 1, 0});
}

QByteArray fujiOddGreen()
{
    return bytes({0, 1, 2, 1, 2, 1, 0, 1, 0, 1, 2, 1, 2, 1, 0, 1});
}

// EXR pairs: rows of green pairs and red or blue pairs, the red / blue pair
// swapping every row.
QByteArray exrPattern()
{
    return bytes({0, 1, 1, 2, 2, 1, 1, 0, 0, 1, 1, 2, 2, 1, 1, 0});
}

QByteArray sixPattern(int dy = 0, int dx = 0)
{
    static const int base[36] = {1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                                 1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1};
    QByteArray p(36, 0);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            p[r * 6 + c] = char(base[((r + dy) % 6) * 6 + (c + dx) % 6]);
    return p;
}

struct RoutineCase
{
    const char* name;
    Routine run;
    ColourAt colour;
    QByteArray pattern;
    int untouchedHeight; // the tallest plane returned unchanged
    int narrowWidth;     // the widest plane returned unchanged
    bool rowsAligned;    // one of the two directions runs along the rows
    int rowsWhenStopped; // rows demosaiced when the fourth progress step raises
};

std::vector<RoutineCase> routineCases()
{
    const QByteArray gbrg = bytes({1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1});
    return {
        {"Bayer", CameraSensor::DeMosaic, bayerColour, rggb(), 5, 1, true, 4},
        {"BayerGBRG", CameraSensor::DeMosaic, bayerColour, gbrg, 5, 1, true, 4},
        {"FujiEvenGreen", CameraSensor::FujiDeMosaic, fujiColour, fujiEvenGreen(), 5, 1, false, 4},
        {"FujiOddGreen", CameraSensor::FujiDeMosaic, fujiColour, fujiOddGreen(), 5, 1, false, 4},
        {"Exr", CameraSensor::FujiDeMosaicEXR, exrColour, exrPattern(), 5, 2, true, 4},
        // The upward pass has written rows 5 to 0 before the first step.
        {"SixBySix", CameraSensor::FujiDeMosaic6x6, sixColour, sixPattern(), 7, 5, true, 6},
    };
}

class DemosaicRoutine : public ::testing::TestWithParam<RoutineCase>
{
};

} // namespace

TEST_P(DemosaicRoutine, ShortNarrowOrPatternlessPlanesAreUntouched)
{
    const RoutineCase& c = GetParam();
    auto ramp = [](int x, int y) { return 100 + 7 * x + 13 * y; };
    struct
    {
        int w, h;
        QByteArray pattern;
    } sizes[] = {
        {12, c.untouchedHeight, c.pattern},
        {c.narrowWidth, 20, c.pattern},
        {12, 20, c.pattern.left(c.pattern.size() - 1)},
    };
    for (const auto& s : sizes) {
        PixelPlane plane = mosaic(s.w, s.h, c.pattern, c.colour, ramp);
        const auto before = readPixels(plane, rgba());
        StopAfter progress(1000);
        c.run(plane, s.pattern, &progress);
        EXPECT_EQ(readPixels(plane, rgba()), before) << s.w << " x " << s.h;
        EXPECT_EQ(progress.count, 0);
    }
}

TEST_P(DemosaicRoutine, UniformPlaneGivesItsValueEverywhere)
{
    // Smallest height demosaiced and a taller one; odd and even widths.
    const RoutineCase& c = GetParam();
    for (int h : {c.untouchedHeight + 1, 13})
        for (int w : {c.narrowWidth + 1, 7, 12}) {
            PixelPlane plane = mosaic(w, h, c.pattern, c.colour, [](int, int) { return 4321; });
            StopAfter progress(1000);
            c.run(plane, c.pattern, &progress);
            const auto out = readPixels(plane, rgba());
            for (std::size_t i = 0; i < out.size(); ++i)
                ASSERT_EQ(out[i], i % 4 == 3 ? 777 : 4321) << w << " x " << h << " sample " << i;
            EXPECT_EQ(progress.count, h);
        }
}

TEST_P(DemosaicRoutine, OwnSamplesNeverChange)
{
    const RoutineCase& c = GetParam();
    std::mt19937 rng(7);
    std::vector<int> noise(23 * 17);
    for (int& n : noise)
        n = int(rng() % 65536);
    const int w = 23, h = 17;
    PixelPlane plane = mosaic(w, h, c.pattern, c.colour, [&](int x, int y) { return noise[y * w + x]; });
    c.run(plane, c.pattern, nullptr);
    const auto out = readPixels(plane, rgb());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(out[(y * w + x) * 3 + c.colour(c.pattern, x, y)], noise[y * w + x]) << x << ", " << y;
}

TEST_P(DemosaicRoutine, HorizontalEdgeIsKeptSharp)
{
    // Rows above the edge 1000, from it on 9000: ties and the smoother
    // estimate both take the row direction, so no colour crosses the edge.
    const RoutineCase& c = GetParam();
    if (!c.rowsAligned) GTEST_SKIP() << "neither diagonal runs along the rows";
    const int w = 14, h = 16;
    for (int edge : {3, 6, 7}) {
        PixelPlane plane =
            mosaic(w, h, c.pattern, c.colour, [&](int, int y) { return y < edge ? 1000 : 9000; });
        c.run(plane, c.pattern, nullptr);
        const auto out = readPixels(plane, rgb());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(out[(y * w + x) * 3 + k], y < edge ? 1000 : 9000)
                        << "edge " << edge << " at " << x << ", " << y;
    }
}

TEST_P(DemosaicRoutine, CancelLeavesRowsAboveDemosaiced)
{
    // Stop flag set at the third step: the fourth raises after writing its row.
    const RoutineCase& c = GetParam();
    const int w = 10, h = 12;
    PixelPlane plane = mosaic(w, h, c.pattern, c.colour, [](int, int) { return 500; });
    StopAfter progress(3);
    try {
        c.run(plane, c.pattern, &progress);
        FAIL() << "no cancellation";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Message(), "Canceled by user");
    }
    const auto out = readPixels(plane, rgb());
    for (int y = 0; y < h; ++y) {
        int full = 0;
        for (int x = 0; x < w; ++x)
            full += out[(y * w + x) * 3] == 500 && out[(y * w + x) * 3 + 1] == 500 &&
                    out[(y * w + x) * 3 + 2] == 500;
        EXPECT_EQ(full, y < c.rowsWhenStopped ? w : 0) << "row " << y;
    }
}

TEST_P(DemosaicRoutine, EstimatesAreClamped)
{
    // One green site between red and blue neighbours: 0 among greens of 60000
    // with red and blue 0, its missing colours fall below 0; 65535 among
    // greens of 0 with red and blue 65535, they rise above 65535.
    const RoutineCase& c = GetParam();
    const int w = 12, h = 12;
    int gx = 4, gy = 4;
    while (c.colour(c.pattern, gx, gy) != 1)
        ++gx;
    for (bool dark : {true, false}) {
        PixelPlane plane = mosaic(w, h, c.pattern, c.colour, [&](int x, int y) {
            if (x == gx && y == gy) return dark ? 0 : 65535;
            if (c.colour(c.pattern, x, y) == 1) return dark ? 60000 : 0;
            return dark ? 0 : 65535;
        });
        c.run(plane, c.pattern, nullptr);
        const auto out = readPixels(plane, rgb());
        EXPECT_EQ(out[(gy * w + gx) * 3], dark ? 0 : 65535) << dark;
        EXPECT_EQ(out[(gy * w + gx) * 3 + 2], dark ? 0 : 65535) << dark;
    }
}

INSTANTIATE_TEST_SUITE_P(All, DemosaicRoutine, ::testing::ValuesIn(routineCases()),
                         [](const ::testing::TestParamInfo<RoutineCase>& info) { return info.param.name; });

TEST(BayerDemosaic, VerticalEdgeIsKeptSharp)
{
    // Columns left of the edge 1000, from it on 9000: the vertical estimate wins near the edge.
    const int w = 16, h = 12;
    for (int edge : {5, 8}) {
        PixelPlane plane =
            mosaic(w, h, rggb(), bayerColour, [&](int x, int) { return x < edge ? 1000 : 9000; });
        CameraSensor::DeMosaic(plane, rggb(), nullptr);
        const auto out = readPixels(plane, rgb());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(out[(y * w + x) * 3 + k], x < edge ? 1000 : 9000) << x << ", " << y;
    }
}

TEST(BayerDemosaic, BordersActAsRowsOfTheSameParityAndMirroredColumns)
{
    // A noisy plane demosaiced alone equals its interior demosaiced inside a
    // plane extended the way the border rules read: rows repeating rows 0 / 1
    // above and h - 2 / h - 1 below, columns mirrored about 0 and w - 1.
    const int w = 11, h = 9, pad = 8;
    std::mt19937 rng(3);
    std::vector<int> noise(w * h);
    for (int& n : noise)
        n = int(rng() % 60000);
    auto inner = [&](int x, int y) { return noise[y * w + x]; };
    auto extended = [&](int x, int y) {
        int r = y - pad, c = x - pad;
        if (r < 0) r = r & 1;
        if (r >= h) r = ((r - h) & 1) ? h - 1 : h - 2;
        if (c < 0) c = -c;
        if (c >= w) c = 2 * (w - 1) - c;
        return inner(c, r);
    };
    PixelPlane small = mosaic(w, h, rggb(), bayerColour, inner);
    PixelPlane big = mosaic(w + 2 * pad, h + 2 * pad, rggb(), bayerColour, extended);
    CameraSensor::DeMosaic(small, rggb(), nullptr);
    CameraSensor::DeMosaic(big, rggb(), nullptr);
    const auto a = readPixels(small, rgb());
    const auto b = readPixels(big, rgb());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(a[(y * w + x) * 3 + k], b[((y + pad) * (w + 2 * pad) + x + pad) * 3 + k])
                    << x << ", " << y << " channel " << k;
}

TEST(BayerDemosaic, ColumnZeroByteThreeMakesOddColumnsGreen)
{
    // Row 1 coded (3, 2): its odd columns are green and keep their green samples.
    const QByteArray pattern = bytes({0, 1, 3, 2, 0, 1, 3, 2, 0, 1, 3, 2, 0, 1, 3, 2});
    const int w = 10, h = 8;
    PixelPlane plane(rgb(), ChannelTypeUInt16, SizeT<int>(w, h));
    std::vector<unsigned short> v(w * h * 3);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = (unsigned short)(1000 + 37 * i);
    writePixels(plane, rgb(), v);
    CameraSensor::DeMosaic(plane, pattern, nullptr);
    const auto out = readPixels(plane, rgb());
    for (int x = 1; x < w; x += 2)
        EXPECT_EQ(out[(w + x) * 3 + 1], v[(w + x) * 3 + 1]) << x;
}

namespace {

// Rows alternate green / magenta with cyan / yellow, the pairs swapping places
// every other row: each row's neighbours carry the two colours it lacks.
QByteArray gcmyPattern()
{
    return bytes({0, 2, 1, 3, 2, 0, 3, 1, 0, 2, 1, 3, 2, 0, 3, 1});
}

int gcmyColour(const QByteArray& p, int x, int y)
{
    return p.at((y & 7) * 2 + (x & 1)) & 3;
}

// Four-colour raw plane: sample(x, y, colour) in the pixel's own channel.
PixelPlane gcmyMosaic(int w, int h, const std::function<int(int, int, int)>& sample)
{
    PixelPlane plane(gcmy(), ChannelTypeUInt16, SizeT<int>(w, h));
    std::vector<unsigned short> v(std::size_t(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = gcmyColour(gcmyPattern(), x, y);
            v[(std::size_t(y) * w + x) * 4 + c] = (unsigned short)sample(x, y, c);
        }
    writePixels(plane, gcmy(), v);
    return plane;
}

} // namespace

TEST(GcmyDemosaic, UniformColoursGiveTheirValueAsRgbWithoutAlphaOrProfile)
{
    for (int w : {2, 7, 12})
        for (int h : {2, 3, 9}) {
            PixelPlane plane = gcmyMosaic(w, h, [](int, int, int) { return 3000; });
            StopAfter progress(1000);
            CameraSensor::GCMYDeMosaic(plane, gcmyPattern(), &progress);
            ASSERT_TRUE(plane.hasChannel(ChannelAlpha) && plane.hasChannel(ChannelRed));
            EXPECT_FALSE(plane.hasChannel(ChannelCyan));
            EXPECT_FALSE(plane.profile());
            EXPECT_EQ(progress.count, h);
            const auto out = readPixels(plane, rgba());
            for (std::size_t i = 0; i < out.size(); ++i)
                ASSERT_EQ(out[i], i % 4 == 3 ? 0 : 3000) << w << " x " << h << " sample " << i;
        }
}

TEST(GcmyDemosaic, CyanAndMagentaAloneGiveHalfRedNoGreenAndClampedBlue)
{
    // Green and yellow 0: L = 2s, U = 2s, V = 0.
    for (int s : {1000, 16202, 16203, 40000}) {
        PixelPlane plane = gcmyMosaic(8, 8, [&](int, int, int c) { return c == 1 || c == 2 ? s : 0; });
        CameraSensor::GCMYDeMosaic(plane, gcmyPattern(), nullptr);
        const auto out = readPixels(plane, rgb());
        const int blue = std::min(65535, (4142 * s) >> 10);
        for (std::size_t i = 0; i < out.size(); i += 3) {
            ASSERT_EQ(out[i], s / 2) << s;
            ASSERT_EQ(out[i + 1], 0) << s;
            ASSERT_EQ(out[i + 2], blue) << s;
        }
    }
}

TEST(GcmyDemosaic, LastRowRepeatsTheLuminanceOfRowHMinus3)
{
    // Every row uniform at 1000 + 100 r: interior rows come out at their own
    // level, the last row at the level of row h - 3.
    const int w = 6, h = 9;
    PixelPlane plane = gcmyMosaic(w, h, [](int, int y, int) { return 1000 + 100 * y; });
    CameraSensor::GCMYDeMosaic(plane, gcmyPattern(), nullptr);
    const auto out = readPixels(plane, rgb());
    for (int y = 2; y < h; ++y)
        for (int i = 0; i < w * 3; ++i)
            ASSERT_EQ(out[y * w * 3 + i], 1000 + 100 * (y == h - 1 ? h - 3 : y)) << "row " << y;
}

TEST(GcmyDemosaic, DarkNeighboursClampTheInterpolatedColourAtZero)
{
    // Greens of rows 0 and 2 at 60000 but column 4's, magentas 0: the in-row
    // magenta estimate of (4, 0) is 0 - 30000, held at 0; wrapping it would
    // light the pixels around it.
    PixelPlane plane =
        gcmyMosaic(10, 6, [](int x, int y, int c) { return c == 0 && x != 4 && y != 5 ? 60000 : 0; });
    CameraSensor::GCMYDeMosaic(plane, gcmyPattern(), nullptr);
    const auto out = readPixels(plane, rgb());
    EXPECT_EQ(out[4 * 3], 0);
    EXPECT_EQ(out[4 * 3 + 2], 0);
}

TEST(GcmyDemosaic, CancelLeavesTheFourColourPlane)
{
    PixelPlane plane = gcmyMosaic(8, 10, [](int x, int y, int) { return 100 * x + y; });
    const auto before = readPixels(plane, gcmy());
    StopAfter progress(4);
    EXPECT_THROW(CameraSensor::GCMYDeMosaic(plane, gcmyPattern(), &progress), FileFormatError);
    ASSERT_TRUE(plane.hasChannel(ChannelCyan));
    EXPECT_EQ(readPixels(plane, gcmy()), before);
}

TEST(FujiDemosaic, RowsBelowThePlaneRepeatTheRowTwoAbove)
{
    // The plane alone equals its top inside a taller plane whose further rows
    // repeat the last two (the pattern repeats every two rows).
    const int w = 10, h = 7;
    std::mt19937 rng(5);
    std::vector<int> noise(w * h);
    for (int& n : noise)
        n = int(rng() % 60000);
    auto extended = [&](int x, int y) {
        while (y >= h)
            y -= 2;
        return noise[y * w + x];
    };
    for (const QByteArray& pattern : {fujiEvenGreen(), fujiOddGreen()}) {
        PixelPlane small = mosaic(w, h, pattern, fujiColour, extended);
        PixelPlane big = mosaic(w, h + 8, pattern, fujiColour, extended);
        CameraSensor::FujiDeMosaic(small, pattern, nullptr);
        CameraSensor::FujiDeMosaic(big, pattern, nullptr);
        const auto a = readPixels(small, rgb());
        const auto b = readPixels(big, rgb());
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin()));
    }
}

namespace {

// Full RGB plane with alpha 777: value(x, y, channel).
PixelPlane rgbPlane(int w, int h, const std::function<int(int, int, int)>& value)
{
    PixelPlane plane(rgba(), ChannelTypeUInt16, SizeT<int>(w, h));
    std::vector<unsigned short> v(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k)
                v[(std::size_t(y) * w + x) * 4 + k] = (unsigned short)(k == 3 ? 777 : value(x, y, k));
    writePixels(plane, rgba(), v);
    return plane;
}

} // namespace

TEST(Turn45, SizesAndPlanesLeftAlone)
{
    const struct
    {
        int w, h, outW, outH;
    } cases[] = {
        {3000, 2000, 2121, 2828}, {10, 6, 7, 8}, {3, 6, 2, 8}, {10, 5, 10, 5}, {2, 20, 2, 20},
    };
    for (const auto& c : cases) {
        PixelPlane plane = rgbPlane(c.w, c.h, [](int, int, int) { return 1000; });
        StopAfter progress(100000);
        CameraSensor::Turn45(plane, &progress);
        EXPECT_EQ(plane.width(), c.outW) << c.w << " x " << c.h;
        EXPECT_EQ(plane.height(), c.outH) << c.w << " x " << c.h;
        EXPECT_EQ(progress.count, c.outH == c.h ? 0 : c.outH);
    }
}

TEST(Turn45, UniformPlaneStaysWithinOneWithAlphaZero)
{
    for (int w : {3, 8, 31})
        for (int h : {6, 13}) {
            PixelPlane plane = rgbPlane(w, h, [](int, int, int k) { return 20000 + 1000 * k; });
            CameraSensor::Turn45(plane, nullptr);
            EXPECT_FALSE(plane.profile());
            const auto out = readPixels(plane, rgba());
            for (std::size_t i = 0; i < out.size(); ++i) {
                if (i % 4 == 3)
                    ASSERT_EQ(out[i], 0);
                else
                    ASSERT_NEAR(out[i], 20000 + 1000 * int(i % 4), 1) << w << " x " << h << " sample " << i;
            }
        }
}

TEST(Turn45, LastColumnComesFromLineEntryWMinus2Alone)
{
    // Columns w - 2 and w - 1 at 30000, the others alternating 0 / 65535: any
    // weight on entry w - 3 or below would pull the last column away.
    for (int w : {9, 40, 101}) {
        const int h = 12;
        PixelPlane plane =
            rgbPlane(w, h, [&](int x, int y, int) { return x >= w - 2 ? 30000 : ((x + y) & 1) * 65535; });
        CameraSensor::Turn45(plane, nullptr);
        const int outW = plane.width();
        const auto out = readPixels(plane, rgb());
        for (int y = 0; y < plane.height(); ++y)
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(out[(y * outW + outW - 1) * 3 + k], 30000, 1) << w << " row " << y;
    }
}

TEST(Turn45, OvershootAtSharpEdgesIsClamped)
{
    // Left half 0, right half 65535: the cubic overshoots on both sides of the
    // edge; clamped, every output row rises from 0 to 65535 (within the unit
    // that single-precision weights may lose).
    const int w = 40, h = 12;
    PixelPlane plane = rgbPlane(w, h, [](int x, int, int) { return x < 20 ? 0 : 65535; });
    CameraSensor::Turn45(plane, nullptr);
    const int outW = plane.width();
    const auto out = readPixels(plane, rgb());
    for (int y = 0; y < plane.height(); ++y) {
        EXPECT_EQ(out[y * outW * 3], 0);
        EXPECT_EQ(out[(y * outW + outW - 1) * 3], 65535);
        for (int x = 1; x < outW; ++x)
            ASSERT_LE(out[(y * outW + x - 1) * 3], out[(y * outW + x) * 3] + 1) << x << ", " << y;
    }
}

TEST(Turn45, CancelLeavesTheStaggeredPlane)
{
    PixelPlane plane = rgbPlane(12, 9, [](int x, int y, int k) { return x * 100 + y * 10 + k; });
    const auto before = readPixels(plane, rgba());
    StopAfter progress(5);
    EXPECT_THROW(CameraSensor::Turn45(plane, &progress), FileFormatError);
    EXPECT_EQ(plane.width(), 12);
    EXPECT_EQ(readPixels(plane, rgba()), before);
}

TEST(ExrDemosaic, RowsOutsideStandForRowsOfTheSameParity)
{
    // The plane alone equals its middle inside a taller plane whose extra rows
    // repeat rows 0 / 1 above and the last two rows below.
    const int w = 13, h = 9, pad = 8;
    // Pairs repeating every two rows, so that a copied row keeps its colours.
    const QByteArray pattern = bytes({0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2});
    std::mt19937 rng(11);
    std::vector<int> noise(w * h);
    for (int& n : noise)
        n = int(rng() % 60000);
    auto extended = [&](int x, int y) {
        int r = y - pad;
        if (r < 0) r = r & 1;
        if (r >= h) r = h - 2 + ((r - h) & 1);
        return noise[r * w + x];
    };
    PixelPlane small = mosaic(w, h, pattern, exrColour, [&](int x, int y) { return noise[y * w + x]; });
    PixelPlane big = mosaic(w, h + 2 * pad, pattern, exrColour, extended);
    CameraSensor::FujiDeMosaicEXR(small, pattern, nullptr);
    CameraSensor::FujiDeMosaicEXR(big, pattern, nullptr);
    const auto a = readPixels(small, rgb());
    const auto b = readPixels(big, rgb());
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[pad * w * 3 + i])
            << "pixel " << i / 3 % w << ", " << i / 3 / w << " channel " << i % 3;
}

TEST(SixBySixDemosaic, EveryPlacementKeepsHorizontalEdgesAndFlatPlanes)
{
    // Each of the 36 shifts of the pattern, every edge row of a 13-row plane.
    const int w = 14, h = 13;
    for (int dy = 0; dy < 6; ++dy)
        for (int dx = 0; dx < 6; ++dx) {
            const QByteArray pattern = sixPattern(dy, dx);
            for (int edge = 0; edge < h; ++edge) {
                PixelPlane plane =
                    mosaic(w, h, pattern, sixColour, [&](int, int y) { return y < edge ? 1000 : 9000; });
                CameraSensor::FujiDeMosaic6x6(plane, pattern, nullptr);
                const auto out = readPixels(plane, rgb());
                for (int i = 0; i < w * h * 3; ++i)
                    ASSERT_EQ(out[i], i / 3 / w < edge ? 1000 : 9000)
                        << "shift " << dy << ", " << dx << " edge " << edge << " pixel " << i / 3;
            }
        }
}

TEST(SixBySixDemosaic, RowsFromSixDoNotDependOnTheInitialWorkingRows)
{
    const int w = 13, h = 15;
    std::mt19937 rng(9);
    std::vector<int> noise(w * h);
    for (int& n : noise)
        n = int(rng() % 60000);
    auto sample = [&](int x, int y) { return noise[y * w + x]; };
    PixelPlane zero = mosaic(w, h, sixPattern(), sixColour, sample);
    PixelPlane filled = mosaic(w, h, sixPattern(), sixColour, sample);
    demosaic6x6(zero, sixPattern(), nullptr, 0);
    demosaic6x6(filled, sixPattern(), nullptr, 23456);
    const auto a = readPixels(zero, rgb());
    const auto b = readPixels(filled, rgb());
    EXPECT_TRUE(std::equal(a.begin() + 6 * w * 3, a.end(), b.begin() + 6 * w * 3));
    EXPECT_FALSE(std::equal(a.begin(), a.begin() + 6 * w * 3, b.begin()))
        << "the fill never reached the top rows: the check above proves nothing";
}

namespace {

// Records, at every progress step, which rows of the plane are demosaiced
// (every channel of a flat plane at its value).
class RowWatcher : public ProgressData
{
public:
    RowWatcher(const PixelPlane& plane, unsigned short value) : m_plane(plane), m_value(value) {}
    void incStep() override
    {
        ProgressData::incStep();
        const auto out = readPixels(m_plane, rgb());
        std::vector<bool> done;
        const int w = m_plane.width();
        for (int y = 0; y < m_plane.height(); ++y)
            done.push_back(std::all_of(out.begin() + y * w * 3, out.begin() + (y + 1) * w * 3,
                                       [&](unsigned short v) { return v == m_value; }));
        steps.push_back(done);
    }
    std::vector<std::vector<bool>> steps;

private:
    const PixelPlane& m_plane;
    unsigned short m_value;
};

} // namespace

TEST(SixBySixDemosaic, EightRowsWriteTheTopSixFirstThenRowsSixAndSeven)
{
    PixelPlane plane = mosaic(9, 8, sixPattern(), sixColour, [](int, int) { return 700; });
    RowWatcher watcher(plane, 700);
    CameraSensor::FujiDeMosaic6x6(plane, sixPattern(), &watcher);
    ASSERT_EQ(watcher.steps.size(), 8u);
    const std::vector<bool> top = {true, true, true, true, true, true, false, false};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(watcher.steps[n], top) << "step " << n;
    EXPECT_EQ(watcher.steps[6], std::vector<bool>({true, true, true, true, true, true, true, false}));
    EXPECT_EQ(watcher.steps[7], std::vector<bool>(8, true));
}
