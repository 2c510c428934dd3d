// Speed of the document model against the bounds it is held to: a write into
// one layer of a shared version (clone the version, descend copy-on-write,
// write one pixel) against one atomic increment per reference the path
// copies, and the opacity bounds of a large 8-bit alpha against a flat loop
// over one contiguous buffer of the same bytes.
#include "color/planes/PixelPlane.h"
#include "document/model/LayerGroup.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"
#include "pixels/store/TileDataAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <vector>

using namespace Qorva;
using namespace Qorva::Document;
using Qorva::DataStorage::ChannelAlpha;
using Qorva::DataStorage::DataChannel;
using Qorva::DataStorage::PixelPlane;

namespace {

bool smoke()
{
    const char* v = std::getenv("LARKFEN_BENCH_SMOKE");
    return v && std::strcmp(v, "1") == 0;
}

// A raster-like layer over a copy-on-write plane.
class PlaneLayer : public Layer
{
public:
    PlaneLayer() = default;
    PlaneLayer(const PlaneLayer&) = default;
    Scriptable* Clone() const override { return new PlaneLayer(*this); }
    eLayerType LayerType() const override { return LayerTypeRaster; }
    std::uint32_t LayerCaps() const override
    {
        return CapsAlphaWorkingChannel | CapsCarried02 | CapsCarried08;
    }
    void DoOpacityBounds(const RectT<int>* dirty = nullptr) const override
    {
        Layer::DoOpacityBounds(plane ? plane.constData()->channelReadOnly(ChannelAlpha) : nullptr, dirty);
    }
    const PixelPlane& RasterPlane() const override
    {
        return plane ? *plane.constData() : Layer::RasterPlane();
    }

    SharedPtr<PixelPlane> plane;
};

// groups == 0: a flat root of `layers` layers; else `groups` groups sharing them.
shared_ptr<LayerGroup> buildDocument(int groups, int layers)
{
    const DataStorage::ChannelSet rgba(4, DataStorage::ChannelRed, DataStorage::ChannelGreen,
                                       DataStorage::ChannelBlue, ChannelAlpha);
    shared_ptr<LayerGroup> root(new LayerGroup);
    const int groupCount = std::max(groups, 1);
    const int perGroup = layers / groupCount;
    unsigned id = 1;
    for (int g = 0; g < groupCount; ++g) {
        shared_ptr<LayerGroup> group;
        if (groups) {
            group = shared_ptr<LayerGroup>(new LayerGroup);
            group.data()->SetId(id++);
        }
        for (int k = 0; k < perGroup; ++k) {
            PlaneLayer* l = new PlaneLayer;
            l->SetId(id++);
            l->plane = SharedPtr<PixelPlane>(
                new PixelPlane(rgba, DataStorage::ChannelTypeUInt8, SizeT<int>(64, 64)));
            (groups ? group.data() : root.data())->AddChild(shared_ptr<Layer>(l), 0, InsertAfter);
        }
        if (groups) root.data()->AddChild(group, 0, InsertAfter);
    }
    return root;
}

// Clone the newest version, write one pixel of one nested layer's alpha, keep
// the last 200 versions alive.
void cloneAndWrite(benchmark::State& state, int groups)
{
    const int layers = smoke() ? 100 : 1000;
    const std::size_t held = smoke() ? 20 : 200;
    std::deque<shared_ptr<LayerGroup>> versions{buildDocument(groups, layers)};
    const unsigned firstLayerId = groups ? static_cast<unsigned>(groups) + 1 : 1;
    const unsigned stride = groups ? static_cast<unsigned>(layers / groups + 1) : 1;
    std::uint32_t n = 0;
    for (auto _ : state) {
        shared_ptr<LayerGroup> next = versions.back();
        // Spread over the groups: group g holds ids from 1 + g * stride on.
        const unsigned g = groups ? n % static_cast<unsigned>(groups) : 0;
        const unsigned id = groups ? 2 + g * stride + (n * 37) % static_cast<unsigned>(layers / groups)
                                   : firstLayerId + (n * 37) % static_cast<unsigned>(layers);
        PlaneLayer* layer = static_cast<PlaneLayer*>(next.data()->rwGetChild(id).data());
        const std::uint8_t value = static_cast<std::uint8_t>(n);
        const int x = static_cast<int>(n % 64), y = static_cast<int>((n / 64) % 64);
        layer->SetDirtyOpacityBounds();
        layer->plane.data()->channelReadWrite(ChannelAlpha)->fillRect(RectT<int>(x, y, x + 1, y + 1), &value);
        versions.push_back(std::move(next));
        if (versions.size() > held) {
            state.PauseTiming();
            versions.pop_front();
            state.ResumeTiming();
        }
        ++n;
    }
    state.counters["versions"] = static_cast<double>(versions.size());
}

void BM_CloneAndWriteNested(benchmark::State& state)
{
    cloneAndWrite(state, 10);
}
BENCHMARK(BM_CloneAndWriteNested)->Unit(benchmark::kMicrosecond);

void BM_CloneAndWriteFlat(benchmark::State& state)
{
    cloneAndWrite(state, 0);
}
BENCHMARK(BM_CloneAndWriteFlat)->Unit(benchmark::kMicrosecond);

// The physical bound: one atomic increment per reference the write copies
// (the root's children, the group's children, the layer's and plane's shared
// pointers and channels), given as the argument.
void BM_AtomicIncrementsPerPath(benchmark::State& state)
{
    std::vector<std::atomic<int>> counts(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        for (auto& c : counts)
            c.fetch_add(1, std::memory_order_relaxed);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AtomicIncrementsPerPath)->Arg(10 + 100 + 8)->Arg(1000 + 8)->Unit(benchmark::kMicrosecond);

int alphaSide()
{
    return smoke() ? 1000 : 10000; // 100 megapixels at full size
}

// Uniform tiles: zero everywhere but one block of whole constant tiles.
// Random content: every byte random (a quarter of them zero).
struct AlphaImage
{
    explicit AlphaImage(bool random)
    {
        DataStorage::TileDataAllocator::setLimit(DataStorage::TileDataAllocator::MaxChunks);
        const int s = alphaSide();
        channel = SharedPtr<DataChannel>(new DataChannel(SizeT<int>(s, s), DataStorage::ChannelTypeUInt8));
        bytes.assign(static_cast<std::size_t>(s) * s, 0);
        if (random) {
            std::mt19937 gen(7);
            for (auto& b : bytes) {
                const std::uint32_t r = gen();
                b = (r & 3) ? static_cast<std::uint8_t>(r >> 8) : 0;
            }
            DataStorage::setData(*channel.data(), RectT<int>(0, 0, s, s), bytes.data(),
                                 static_cast<unsigned>(s));
        } else {
            const RectT<int> block(s / 4 / 64 * 64, s / 3 / 64 * 64, s / 2 / 64 * 64, s * 2 / 3 / 64 * 64);
            const std::uint8_t v = 200;
            channel.data()->fillRect(block, &v);
            for (int y = block.top; y < block.bottom; ++y)
                std::memset(&bytes[static_cast<std::size_t>(y) * s + block.left], v,
                            static_cast<std::size_t>(block.width()));
        }
    }
    SharedPtr<DataChannel> channel;
    std::vector<std::uint8_t> bytes;
};

// The flat loop the tiled scan is held against, stopping at the first hit
// from each side as the tiled scan does: the first row with a non-zero byte
// from the top and from the bottom, then, over the rows between, only the
// columns left of the leftmost hit and right of the rightmost so far, until
// both reach the edges.
RectT<int> flatBounds(const std::vector<std::uint8_t>& bytes, int side)
{
    auto row = [&](int y) { return &bytes[static_cast<std::size_t>(y) * side]; };
    auto rowHasContent = [&](int y) {
        const std::uint8_t* r = row(y);
        for (int x = 0; x < side; ++x)
            if (r[x]) return true;
        return false;
    };
    int top = 0;
    while (top < side && !rowHasContent(top))
        ++top;
    if (top == side) return RectT<int>(side, side, 0, 0);
    int bottom = side;
    while (!rowHasContent(bottom - 1))
        --bottom;
    int left = side, right = 0;
    for (int y = top; y < bottom && (left > 0 || right < side); ++y) {
        const std::uint8_t* r = row(y);
        for (int x = 0; x < left; ++x)
            if (r[x]) {
                left = x;
                break;
            }
        for (int x = side - 1; x >= right; --x)
            if (r[x]) {
                right = x + 1;
                break;
            }
    }
    return RectT<int>(left, top, right, bottom);
}

void layerBounds(benchmark::State& state, bool random)
{
    static AlphaImage* images[2] = {nullptr, nullptr};
    AlphaImage*& image = images[random];
    if (!image) image = new AlphaImage(random);
    PlaneLayer layer;
    layer.plane = SharedPtr<PixelPlane>(new PixelPlane(*image->channel.constData(), ChannelAlpha));
    for (auto _ : state) {
        layer.SetDirtyOpacityBounds();
        benchmark::DoNotOptimize(layer.OpacityBounds());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * alphaSide() * alphaSide());
}

void flatLoop(benchmark::State& state, bool random)
{
    static AlphaImage* images[2] = {nullptr, nullptr};
    AlphaImage*& image = images[random];
    if (!image) image = new AlphaImage(random);
    for (auto _ : state)
        benchmark::DoNotOptimize(flatBounds(image->bytes, alphaSide()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * alphaSide() * alphaSide());
}

void BM_OpacityBoundsUniformTiles(benchmark::State& state)
{
    layerBounds(state, false);
}
BENCHMARK(BM_OpacityBoundsUniformTiles)->Unit(benchmark::kMicrosecond);

void BM_FlatLoopUniformTiles(benchmark::State& state)
{
    flatLoop(state, false);
}
BENCHMARK(BM_FlatLoopUniformTiles)->Unit(benchmark::kMicrosecond);

void BM_OpacityBoundsRandom(benchmark::State& state)
{
    layerBounds(state, true);
}
BENCHMARK(BM_OpacityBoundsRandom)->Unit(benchmark::kMicrosecond);

void BM_FlatLoopRandom(benchmark::State& state)
{
    flatLoop(state, true);
}
BENCHMARK(BM_FlatLoopRandom)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
