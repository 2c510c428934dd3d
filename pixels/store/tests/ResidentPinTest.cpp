// Pins of resident tiles take no lock: an eviction running against threads
// that pin must never let a pinner read a tile whose data are gone or not yet
// read back, nor evict a tile while it is pinned. Built also under
// ThreadSanitizer (LARKFEN_TSAN), which checks the pin protocol's ordering.
#include "pixels/store/DataChannel.h"
#include "pixels/store/SwapFile.h"
#include "pixels/store/TileDataAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

std::uint8_t expected(int tile, int i)
{
    return static_cast<std::uint8_t>(tile * 31 + i * 7 + (i >> 6));
}

// Number of sampled elements of the pinned tile that differ from the pattern.
int wrongElements(const DataChannel::TileReadOnly& r)
{
    int wrong = 0;
    for (int i = r.index() % 61; i < 4096; i += 61)
        wrong += r.data()[i] != expected(r.index(), i);
    return wrong;
}

TEST(ResidentPin, FourThreadsPinWhileAnotherEvictsEveryUnpinnedChunk)
{
    // 1024 tiles in 4 chunks; the evicting thread empties every unpinned chunk
    // again and again, so the pinners keep reading tiles back and pinning
    // tiles that other pinners brought back, in chunks about to be evicted.
    DataChannel c(SizeT<int>(64 * 32, 64 * 32), ChannelTypeUInt8);
    for (int t = 0; t < c.tileCount(); ++t) {
        DataChannel::TileReadWrite w(&c, t);
        for (int i = 0; i < 4096; ++i)
            w.data()[i] = expected(t, i);
    }
    // Every tile starts evicted, so the first pins read tiles back for sure.
    TileDataAllocator::evictUnpinned();
    const auto restoredBefore = SwapFile::instance().blocksRead();
    std::atomic<bool> stop{false};
    std::atomic<int> evicted{0};
    std::thread evictor([&] {
        while (!stop.load()) {
            evicted += TileDataAllocator::evictUnpinned();
            std::this_thread::yield();
        }
    });
    std::atomic<int> wrong{0};
    std::vector<std::thread> pinners;
    for (int k = 0; k < 4; ++k) {
        pinners.emplace_back([&, k] {
            std::mt19937 rng(static_cast<unsigned>(k + 1));
            // At least 3000 pins each, and on until the chunks were emptied
            // 50 times while the pinners ran.
            for (int n = 0; n < 3000 || (evicted.load() < 50 && n < 1000000); ++n) {
                // A small hot set: tiles are often resident when pinned.
                DataChannel::TileReadOnly r(&c, static_cast<int>(rng() % 96));
                wrong += wrongElements(r);
                // A second pin of a tile that the first keeps resident.
                DataChannel::TileReadOnly again(r);
                wrong += again.data()[4095] != expected(r.index(), 4095);
            }
        });
    }
    for (std::thread& t : pinners)
        t.join();
    stop = true;
    evictor.join();

    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(evicted.load(), 0);
    EXPECT_GT(SwapFile::instance().blocksRead(), restoredBefore) << "no tile was read back";
    for (int t = 0; t < c.tileCount(); ++t) {
        const TileDescriptor* d = c.pointer_by_number(t);
        ASSERT_EQ(d->readPins() + d->writePins(), 0) << t;
        DataChannel::TileReadOnly r(&c, t);
        ASSERT_EQ(wrongElements(r), 0) << t;
    }
}

} // namespace
