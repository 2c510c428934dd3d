// The store beyond its memory limit: a channel much larger than tile memory
// round-trips through the swap file, and threads write shared channels while
// chunks are evicted under them.
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/SwapFile.h"
#include "pixels/store/TileDataAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

class StoreUnderPressure : public ::testing::Test
{
protected:
    StoreUnderPressure() { TileDataAllocator::setLimit(TileDataAllocator::MinChunks); }
    ~StoreUnderPressure() override { TileDataAllocator::setLimit(TileDataAllocator::MaxChunks); }
};

unsigned char pattern(int x, int y)
{
    return static_cast<unsigned char>(x * 3 + y * 5 + (x >> 6) * 7 + (y >> 6) * 11 + ((x * y) >> 9));
}

void writeStrips(DataChannel& c)
{
    std::vector<unsigned char> strip(static_cast<std::size_t>(c.width()) * 64);
    for (int top = 0; top < c.height(); top += 64) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < c.width(); ++x)
                strip[static_cast<std::size_t>(y) * c.width() + x] = pattern(x, top + y);
        setData(c, RectT<int>(0, top, c.width(), top + 64), strip.data(),
                static_cast<unsigned int>(c.width()));
    }
}

// Number of elements that differ from the pattern.
long long readStrips(const DataChannel& c)
{
    std::vector<unsigned char> strip(static_cast<std::size_t>(c.width()) * 64);
    long long wrong = 0;
    for (int top = 0; top < c.height(); top += 64) {
        getData(c, RectT<int>(0, top, c.width(), top + 64), strip.data(),
                static_cast<unsigned int>(c.width()));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < c.width(); ++x)
                wrong += strip[static_cast<std::size_t>(y) * c.width() + x] != pattern(x, top + y);
    }
    return wrong;
}

TEST_F(StoreUnderPressure, ChannelTwiceTheLimitRoundTripsAndRereadingWritesNothing)
{
    // Limit 32 MiB, 8192 x 8192 8-bit channel (64 MiB): forces eviction.
    SwapFile& swap = SwapFile::instance();
    DataChannel c(SizeT<int>(8192, 8192), ChannelTypeUInt8);
    writeStrips(c);
    EXPECT_LE(TileDataAllocator::chunkCount(), TileDataAllocator::MinChunks);
    EXPECT_EQ(readStrips(c), 0);

    // Once every changed tile has its copy, reading again writes no block.
    TileDataAllocator::evictUnpinned();
    const auto written = swap.blocksWritten();
    const auto read = swap.blocksRead();
    EXPECT_EQ(readStrips(c), 0);
    EXPECT_EQ(swap.blocksWritten(), written);
    EXPECT_GE(swap.blocksRead() - read, 16384u);

    // Changing one tile rewrites that tile's block only, in place.
    const int i = 5000;
    const int chain = c.pointer_by_number(i)->swapBlock();
    ASSERT_GT(chain, 0);
    {
        DataChannel::TileReadWrite w(&c, i);
        w.data()[100] ^= 0x5A;
    }
    TileDataAllocator::evictUnpinned();
    EXPECT_EQ(swap.blocksWritten() - written, 1u);
    EXPECT_EQ(c.pointer_by_number(i)->swapBlock(), chain);
    const RectT<int> r = c.tileRect(i);
    EXPECT_EQ(c.getElementT<std::uint8_t>(PointT<int>(r.left + 36, r.top + 1)),
              pattern(r.left + 36, r.top + 1) ^ 0x5A);
}

TEST_F(StoreUnderPressure, FourThreadsWriteDisjointTilesOfSharedChannels)
{
    // Limit 32 MiB; a 16 MiB base shared by two copies that become private
    // tile by tile while four threads write them: 48 MiB in all.
    DataChannel base(SizeT<int>(4096, 4096), ChannelTypeUInt8);
    writeStrips(base);
    DataChannel first(base);
    DataChannel second(base);
    const auto written = SwapFile::instance().blocksWritten();
    const int tiles = base.tileCount();
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k) {
        threads.emplace_back([&, k] {
            for (int i = k; i < tiles; i += 4) {
                {
                    DataChannel::TileReadWrite w(&first, i);
                    w.data()[i % 4096] ^= 0xFF;
                }
                {
                    DataChannel::TileReadWrite w(&second, i, DataChannel::TileReadWrite::EagerMonotone);
                    w.data()[(i * 7) % 4096] ^= 0x0F;
                }
                // Readers of the shared base run alongside the writers.
                DataChannel::TileReadOnly r(&base, (i + 1) % tiles);
                EXPECT_TRUE(r.valid());
                (void)base.isTileMonotone((i + 2) % tiles);
                if (i % 256 == k) {
                    DataChannel copy(base);
                    EXPECT_EQ(copy.tileCount(), tiles);
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_GT(SwapFile::instance().blocksWritten(), written);
    EXPECT_EQ(readStrips(base), 0);
    for (int i = 0; i < tiles; ++i) {
        EXPECT_NE(first.pointer_by_number(i), base.pointer_by_number(i));
        const RectT<int> r = base.tileRect(i);
        const int x1 = r.left + (i % 4096) % 64, y1 = r.top + (i % 4096) / 64;
        ASSERT_EQ(first.getElementT<std::uint8_t>(PointT<int>(x1, y1)), pattern(x1, y1) ^ 0xFF) << i;
        const int x2 = r.left + ((i * 7) % 4096) % 64, y2 = r.top + ((i * 7) % 4096) / 64;
        ASSERT_EQ(second.getElementT<std::uint8_t>(PointT<int>(x2, y2)), pattern(x2, y2) ^ 0x0F) << i;
    }
}

} // namespace
