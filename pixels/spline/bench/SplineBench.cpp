// Building tone-curve tables: the editor redraws its curve on every drag step
// and the raw readers build 65536-entry tables per file.
#include "pixels/spline/SplineFunc.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

bool smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

void BM_SplineTable(benchmark::State& state)
{
    const int size = smoke() ? 256 : static_cast<int>(state.range(0));
    const std::vector<Qorva::Detail::PointT<float>> points{{0, 0},       {0.2f, 0.3f},  {0.45f, 0.5f},
                                                           {0.7f, 0.8f}, {0.9f, 0.93f}, {1, 1}};
    std::vector<unsigned short> table(static_cast<std::size_t>(size));
    for (auto _ : state) {
        Qorva::GUI::SplineFunc(points, table, size, 65536);
        benchmark::DoNotOptimize(table.data());
    }
    state.SetItemsProcessed(state.iterations() * size);
}
BENCHMARK(BM_SplineTable)->Arg(256)->Arg(65536);

} // namespace

BENCHMARK_MAIN();
