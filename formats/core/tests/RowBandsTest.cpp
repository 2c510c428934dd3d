// The bands that row-local work runs on threads: their layout, each band
// once, the progress counted on the caller's thread, failures and a stop
// request.
#include "formats/core/RowBands.h"
#include "formats/stream/FileFormatError.h"

#include "pixels/core/ProgressData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

using namespace Qorva::Document::FileFormat;
using Qorva::DataStorage::ProgressData;

namespace {

// Counts steps and sets the stop flag once `steps` have been counted.
class CountingProgress : public ProgressData
{
public:
    // The default of -1 never equals a count that starts at 0 and only grows, so such an object
    // never asks for a stop.
    explicit CountingProgress(int stopAfter = -1) : m_stopAfter(stopAfter) {}
    void incStep() override
    {
        ProgressData::incStep();
        if (std::this_thread::get_id() != m_caller) ++otherThreads;
        // The flag goes up within the step that reaches the limit, so that step itself is still
        // counted.
        if (++steps == m_stopAfter) stop = true;
    }
    // Hides the counter of the same name in ProgressData. A plain int is enough only while steps
    // arrive on one thread, which otherThreads checks.
    int steps = 0;
    int otherThreads = 0;

private:
    int m_stopAfter;
    // Set during construction, so it names the thread that creates the object; in these tests that
    // thread also calls run.
    std::thread::id m_caller = std::this_thread::get_id();
};

} // namespace

TEST(RowBands, BandsOfWholeTileRowsCoverThePlaneOnceWithOneStepARow)
{
    // Each pair is the height and the thread count. 65 is one row past a tile row, and a thread
    // count of 0 must give a valid layout too.
    const std::pair<int, int> cases[] = {{1, 4}, {64, 4}, {65, 4}, {300, 4}, {300, 1}, {4000, 8}, {4000, 0}};
    for (const auto& c : cases) {
        const int height = c.first;
        const RowBands bands(height, c.second);
        ASSERT_GE(bands.count(), 1);
        EXPECT_EQ(bands.top(0), 0);
        EXPECT_EQ(bands.bottom(bands.count() - 1), height);
        for (int b = 0; b < bands.count(); ++b) {
            // Tile rows are 64 high, so no two bands share a tile. Only the plane's bottom edge
            // may lie off that grid, as with height 65.
            EXPECT_EQ(bands.top(b) % 64, 0) << height;
            EXPECT_LT(bands.top(b), bands.bottom(b)) << height;
            if (b > 0) {
                EXPECT_EQ(bands.top(b), bands.bottom(b - 1)) << height;
            }
        }

        std::mutex mutex;
        std::vector<std::pair<int, int>> seen;
        CountingProgress progress;
        bands.run(&progress, [&](int top, int bottom, const RowBands::RowsDone& done) {
            {
                // The callback may run on several threads at once, so the shared list needs the
                // lock.
                std::lock_guard<std::mutex> lock(mutex);
                seen.emplace_back(top, bottom);
            }
            for (int y = top; y < bottom; ++y)
                done(1);
        });
        // Bands finish in no fixed order; sorting by top makes them comparable with the layout.
        std::sort(seen.begin(), seen.end());
        // An equal count together with the pairwise comparison rules out a band run twice or left
        // out, and stopping here keeps the indexing below in range.
        ASSERT_EQ(int(seen.size()), bands.count()) << height;
        for (int b = 0; b < bands.count(); ++b)
            EXPECT_EQ(seen[std::size_t(b)], std::make_pair(bands.top(b), bands.bottom(b))) << height;
        EXPECT_EQ(progress.steps, height);
        EXPECT_EQ(progress.otherThreads, 0);
    }
}

TEST(RowBands, BandsOfTallerUnitsKeepEachUnitWhole)
{
    // {height, unit, threads}: units of 4 and 3 tile rows, one taller than
    // the plane, and one that is no multiple of the tile side (rounded up).
    const int cases[][3] = {{4000, 256, 8}, {4000, 192, 0}, {300, 1000, 4}, {1000, 100, 4}};
    for (const auto& c : cases) {
        // Rounds the unit up to whole tiles: 100 becomes (100 + 63) / 64 * 64 = 128, and 256 stays
        // 256.
        const int height = c[0], unit = (c[1] + 63) / 64 * 64;
        const RowBands bands(height, c[2], c[1]);
        ASSERT_GE(bands.count(), 1);
        EXPECT_EQ(bands.bottom(bands.count() - 1), height) << c[1];
        for (int b = 0; b < bands.count(); ++b) {
            EXPECT_EQ(bands.top(b) % unit, 0) << c[1];
            if (b > 0) {
                EXPECT_EQ(bands.top(b), bands.bottom(b - 1)) << c[1];
            }
        }
        // Guards against a layout that keeps units whole by never splitting. Height 1000 holds
        // more than four units of 128 and must split; 300 with units of 1024 need not.
        if (height >= 4 * unit) {
            EXPECT_GT(bands.count(), 1) << c[1];
        }
    }
}

TEST(RowBands, AFailingBandStopsTheRunAndItsExceptionComesOut)
{
    const RowBands bands(4000, 4);
    // Makes sure the band that throws exists and has others after it.
    ASSERT_GT(bands.count(), 4);
    CountingProgress progress;
    EXPECT_THROW(bands.run(&progress,
                           [&](int top, int bottom, const RowBands::RowsDone& done) {
                               if (top == bands.top(2)) throw std::runtime_error("band");
                               done(bottom - top);
                           }),
                 std::runtime_error);
    // The failing band throws before reporting its rows, so the count falls short even if each of
    // the others finishes.
    EXPECT_LT(progress.steps, 4000);
}

TEST(RowBands, AStopRequestCancelsWithTheUsersMessage)
{
    // One thread and several must cancel in the same way.
    for (int threads : {1, 4}) {
        const RowBands bands(4000, threads);
        CountingProgress progress(100);
        try {
            bands.run(&progress, [&](int top, int bottom, const RowBands::RowsDone& done) {
                for (int y = top; y < bottom; ++y)
                    done(1);
            });
            FAIL() << "no cancellation with " << threads << " threads";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.Message(), "Canceled by user");
        }
        // The flag goes up in step 100, and no row reported after that may be passed on, however
        // many are already done on other threads.
        EXPECT_EQ(progress.steps, 100);
    }
}
