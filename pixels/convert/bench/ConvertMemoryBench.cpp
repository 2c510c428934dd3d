// Whole-tile conversions (64 x 64 elements) for the pairs the store meets most,
// against a memcpy of the destination's bytes.
#include "pixels/convert/ConvertMemory.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Qorva::DataStorage;

namespace {

// A full run covers 256 tiles of 4096 elements, 1048576 conversions per iteration; with the
// variable set, 4 tiles give a quick run of 16384.
int tiles()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") ? 4 : 256;
}

// The complement turns -1, -2, -3 and -4 into shifts of 0, 1, 2 and 3, hence 1, 2, 4 and 8 bytes.
// A positive type would make the shift negative, so opaque types can't be passed.
int sizeOf(int type)
{
    return 1 << ~type;
}

void BM_Convert(benchmark::State& state)
{
    const int dstType = int(state.range(0)), srcType = int(state.range(1));
    const int n = 4096 * tiles();
    std::vector<unsigned char> src(size_t(n) * sizeOf(srcType)), dst(size_t(n) * sizeOf(dstType));
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<unsigned char>(i * 13);
    if (srcType == -3) { // keep float samples in the nominal range
        float* f = reinterpret_cast<float*>(src.data());
        for (int i = 0; i < n; ++i)
            f[i] = float(i % 1000) / 999.f;
    }
    for (auto _ : state) {
        // One call per tile keeps the cost of checking the types and choosing the kernel in the
        // measured time.
        for (int t = 0; t < tiles(); ++t)
            convertMemory(dst.data() + size_t(t) * 4096 * sizeOf(dstType),
                          src.data() + size_t(t) * 4096 * sizeOf(srcType), dstType, srcType, 4096);
        // Makes the compiler treat the written bytes as observed, so it can't drop the
        // conversions.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(n));
}

void BM_Memcpy(benchmark::State& state)
{
    const int bytes = int(state.range(0));
    const int n = 4096 * tiles();
    std::vector<unsigned char> src(size_t(n) * bytes, 3), dst(size_t(n) * bytes);
    for (auto _ : state) {
        for (int t = 0; t < tiles(); ++t)
            std::memcpy(dst.data() + size_t(t) * 4096 * bytes, src.data() + size_t(t) * 4096 * bytes,
                        size_t(4096) * bytes);
        benchmark::ClobberMemory();
    }
    // Counts elements, not bytes, so the rate can be set directly against that of BM_Convert.
    state.SetItemsProcessed(state.iterations() * int64_t(n));
}

} // namespace

// Arguments: destination type, source type.
BENCHMARK(BM_Convert)
    ->Args({-2, -1})
    ->Args({-1, -2})
    ->Args({-3, -1})
    ->Args({-1, -3})
    ->Args({-2, -3})
    ->Args({-3, -2})
    ->Args({-1, -1});
// Arguments: bytes per element of the destination.
BENCHMARK(BM_Memcpy)->Arg(1)->Arg(2)->Arg(4);

BENCHMARK_MAIN();
