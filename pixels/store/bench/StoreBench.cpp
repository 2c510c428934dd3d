// Speed of the tile store against the primitives it stands on: copies against
// memcpy, sharing against one atomic increment per tile, swapping against raw
// positioned block I/O.
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/SwapFile.h"
#include "pixels/store/TileDataAllocator.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

// Times store operations next to plain memory, atomic and file primitives that do comparable work,
// so that their rates can be set side by side. Channels and buffers are prepared before each timed
// loop, and the rate is reported in bytes or in tiles to match the yardstick. Smoke mode shrinks
// the data so that a run only shows that the code works. The eviction benchmark also changes the
// allocator's process-wide limit and must raise it again at its end.
bool smoke()
{
    const char* v = std::getenv("LARKFEN_BENCH_SMOKE");
    return v && std::strcmp(v, "1") == 0;
}

// 8192 x 8192, or 512 x 512 when CTest runs the benchmark once.
int side()
{
    return smoke() ? 512 : 8192;
}

// Writes one row of tiles at a time. Neighbouring bytes differ by 31 modulo 256, so no tile is of
// one value, and seeds 0 and 1 give channels that differ in every byte. The height must be a
// multiple of 64, as each strip is passed as 64 full rows.
void fillPattern(DataChannel& c, int seed)
{
    std::vector<unsigned char> strip(static_cast<std::size_t>(c.width()) * 64);
    for (int top = 0; top < c.height(); top += 64) {
        for (std::size_t k = 0; k < strip.size(); ++k)
            strip[k] = static_cast<unsigned char>(k * 31 + top + seed);
        setData(c, RectT<int>(0, top, c.width(), top + 64), strip.data(),
                static_cast<unsigned int>(c.width()));
    }
}

void BM_MemcpySameBytes(benchmark::State& state)
{
    const std::size_t bytes = static_cast<std::size_t>(side()) * side();
    // Filling both vectors touches their memory before the timing starts.
    std::vector<unsigned char> a(bytes, 1), b(bytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

void BM_UnalignedChannelCopy(benchmark::State& state)
{
    const int n = side();
    DataChannel source(SizeT<int>(n, n), ChannelTypeUInt8);
    fillPattern(source, 0);
    DataChannel dest(SizeT<int>(n, n), ChannelTypeUInt8);
    fillPattern(dest, 1);
    for (auto _ : state)
        dest.copy(source, source.bounds(), PointT<int>(1, 1));
    // Moved by one pixel, the last source row and column fall outside the target, so 8191 x 8191
    // bytes are copied at full size. The shift also puts the tile grids out of step, which rules
    // out sharing whole tiles.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * static_cast<int64_t>(n - 1) * (n - 1)));
}
BENCHMARK(BM_UnalignedChannelCopy)->Unit(benchmark::kMillisecond);

// The yardstick of sharing: one atomic increment per tile.
void BM_AtomicIncrementPerTile(benchmark::State& state)
{
    // 128 x 128 = 16384 counters at full size, 64 in smoke mode, the same as the tile count of the
    // channels below.
    const int tiles = (side() / 64) * (side() / 64);
    std::unique_ptr<std::atomic<int>[]> counters(new std::atomic<int>[tiles]);
    for (int i = 0; i < tiles; ++i)
        counters[i] = 0;
    for (auto _ : state) {
        for (int i = 0; i < tiles; ++i)
            counters[i].fetch_add(1, std::memory_order_relaxed);
        // Makes the compiler assume that the counters are read, so the increments cannot be
        // dropped or merged across iterations.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * tiles);
}
BENCHMARK(BM_AtomicIncrementPerTile)->Unit(benchmark::kMicrosecond);

void BM_AlignedChannelCopy(benchmark::State& state)
{
    const int n = side();
    DataChannel a(SizeT<int>(n, n), ChannelTypeUInt8), b(SizeT<int>(n, n), ChannelTypeUInt8);
    fillPattern(a, 0);
    fillPattern(b, 1);
    // Starts with the tiles of `a`, so the first copy has to come from `b` to change anything.
    DataChannel dest(a);
    bool fromA = false;
    // Every tile changes each time: the copy alternates between two sources.
    for (auto _ : state) {
        dest.copy(fromA ? a : b, dest.bounds(), PointT<int>(0, 0));
        fromA = !fromA;
    }
    state.SetItemsProcessed(state.iterations() * dest.tileCount());
}
BENCHMARK(BM_AlignedChannelCopy)->Unit(benchmark::kMicrosecond);

void BM_WholeTileFill(benchmark::State& state)
{
    const int n = side();
    DataChannel c(SizeT<int>(n, n), ChannelTypeUInt8);
    unsigned char value = 1;
    for (auto _ : state) {
        c.fillRect(c.bounds(), &value);
        // Alternates between 1 and 2. Filling with the value a tile already holds would keep its
        // descriptor and measure less work.
        value = static_cast<unsigned char>(3 - value);
    }
    state.SetItemsProcessed(state.iterations() * c.tileCount());
}
BENCHMARK(BM_WholeTileFill)->Unit(benchmark::kMicrosecond);

void BM_ChannelCopyConstruction(benchmark::State& state)
{
    const int n = side();
    DataChannel source(SizeT<int>(n, n), ChannelTypeUInt8);
    fillPattern(source, 0);
    for (auto _ : state) {
        // Destroyed at the end of each iteration, so the time covers dropping the tile references
        // as well as taking them.
        DataChannel copy(source);
        benchmark::DoNotOptimize(&copy);
    }
    state.SetItemsProcessed(state.iterations() * source.tileCount());
}
BENCHMARK(BM_ChannelCopyConstruction)->Unit(benchmark::kMicrosecond);

// Raw positioned I/O of the same number of 4 KiB blocks that the store moves.
void BM_RawBlockWriteRead(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray path = (dir.path() + QStringLiteral("/raw")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
    // 24576 blocks are 96 MiB, as much as the channel of BM_EvictAndRestore exceeds its limit by.
    const int blocks = smoke() ? 64 : 24576;
    std::vector<char> block(4096, 7);
    for (auto _ : state) {
        for (int b = 0; b < blocks; ++b) {
            block[0] = static_cast<char>(b);
            if (::pwrite(fd, block.data(), 4096, static_cast<off_t>(b + 1) * 4096) != 4096)
                state.SkipWithError("pwrite failed");
        }
        for (int b = 0; b < blocks; ++b) {
            if (::pread(fd, block.data(), 4096, static_cast<off_t>(b + 1) * 4096) != 4096)
                state.SkipWithError("pread failed");
        }
    }
    ::close(fd);
    // Each block counts twice, once written and once read.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(blocks) * 2 * 4096);
}
BENCHMARK(BM_RawBlockWriteRead)->Unit(benchmark::kMillisecond);

// A channel four times the limit (128 MiB at 32 MiB) changed and read back
// tile by tile: every pass evicts and restores most of it.
void BM_EvictAndRestore(benchmark::State& state)
{
    TileDataAllocator::setLimit(TileDataAllocator::MinChunks);
    // 8192 x 16384 bytes make 32768 tiles. The smoke height gives 2 MiB, which stays under the
    // limit, so that mode has to evict explicitly below.
    const int height = smoke() ? 256 : 16384;
    DataChannel c(SizeT<int>(8192, height), ChannelTypeUInt8);
    fillPattern(c, 0);
    SwapFile& swap = SwapFile::instance();
    // Read after the fill, so blocks swapped while preparing the channel are not counted.
    const auto before = swap.blocksWritten() + swap.blocksRead();
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < c.tileCount(); ++i) {
            DataChannel::TileReadWrite w(&c, i);
            // Flips one bit so that the tile really changes; the mask keeps the index within its
            // 4096 bytes however many rounds run.
            w.data()[round & 4095] ^= 1;
        }
        if (smoke()) TileDataAllocator::evictUnpinned();
        ++round;
    }
    // Counts the blocks that the swap file moved, not the bytes the loop touched, which makes the
    // rate comparable to the raw one.
    state.SetBytesProcessed(static_cast<int64_t>((swap.blocksWritten() + swap.blocksRead() - before) * 4096));
    // The limit outlives the channel, so benchmarks run afterwards would otherwise be held to the
    // small one.
    TileDataAllocator::setLimit(TileDataAllocator::MaxChunks);
}
BENCHMARK(BM_EvictAndRestore)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
