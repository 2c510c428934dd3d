// The whole retouching workflow without widgets on real photographs: attach,
// two strokes over painted defects, Run, undo and redo, a cancelled Run, a
// Run without marks, detach. Each step is checked against the document's
// pixels, its stored stroke map and the undo history.
#include "FilterSession.h"

#include "document/model/RasterLayer.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/testsupport/EventualAssert.h"
#include "retouch/engine/tests/TestPhoto.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace FilterTest;

namespace {

const char* const kMeadow = "/usr/share/backgrounds/mate/nature/GreenMeadow.jpg";
const char* const kLadyBird = "/usr/share/backgrounds/mate/nature/LadyBird.jpg";

QImage photograph(const char* path)
{
    QImage image(QString::fromLatin1(path));
    // Small enough for a sanitizer build, still a real photograph.
    return image.isNull() ? image : image.scaledToWidth(400, Qt::SmoothTransformation);
}

// Painted pixel by pixel: a painter would pull in the font machinery.
void scratch(QImage& image, int x0, int y0, int x1, int y1, QRgb colour)
{
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        const int x = x0 + (x1 - x0) * i / steps;
        const int y = y0 + (y1 - y0) * i / steps;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                image.setPixel(x + dx, y + dy, colour);
    }
}

const PixelPlane& layerPlane(const WorkSpace& ws)
{
    return *ws.RasterLayerPlane(1).get();
}

int countValue(const DataChannel& map, unsigned char value)
{
    int n = 0;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            n += sample(map, x, y) == value;
    return n;
}

bool sameTiles(const PixelPlane& a, const PixelPlane& b)
{
    for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)}) {
        const DataChannel* x = a.channelReadOnly(c);
        const DataChannel* y = b.channelReadOnly(c);
        for (int i = 0; i < x->tileCount(); ++i)
            if (x->pointer_by_number(i) != y->pointer_by_number(i)) return false;
    }
    return true;
}

} // namespace

TEST(LarkfenEndToEnd, StrokesRunUndoRedoCancelAndDetachOnPhotographs)
{
    QImage meadow = photograph(kMeadow);
    ASSERT_FALSE(meadow.isNull()) << "mate-backgrounds is missing: run scripts/setup.sh";
    // Two scratches: a black line and a white diagonal, 3 pixels wide.
    scratch(meadow, 80, 100, 160, 100, qRgb(0, 0, 0));
    scratch(meadow, 250, 180, 300, 220, qRgb(255, 255, 255));
    Session s(documentFromImage(meadow));
    s.ws.SetUndoMaxSize(30);

    // (1) Attach after the compatibility check; Selection Brush by tool id.
    ASSERT_TRUE(s.filter->IncompatibilityText(&s.ws).isEmpty());
    s.ws.SetFilter(s.filter);
    ASSERT_TRUE(s.filter->switchTool(1));
    EXPECT_EQ(s.filter->jobKind, Larkfen::JobPenStroke);
    s.filter->setPenSize(9);

    // (2) Two strokes over the defects, as the pen tool sends them.
    s.stroke({{78, 100}, {100, 100.5}, {130, 100}, {162, 100}});
    ASSERT_TRUE(s.waitIdle(1));
    s.stroke({{248, 178.4}, {275, 200}, {302, 222}});
    ASSERT_TRUE(s.waitIdle(2));
    const DataChannel& marks = s.storedMap();
    ASSERT_EQ(marks.width(), meadow.width());
    for (int x = 78; x <= 162; x += 4)
        EXPECT_EQ(sample(marks, x, 100), 1) << x;
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(sample(marks, 250 + i * 5, 180 + i * 4), 1) << i;
    const int selected = countValue(marks, 1);
    EXPECT_EQ(selected + countValue(marks, 0), marks.width() * marks.height());
    EXPECT_GT(selected, 800);
    EXPECT_EQ(sample(marks, 200, 50), 0);

    // (3) Run.
    const PixelPlane before = layerPlane(s.ws);
    const DataChannel mapBefore = marks;
    s.filter->OnCalcResult();
    ASSERT_TRUE(s.waitIdle(3, 180000));
    EXPECT_EQ(s.filter->jobKind, Larkfen::JobPenStroke);
    EXPECT_TRUE(s.warnings.isEmpty()) << s.warnings.join(QLatin1Char('\n')).toStdString();
    const PixelPlane after = layerPlane(s.ws);
    const DataChannel& filled = s.storedMap();
    EXPECT_EQ(countValue(s.filter->strokeMap, StrokeProcessed), selected);
    EXPECT_EQ(countValue(filled, 4), selected);
    EXPECT_EQ(countValue(filled, 1), 0);
    int differing = 0;
    int changedOutside = 0;
    RectT<int> touched(1 << 30, 1 << 30, -1, -1);
    for (int y = 0; y < filled.height(); ++y)
        for (int x = 0; x < filled.width(); ++x) {
            const bool inside = sample(filled, x, y) == 4;
            bool differs = false;
            for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)})
                differs |=
                    sample(*before.channelReadOnly(c), x, y) != sample(*after.channelReadOnly(c), x, y);
            if (inside) {
                differing += differs;
                touched = touched | RectT<int>(x, y, x + 1, y + 1);
            } else {
                // The seams of the fill stay inside the marks: not even the
                // pixels next to them change.
                changedOutside += differs;
            }
        }
    EXPECT_EQ(changedOutside, 0);
    EXPECT_GT(differing, selected * 9 / 10);
    // Tiles more than one tile away from every filled pixel keep their objects.
    const RectT<int> near((touched.left & ~63) - 64, (touched.top & ~63) - 64,
                          ((touched.right + 63) & ~63) + 64, ((touched.bottom + 63) & ~63) + 64);
    int shared = 0;
    const DataChannel* r0 = before.channelReadOnly(ChannelRed);
    const DataChannel* r1 = after.channelReadOnly(ChannelRed);
    for (int i = 0; i < r0->tileCount(); ++i) {
        if (!(r0->tileRect(i) & near).isEmpty()) continue;
        EXPECT_EQ(r0->pointer_by_number(i), r1->pointer_by_number(i)) << i;
        ++shared;
    }
    EXPECT_GT(shared, 0);

    // (4) Undo brings the pre-Run tiles and the marks back; Redo the Run.
    s.ws.Undo();
    EXPECT_TRUE(sameTiles(layerPlane(s.ws), before));
    EXPECT_EQ(countValue(s.filter->strokeMap, StrokeSelected), selected);
    EXPECT_TRUE(s.filter->strokeMap.fastIsClone(mapBefore));
    s.ws.Redo();
    EXPECT_TRUE(sameTiles(layerPlane(s.ws), after));
    EXPECT_EQ(countValue(s.filter->strokeMap, StrokeProcessed), selected);

    // (7) Detaching gives the undo limit back.
    s.ws.SetFilter(SmartPtr<WorkSpaceFilter>());
    EXPECT_EQ(s.ws.UndoMaxSize(), 30);
}

TEST(LarkfenEndToEnd, CancelledRunAndRunWithoutMarksLeaveEverythingAsBefore)
{
    const QImage bird = photograph(kLadyBird);
    ASSERT_FALSE(bird.isNull()) << "mate-backgrounds is missing: run scripts/setup.sh";
    Session s(documentFromImage(bird));
    s.ws.SetFilter(s.filter);
    ASSERT_TRUE(s.filter->switchTool(1));

    // (6) No marks: the warning reaches the sink, nothing is added.
    s.filter->OnCalcResult();
    ASSERT_EVENTUALLY(s.warnings.size() == 1, 5000);
    EXPECT_EQ(s.warnings.front(), QStringLiteral("No selection, please check the area for retouching"));
    ASSERT_TRUE(s.waitIdle(0));

    // (5) A large stroke, then a Run cancelled from a timer while it works.
    s.filter->setPenSize(130);
    const int h = bird.height();
    s.stroke({{90, h / 2.0}, {200, h / 2.0 + 5}, {310, h / 2.0}});
    ASSERT_TRUE(s.waitIdle(1));
    const int selected = countValue(s.storedMap(), StrokeSelected);
    ASSERT_GT(selected, bird.width() * h / 4);
    ASSERT_LE(selected, bird.width() * h / 2);
    const DocumentData* version = s.ws.CurrentDocument().get();
    const PixelPlane before = layerPlane(s.ws);

    s.filter->OnCalcResult();
    // This cancel is meant for a running fill (one that comes before the
    // low-priority worker has taken the Run is a case of its own): on a busy
    // machine a fixed delay from the click can end first, so the timer
    // starts once the worker works.
    ASSERT_EVENTUALLY(s.filter->JobInProcessing(), 60000);
    QTimer::singleShot(30, s.filter.get(), &Larkfen::CancelEval);
    ASSERT_EVENTUALLY(s.filter->jobKind == Larkfen::JobPenStroke && !s.filter->JobInProcessing(), 120000);
    ASSERT_TRUE(s.waitIdle(1));
    EXPECT_EQ(s.ws.CurrentDocument().get(), version);
    EXPECT_TRUE(sameTiles(layerPlane(s.ws), before));
    EXPECT_EQ(countValue(s.filter->strokeMap, StrokeSelected), selected);
    EXPECT_EQ(countValue(s.filter->strokeMap, StrokeProcessed), 0);
    EXPECT_EQ(s.warnings.size(), 1);
}

namespace {

// The result of a Run over marks with the paint colour under them, with or
// without Fast Processing and Smoothing, on all the fill's threads or on as
// many as given; empty when the Run failed.
std::vector<std::uint8_t> runOverPaint(const std::vector<std::uint8_t>& original, int w, int h,
                                       const std::vector<bool>& marked, QRgb paint, bool fast,
                                       bool smoothing = false, int threads = 0)
{
    QImage image(w, h, QImage::Format_RGB32);
    DataChannel map(SizeT<int>(w, h), ChannelTypeUInt8);
    std::vector<unsigned char> marks(std::size_t(w) * h, StrokeFree);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            marks[i] = marked[i] ? StrokeSelected : StrokeFree;
            image.setPixel(
                x, y, marked[i] ? paint : qRgb(original[3 * i], original[3 * i + 1], original[3 * i + 2]));
        }
    setData(map, map.bounds(), marks.data(), unsigned(w));
    Session s(documentFromImage(image));
    s.ws.SetFilter(s.filter);
    if (!s.filter->setStrokeMap(map) || !s.filter->switchTool(1)) return {};
    s.filter->coarsening = fast;
    s.filter->fillThreads = threads;
    const Filters::OptCore saved = Filters::optCore;
    Filters::OptCore core = saved;
    core.levinten = smoothing;
    s.filter->setEngineOptions(core, Filters::optLine, Filters::optSpot, Filters::optStamp);
    Filters::optCore = saved;
    s.filter->OnCalcResult();
    if (!s.waitIdle(2, 600000) || !s.warnings.isEmpty()) return {};
    const PixelPlane& plane = layerPlane(s.ws);
    std::vector<std::uint8_t> result(3 * marks.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            int k = 0;
            for (int c : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue)})
                result[3 * i + k++] = sample(*plane.channelReadOnly(c), x, y);
        }
    return result;
}

// Eight leaning blobs over the bands, the disc's rim and the shading of a
// 2000 x 2000 picture, the paint colour under them, filled by Run.
struct LargeRun
{
    FillTest::MarkScore score;
    bool ok = false;
};

LargeRun runOverPaint(QRgb paint, bool fast)
{
    const int w = 2000, h = 2000;
    const auto original = FillTest::photo(w, h, 3);
    std::vector<bool> marked(std::size_t(w) * h);
    const PointT<int> centres[] = {{400, 400},   {1000, 500}, {1600, 420},  {700, 1000},
                                   {1300, 1050}, {420, 1600}, {1050, 1580}, {1620, 1620}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (const PointT<int>& c : centres) {
                const float u = float(x - c.x) * 0.8f + float(y - c.y) * 0.6f;
                const float v = float(x - c.x) * -0.6f + float(y - c.y) * 0.8f;
                if (u * u / 3600.0f + v * v / 900.0f <= 1.0f) marked[std::size_t(y) * w + x] = true;
            }
    LargeRun run;
    const std::vector<std::uint8_t> result = runOverPaint(original, w, h, marked, paint, fast);
    if (result.empty()) return run;
    run.score = FillTest::scoreMarked(original, result, marked);
    run.ok = true;
    return run;
}

} // namespace

// Fast Processing engages from 1,950 pixels of shorter side; the Run must
// fill from the picture around the marks, not from the paint under them.
TEST(LarkfenEndToEnd, RunOnALargePictureDoesNotFollowThePaintUnderTheMarks)
{
    const LargeRun full = runOverPaint(qRgb(255, 255, 255), /*fast=*/false);
    const LargeRun white = runOverPaint(qRgb(255, 255, 255), /*fast=*/true);
    const LargeRun black = runOverPaint(qRgb(0, 0, 0), /*fast=*/true);
    ASSERT_TRUE(full.ok && white.ok && black.ok);
    std::printf("white %.2f dB mean %.2f, black %.2f dB mean %.2f, full scale %.2f dB mean %.2f\n",
                white.score.psnr, white.score.mean, black.score.psnr, black.score.mean, full.score.psnr,
                full.score.mean);
    EXPECT_NEAR(white.score.mean, black.score.mean, 2.0);
    EXPECT_NEAR(white.score.psnr, black.score.psnr, 0.5);
    EXPECT_GE(white.score.psnr, full.score.psnr - 1.0);
    EXPECT_GE(black.score.psnr, full.score.psnr - 1.0);
}

namespace {

struct RunPaintCase
{
    int w, h;
    bool fast, smoothing;
    // Also on one thread: the window's Run fills its groups side by side,
    // writing and showing its intermediate results as it goes.
    bool oneThread = false;
};

void PrintTo(const RunPaintCase& c, std::ostream* os)
{
    *os << c.w << "x" << c.h << (c.fast ? " fast" : " full-scale") << (c.smoothing ? " smoothing" : "");
}

class RunIgnoresPaint : public ::testing::TestWithParam<RunPaintCase>
{
};

} // namespace

// Scratches, dust and a blob under white, black, grey and magenta paint: the
// window's Run gives the same bytes for each, below and above the size where
// Fast Processing engages, and at 1280 x 800 the bytes of one thread.
TEST_P(RunIgnoresPaint, EveryPaintGivesTheSameBytes)
{
    const RunPaintCase& c = GetParam();
    const auto original = FillTest::photo(c.w, c.h, 7);
    const std::vector<bool> marked = FillTest::scratchesDustAndBlob(c.w, c.h, c.w / 2 - 300, c.h / 2 - 200);
    const std::vector<std::uint8_t> first =
        runOverPaint(original, c.w, c.h, marked, qRgb(255, 255, 255), c.fast, c.smoothing);
    ASSERT_FALSE(first.empty());
    for (QRgb paint : {qRgb(0, 0, 0), qRgb(128, 128, 128), qRgb(255, 0, 255)}) {
        const std::vector<std::uint8_t> result =
            runOverPaint(original, c.w, c.h, marked, paint, c.fast, c.smoothing);
        ASSERT_FALSE(result.empty());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < marked.size(); ++i)
            differing += !std::equal(&result[3 * i], &result[3 * i + 3], &first[3 * i]);
        EXPECT_EQ(differing, 0u) << "paint " << std::hex << (paint & 0xFFFFFFu);
    }
    if (c.oneThread) {
        const std::vector<std::uint8_t> one =
            runOverPaint(original, c.w, c.h, marked, qRgb(255, 255, 255), c.fast, c.smoothing, 1);
        EXPECT_TRUE(one == first) << "one thread";
    }
}

INSTANTIATE_TEST_SUITE_P(LarkfenEndToEnd, RunIgnoresPaint,
                         ::testing::Values(RunPaintCase{1280, 800, true, false, true},
                                           RunPaintCase{4000, 2600, true, false},
                                           RunPaintCase{4000, 2600, true, true},
                                           RunPaintCase{4000, 2600, false, false}));
