// Cost of emptying a metadata section key by key or subsection by
// subsection, each deletion followed by a lookup, as the undo history's purge
// and a reader's clean-up do: a deletion shifts the entries after it and
// leaves the rest of the index as it is, so a lookup after it costs what any
// lookup costs. Measured against the number of entries.
#include "document/metadata/MetaData.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

using namespace Qorva::Document;

namespace {

bool smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

std::vector<QByteArray> names(const char* prefix, int count)
{
    std::vector<QByteArray> list;
    list.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        list.push_back(prefix + QByteArray::number(i));
    return list;
}

// Deletes every key from the front, looking the next one up after each deletion.
void BM_DeleteThenFindValues(benchmark::State& state)
{
    const std::vector<QByteArray> keys = names("Unknown (", int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        MetaDataSection section("/TMP/IFD0");
        for (const QByteArray& key : keys)
            section.SetValue(key.constData(), 1);
        state.ResumeTiming();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            section.DeleteValue(keys[i].constData());
            if (i + 1 < keys.size()) benchmark::DoNotOptimize(section.GetValue(keys[i + 1].constData()));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same with subsections, deleted by path from the section's parent.
void BM_DeleteThenFindSections(benchmark::State& state)
{
    const std::vector<QByteArray> paths = names("/TMP/TOOL_", int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        MetaData tree;
        for (const QByteArray& path : paths)
            tree.rwGetSection(path.constData());
        state.ResumeTiming();
        for (std::size_t i = 0; i < paths.size(); ++i) {
            tree.DeleteSection(paths[i].constData());
            if (i + 1 < paths.size())
                benchmark::DoNotOptimize(tree.GetSection(paths[i + 1].constData()).get());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void sizes(benchmark::internal::Benchmark* b)
{
    if (smoke()) {
        b->Arg(1000);
        return;
    }
    b->Arg(1000)->Arg(10000)->Arg(100000);
}

BENCHMARK(BM_DeleteThenFindValues)->Apply(sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteThenFindSections)->Apply(sizes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
