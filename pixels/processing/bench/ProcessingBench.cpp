// The two-input product and the alpha union run by the tile-walking driver
// over whole channels, against a plain loop with the same formula over flat
// arrays (the cost of the tile walk), and over channels made of monotone tiles
// (the tiles settled without element work).
#include "pixels/processing/AlphaUnion8.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/processing/DataProcessing_alpha_blend.h"
#include "pixels/processing/DataProcessing_mul.h"
#include "pixels/processing/SampleArithmetic.h"
#include "pixels/store/DataChannel.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;

namespace {

// Only the presence of the variable counts, so an empty value also selects the small size. Both
// sides are multiples of 64 (4 or 128 tiles across), so the channels have no partial edge tiles
// and hold the same elements as the flat arrays.
int side()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") ? 256 : 8192;
}

// A value in range that changes from element to element, so that no tile is monotone.
template <int Code> SampleT<Code> patternValue(int x, int y)
{
    // One step in x adds 7, or 12 when x reaches a multiple of 8 (from 7 to 8 it adds 7 + 5), so
    // neighbours differ even after the cut to 8 bits. For (9, 2) the value is 63 + 26 + 5 = 94.
    const std::uint8_t v = static_cast<std::uint8_t>((x * 7 + y * 13 + (x >> 3) * 5) & 255);
    // Starting from 8 bits keeps different values different in the wider types, and gives the
    // channel and the flat array the same sample for one (x, y).
    return convertSample<Code, -1>(v);
}

template <int Code> DataChannel patternChannel(int n)
{
    DataChannel c(SizeT<int>(n, n), Code);
    for (int i = 0; i < c.tileCount(); ++i) {
        const RectT<int> r = c.tileRect(i);
        DataChannel::TileReadWrite w(&c, i);
        auto* d = reinterpret_cast<SampleT<Code>*>(w.data());
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                d[y * 64 + x] = patternValue<Code>(r.left + x, r.top + y);
    }
    return c;
}

template <int Code> std::vector<SampleT<Code>> patternArray(int n)
{
    std::vector<SampleT<Code>> v(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            v[static_cast<size_t>(y) * n + x] = patternValue<Code>(x, y);
    return v;
}

// The inputs must be square and of equal size: the width of in1 alone sets the result, the region
// and the item count. R, A and B have to agree with the channels' type codes, as the driver ends
// the program on a mismatch.
template <class Proc, int R, int A, int B>
void runDriver(benchmark::State& state, const Proc& proc, const DataChannel& in1, const DataChannel& in2)
{
    const int n = in1.width();
    DataChannel result(SizeT<int>(n, n), R);
    DataProcessingResult res;
    res.channel = &result;
    res.region = tRegion<int>(result.bounds());
    const DataProcessingArgument a1{&in1, {0, 0}};
    const DataProcessingArgument a2{&in2, {0, 0}};
    DataProcessing(proc, res, a1, a2, nullptr); // result tiles become private once
    for (auto _ : state) {
        DataProcessing(proc, res, a1, a2, nullptr);
        // Makes the written samples count as observed, so the compiler cannot drop the work of a
        // pass.
        benchmark::ClobberMemory();
    }
    // Items are elements, also when tiles are settled without element work; the rate of a monotone
    // run is therefore nominal.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n) * n);
}

template <int R, int A, int B> void BM_MulDriver(benchmark::State& state)
{
    const DataChannel in1 = patternChannel<A>(side());
    const DataChannel in2 = patternChannel<B>(side());
    runDriver<DataProcessing_mul<R, A, B>, R, A, B>(state, DataProcessing_mul<R, A, B>(), in1, in2);
}

template <int R, int A, int B> void BM_MulFlat(benchmark::State& state)
{
    // Both inputs are brought to the working type, multiplied there and only then converted to R.
    // For the triple (-1, -2, -3) that type is float, so a 16-bit and a float sample are
    // multiplied as floats and rounded to 8 bits once.
    constexpr int W = workingType(A, B);
    const auto a = patternArray<A>(side());
    const auto b = patternArray<B>(side());
    std::vector<SampleT<R>> r(a.size());
    for (auto _ : state) {
        const size_t count = a.size();
        for (size_t i = 0; i < count; ++i)
            r[i] =
                convertSample<R, W>(productSample<W>(convertSample<W, A>(a[i]), convertSample<W, B>(b[i])));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(a.size()));
}

template <int R, int A, int B> void BM_AlphaUnionDriver(benchmark::State& state)
{
    const DataChannel in1 = patternChannel<A>(side());
    const DataChannel in2 = patternChannel<B>(side());
    DataProcessing_alpha_blend<R, A, B> proc;
    // Set before the processor reaches the driver, since the coefficient is not guarded. In 8 bits
    // 0.5 becomes 127.5 + 0.5 = 128 of 255, neither zero nor full, so the multiplication by it
    // cannot be left out.
    proc.SetMasterCoeff(0.5f);
    runDriver<DataProcessing_alpha_blend<R, A, B>, R, A, B>(state, proc, in1, in2);
}

// The 8-bit alpha union as a careful flat loop: the division-free 16-bit
// steps that give the exact quotients, built for AVX2 where the processor has
// it, as the processor's own rows are.
template <int R>
inline void alphaUnion8Flat(SampleT<R>* r, const std::uint8_t* a, const std::uint8_t* b, size_t count,
                            std::uint16_t c)
{
    for (size_t i = 0; i < count; ++i) {
        // The coefficient is applied to input 2 first, and the union with input 1 is kept as a
        // 16-bit sample, so an 8-bit result is narrowed from it once at the end.
        const std::uint16_t u = AlphaUnion8::union16(a[i], AlphaUnion8::mulDiv8(c, b[i]));
        if constexpr (R == -1)
            r[i] = AlphaUnion8::narrow257(u);
        else
            r[i] = convertSample<R, -2>(u);
    }
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The attribute lets the compiler use AVX2 for the loop once alphaUnion8Flat is inlined here. Call
// it only after the processor check in alphaUnion8Rows; on a processor without AVX2 the
// instructions would be illegal.
template <int R>
__attribute__((target("avx2"))) void alphaUnion8FlatAvx2(SampleT<R>* r, const std::uint8_t* a,
                                                         const std::uint8_t* b, size_t count, std::uint16_t c)
{
    alphaUnion8Flat<R>(r, a, b, count, c);
}
#endif

template <int R>
void alphaUnion8Rows(SampleT<R>* r, const std::uint8_t* a, const std::uint8_t* b, size_t count,
                     std::uint16_t c)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    if (__builtin_cpu_supports("avx2")) {
        alphaUnion8FlatAvx2<R>(r, a, b, count, c);
        return;
    }
#endif
    alphaUnion8Flat<R>(r, a, b, count, c);
}

// The general alpha union a + c·b − a·c·b as the processor computes it with a
// coefficient strictly between 0 and 1 (two 8-bit inputs in 16-bit).
template <int R, int A, int B> void BM_AlphaUnionFlat(benchmark::State& state)
{
    constexpr int K = workingType(A, B);
    const auto a = patternArray<A>(side());
    const auto b = patternArray<B>(side());
    std::vector<SampleT<R>> r(a.size());
    const SampleT<K> c = workingCoefficient<K>(0.5f);
    for (auto _ : state) {
        const size_t count = a.size();
        if constexpr (A == -1 && B == -1) {
            alphaUnion8Rows<R>(r.data(), a.data(), b.data(), count, static_cast<std::uint16_t>(c));
        } else if constexpr (K == -3) {
            // The order of the steps is part of the formula, as float rounding depends on it. With
            // x = 0.4 and b = 0.7, s is 0.35, sum is 0.75 and the result is 0.75 - 0.14 = 0.61.
            for (size_t i = 0; i < count; ++i) {
                const float x = convertSample<K, A>(a[i]);
                const float s = c * convertSample<K, B>(b[i]);
                const float sum = s + x;
                r[i] = convertSample<R, K>(sum - x * s);
            }
        } else {
            for (size_t i = 0; i < count; ++i) {
                const std::uint32_t x = convertSample<K, A>(a[i]);
                const std::uint32_t s = productSample<K>(c, convertSample<K, B>(b[i]));
                r[i] = convertSample<R, K>(static_cast<SampleT<K>>(x + s - productSample<K>(x, s)));
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(a.size()));
}

template <int Code> DataChannel monotoneChannel(int n, double value)
{
    DataChannel c(SizeT<int>(n, n), Code);
    // The value passes through float to the sample type, so 0.4 becomes 102 in 8 bits; fillRect
    // gets a pointer to one sample, which must have the channel's type.
    const SampleT<Code> v = convertSample<Code, -3>(static_cast<float>(value));
    c.fillRect(c.bounds(), &v);
    return c;
}

template <int R, int A, int B> void BM_MulDriverMonotone(benchmark::State& state)
{
    // Neither value is zero, so no tile is settled as a copy of a zero input: its one value has to
    // be computed from both inputs.
    const DataChannel in1 = monotoneChannel<A>(side(), 0.4);
    const DataChannel in2 = monotoneChannel<B>(side(), 0.7);
    runDriver<DataProcessing_mul<R, A, B>, R, A, B>(state, DataProcessing_mul<R, A, B>(), in1, in2);
}

template <int R, int A, int B> void BM_AlphaUnionDriverMonotone(benchmark::State& state)
{
    const DataChannel in1 = monotoneChannel<A>(side(), 0.4);
    const DataChannel in2 = monotoneChannel<B>(side(), 0.7);
    DataProcessing_alpha_blend<R, A, B> proc;
    proc.SetMasterCoeff(0.5f);
    runDriver<DataProcessing_alpha_blend<R, A, B>, R, A, B>(state, proc, in1, in2);
}

// Processor time of this thread: the ratio below stays meaningful on a
// machine busy with other work.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The 8-bit product through the driver and as a flat loop over the same
// values, alternately in each iteration; the benchmark's time is the
// driver's, and speed_vs_flat is the flat loop's time over the driver's
// (processor times of this thread).
void BM_Mul8DriverVsFlat(benchmark::State& state)
{
    const int n = side();
    const DataChannel in1 = patternChannel<-1>(n);
    const DataChannel in2 = patternChannel<-1>(n);
    const auto a = patternArray<-1>(n);
    const auto b = patternArray<-1>(n);
    std::vector<std::uint8_t> r(a.size());
    DataChannel result(SizeT<int>(n, n), -1);
    DataProcessingResult res;
    res.channel = &result;
    res.region = tRegion<int>(result.bounds());
    const DataProcessingArgument a1{&in1, {0, 0}}, a2{&in2, {0, 0}};
    const DataProcessing_mul<-1, -1, -1> proc;
    DataProcessing(proc, res, a1, a2, nullptr); // result tiles become private once
    double driverSeconds = 0, flatSeconds = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        DataProcessing(proc, res, a1, a2, nullptr);
        benchmark::ClobberMemory();
        const double t1 = threadSeconds();
        const size_t count = a.size();
        for (size_t i = 0; i < count; ++i)
            r[i] = productSample<-1>(a[i], b[i]);
        benchmark::ClobberMemory();
        const double t2 = threadSeconds();
        driverSeconds += t1 - t0;
        flatSeconds += t2 - t1;
        // Reports the driver's share alone; with UseManualTime in the registration the flat loop
        // then stays out of the benchmark's time.
        state.SetIterationTime(t1 - t0);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n) * n);
    state.counters["flat_ms"] = 1000.0 * flatSeconds / double(state.iterations());
    // Above 1 the driver is the faster one: 9 ms for the flat loop against 10 ms for the driver
    // gives 0.9. A driver time of zero gives 0 instead of a division by zero.
    state.counters["speed_vs_flat"] = driverSeconds > 0 ? flatSeconds / driverSeconds : 0.0;
}

#define PROCESSING_BENCHMARKS(R, A, B)                                                                       \
    BENCHMARK_TEMPLATE(BM_MulFlat, R, A, B)->Unit(benchmark::kMillisecond);                                  \
    BENCHMARK_TEMPLATE(BM_MulDriver, R, A, B)->Unit(benchmark::kMillisecond);                                \
    BENCHMARK_TEMPLATE(BM_MulDriverMonotone, R, A, B)->Unit(benchmark::kMillisecond);                        \
    BENCHMARK_TEMPLATE(BM_AlphaUnionFlat, R, A, B)->Unit(benchmark::kMillisecond);                           \
    BENCHMARK_TEMPLATE(BM_AlphaUnionDriver, R, A, B)->Unit(benchmark::kMillisecond);                         \
    BENCHMARK_TEMPLATE(BM_AlphaUnionDriverMonotone, R, A, B)->Unit(benchmark::kMillisecond);

// The triples cover pure 8-bit work, pure float work, and a mixed case that converts 16-bit input
// to float and the float result to 8 bits. Only the first reaches the 8-bit rows of the flat alpha
// union.
PROCESSING_BENCHMARKS(-1, -1, -1)
PROCESSING_BENCHMARKS(-3, -3, -3)
PROCESSING_BENCHMARKS(-1, -2, -3)

} // namespace

BENCHMARK(BM_Mul8DriverVsFlat)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
