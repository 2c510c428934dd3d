// The linear retouch: refusals, a line that never enters the selection, a
// scratch filled from both ends (full resolution and reduced search), a
// reduced search that does not follow the paint under the selection, the
// part of a line that starts inside the selection, lines leaving the plane,
// cancellation, exact samples outside the filled pixels, and the reduced
// search scored against the full-scale one; the comparisons' photographs.
#include "retouch/tools/LarkfenLine.h"
#include "retouch/tools/LarkfenToolOptions.h"

#include "pixels/core/ProgressData.h"
#include "retouch/engine/LarkfenCore.h"
#include "retouch/engine/tests/TestPhoto.h"
#include "retouch/tools/tests/LineScratches.h"
#include "retouch/tools/tests/ToolFixtures.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace Qorva;
using namespace Qorva::RetouchTesting;
using namespace Qorva::Document::Filters;

namespace {

using Line = std::vector<PointT<int>>;

struct LineCase : ::testing::Test
{
    LarkfenEngineData f;
    OptLine saved = optLine;
    void TearDown() override { optLine = saved; }

    // A flat grey with a dark vertical scratch at x = sx .. sx + 2, y = 10 .. 90, selected.
    void scratch(int size, int sx, bool coarse)
    {
        attach(f, makePlane<unsigned char>(size, size, ChannelTypeUInt8,
                                           [sx](int x, int y, int) -> unsigned char {
                                               return (x >= sx && x < sx + 3 && y >= 10 && y < 91) ? 20 : 180;
                                           }));
        f.coarsening = coarse;
        setMap(f.strokeMap, RectT<int>(sx, 10, sx + 3, 91), StrokeSelected);
    }
};

TEST_F(LineCase, RefusesFewerThanTwoPoints)
{
    scratch(100, 50, false);
    const auto map = readMap(f.strokeMap);
    EXPECT_FALSE(LarkfenLine(&f, Line{}));
    EXPECT_FALSE(LarkfenLine(&f, Line{PointT<int>(51, 5)}));
    EXPECT_FALSE(LarkfenLine(&f, Line{PointT<int>(51, 5), PointT<int>(51, 5)}));
    EXPECT_EQ(readMap(f.strokeMap), map);
    EXPECT_TRUE(f.dirtyRegion.isEmpty());
}

TEST_F(LineCase, NoCrossingWritesNothingNewButSucceeds)
{
    scratch(100, 50, false);
    const auto image = readPlane<unsigned char>(f.workPlane, ChannelTypeUInt8);
    const auto map = readMap(f.strokeMap);
    ASSERT_TRUE(LarkfenLine(&f, Line{PointT<int>(10, 10), PointT<int>(30, 80)}));
    EXPECT_EQ(readPlane<unsigned char>(f.workPlane, ChannelTypeUInt8), image);
    EXPECT_EQ(readMap(f.strokeMap), map);
    // Bounding box of the points grown by zone + radius = 6.
    EXPECT_EQ(f.dirtyRegion.BoundsBox(), RectT<int>(4, 4, 37, 87));
}

TEST_F(LineCase, ScratchIsFilledFromBothEnds)
{
    for (bool gradient : {true, false}) {
        optLine = OptLine{gradient, 4, 2};
        scratch(100, 50, false);
        ASSERT_TRUE(LarkfenLine(&f, Line{PointT<int>(51, 3), PointT<int>(51, 97)}));
        const auto image = readPlane<unsigned char>(f.workPlane, ChannelTypeUInt8);
        for (unsigned char v : image)
            ASSERT_EQ(v, 180);
        for (unsigned char v : readMap(f.strokeMap))
            ASSERT_EQ(v, 0);
        EXPECT_EQ(f.dirtyRegion.BoundsBox(), RectT<int>(45, 0, 58, 100));
    }
}

TEST_F(LineCase, ReducedSearchOnALargeImage)
{
    // The shorter side 2000 searches at half resolution and repaints a strip
    // 4 x zone + 1 pixels wide, made of patches of side 2 x zone + 1 that
    // overlap: 17 pixels by default, 5 and 9, three or two patches across.
    for (int zone : {4, 1, 2}) {
        optLine = OptLine{true, zone, 2};
        scratch(2000, 1000, true);
        ASSERT_TRUE(LarkfenLine(&f, Line{PointT<int>(1001, 2), PointT<int>(1001, 98)})) << zone;
        const auto map = readMap(f.strokeMap);
        const auto image = readPlane<unsigned char>(f.workPlane, ChannelTypeUInt8);
        for (int y = 0; y < 100; ++y)
            for (int x = 990; x < 1010; ++x) {
                ASSERT_EQ(map[std::size_t(y) * 2000 + x], 0) << zone << ": " << x << "," << y;
                ASSERT_EQ(image[(std::size_t(y) * 2000 + x) * 3], 180) << zone << ": " << x << "," << y;
            }
    }
}

// The coarse search of a 2000 x 2000 picture must not follow the paint under
// the selection: a 9-pixel scratch across the bands, white then black under it.
FillTest::MarkScore lineOverPaint(LarkfenEngineData& f, unsigned char paint)
{
    const int w = 2000, h = 2000;
    const auto original = FillTest::photo(w, h, 3);
    const RectT<int> scratch(1000, 700, 1009, 1300);
    std::vector<bool> marked(std::size_t(w) * h);
    attach(f, makePlane<unsigned char>(w, h, ChannelTypeUInt8, [&](int x, int y, int c) -> unsigned char {
               return scratch.contains(x, y) ? paint : original[(std::size_t(y) * w + x) * 3 + c];
           }));
    for (int y = scratch.top; y < scratch.bottom; ++y)
        for (int x = scratch.left; x < scratch.right; ++x)
            marked[std::size_t(y) * w + x] = true;
    setMap(f.strokeMap, scratch, StrokeSelected);
    f.coarsening = true;
    EXPECT_TRUE(LarkfenLine(&f, Line{PointT<int>(1004, 690), PointT<int>(1004, 1310)}));
    return FillTest::scoreMarked(original, readPlane<unsigned char>(f.workPlane, ChannelTypeUInt8), marked);
}

TEST_F(LineCase, ReducedSearchDoesNotFollowThePaintUnderTheSelection)
{
    optLine = OptLine{true, 4, 2};
    const FillTest::MarkScore white = lineOverPaint(f, 255), black = lineOverPaint(f, 0);
    std::printf("white %.2f dB mean %.2f, black %.2f dB mean %.2f\n", white.psnr, white.mean, black.psnr,
                black.mean);
    EXPECT_NEAR(white.mean, black.mean, 2.0);
    EXPECT_NEAR(white.psnr, black.psnr, 0.5);
}

// The smallest picture that searches at a reduced scale (the shorter side
// 1950): 3-pixel scratches in four directions, with Fast Processing on and
// off. Large square patches, copied whole and merged by their seam, repaint
// the known pixels around the scratch far more than patches of the
// full-scale size do.
TEST_F(LineCase, ReducedSearchScoresAsTheFullScaleOne)
{
    const int size = 1950;
    ASSERT_GT(fillScale(size, size, true), 1);
    const auto picture = FillTest::photo(size, size, 3);
    for (double angle : {0.0, 90.0, 30.0, 45.0}) {
        const auto all = LineTesting::scratches(size, size, angle, 3);
        const LineTesting::LineScore fast = LineTesting::retouchScratches(picture, size, size, all, true);
        const LineTesting::LineScore full = LineTesting::retouchScratches(picture, size, size, all, false);
        std::printf("%.0f degrees: scratch %.2f / %.2f dB, around it %.2f / %.2f dB\n", angle, fast.psnr,
                    full.psnr, fast.rim, full.rim);
        EXPECT_EQ(fast.unfilled, 0) << angle;
        EXPECT_GE(fast.psnr, full.psnr - 0.3) << angle;
        EXPECT_GE(fast.rim, full.rim - 1.5) << angle;
    }
    // Along the columns of the bands at scale 3: patches laid from the
    // window's corner may straddle only one side of the scratch, and the
    // next patch matches the colour they carried down the column. At scale
    // 4 a 7-pixel scratch leaves a patch on the line that reaches past the
    // pixels filled so far only an edge column of the picture on either
    // side: the band it then carries past a slanted edge shows as a step.
    // Across soft blotches at 45 degrees, scale 2, a source moved along the
    // line copies what the fill drew before it there, one colour down the
    // whole scratch. Along the columns at scale 2, stems lying in the
    // scratch need patches on the line, which continue what the fill drew
    // before them; laid across the bands' slanted edges, those put each
    // edge a step off. Along the columns at scale 4, a patch on the line
    // that goes first knows only the stems beside a 3-pixel scratch: moved
    // far along the line it found a source with the same stems beside it
    // and another inside, and the next patches carried that down the scratch.
    enum Picture
    {
        Bands,
        Blotches,
        Stems
    };
    const struct
    {
        Picture picture;
        int size;
        double angle;
        int width, only; // only: that scratch alone, or -1 for all six
    } cells[] = {{Bands, 3300, 90.0, 3, -1},   {Bands, 3300, 90.0, 5, -1},   {Bands, 4560, 90.0, 7, 0},
                 {Blotches, 1950, 45.0, 5, 3}, {Blotches, 1950, 45.0, 5, 4}, {Stems, 1950, 90.0, 3, -1},
                 {Bands, 1950, 90.0, 5, -1},   {Stems, 4560, 90.0, 3, 5}};
    for (const auto& c : cells) {
        ASSERT_EQ(fillScale(c.size, c.size, true), c.size < 2000 ? 2 : c.size < 4550 ? 3 : 4);
        const auto picture = c.picture == Blotches ? FillTest::blotches(c.size, c.size, 5)
                             : c.picture == Stems  ? FillTest::stems(c.size, c.size, 5)
                                                   : FillTest::photo(c.size, c.size, 3);
        auto all = LineTesting::scratches(c.size, c.size, c.angle, c.width);
        if (c.only >= 0) all = {all[std::size_t(c.only)]};
        const LineTesting::LineScore fast = LineTesting::retouchScratches(picture, c.size, c.size, all, true);
        const LineTesting::LineScore full =
            LineTesting::retouchScratches(picture, c.size, c.size, all, false);
        static const char* const names[] = {"bands", "blotches", "stems"};
        std::printf("%s, %.0f degrees, %d px at %d: scratch %.2f / %.2f dB, %.0f / %.0f edges along rows and "
                    "columns\n",
                    names[c.picture], c.angle, c.width, c.size, fast.psnr, full.psnr, fast.edges, full.edges);
        EXPECT_EQ(fast.unfilled, 0) << c.width;
        EXPECT_GE(fast.psnr, full.psnr - 0.3)
            << c.width << " px at " << c.angle << " degrees at " << c.size << ", scratch " << c.only;
    }
}

// Grass stems one to three pixels wide, which the copy reduced three times
// averages away: the source a full-scale patch needs can lie a reduced pixel
// or more from where the reduced match points. Across a slanted scratch the
// stems continue from just beside it, where the patch's own unfilled pixels
// lie in the source's square.
TEST_F(LineCase, ReducedSearchFindsThinDetailTheReducedCopyLoses)
{
    const int size = 3300;
    ASSERT_EQ(fillScale(size, size, true), 3);
    const auto picture = FillTest::stems(size, size, 5);
    const struct
    {
        double angle;
        int width;
        bool alone; // the third scratch only, beside stems that enter its path
    } cases[] = {{30.0, 3, false}, {0.0, 5, false}, {0.0, 3, false},
                 {90.0, 5, true},  {90.0, 3, true}, {45.0, 3, false}};
    for (const auto& c : cases) {
        auto all = LineTesting::scratches(size, size, c.angle, c.width);
        if (c.alone) all = {all[2]};
        const LineTesting::LineScore fast = LineTesting::retouchScratches(picture, size, size, all, true);
        const LineTesting::LineScore full = LineTesting::retouchScratches(picture, size, size, all, false);
        std::printf("%.0f degrees, %d px%s: scratch %.2f / %.2f dB\n", c.angle, c.width,
                    c.alone ? ", alone" : "", fast.psnr, full.psnr);
        EXPECT_EQ(fast.unfilled, 0) << c.angle;
        EXPECT_GE(fast.psnr, full.psnr - 0.3) << c.angle << " degrees, " << c.width << " px";
    }
}

// Lines at every edge and corner of pictures searched at scales 2, 3 and 4
// and at full scale: along each edge, across each corner from outside the
// picture, a turn, a line a few pixels long, one across a large part of the
// picture and two over scratches wider than the full-scale window, each over
// a scratch of its own. The bytes are pinned: the reduced copy, the buffers
// and the weighing may only get cheaper, and each of them reaches these
// windows' clamped and left-out pixels.
struct EdgeLine
{
    Line polyline;
    int width, margin; // the scratch's width, and how far short of the line's ends it stops
};

std::vector<EdgeLine> edgeLines(int w, int h)
{
    using P = PointT<int>;
    // The search weighs only windows inside the picture: a line on the edge
    // itself finds no source, one a few pixels in weighs windows that touch it.
    return {
        {{P(20, 12), P(w / 3, 12)}, 7, 20},                  // along the top edge
        {{P(w - 30, h - 13), P(w - 420, h - 13)}, 7, 20},    // along the bottom edge, leftwards
        {{P(12, h / 2), P(12, h / 2 + 500)}, 5, 20},         // along the left edge
        {{P(w - 13, 700), P(w - 13, 100)}, 7, 20},           // along the right edge, upwards
        {{P(-10, 110), P(110, -10)}, 5, 40},                 // across the top-left corner
        {{P(w - 130, h + 5), P(w + 5, h - 130)}, 7, 40},     // across the bottom-right corner
        {{P(w - 330, 8), P(w + 10, 205)}, 5, 40},            // 30 degrees into the top-right corner
        {{P(9, h - 9), P(425, h - 250)}, 7, 20},             // 30 degrees out of the bottom-left corner
        {{P(w / 2, h / 3), P(w / 2 + 14, h / 3 + 4)}, 3, 4}, // a few pixels long
        {{P(w / 5, h / 2), P(w / 5 + 150, h / 2 + 260), P(w / 5 + 300, h / 2)}, 5, 20}, // a turn
        {{P(w / 4, h - 300), P(w / 4 + 1500, h - 840)}, 5, 20},                         // long, shallow
        {{P(w / 2, h / 2), P(w / 2, h / 2 + 200)}, 11, 20},       // wider than the full-scale window
        {{P(w / 2 + 100, h / 5), P(w / 2 + 300, h / 5)}, 11, 20}, // and along the rows
    };
}

std::uint64_t edgeLinesHash(int w, int h, bool fast)
{
    const auto picture = FillTest::stems(w, h, 5);
    const std::vector<EdgeLine> lines = edgeLines(w, h);
    std::vector<unsigned char> map(std::size_t(w) * h, StrokeFree);
    std::vector<std::uint8_t> damaged = picture;
    for (const EdgeLine& l : lines)
        for (std::size_t k = 1; k < l.polyline.size(); ++k) {
            const PointT<int> a = l.polyline[k - 1], b = l.polyline[k];
            const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
            const double from = k == 1 ? l.margin : 0.0,
                         to = len - (k + 1 == l.polyline.size() ? l.margin : 0);
            const double r = double(l.width - 1) / 2.0 + 0.01;
            for (int y = std::max(0, std::min(a.y, b.y) - l.width);
                 y <= std::min(h - 1, std::max(a.y, b.y) + l.width); ++y)
                for (int x = std::max(0, std::min(a.x, b.x) - l.width);
                     x <= std::min(w - 1, std::max(a.x, b.x) + l.width); ++x) {
                    const double along = ((x - a.x) * dx + (y - a.y) * dy) / len;
                    const double across = std::abs((x - a.x) * dy - (y - a.y) * dx) / len;
                    if (along < from || along > to || across > r) continue;
                    const std::size_t i = std::size_t(y) * w + x;
                    map[i] = StrokeSelected;
                    damaged[3 * i] = damaged[3 * i + 1] = damaged[3 * i + 2] = 255;
                }
        }
    LarkfenEngineData f;
    attach(f, makePlane<unsigned char>(w, h, ChannelTypeUInt8, [&](int x, int y, int c) -> unsigned char {
               return damaged[(std::size_t(y) * w + x) * 3 + c];
           }));
    setData(f.strokeMap, f.strokeMap.bounds(), map.data(), unsigned(w));
    f.coarsening = fast;
    for (const EdgeLine& l : lines)
        EXPECT_TRUE(LarkfenLine(&f, l.polyline)) << w << " x " << h << ", line " << (&l - lines.data());
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::vector<unsigned char>& v :
         {readPlane<unsigned char>(f.workPlane, ChannelTypeUInt8), readMap(f.strokeMap)})
        for (unsigned char byte : v)
            hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

TEST_F(LineCase, LinesAtTheEdgesAndCornersKeepTheirBytes)
{
    optLine = OptLine{true, 4, 2};
    const struct
    {
        int w, h, scale;
        std::uint64_t fast, full;
    } cases[] = {
        {2600, 2000, 2, 0xcea442b2a8aaa696ull, 0x0165d9c756f5a166ull},
        {3300, 3400, 3, 0x4c57b440b877fd86ull, 0x472e0064f737ff7aull},
        {4700, 4600, 4, 0xfa782c6be47f1e3aull, 0xb5e5e7cb52022973ull},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(fillScale(c.w, c.h, true), c.scale);
        const std::uint64_t fast = edgeLinesHash(c.w, c.h, true), full = edgeLinesHash(c.w, c.h, false);
        std::printf("%d x %d: %016llx %016llx\n", c.w, c.h, (unsigned long long)fast,
                    (unsigned long long)full);
        EXPECT_EQ(fast, c.fast) << c.w << " x " << c.h << " with Fast Processing";
        EXPECT_EQ(full, c.full) << c.w << " x " << c.h << " without";
    }
}

// The comparisons score the tool on photographs resampled to camera sizes:
// each pixel must keep its colour, red left and blue right of the middle.
TEST(LineScratches, PhotographKeepsItsColoursWhenResampled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, x < 20 ? qRgb(200, 30, 10) : qRgb(20, 60, 220));
    const QString path = dir.filePath("two.png");
    ASSERT_TRUE(image.save(path));
    const int w = 1000, h = 700;
    const auto v = LineTesting::photograph(path.toStdString(), w, h);
    ASSERT_EQ(v.size(), std::size_t(w) * h * 3);
    for (int y = 0; y < h; y += 7)
        for (int x : {0, 13, 401, 599, 830, w - 1}) {
            const std::uint8_t* p = &v[(std::size_t(y) * w + x) * 3];
            const int want[3] = {x < 500 ? 200 : 20, x < 500 ? 30 : 60, x < 500 ? 10 : 220};
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(p[c], want[c]) << x << "," << y << " channel " << c;
        }
    EXPECT_TRUE(LineTesting::photograph(dir.filePath("none.png").toStdString(), w, h).empty());
}

TEST_F(LineCase, LineStartingInsideTheSelectionSkipsItsFirstPart)
{
    scratch(100, 50, false);
    setMap(f.strokeMap, RectT<int>(20, 48, 60, 53), StrokeSelected);
    // Starts inside a wide band and leaves it at x = 60: that part is never entered from outside.
    ASSERT_TRUE(LarkfenLine(&f, Line{PointT<int>(30, 50), PointT<int>(90, 50)}));
    const auto map = readMap(f.strokeMap);
    EXPECT_EQ(map[std::size_t(50) * 100 + 35], StrokeSelected);
    EXPECT_EQ(map[std::size_t(50) * 100 + 58], StrokeSelected);
}

TEST_F(LineCase, PointsOutsideThePlaneCountAsKnown)
{
    attach(f, makePlane<unsigned char>(65, 65, ChannelTypeUInt8,
                                       [](int x, int, int) -> unsigned char { return x < 4 ? 10 : 200; }));
    setMap(f.strokeMap, RectT<int>(0, 30, 4, 33), StrokeSelected);
    setMap(f.strokeMap, RectT<int>(0, 0, 65, 2), StrokeExcluded);
    ASSERT_TRUE(LarkfenLine(&f, Line{PointT<int>(-20, 31), PointT<int>(40, 31)}));
    const auto map = readMap(f.strokeMap);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(map[std::size_t(31) * 65 + x], 0) << x;
    EXPECT_EQ(map[5], StrokeExcluded); // excluded marks stay
}

TEST_F(LineCase, CancelledLeavesEverythingUnchanged)
{
    scratch(100, 50, false);
    const auto image = readPlane<unsigned char>(f.workPlane, ChannelTypeUInt8);
    const auto map = readMap(f.strokeMap);
    DataStorage::ProgressData progress;
    progress.stop = true;
    f.jobProgress = &progress;
    EXPECT_FALSE(LarkfenLine(&f, Line{PointT<int>(51, 3), PointT<int>(51, 97)}));
    EXPECT_EQ(readPlane<unsigned char>(f.workPlane, ChannelTypeUInt8), image);
    EXPECT_EQ(readMap(f.strokeMap), map);
    EXPECT_TRUE(f.dirtyRegion.isEmpty());
    EXPECT_TRUE(progress.isolationStack.isEmpty());
}

TEST_F(LineCase, SixteenBitSamplesOutsideTheFilledPixelsStayExact)
{
    attach(f,
           makePlane<unsigned short>(100, 100, ChannelTypeUInt16, [](int x, int y, int c) -> unsigned short {
               return 30000 + (noise(x, y, c) & 0xff);
           }));
    setMap(f.strokeMap, RectT<int>(50, 10, 53, 91), StrokeSelected);
    const auto before = readPlane<unsigned short>(f.workPlane, ChannelTypeUInt16);
    ASSERT_TRUE(LarkfenLine(&f, Line{PointT<int>(51, 3), PointT<int>(51, 97)}));
    const auto after = readPlane<unsigned short>(f.workPlane, ChannelTypeUInt16);
    int exact = 0, total = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            if (RectT<int>(50, 10, 53, 91).contains(x, y)) continue;
            const std::size_t i = (std::size_t(y) * 100 + x) * 3;
            ++total;
            if (after[i] == before[i])
                ++exact;
            else
                EXPECT_EQ(after[i] % 257, 0); // a whole work byte where the seam replaced the pixel
            if (x < 40 || x > 62) {
                ASSERT_EQ(after[i], before[i]);
            }
        }
    EXPECT_GT(exact, total * 9 / 10);
}

} // namespace
