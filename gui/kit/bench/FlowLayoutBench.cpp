// Re-flowing the flow layout: the shell's top panel measures it for every
// width while the window is resized (heightForWidth, then setGeometry).
#include "gui/kit/FlowLayout.h"

#include <QSpacerItem>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void BM_FlowLayoutReflow(benchmark::State& state)
{
    const int items = std::getenv("LARKFEN_BENCH_SMOKE") ? 8 : static_cast<int>(state.range(0));
    Qorva::GUI::FlowLayout layout(/*margin=*/0, /*hSpacing=*/1, /*vSpacing=*/1);
    for (int i = 0; i < items; ++i)
        layout.addItem(new QSpacerItem(30 + i % 17, 24));
    int width = 300;
    for (auto _ : state) {
        width = width >= 1200 ? 300 : width + 7;
        const int height = layout.heightForWidth(width);
        layout.setGeometry(QRect(0, 0, width, height));
        benchmark::DoNotOptimize(height);
    }
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_FlowLayoutReflow)->Arg(16)->Arg(256);

} // namespace

BENCHMARK_MAIN();
