// Speed of the per-layer queries of a document version on a 1,000-layer
// tree (10 groups of 100 raster layers): the locks and visibility of every
// layer asked one by one, as a layers panel asks per row, each query walking
// the tree once; and 1,000 layers added one after another, each taking a new
// id. Both against one flat walk that visits every layer once.
#include "document/model/DocumentData.h"
#include "document/model/RasterLayer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document;

namespace {

bool smoke()
{
    const char* v = std::getenv("LARKFEN_BENCH_SMOKE");
    return v && std::strcmp(v, "1") == 0;
}

int groups()
{
    return smoke() ? 2 : 10;
}
int perGroup()
{
    return smoke() ? 10 : 100;
}

shared_ptr<DocumentData> buildDocument(std::vector<unsigned>& layerIds)
{
    shared_ptr<DocumentData> doc(new DocumentData);
    for (int g = 0; g < groups(); ++g) {
        shared_ptr<Layer> group(new LayerGroup);
        const unsigned groupId = doc.data()->internalAddLayer(group, 0, 0, InsertAfter);
        for (int k = 0; k < perGroup(); ++k) {
            RasterLayer* l = new RasterLayer;
            l->SetLayerLocks(k % 3 == 0 ? std::uint32_t(LockPosition) : 0u);
            l->SetCommonVisible(k % 5 != 0);
            shared_ptr<Layer> layer(l);
            layerIds.push_back(doc.data()->internalAddLayer(layer, groupId, 0, InsertAfter));
        }
    }
    return doc;
}

void BM_PerRowLocksAndVisibility(benchmark::State& state)
{
    std::vector<unsigned> ids;
    const shared_ptr<DocumentData> doc = buildDocument(ids);
    for (auto _ : state) {
        std::uint32_t locks = 0;
        int visible = 0;
        for (unsigned id : ids) {
            locks |= doc->TotalLayerLocks(id);
            visible += doc->IsLayerVisible(id);
        }
        benchmark::DoNotOptimize(locks);
        benchmark::DoNotOptimize(visible);
    }
    state.counters["layers"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_PerRowLocksAndVisibility)->Unit(benchmark::kMillisecond);

// Reads what a per-row query reads, visiting each layer once.
class FlatWalk : public LayerVisitor
{
public:
    FlatWalk() : LayerVisitor(true, true) {}
    void UnhandledVisit(const Layer* layer) override
    {
        locks |= layer->locks();
        visible += (layer->state() & StateVisible) ? 1 : 0;
    }
    std::uint32_t locks = 0;
    int visible = 0;
};

void BM_FlatWalk(benchmark::State& state)
{
    std::vector<unsigned> ids;
    const shared_ptr<DocumentData> doc = buildDocument(ids);
    for (auto _ : state) {
        FlatWalk walk;
        doc->root()->Accept(&walk);
        benchmark::DoNotOptimize(walk.locks);
        benchmark::DoNotOptimize(walk.visible);
    }
}
BENCHMARK(BM_FlatWalk)->Unit(benchmark::kMicrosecond);

void BM_AddLayersOneByOne(benchmark::State& state)
{
    const int count = groups() * perGroup();
    for (auto _ : state) {
        shared_ptr<DocumentData> doc(new DocumentData);
        for (int k = 0; k < count; ++k) {
            shared_ptr<Layer> layer(new RasterLayer);
            benchmark::DoNotOptimize(doc.data()->internalAddLayer(layer, 0, 0, InsertBefore));
        }
    }
    state.counters["layers"] = count;
}
BENCHMARK(BM_AddLayersOneByOne)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
