// The fill on the worker pool: a Run gives the same bytes on one, two, eight
// and fifteen threads, interactive or not, the candidate search the same
// draws, result and generator state, the groups that touch keep an order,
// and a stopped or failed fill leaves no worker running.
#include "retouch/engine/LarkfenCore.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/core/ProgressData.h"
#include "pixels/core/WorkerPool.h"
#include "pixels/store/ChannelOperations.h"
#include "retouch/engine/FillThreads.h"
#include "retouch/engine/LarkfenEngineData.h"
#include "retouch/engine/RunGroups.h"
#include "retouch/engine/SourceSearch.h"
#include "retouch/engine/bench/FillRun.h"
#include "retouch/engine/tests/TestPhoto.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document::Filters;

namespace {

// The bands run side by side however busy the machine running the tests.
const bool sideBySide = (setBandsAloneWhenOversubscribed(false), true);

// Waits up to `seconds` for a condition another thread makes true.
template <class Condition> bool eventually(const Condition& condition, int seconds = 10)
{
    for (int i = 0; i < seconds * 200 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return condition();
}

const PixelFormat& rgb8()
{
    static const PixelFormat f(ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), ChannelTypeUInt8);
    return f;
}

struct Picture
{
    PixelPlane plane;
    DataChannel map;
};

// The picture with its marked pixels painted white, and its stroke map.
Picture paintedPicture(int w, int h, std::vector<std::uint8_t> pixels,
                       const std::vector<unsigned char>& marks)
{
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) std::fill_n(&pixels[3 * i], 3, 255);
    Picture p{PixelPlane(rgb8().channels(), ChannelTypeUInt8, SizeT<int>(w, h)),
              DataChannel(SizeT<int>(w, h), ChannelTypeUInt8)};
    setData(p.plane, p.plane.bounds(), pixels.data(), unsigned(3 * w), rgb8());
    setData(p.map, p.map.bounds(), marks.data(), unsigned(w));
    return p;
}

// The test photograph with white scratches 2 to 4 pixels wide, dust specks
// and one blob, marked for Run.
Picture markedPicture(int w, int h)
{
    std::vector<std::uint8_t> pixels = FillTest::photo(w, h, 11);
    std::vector<unsigned char> marks(std::size_t(w) * h, StrokeFree);
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    auto disc = [&](double cx, double cy, double r) {
        for (int y = std::max(0, int(cy - r)); y <= std::min(h - 1, int(cy + r)); ++y)
            for (int x = std::max(0, int(cx - r)); x <= std::min(w - 1, int(cx + r)); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    marks[std::size_t(y) * w + x] = StrokeSelected;
    };
    for (int s = 0; s < 14; ++s) {
        double x = u(rng) * w, y = u(rng) * h, angle = u(rng) * 2.0 * M_PI;
        const double r = (2 + int(rng() % 3)) / 2.0;
        for (int step = 0; step < 150 + int(rng() % 250); ++step) {
            angle += (u(rng) - 0.5) * 0.08;
            x += std::cos(angle);
            y += std::sin(angle);
            disc(x, y, r);
        }
    }
    for (int d = 0; d < 80; ++d)
        disc(u(rng) * w, u(rng) * h, 2 + int(rng() % 5));
    disc(w * 0.6, h * 0.4, 45);
    return paintedPicture(w, h, std::move(pixels), marks);
}

struct Filled
{
    bool ok = false;
    std::vector<std::uint8_t> pixels, map;
};

// The threads that signalled the GUI during an interactive run.
struct Signals
{
    std::mutex lock;
    std::vector<std::thread::id> from;
};

Filled run(const Picture& picture, bool fast, int patchSize, int threads, Signals* interactive = nullptr)
{
    LarkfenEngineData filter;
    filter.workPlane = picture.plane; // shares the tiles; the fill copies those it writes
    filter.strokeMap = picture.map;
    filter.coarsening = fast;
    filter.fillOptions.PatchSize = patchSize;
    filter.fillThreads = threads;
    ProgressData jobProgress;
    filter.jobProgress = &jobProgress;
    if (interactive)
        filter.signalToGUI = [interactive](int, const void*) {
            const std::lock_guard<std::mutex> hold(interactive->lock);
            interactive->from.push_back(std::this_thread::get_id());
        };
    RandomSource random(7);
    Filled f;
    f.ok = fillSelectedAreas(filter, random, nullptr, nullptr, interactive != nullptr);
    const int w = picture.plane.width(), h = picture.plane.height();
    f.pixels.resize(std::size_t(w) * h * 3);
    getData(filter.workPlane, filter.workPlane.bounds(), f.pixels.data(), unsigned(3 * w), rgb8());
    f.map.resize(std::size_t(w) * h);
    getData(filter.strokeMap, filter.strokeMap.bounds(), f.map.data(), unsigned(w));
    return f;
}

std::size_t firstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

struct RunCase
{
    const char* name;
    bool fast;
    int patchSize;
};

void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.name;
}

class FillThreadCounts : public ::testing::TestWithParam<RunCase>
{
};

// 2000 x 2000, scratches and dust in groups of their own, many of them
// filled side by side: every thread count gives the one-thread bytes.
TEST_P(FillThreadCounts, SameBytesOnOneTwoEightAndFifteenThreads)
{
    static const Picture picture = markedPicture(2000, 2000);
    const RunCase& c = GetParam();
    const Filled one = run(picture, c.fast, c.patchSize, 1);
    ASSERT_TRUE(one.ok);
    for (int threads : {2, 8, 15}) {
        const Filled many = run(picture, c.fast, c.patchSize, threads);
        ASSERT_TRUE(many.ok) << threads << " threads";
        EXPECT_TRUE(many.pixels == one.pixels)
            << threads << " threads: first different sample at " << firstDifference(many.pixels, one.pixels);
        EXPECT_TRUE(many.map == one.map) << threads << " threads";
    }
}

// An interactive Run writes its intermediate results from every thread but
// only the calling thread signals the GUI, and the bytes are the batch's.
TEST(FillThreads, InteractiveRunSignalsFromItsOwnThreadOnly)
{
    static const Picture picture = markedPicture(2000, 2000);
    const Filled batch = run(picture, true, 3, 8);
    ASSERT_TRUE(batch.ok);
    Signals sent;
    const Filled interactive = run(picture, true, 3, 8, &sent);
    ASSERT_TRUE(interactive.ok);
    EXPECT_TRUE(interactive.pixels == batch.pixels)
        << "first different sample at " << firstDifference(interactive.pixels, batch.pixels);
    EXPECT_TRUE(interactive.map == batch.map);
    for (const std::thread::id& id : sent.from)
        EXPECT_EQ(id, std::this_thread::get_id());
}

INSTANTIATE_TEST_SUITE_P(
    FillThreads, FillThreadCounts,
    ::testing::Values(
        // W = 2: blobs take the reduced search and its refinement, the thin marks the full-scale one.
        RunCase{"FastProcessing", true, 3}, RunCase{"FullScale", false, 3},
        // Windows of 13 x 13: the candidates of each search are measured side by side.
        RunCase{"FullScaleSampleSize6", false, 6}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// Scratches across a 2700 x 700 picture that cross into one group, filled
// in cells of a grid fixed by the picture: the cells that keep clear of
// each other side by side, and the bytes the same on every thread count.
TEST(FillThreads, OneLargeGroupFillsInCellsAlikeOnEveryThreadCount)
{
    const int w = 2700, h = 700;
    std::vector<std::uint8_t> pixels = FillTest::photo(w, h, 3);
    std::vector<unsigned char> marks(std::size_t(w) * h, StrokeFree);
    auto line = [&](int x0, int y0, int x1, int y1) {
        for (int k = 0; k <= 4000; ++k) {
            const int x = x0 + (x1 - x0) * k / 4000, y = y0 + (y1 - y0) * k / 4000;
            for (int d = 0; d < 3; ++d)
                if (y + d < h) marks[std::size_t(y + d) * w + x] = StrokeSelected;
        }
    };
    line(0, 100, w - 1, 600);
    line(0, 650, w - 1, 50);
    line(1300, 0, 1400, h - 4);
    const Picture picture = paintedPicture(w, h, std::move(pixels), marks);

    LarkfenEngineData filter;
    filter.strokeMap = picture.map;
    const std::vector<RunCell> cells = splitRunGroups(filter, {RunGroup{RectT<int>(0, 0, w, h), {1}}});
    ASSERT_GE(cells.size(), 4u) << "the group is filled in cells";

    const Filled one = run(picture, false, 3, 1);
    ASSERT_TRUE(one.ok);
    for (std::size_t i = 0; i < marks.size(); ++i)
        ASSERT_TRUE(!marks[i] || one.map[i] == StrokeFree) << "every marked pixel filled";
    for (int threads : {2, 8}) {
        const Filled many = run(picture, false, 3, threads);
        ASSERT_TRUE(many.ok) << threads << " threads";
        EXPECT_TRUE(many.pixels == one.pixels)
            << threads << " threads: first different sample at " << firstDifference(many.pixels, one.pixels);
    }
}

// Dust alone, 1.2 % of a 2000 x 1950 picture (Fast Processing's scale 2):
// every speck is thin, so every fill takes the full-scale search with Fast
// Processing on or off, and so the plan's work areas and its order are the
// same, and so are the bytes.
TEST(FillThreads, DustFillsTheSameWithFastProcessingOnAndOff)
{
    const int w = 2000, h = 1950;
    std::vector<std::uint8_t> pixels = FillTest::photo(w, h, 5);
    std::vector<unsigned char> marks(std::size_t(w) * h, StrokeFree);
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    long long count = 0;
    while (count < 0.012 * w * h) {
        const double cx = u(rng) * w, cy = u(rng) * h, r = 2 + int(rng() % 5);
        for (int y = std::max(0, int(cy - r)); y <= std::min(h - 1, int(cy + r)); ++y)
            for (int x = std::max(0, int(cx - r)); x <= std::min(w - 1, int(cx + r)); ++x) {
                unsigned char& m = marks[std::size_t(y) * w + x];
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r || m) continue;
                m = StrokeSelected;
                ++count;
            }
    }
    const Picture picture = paintedPicture(w, h, std::move(pixels), marks);
    const Filled fast = run(picture, true, 3, 0), full = run(picture, false, 3, 0);
    ASSERT_TRUE(fast.ok);
    ASSERT_TRUE(full.ok);
    EXPECT_TRUE(fast.pixels == full.pixels)
        << "first different sample at " << firstDifference(fast.pixels, full.pixels);
}

// Search maps of 400 x 400 around a target at the centre: random colours,
// every pixel known and free except within `sparse` of the target, where
// only every fifth pixel of every fifth row and the target's own window are
// known, and a forbidden band.
struct SearchMaps
{
    int w = 400, h = 400;
    std::vector<unsigned char> colour, known, forbidden;
    std::vector<float> luminance;
    FillMaps maps;

    explicit SearchMaps(int sparse)
        : colour(std::size_t(w) * h * 3), known(std::size_t(w) * h, 1), forbidden(std::size_t(w) * h, 0),
          luminance(std::size_t(w) * h)
    {
        std::mt19937 rng(9);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * w + x;
                for (int c = 0; c < 3; ++c)
                    colour[3 * i + c] =
                        static_cast<unsigned char>(96 + (x / 9 + y / 13) % 5 * 20 + rng() % 24);
                luminance[i] = float(colour[3 * i + 1]);
                if (std::abs(x - w / 2) <= sparse && std::abs(y - h / 2) <= sparse)
                    known[i] =
                        (x % 5 == 0 && y % 5 == 0) || (std::abs(x - w / 2) <= 6 && std::abs(y - h / 2) <= 6);
                forbidden[i] = x >= 250 && x < 262;
            }
        maps = FillMaps{w, h, colour.data(), known.data(), forbidden.data(), luminance.data()};
    }
};

struct SearchCase
{
    const char* name;
    int sparse; // half-side of the sparse square around the target
    int radius;
    bool levinten;
};

void PrintTo(const SearchCase& c, std::ostream* os)
{
    *os << c.name;
}

class SearchThreadCounts : public ::testing::TestWithParam<SearchCase>
{
};

// How a search of searchOneByOne went: whether it ended at full radius
// before its count of candidates, and how often its draws ran out and fell
// back to a scan of the window.
struct SearchTrace
{
    bool fullRadius = false;
    int scans = 0;
};

// The search as one loop that draws a centre, measures it against the best
// so far and decides, one candidate after another: the order of draws and
// decisions every thread count must keep.
bool searchOneByOne(RandomSource& random, int r, int N, int R, PointT<int> t, const FillMaps& m,
                    bool levinten, PointT<int>& source, float& gain, SearchTrace* trace = nullptr)
{
    auto usable = [&](int x, int y) {
        const std::size_t i = std::size_t(y) * m.width + x;
        return m.known[i] && !m.forbidden[i];
    };
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    long long maxTries = 0;
    auto window = [&] {
        x0 = std::max(0, t.x - r), y0 = std::max(0, t.y - r);
        x1 = std::min(m.width - 1, t.x + r), y1 = std::min(m.height - 1, t.y + r);
        maxTries = (long long)(x1 - x0 + 1) * (y1 - y0 + 1) / 4;
    };
    window();
    const float Lt = m.luminance[std::size_t(t.y) * m.width + t.x];
    int accepted = 0, best = 2147483646;
    long long fails = 0;
    while (accepted < N) {
        long long tries = 0;
        const unsigned w = unsigned(x1 - x0 + 1), h = unsigned(y1 - y0 + 1);
        PointT<int> c;
        bool valid = false;
        for (;;) {
            c.x = x0 + int(random() % w);
            c.y = y0 + int(random() % h);
            ++fails;
            if ((valid = usable(c.x, c.y))) break;
            if (++tries > maxTries) break;
        }
        if (!valid) {
            if (trace) ++trace->scans;
            std::vector<PointT<int>> list;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (usable(x, y)) list.emplace_back(x, y);
            if (!list.empty()) {
                c = list[random() % list.size()];
                valid = true;
            }
        }
        if (valid) {
            const float Lc = m.luminance[std::size_t(c.y) * m.width + c.x];
            const float g = levinten && Lc > 0.0f ? Lt / Lc : 1.0f;
            const int d = levinten ? patchDistanceGain(R, t, c, m, best, g) : patchDistance(R, t, c, m, best);
            if (d != NoDistance) {
                ++accepted;
                fails = 0;
                if (d < best) {
                    best = d;
                    source = c;
                    gain = g;
                }
            }
        }
        if (fails > maxTries) {
            if (r >= m.width && r >= m.height) {
                if (trace) trace->fullRadius = true;
                return accepted > 0;
            }
            r *= 2;
            window();
        }
    }
    return true;
}

TEST_P(SearchThreadCounts, SameDrawsResultAndGeneratorState)
{
    const SearchCase& c = GetParam();
    const SearchMaps m(c.sparse);
    const PointT<int> target(m.w / 2, m.h / 2);
    RandomSource one(5);
    PointT<int> oneSource(-1, -1);
    float oneGain = 0.0f;
    // Windows of 13 x 13: enough work for the candidates to be measured side by side.
    const bool oneFound =
        searchOneByOne(one, c.radius, 500, 6, target, m.maps, c.levinten, oneSource, oneGain);
    ASSERT_TRUE(oneFound);
    for (int threads : {1, 2, 8}) {
        RandomSource many(5);
        PointT<int> source(-1, -1);
        float gain = 0.0f;
        EXPECT_EQ(searchSource(many, c.radius, 500, 6, target, m.maps, c.levinten, source, gain, threads),
                  oneFound);
        EXPECT_EQ(source.x, oneSource.x) << threads << " threads";
        EXPECT_EQ(source.y, oneSource.y) << threads << " threads";
        EXPECT_EQ(gain, oneGain) << threads << " threads";
        EXPECT_TRUE(many == one) << threads << " threads: the generator is elsewhere in its sequence";
    }
}

INSTANTIATE_TEST_SUITE_P(
    FillThreads, SearchThreadCounts,
    ::testing::Values(
        // Windows complete almost everywhere.
        SearchCase{"Open", 0, 100, false}, SearchCase{"OpenBrightnessMatched", 0, 100, true},
        // Centres found near the target whose windows are never complete: their
        // failed tries double the radius in the middle of a batch of draws.
        SearchCase{"SparseNearTarget", 60, 20, false}, SearchCase{"SparseBrightnessMatched", 60, 20, true}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// Random maps of every density, with forbidden pixels, random targets,
// radii, window and candidate counts: among them searches that never fill
// their count and end at full radius, searches whose draws run out and fall
// back to a scan of the window, and searches that find nothing.
TEST(FillThreads, SearchOnRandomMapsDrawsAsOneByOne)
{
    std::mt19937 rng(17);
    int fullRadius = 0, runOut = 0, none = 0;
    for (int round = 0; round < 240; ++round) {
        const int w = 8 + int(rng() % 150), h = 8 + int(rng() % 150);
        const double density = std::pow(double(rng() % 1000) / 1000.0, 2.0);
        const double forbiddenShare = rng() % 3 == 0 ? double(rng() % 300) / 1000.0 : 0.0;
        std::vector<unsigned char> colour(std::size_t(w) * h * 3), known(std::size_t(w) * h),
            forbidden(std::size_t(w) * h);
        std::vector<float> luminance(std::size_t(w) * h);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (std::size_t i = 0; i < known.size(); ++i) {
            for (int c = 0; c < 3; ++c)
                colour[3 * i + c] = static_cast<unsigned char>(rng() % 256);
            luminance[i] = float(colour[3 * i + 1]);
            known[i] = unit(rng) < density;
            forbidden[i] = unit(rng) < forbiddenShare;
        }
        const FillMaps maps{w, h, colour.data(), known.data(), forbidden.data(), luminance.data()};
        const PointT<int> target(int(rng() % unsigned(w)), int(rng() % unsigned(h)));
        const int radius = 1 + int(rng() % 60);
        const int N = std::vector<int>{1, 7, 60, 500}[rng() % 4];
        const int R = 1 + int(rng() % 6);
        const bool levinten = rng() % 2;
        const unsigned seed = unsigned(rng());

        RandomSource one(seed);
        PointT<int> oneSource(-1, -1);
        float oneGain = 0.0f;
        SearchTrace trace;
        const bool oneFound =
            searchOneByOne(one, radius, N, R, target, maps, levinten, oneSource, oneGain, &trace);
        fullRadius += trace.fullRadius && oneFound;
        runOut += trace.scans > 0;
        none += !oneFound;
        for (int threads : {1, 2, 8}) {
            RandomSource many(seed);
            PointT<int> source(-1, -1);
            float gain = 0.0f;
            const bool found =
                searchSource(many, radius, N, R, target, maps, levinten, source, gain, threads);
            ASSERT_EQ(found, oneFound) << "round " << round << ", " << threads << " threads";
            if (found) {
                EXPECT_EQ(source.x, oneSource.x) << "round " << round << ", " << threads << " threads";
                EXPECT_EQ(source.y, oneSource.y) << "round " << round << ", " << threads << " threads";
                EXPECT_EQ(gain, oneGain) << "round " << round << ", " << threads << " threads";
            }
            EXPECT_TRUE(many == one) << "round " << round << ", " << threads
                                     << " threads: the generator is elsewhere in its sequence";
        }
    }
    EXPECT_GT(fullRadius, 0);
    EXPECT_GT(runOut, 0);
    EXPECT_GT(none, 0);
}

// Counts the steps the fill reports, from the fill's thread.
class CountingProgress : public ProgressData
{
public:
    std::atomic<int> steps{0};
    void addStep(int n) override
    {
        ProgressData::addStep(n);
        steps.fetch_add(n);
    }
};

// Runs fill on a thread of its own and sets the stop flag once it has
// reported a step: fill returns false and no worker goes on.
void expectStopEnds(CountingProgress& progress, const std::function<bool()>& fill)
{
    std::atomic<bool> finished{false};
    bool result = true;
    std::thread thread([&] {
        result = fill();
        finished = true;
    });
    // The setup of a large work area takes a while on a loaded machine.
    const bool started = eventually([&] { return progress.steps.load() > 0 || finished.load(); }, 60);
    progress.stop = true;
    const bool ended = eventually([&] { return finished.load(); });
    thread.join();
    ASSERT_TRUE(started);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(result);
    EXPECT_TRUE(eventually([] { return WorkerPool::shared().busyWorkers() == 0; }));
}

// A 3000 x 3000 fill of one wide area at full scale, stopped once its patches
// have begun: the fill returns false, writes nothing and no worker goes on.
TEST(FillThreads, StopEndsTheFillAndItsWorkers)
{
    const int w = 3000, h = 3000;
    const Picture picture = markedPicture(w, h);
    LarkfenEngineData filter;
    filter.workPlane = picture.plane;
    filter.strokeMap = picture.map;
    const RectT<int> area(600, 600, 2400, 2400);
    std::vector<unsigned char> processed(std::size_t(area.width()) * area.height(), StrokeProcessed);
    setData(filter.strokeMap, area, processed.data(), unsigned(area.width()));
    filter.coarsening = false;
    filter.fillThreads = 8;
    CountingProgress progress;
    expectStopEnds(progress, [&] {
        RandomSource random(3);
        return LarkfenCore(&filter, StrokeProcessed, area, &progress, random);
    });
    std::vector<std::uint8_t> before(std::size_t(w) * h * 3), after(before.size());
    getData(picture.plane, picture.plane.bounds(), before.data(), unsigned(3 * w), rgb8());
    getData(filter.workPlane, filter.workPlane.bounds(), after.data(), unsigned(3 * w), rgb8());
    EXPECT_TRUE(before == after) << "a stopped batch fill writes nothing back";
}

// A stroke map of w x h with the given rectangles marked for Run, labelled
// one by one, and one group per rectangle.
struct Plan
{
    LarkfenEngineData filter;
    DataChannel labels;
    std::vector<RunGroup> groups;

    Plan(int w, int h, const std::vector<RectT<int>>& marks)
    {
        filter.strokeMap = DataChannel(SizeT<int>(w, h), ChannelTypeUInt8);
        labels = DataChannel(SizeT<int>(w, h), 4); // 32-bit labels, as the area labelling makes them
        std::vector<std::int32_t> l(std::size_t(w) * h, 0);
        for (std::size_t k = 0; k < marks.size(); ++k) {
            const RectT<int>& r = marks[k];
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    l[std::size_t(y) * w + x] = int(k) + 1;
            groups.push_back(RunGroup{r, {int(k) + 1}});
        }
        setData(labels, labels.bounds(), l.data(), unsigned(4 * w));
    }
};

bool waitsFor(const RunPlan& plan, std::size_t a, std::size_t b)
{
    const std::vector<std::size_t>& after = plan.after[a];
    return std::find(after.begin(), after.end(), b) != after.end();
}

// Default options: a margin of 2 x 100 + W x 3 around each group's marks.
// A and B lie 150 pixels apart; C lies 1000 pixels from both; D lies inside
// the bounds of the long diagonal E but far from its pixels, so only E's
// work area holds a mark of D.
TEST(FillThreads, GroupsThatTouchKeepAnOrder)
{
    const int w = 3000, h = 3000;
    std::vector<RectT<int>> marks = {RectT<int>(100, 100, 110, 110), RectT<int>(260, 100, 270, 110),
                                     RectT<int>(1300, 1300, 1310, 1310), RectT<int>(2700, 1700, 2704, 1704)};
    Plan p(w, h, marks);
    // E: a diagonal scratch from (2000, 1600) to (2999, 2599), one label.
    std::vector<std::int32_t> l(std::size_t(w) * h);
    getData(p.labels, p.labels.bounds(), l.data(), unsigned(4 * w));
    for (int k = 0; k < 1000; ++k)
        for (int d = 0; d < 3; ++d)
            l[std::size_t(1600 + k) * w + std::size_t(std::min(w - 1, 2000 + k + d))] = 5;
    setData(p.labels, p.labels.bounds(), l.data(), unsigned(4 * w));
    p.groups.push_back(RunGroup{RectT<int>(1984, 1600, 3000, 2624), {5}});
    const RunPlan plan = planRunGroups(p.filter, p.labels, p.groups);
    ASSERT_EQ(plan.order.size(), 5u);
    EXPECT_TRUE(waitsFor(plan, 0, 1) != waitsFor(plan, 1, 0)) << "A and B touch: one waits for the other";
    EXPECT_TRUE(plan.after[2].empty()) << "C touches nothing";
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_FALSE(waitsFor(plan, k, 2));
    EXPECT_TRUE(waitsFor(plan, 3, 4) != waitsFor(plan, 4, 3)) << "E's work area holds D";
    EXPECT_TRUE(plan.after[4].empty()) << "the costliest group waits for nothing";
    EXPECT_EQ(plan.marks[4], 3000 - 3 - 0) << "E's marked pixels, cut at the right edge";

    // A group over the whole picture (without pixels of its own) makes the
    // plan read the labels of the whole picture rather than of each group's
    // rectangle: the same marks and touches among A to E.
    p.groups.push_back(RunGroup{RectT<int>(0, 0, w, h), {6}});
    const RunPlan whole = planRunGroups(p.filter, p.labels, p.groups);
    ASSERT_EQ(whole.order.size(), 6u);
    for (std::size_t a = 0; a < 5; ++a) {
        EXPECT_EQ(whole.marks[a], plan.marks[a]) << a;
        for (std::size_t b = 0; b < 5; ++b)
            EXPECT_EQ(waitsFor(whole, a, b) || waitsFor(whole, b, a),
                      waitsFor(plan, a, b) || waitsFor(plan, b, a))
                << a << " and " << b;
    }
}

// A Run with a group walled in by excluded strokes fails with the fill's
// message whatever the threads, and the groups side by side stop with it.
TEST(FillThreads, RunWithABlockedGroupFails)
{
    Picture picture = markedPicture(1200, 1200);
    const int w = 1200;
    std::vector<unsigned char> map(std::size_t(w) * w);
    getData(picture.map, picture.map.bounds(), map.data(), unsigned(w));
    // The work area around the walled-in mark holds no free pixel.
    for (int y = 700; y < 1200; ++y)
        for (int x = 700; x < 1200; ++x)
            map[std::size_t(y) * w + x] =
                x >= 1050 && x < 1060 && y >= 1050 && y < 1060 ? StrokeSelected : StrokeExcluded;
    setData(picture.map, picture.map.bounds(), map.data(), unsigned(w));
    for (int threads : {1, 8}) {
        LarkfenEngineData filter;
        filter.workPlane = picture.plane;
        filter.strokeMap = picture.map;
        filter.fillThreads = threads;
        RandomSource random(7);
        EXPECT_FALSE(fillSelectedAreas(filter, random)) << threads << " threads";
        EXPECT_EQ(filter.errorText,
                  QString("Can not find a suitable patch, the boundary is blocked by a forbidden stroke"))
            << threads << " threads";
        EXPECT_TRUE(eventually([] { return WorkerPool::shared().busyWorkers() == 0; }));
    }
}

// A Run of many groups at 3000 x 3000 on eight threads, stopped once its
// fills have begun: it returns false and no worker goes on.
TEST(FillThreads, StopEndsARunAndItsWorkers)
{
    const Picture picture = markedPicture(3000, 3000);
    LarkfenEngineData filter;
    filter.workPlane = picture.plane;
    filter.strokeMap = picture.map;
    filter.coarsening = false;
    filter.fillThreads = 8;
    CountingProgress progress;
    expectStopEnds(progress, [&] {
        RandomSource random(3);
        return fillSelectedAreas(filter, random, nullptr, &progress);
    });
}

// Idle threads take bands of a posted step: every band runs once, whoever
// takes it, and the first exception of a band comes out of run.
TEST(FillThreads, BandHelpersRunEveryBandOnce)
{
    std::mutex lock;
    std::condition_variable wake;
    BandHelpers helpers([&] {
        const std::lock_guard<std::mutex> hold(lock);
        wake.notify_all();
    });
    std::atomic<bool> quit{false};
    std::vector<std::thread> idle;
    for (int k = 0; k < 3; ++k)
        idle.emplace_back([&] {
            while (!quit.load()) {
                while (helpers.helpOnce())
                    ;
                std::unique_lock<std::mutex> hold(lock);
                wake.wait_for(hold, std::chrono::milliseconds(5),
                              [&] { return quit.load() || helpers.pending(); });
            }
        });
    for (int round = 0; round < 50; ++round) {
        std::vector<std::atomic<int>> runs(200);
        helpers.run(200, [&](int band) {
            runs[std::size_t(band)].fetch_add(1);
            std::this_thread::yield();
        });
        for (std::size_t b = 0; b < runs.size(); ++b)
            ASSERT_EQ(runs[b].load(), 1) << "band " << b << ", round " << round;
    }
    EXPECT_THROW(helpers.run(64,
                             [](int band) {
                                 if (band == 40) throw std::runtime_error("band 40");
                             }),
                 std::runtime_error);
    quit = true;
    {
        const std::lock_guard<std::mutex> hold(lock);
        wake.notify_all();
    }
    for (std::thread& t : idle)
        t.join();
    EXPECT_FALSE(helpers.pending());
}

} // namespace
