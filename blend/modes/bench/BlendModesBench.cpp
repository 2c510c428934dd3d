// Speed of the separable blend modes: an 8-bit RGBA layer at opacity 0.8
// through the tile driver (three colour channels, then the alpha union)
// against pixman's MULTIPLY, SCREEN, DARKEN, LIGHTEN, COLOR_BURN,
// COLOR_DODGE, OVERLAY, HARD_LIGHT, SOFT_LIGHT, DIFFERENCE and EXCLUSION on
// a8r8g8b8 timed in the same run; the modes pixman cannot compute in this
// form (Linear Dodge, the unclipped plus, Subtract, Divide) against a flat
// 8-bit loop of the same formula; the float kernels against a flat loop of
// the same formula; and a zero-opacity layer and a uniformly transparent
// source settled by the hints against the same blend computed per pixel.
#include "blend/modes/BlendModeFactories.h"
#include "blend/modes/CombinerTerms.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/processing/DataProcessing_alpha_blend.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

using namespace Qorva::DataStorage;
using Qorva::RectT;
using Qorva::SizeT;
using Qorva::SmartPtr;
using Qorva::tRegion;

namespace {

int side()
{
    const char* smoke = std::getenv("LARKFEN_BENCH_SMOKE");
    return (smoke && std::strcmp(smoke, "1") == 0) ? 256 : 4096;
}

struct Mode
{
    const char* name;
    SmartPtr<BaseDataProcessing> (*factory)(int, int, int, int, int);
    // Unused for the modes past the last one pixman has.
    pixman_op_t op;
};

// The first kPixmanModes have a pixman operator of the same compositing form.
constexpr int kPixmanModes = 11;
const Mode kModes[15] = {{"Darken", &GetDataProcessing_darken, PIXMAN_OP_DARKEN},
                         {"Multiply", &GetDataProcessing_multiply, PIXMAN_OP_MULTIPLY},
                         {"Lighten", &GetDataProcessing_lighten, PIXMAN_OP_LIGHTEN},
                         {"Screen", &GetDataProcessing_screen, PIXMAN_OP_SCREEN},
                         {"ColorBurn", &GetDataProcessing_color_burn, PIXMAN_OP_COLOR_BURN},
                         {"ColorDodge", &GetDataProcessing_color_dodge, PIXMAN_OP_COLOR_DODGE},
                         {"Overlay", &GetDataProcessing_overlay, PIXMAN_OP_OVERLAY},
                         {"HardLight", &GetDataProcessing_hard_light, PIXMAN_OP_HARD_LIGHT},
                         {"SoftLight", &GetDataProcessing_soft_light, PIXMAN_OP_SOFT_LIGHT},
                         {"Difference", &GetDataProcessing_difference, PIXMAN_OP_DIFFERENCE},
                         {"Exclusion", &GetDataProcessing_exclusion, PIXMAN_OP_EXCLUSION},
                         {"LinearDodge", &GetDataProcessing_plus, PIXMAN_OP_ADD},
                         {"PlusNoclip", &GetDataProcessing_plus_noclip, PIXMAN_OP_ADD},
                         {"Subtract", &GetDataProcessing_subtract, PIXMAN_OP_ADD},
                         {"Divide", &GetDataProcessing_divide, PIXMAN_OP_ADD}};

DataProcessingArgument arg(const DataChannel& c)
{
    DataProcessingArgument a;
    a.channel = &c;
    return a;
}

// Processor time of this thread: the ratios stay meaningful on a machine
// busy with other work.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// One mode of an 8-bit RGBA layer as a compositing step runs it: the three
// colour channels through the multi-channel entry of the driver, then the
// alpha union. Each iteration also runs pixman's operator of the mode on the
// same pixels (premultiplied, as pixman wants them) with a solid mask of the
// opacity; the benchmark's time is the driver's, and speed_vs_pixman is
// pixman's time over the driver's.
void BM_Mode_RGBA8_VsPixman(benchmark::State& state)
{
    const Mode& mode = kModes[state.range(0)];
    state.SetLabel(mode.name);
    const int n = side();
    const SizeT<int> size(n, n);
    const std::size_t count = std::size_t(n) * n;
    std::mt19937 rng(5);
    std::vector<std::uint8_t> planes[8];
    for (auto& p : planes) {
        p.resize(count);
        for (auto& v : p)
            v = static_cast<std::uint8_t>(rng());
    }
    // Planes 0 to 3 the backdrop's R, G, B, A; 4 to 7 the layer's.
    std::vector<std::unique_ptr<DataChannel>> ch;
    for (int i = 0; i < 8; ++i) {
        ch.push_back(std::make_unique<DataChannel>(size, -1));
        setData(*ch.back(), ch.back()->bounds(), planes[i].data(), static_cast<unsigned int>(n));
    }
    std::vector<std::uint32_t> src(count), dst(count), dstStart(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t sa = planes[7][i], da = planes[3][i];
        src[i] = (sa << 24) | ((planes[4][i] * sa / 255) << 16) | ((planes[5][i] * sa / 255) << 8) |
                 (planes[6][i] * sa / 255);
        dstStart[i] = (da << 24) | ((planes[0][i] * da / 255) << 16) | ((planes[1][i] * da / 255) << 8) |
                      (planes[2][i] * da / 255);
    }
    pixman_image_t* ps = pixman_image_create_bits(PIXMAN_a8r8g8b8, n, n, src.data(), n * 4);
    pixman_image_t* pd = pixman_image_create_bits(PIXMAN_a8r8g8b8, n, n, dst.data(), n * 4);
    const pixman_color_t opacity{0, 0, 0, static_cast<std::uint16_t>(0.8 * 65535 + 0.5)};
    pixman_image_t* pm = pixman_image_create_solid_fill(&opacity);

    DataChannel alphaOut(size, -1);
    const SmartPtr<BaseDataProcessing> blend = mode.factory(-1, -1, -1, -1, -1);
    DataProcessing_alpha_blend<-1, -1, -1> alphaUnion;
    blend->SetMasterCoeff(0.8f);
    alphaUnion.SetMasterCoeff(0.8f);
    const tRegion<int> region(RectT<int>(0, 0, n, n));
    double driverSeconds = 0, pixmanSeconds = 0;
    // Every iteration blends the same backdrop, as pixman's run does, into
    // result channels whose tiles are private after the first run.
    DataChannel colour[3] = {DataChannel(size, -1), DataChannel(size, -1), DataChannel(size, -1)};
    DataProcessingColourChannel channels[3];
    for (int c = 0; c < 3; ++c)
        channels[c] = {&colour[c], arg(*ch[c]), arg(*ch[4 + c])};
    auto composite = [&] {
        DataProcessingChannels(*blend, region, channels, 3, arg(*ch[3]), arg(*ch[7]), nullptr);
        DataProcessingResult r;
        r.channel = &alphaOut;
        r.region = region;
        DataProcessing(alphaUnion, r, arg(*ch[3]), arg(*ch[7]), nullptr);
    };
    composite();
    for (auto _ : state) {
        std::memcpy(dst.data(), dstStart.data(), count * 4);
        const double t0 = threadSeconds();
        composite();
        const double t1 = threadSeconds();
        pixman_image_composite32(mode.op, ps, pm, pd, 0, 0, 0, 0, 0, 0, n, n);
        benchmark::ClobberMemory();
        const double t2 = threadSeconds();
        driverSeconds += t1 - t0;
        pixmanSeconds += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    pixman_image_unref(pm);
    pixman_image_unref(ps);
    pixman_image_unref(pd);
    state.SetItemsProcessed(state.iterations() * std::int64_t(count));
    state.counters["pixman_ms"] = 1000.0 * pixmanSeconds / double(state.iterations());
    state.counters["speed_vs_pixman"] = driverSeconds > 0 ? pixmanSeconds / driverSeconds : 0.0;
}

void fillRandomFloat(DataChannel& c, std::mt19937& rng)
{
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int t = 0; t < c.tileCount(); ++t) {
        DataChannel::TileReadWrite w(&c, t);
        auto* d = reinterpret_cast<float*>(w.prepareForWrite());
        for (int i = 0; i < 64 * 64; ++i)
            d[i] = u(rng);
    }
}

// The formula of the float kernels as a plain loop over flat arrays.
template <class Tag>
void flatLoop(float* d, const float* a1, const float* x2, const float* a2, std::size_t count, float k)
{
    for (std::size_t i = 0; i < count; ++i) {
        const float as = a2[i] * k;
        const float ar = (as + a1[i]) - as * a1[i];
        const float co = CombinerTerm<Tag>::flt(d[i], a1[i], x2[i], as);
        d[i] = ar == 0.0f ? d[i] : co >= ar ? 1.0f : co / ar + 0.0f;
    }
}

using FlatLoop = void (*)(float*, const float*, const float*, const float*, std::size_t, float);
// In the order of kModes.
const FlatLoop kFlatLoops[15] = {
    &flatLoop<internalFuncDarken>,     &flatLoop<internalFuncMultiply>,  &flatLoop<internalFuncLighten>,
    &flatLoop<internalFuncScreen>,     &flatLoop<internalFuncColorBurn>, &flatLoop<internalFuncColorDodge>,
    &flatLoop<internalFuncOverlay>,    &flatLoop<internalFuncHardLight>, &flatLoop<internalFuncSoftLight>,
    &flatLoop<internalFuncDifference>, &flatLoop<internalFuncExclusion>, &flatLoop<internalFuncPlus>,
    &flatLoop<internalFuncPlusNoclip>, &flatLoop<internalFuncSubtract>,  &flatLoop<internalFuncDivide>};

// One float channel through the driver against the flat loop, both timed in
// each iteration; speed_vs_flat is the loop's time over the driver's.
void BM_Mode_Float_VsFlatLoop(benchmark::State& state)
{
    const Mode& mode = kModes[state.range(0)];
    state.SetLabel(mode.name);
    const int n = side();
    const SizeT<int> size(n, n);
    const std::size_t count = std::size_t(n) * n;
    std::mt19937 rng(3);
    DataChannel x1(size, -3), a1(size, -3), x2(size, -3), a2(size, -3);
    fillRandomFloat(x1, rng);
    fillRandomFloat(a1, rng);
    fillRandomFloat(x2, rng);
    fillRandomFloat(a2, rng);
    std::vector<float> fx1(count), fa1(count), fx2(count), fa2(count);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (std::size_t i = 0; i < count; ++i) {
        fx1[i] = u(rng);
        fa1[i] = u(rng);
        fx2[i] = u(rng);
        fa2[i] = u(rng);
    }
    const SmartPtr<BaseDataProcessing> blend = mode.factory(-3, -3, -3, -3, -3);
    blend->SetMasterCoeff(0.8f);
    double driverSeconds = 0, flatSeconds = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        DataProcessingResult r;
        r.channel = &x1;
        r.region.Include(x1.bounds());
        DataProcessing(*blend, r, arg(x1), arg(a1), arg(x2), arg(a2), nullptr);
        const double t1 = threadSeconds();
        kFlatLoops[state.range(0)](fx1.data(), fa1.data(), fx2.data(), fa2.data(), count, 0.8f);
        benchmark::ClobberMemory();
        const double t2 = threadSeconds();
        driverSeconds += t1 - t0;
        flatSeconds += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(count));
    state.counters["flat_ms"] = 1000.0 * flatSeconds / double(state.iterations());
    state.counters["speed_vs_flat"] = driverSeconds > 0 ? flatSeconds / driverSeconds : 0.0;
}

// The 8-bit formula of a mode as a plain loop over flat interleaved-free
// arrays: three colour planes and the alpha union, written in place.
template <class Tag>
void flatLoop8(std::uint8_t* const* d, const std::uint8_t* a1, const std::uint8_t* const* x2,
               const std::uint8_t* a2, std::uint8_t* alpha, std::size_t count, std::uint32_t k)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t ab = a1[i];
        const std::uint32_t as = CombinerMath::p8(a2[i], k);
        const std::uint32_t ar = ab + as - CombinerMath::p8(as, ab);
        alpha[i] = static_cast<std::uint8_t>(ar);
        if (ar == 0) continue;
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t co = CombinerTerm<Tag>::int8(d[c][i], ab, x2[c][i], as);
            d[c][i] = static_cast<std::uint8_t>(co >= ar ? 255u : co * 255u / ar);
        }
    }
}

using FlatLoop8 = void (*)(std::uint8_t* const*, const std::uint8_t*, const std::uint8_t* const*,
                           const std::uint8_t*, std::uint8_t*, std::size_t, std::uint32_t);
// The modes from kPixmanModes on, in the order of kModes.
const FlatLoop8 kFlatLoops8[4] = {&flatLoop8<internalFuncPlus>, &flatLoop8<internalFuncPlusNoclip>,
                                  &flatLoop8<internalFuncSubtract>, &flatLoop8<internalFuncDivide>};

// The modes pixman lacks: an 8-bit RGBA layer at opacity 0.8 through the
// driver as a compositing step runs it, against the flat loop of the same
// formula on the same pixels; speed_vs_flat is the loop's time over the
// driver's.
void BM_Mode_RGBA8_VsFlatLoop(benchmark::State& state)
{
    const int index = int(state.range(0));
    const Mode& mode = kModes[index];
    state.SetLabel(mode.name);
    const int n = side();
    const SizeT<int> size(n, n);
    const std::size_t count = std::size_t(n) * n;
    std::mt19937 rng(5);
    std::vector<std::uint8_t> planes[8];
    for (auto& p : planes) {
        p.resize(count);
        for (auto& v : p)
            v = static_cast<std::uint8_t>(rng());
    }
    // Planes 0 to 3 the backdrop's R, G, B, A; 4 to 7 the layer's.
    std::vector<std::unique_ptr<DataChannel>> ch;
    for (int i = 0; i < 8; ++i) {
        ch.push_back(std::make_unique<DataChannel>(size, -1));
        setData(*ch.back(), ch.back()->bounds(), planes[i].data(), static_cast<unsigned int>(n));
    }
    std::vector<std::uint8_t> flat[4];
    for (auto& f : flat)
        f.resize(count);
    DataChannel alphaOut(size, -1);
    const SmartPtr<BaseDataProcessing> blend = mode.factory(-1, -1, -1, -1, -1);
    DataProcessing_alpha_blend<-1, -1, -1> alphaUnion;
    blend->SetMasterCoeff(0.8f);
    alphaUnion.SetMasterCoeff(0.8f);
    const tRegion<int> region(RectT<int>(0, 0, n, n));
    DataChannel colour[3] = {DataChannel(size, -1), DataChannel(size, -1), DataChannel(size, -1)};
    DataProcessingColourChannel channels[3];
    for (int c = 0; c < 3; ++c)
        channels[c] = {&colour[c], arg(*ch[c]), arg(*ch[4 + c])};
    auto composite = [&] {
        DataProcessingChannels(*blend, region, channels, 3, arg(*ch[3]), arg(*ch[7]), nullptr);
        DataProcessingResult r;
        r.channel = &alphaOut;
        r.region = region;
        DataProcessing(alphaUnion, r, arg(*ch[3]), arg(*ch[7]), nullptr);
    };
    composite();
    std::uint8_t* d[3] = {flat[0].data(), flat[1].data(), flat[2].data()};
    const std::uint8_t* x2[3] = {planes[4].data(), planes[5].data(), planes[6].data()};
    const std::uint32_t k = workingCoefficient<-1>(0.8f);
    double driverSeconds = 0, flatSeconds = 0;
    for (auto _ : state) {
        for (int c = 0; c < 3; ++c)
            std::memcpy(flat[c].data(), planes[c].data(), count);
        const double t0 = threadSeconds();
        composite();
        const double t1 = threadSeconds();
        kFlatLoops8[index - kPixmanModes](d, planes[3].data(), x2, planes[7].data(), flat[3].data(), count,
                                          k);
        benchmark::ClobberMemory();
        const double t2 = threadSeconds();
        driverSeconds += t1 - t0;
        flatSeconds += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(count));
    state.counters["flat_ms"] = 1000.0 * flatSeconds / double(state.iterations());
    state.counters["speed_vs_flat"] = driverSeconds > 0 ? flatSeconds / driverSeconds : 0.0;
}

// Multiply of an 8-bit channel settled by the hints: range(0) 0 is a
// zero-opacity layer over per-pixel inputs, 1 a uniformly transparent source
// alpha (one shared tile) at opacity 0.8. The same blend computed per pixel
// on flat arrays is timed in each iteration; speed_vs_per_pixel is its time
// over the driver's.
void BM_Hints_VsPerPixel(benchmark::State& state)
{
    const bool zeroOpacity = state.range(0) == 0;
    state.SetLabel(zeroOpacity ? "zero opacity" : "transparent source");
    const int n = side();
    const SizeT<int> size(n, n);
    const std::size_t count = std::size_t(n) * n;
    std::mt19937 rng(4);
    std::vector<std::uint8_t> x1(count), a1(count), x2(count), a2(count), d(count);
    for (std::size_t i = 0; i < count; ++i) {
        x1[i] = static_cast<std::uint8_t>(rng());
        a1[i] = static_cast<std::uint8_t>(rng());
        x2[i] = static_cast<std::uint8_t>(rng());
        a2[i] = zeroOpacity ? static_cast<std::uint8_t>(rng()) : 0;
    }
    DataChannel cx1(size, -1), ca1(size, -1), cx2(size, -1), ca2(size, -1);
    setData(cx1, cx1.bounds(), x1.data(), static_cast<unsigned int>(n));
    setData(ca1, ca1.bounds(), a1.data(), static_cast<unsigned int>(n));
    setData(cx2, cx2.bounds(), x2.data(), static_cast<unsigned int>(n));
    if (zeroOpacity) {
        setData(ca2, ca2.bounds(), a2.data(), static_cast<unsigned int>(n));
    } else {
        const unsigned char clear = 0;
        ca2.fillRect(ca2.bounds(), &clear);
    }
    const SmartPtr<BaseDataProcessing> blend = GetDataProcessing_multiply(-1, -1, -1, -1, -1);
    blend->SetMasterCoeff(zeroOpacity ? 0.0f : 0.8f);
    double driverSeconds = 0, pixelSeconds = 0;
    // In place on a backdrop whose tiles are private, as a canvas's are
    // while layers composite onto it; these layers leave it as it is.
    DataChannel& result = cx1;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        DataProcessingResult r;
        r.channel = &result;
        r.region.Include(result.bounds());
        DataProcessing(*blend, r, arg(result), arg(ca1), arg(cx2), arg(ca2), nullptr);
        const double t1 = threadSeconds();
        for (std::size_t off = 0; off < count; off += 4096)
            blend->Do(d.data() + off, x1.data() + off, a1.data() + off, x2.data() + off, a2.data() + off,
                      SizeT<int>(4096, 1), 0);
        benchmark::ClobberMemory();
        const double t2 = threadSeconds();
        driverSeconds += t1 - t0;
        pixelSeconds += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(count));
    state.counters["per_pixel_ms"] = 1000.0 * pixelSeconds / double(state.iterations());
    state.counters["speed_vs_per_pixel"] = driverSeconds > 0 ? pixelSeconds / driverSeconds : 0.0;
}

} // namespace

BENCHMARK(BM_Mode_RGBA8_VsPixman)
    ->DenseRange(0, kPixmanModes - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mode_RGBA8_VsFlatLoop)
    ->DenseRange(kPixmanModes, 14)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mode_Float_VsFlatLoop)->DenseRange(0, 14)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hints_VsPerPixel)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
