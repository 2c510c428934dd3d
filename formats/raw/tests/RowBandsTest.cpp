// The bands the development steps run on threads: their layout, each band
// once, the progress counted on the caller's thread, failures and a stop
// request; and a banded demosaic that equals demosaicing a window alone.
#include "formats/raw/RowBands.h"
#include "formats/core/CameraSensor.h"
#include "formats/raw/tests/PlaneFixture.h"
#include "formats/stream/FileFormatError.h"

#include "pixels/core/ProgressData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

using namespace Qorva::Document::FileFormat;
using namespace RawTest;

namespace {

// Counts steps and sets the stop flag once `steps` have been counted.
class CountingProgress : public ProgressData
{
public:
    explicit CountingProgress(int stopAfter = -1) : m_stopAfter(stopAfter) {}
    void incStep() override
    {
        ProgressData::incStep();
        if (std::this_thread::get_id() != m_caller) ++otherThreads;
        if (++steps == m_stopAfter) stop = true;
    }
    int steps = 0;
    int otherThreads = 0;

private:
    int m_stopAfter;
    std::thread::id m_caller = std::this_thread::get_id();
};

} // namespace

TEST(RowBands, BandsOfWholeTileRowsCoverThePlaneOnceWithOneStepARow)
{
    const std::pair<int, int> cases[] = {{1, 4}, {64, 4}, {65, 4}, {300, 4}, {300, 1}, {4000, 8}, {4000, 0}};
    for (const auto& c : cases) {
        const int height = c.first;
        const RowBands bands(height, c.second);
        ASSERT_GE(bands.count(), 1);
        EXPECT_EQ(bands.top(0), 0);
        EXPECT_EQ(bands.bottom(bands.count() - 1), height);
        for (int b = 0; b < bands.count(); ++b) {
            EXPECT_EQ(bands.top(b) % 64, 0) << height;
            EXPECT_LT(bands.top(b), bands.bottom(b)) << height;
            if (b > 0) EXPECT_EQ(bands.top(b), bands.bottom(b - 1)) << height;
        }

        std::mutex mutex;
        std::vector<std::pair<int, int>> seen;
        CountingProgress progress;
        bands.run(&progress, [&](int top, int bottom, const RowBands::RowsDone& done) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                seen.emplace_back(top, bottom);
            }
            for (int y = top; y < bottom; ++y)
                done(1);
        });
        std::sort(seen.begin(), seen.end());
        ASSERT_EQ(int(seen.size()), bands.count()) << height;
        for (int b = 0; b < bands.count(); ++b)
            EXPECT_EQ(seen[std::size_t(b)], std::make_pair(bands.top(b), bands.bottom(b))) << height;
        EXPECT_EQ(progress.steps, height);
        EXPECT_EQ(progress.otherThreads, 0);
    }
}

TEST(RowBands, AFailingBandStopsTheRunAndItsExceptionComesOut)
{
    const RowBands bands(4000, 4);
    ASSERT_GT(bands.count(), 4);
    CountingProgress progress;
    EXPECT_THROW(bands.run(&progress,
                           [&](int top, int bottom, const RowBands::RowsDone& done) {
                               if (top == bands.top(2)) throw std::runtime_error("band");
                               done(bottom - top);
                           }),
                 std::runtime_error);
    EXPECT_LT(progress.steps, 4000);
}

TEST(RowBands, AStopRequestCancelsWithTheUsersMessage)
{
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
        EXPECT_EQ(progress.steps, 100);
    }
}

TEST(RowBands, BandedBayerDemosaicEqualsAWindowDemosaicedAlone)
{
    // Whatever the bands, a row depends only on the rows within five of it:
    // windows of one band each, starting on the pattern's period of eight
    // rows, give the rows of a tall plane across its band edges and in a
    // last band shorter than that reach.
    const int w = 37, h = 259;
    std::mt19937 rng(11);
    std::vector<unsigned short> noise(std::size_t(w) * h);
    for (unsigned short& n : noise)
        n = (unsigned short)(rng() % 60000);
    const QByteArray pattern("\x00\x01\x01\x02\x00\x01\x01\x02\x00\x01\x01\x02\x00\x01\x01\x02", 16);
    auto colour = [](int x, int y) { return (x & 1) + (y & 1); };
    auto mosaicRows = [&](int first, int last) {
        PixelPlane plane(rgb(), ChannelTypeUInt16, SizeT<int>(w, last - first));
        std::vector<unsigned short> v(std::size_t(w) * (last - first) * 3, 0);
        for (int y = first; y < last; ++y)
            for (int x = 0; x < w; ++x)
                v[(std::size_t(y - first) * w + x) * 3 + std::size_t(colour(x, y))] =
                    noise[std::size_t(y) * w + x];
        writePixels(plane, rgb(), v);
        return plane;
    };

    PixelPlane whole = mosaicRows(0, h);
    ASSERT_GT(RowBands(h).count(), 1);
    CameraSensor::DeMosaic(whole, pattern, nullptr);
    const auto all = readPixels(whole, rgb());

    struct Window
    {
        int first, last, from, to; // plane rows of the window; rows compared
    };
    for (const Window& c : {Window{40, 96, 48, 88}, Window{104, 168, 112, 160}, Window{216, 259, 224, 259}}) {
        PixelPlane window = mosaicRows(c.first, c.last);
        CameraSensor::DeMosaic(window, pattern, nullptr);
        const auto part = readPixels(window, rgb());
        for (int y = c.from; y < c.to; ++y)
            for (int x = 0; x < w * 3; ++x)
                ASSERT_EQ(all[std::size_t(y) * w * 3 + x], part[std::size_t(y - c.first) * w * 3 + x])
                    << "row " << y << " element " << x;
    }
}
