// Throughput of 8-bit colour transforms through the engine's converter:
// RGB to RGB (matrix-shaper pipeline and precalculated grid) and RGB to CMYK
// (LUT profile, precalculated), against straightforward float implementations
// of the same maths; and the 8-bit precalculated fast path alone, its vector
// build against its portable loop, on random pixels and on a photograph
// (a fixture picture mirrored out to the benchmark's size). One core.
// LARKFEN_BENCH_SMOKE=1 picks a small image.
#include "color/xform/cInternalProcessing.h"
#include "color/xform/cPrecalc8Bit.h"
#include "color/xform/cProfile.h"
#include "color/xform/cXForm.h"
#include "color/xform/tests/WideRGBProfile.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace Qorva::CMM;
using Qorva::CMM::Test::WideRGB;

namespace {

// Layout code handed to the transforms and converters for RGB. The buffers paired with it hold
// three bytes a pixel and those paired with kCMYK8 hold four, so a change of code needs a matching
// change of sample count.
constexpr std::uint32_t kRGB8 = 0x60019;
constexpr std::uint32_t kCMYK8 = 0x80021;

// Both sizes are perfect squares, 256 x 256 for the smoke run and 4096 x 4096 otherwise, which
// lets Photo() fill a square of exactly this many pixels. Both also fit the int count that the
// converter takes.
std::int64_t Pixels()
{
    return qgetenv("LARKFEN_BENCH_SMOKE") == "1" ? (1 << 16) : (1 << 24);
}

const std::vector<unsigned char>& Image()
{
    // Filled on the first call and kept for the whole run. Benchmarks take the reference before
    // their timed loop, so the filling is not measured.
    static const std::vector<unsigned char> image = [] {
        std::vector<unsigned char> v(std::size_t(Pixels()) * 3);
        // The fixed seed gives the same pixels on each run, which keeps figures from separate runs
        // comparable.
        std::mt19937 rng(7);
        for (auto& b : v)
            b = static_cast<unsigned char>(rng() & 0xFF);
        return v;
    }();
    return image;
}

// The fixture photograph (a street, 374 x 499) mirrored out to Pixels()
// pixels, RGB; empty when the fixture is missing.
const std::vector<unsigned char>& Photo()
{
    static const std::vector<unsigned char> image = [] {
        std::vector<unsigned char> v;
        const cv::Mat bgr =
            cv::imread(LARKFEN_FIXTURES_DIR "/tiff-rs/images/planar-rgb-u8.tif", cv::IMREAD_COLOR);
        // imread reports a missing or undecodable file as an empty matrix. The empty vector is
        // then what later calls get too, and RunFastPath tests for it.
        if (bgr.empty()) return v;
        const int side = int(std::lround(std::sqrt(double(Pixels()))));
        v.resize(std::size_t(side) * std::size_t(side) * 3);
        // With 4 source rows, y = 0 to 7 reads rows 0 1 2 3 3 2 1 0: the edge row is doubled where
        // picture and reflection meet. Columns follow the same rule.
        for (int y = 0; y < side; ++y) {
            // Mirrored: the picture and its reflection alternate, so no seam appears.
            const int py = (y / bgr.rows) % 2 ? bgr.rows - 1 - y % bgr.rows : y % bgr.rows;
            for (int x = 0; x < side; ++x) {
                const int px = (x / bgr.cols) % 2 ? bgr.cols - 1 - x % bgr.cols : x % bgr.cols;
                const cv::Vec3b c = bgr.at<cv::Vec3b>(py, px);
                unsigned char* o = &v[(std::size_t(y) * std::size_t(side) + std::size_t(x)) * 3];
                // OpenCV decodes to blue, green, red; the swap gives the RGB order that kRGB8
                // input has here.
                o[0] = c[2];
                o[1] = c[1];
                o[2] = c[0];
            }
        }
        return v;
    }();
    return image;
}

// Times the general converter on the random image. outSamples must be the sample count of outCode,
// since it alone sizes the output buffer.
void RunEngine(benchmark::State& state, const cXForm& xform, std::uint32_t outCode, int outSamples)
{
    // Built before the loop, so its setup stays out of the timing. It is given the address of
    // xform, which the caller keeps alive until this returns.
    const cInternalProcessing p(&xform, kRGB8, outCode);
    const std::vector<unsigned char>& in = Image();
    std::vector<unsigned char> out(std::size_t(Pixels()) * std::size_t(outSamples));
    for (auto _ : state) {
        p.Do(in.data(), out.data(), int(Pixels()));
        benchmark::DoNotOptimize(out.data());
    }
    // Items are pixels, so the reported rates compare directly between engine, fast path and float
    // versions, whatever the sample count.
    state.SetItemsProcessed(state.iterations() * Pixels());
}

void BM_Engine_RGBToRGB_MatrixShaper(benchmark::State& state)
{
    const cProfile::ptr_t a = cProfile::Create_sRGB(), b = WideRGB();
    // The flag is the one difference from the precalculated variant below; profiles, codes and
    // intent are the same. The profiles are declared before the transform and so are released
    // after it.
    const cXForm x(a.get(), kRGB8, b.get(), kRGB8, 0, XForm_NoPrecalculation, nullptr, 3);
    RunEngine(state, x, kRGB8, 3);
}

void BM_Engine_RGBToRGB_Precalculated(benchmark::State& state)
{
    const cProfile::ptr_t a = cProfile::Create_sRGB(), b = WideRGB();
    const cXForm x(a.get(), kRGB8, b.get(), kRGB8, 0, eXForm_Flags(), nullptr, 3);
    RunEngine(state, x, kRGB8, 3);
}

void BM_Engine_RGBToCMYK_Precalculated(benchmark::State& state)
{
    const cProfile::ptr_t a = cProfile::Create_sRGB(), b = cProfile::Create_CMYK();
    const cXForm x(a.get(), kRGB8, b.get(), kCMYK8, 0, eXForm_Flags(), nullptr, 3);
    RunEngine(state, x, kCMYK8, 4);
}

// The fast path alone on random (photo false) or photographic pixels,
// through its vector build where the processor has one or its portable loop.
void RunFastPath(benchmark::State& state, bool cmyk, bool photo, bool portable)
{
    const cProfile::ptr_t a = cProfile::Create_sRGB(), b = cmyk ? cProfile::Create_CMYK() : WideRGB();
    const std::uint32_t outCode = cmyk ? kCMYK8 : kRGB8;
    const cXForm x(a.get(), kRGB8, b.get(), outCode, 0, eXForm_Flags(), nullptr, 3);
    // A null result means that this transform and pair of codes have no fast path; it is reported
    // as an error rather than timed some other way.
    const std::shared_ptr<const cPrecalc8Bit> fast = cPrecalc8Bit::Create(x, kRGB8, outCode);
    const std::vector<unsigned char>& in = photo ? Photo() : Image();
    if (!fast || in.empty()) {
        state.SkipWithError(fast ? "fixture photograph missing" : "transform not on the fast path");
        return;
    }
    // Taken from the buffer, not from Pixels(), so that it fits whichever image was chosen.
    const int count = int(in.size() / 3);
    std::vector<unsigned char> out(std::size_t(count) * (cmyk ? 4 : 3));
    for (auto _ : state) {
        if (portable)
            fast->DoPortable(in.data(), out.data(), count);
        else
            fast->Do(in.data(), out.data(), count);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    // Shows 1 when the timed calls went through the vector build. A 0 on a non-portable benchmark
    // means that the processor offered none, so its figure is no measure of the vector code.
    state.counters["vector"] = !portable && fast->UsesVectorBuild();
}

// This and the seven wrappers after it differ just in the three switches, in the order cmyk,
// photo, portable.
void BM_Fast8_RGBToRGB_Random(benchmark::State& state)
{
    RunFastPath(state, false, false, false);
}
void BM_Fast8_RGBToRGB_Photo(benchmark::State& state)
{
    RunFastPath(state, false, true, false);
}
void BM_Fast8_RGBToCMYK_Random(benchmark::State& state)
{
    RunFastPath(state, true, false, false);
}
void BM_Fast8_RGBToCMYK_Photo(benchmark::State& state)
{
    RunFastPath(state, true, true, false);
}
void BM_Fast8Portable_RGBToRGB_Random(benchmark::State& state)
{
    RunFastPath(state, false, false, true);
}
void BM_Fast8Portable_RGBToRGB_Photo(benchmark::State& state)
{
    RunFastPath(state, false, true, true);
}
void BM_Fast8Portable_RGBToCMYK_Random(benchmark::State& state)
{
    RunFastPath(state, true, false, true);
}
void BM_Fast8Portable_RGBToCMYK_Photo(benchmark::State& state)
{
    RunFastPath(state, true, true, true);
}

// The same sRGB to wide RGB maths in float: decode, matrix, encode.
void BM_Float_RGBToRGB(benchmark::State& state)
{
    const cProfile::ptr_t a = cProfile::Create_sRGB(), b = WideRGB();
    cMatrixShaper shaper;
    // Supplies the matrix from the first profile's linear RGB to the second's. The curves are
    // computed directly in the loop below.
    cMatrixShaper::BuildNonePCS(*a, *b, shaper);
    float m[3][3];
    // The entries are fixed point with 16 fraction bits: 65536 becomes 1.0.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = float(shaper.matrix[i][j].value) / 65536.0f;
    const std::vector<unsigned char>& in = Image();
    std::vector<unsigned char> out(in.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < in.size(); i += 3) {
            float lin[3];
            for (int c = 0; c < 3; ++c) {
                const float v = in[i + std::size_t(c)] / 255.0f;
                // The sRGB decoding curve. Bytes 0 to 10 fall on its linear part (10 / 255 =
                // 0.039), and 11 is the first on the power part.
                lin[c] = v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
            }
            for (int c = 0; c < 3; ++c) {
                // Colours outside the target gamut give values below 0 or above 1. Without the
                // clamp, pow of a negative base would yield NaN and large values would overflow
                // the byte.
                const float y =
                    std::min(1.0f, std::max(0.0f, m[c][0] * lin[0] + m[c][1] * lin[1] + m[c][2] * lin[2]));
                // Encodes with a 2.2 gamma and rounds to nearest: 0.5 becomes 186.08, then 186.
                out[i + std::size_t(c)] =
                    static_cast<unsigned char>(std::pow(y, 1.0f / 2.2f) * 255.0f + 0.5f);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * Pixels());
}

// The precalculated RGB to CMYK grid interpolated in float (tetrahedral).
void BM_Float_RGBToCMYK_Grid(benchmark::State& state)
{
    const cProfile::ptr_t a = cProfile::Create_sRGB(), b = cProfile::Create_CMYK();
    // The loop below scales raw bytes straight to grid positions, so the grid must be built
    // without input curves in front of it.
    const cXForm x(a.get(), kRGB8, b.get(), kCMYK8, 0, XForm_NoPrelinearization, nullptr, 3);
    const cLUT& lut = x.deviceLink;
    const int g = lut.gridParams.gridPoints;
    // Converted to float once, ahead of the timing.
    std::vector<float> grid(lut.gridValues.begin(), lut.gridValues.end());
    const std::vector<unsigned char>& in = Image();
    std::vector<unsigned char> out(std::size_t(Pixels()) * 4);
    // Strides in samples: the first channel varies slowest and the four outputs of a node lie
    // together. With 33 points a side they are 4356, 132 and 4.
    const int sx = g * g * 4, sy = g * 4, sz = 4;
    for (auto _ : state) {
        for (std::int64_t p = 0; p < Pixels(); ++p) {
            float f[3];
            int n0[3];
            for (int c = 0; c < 3; ++c) {
                const float v = in[std::size_t(p) * 3 + std::size_t(c)] / 255.0f * float(g - 1);
                // Byte 255 lands on the last node, which has no upper neighbour. The limit moves
                // it to the cell below with a fraction of 1: for 33 points, node 31 and fraction 1
                // instead of node 32.
                n0[c] = std::min(int(v), g - 2);
                f[c] = v - float(n0[c]);
            }
            const float* base = grid.data() + n0[0] * sx + n0[1] * sy + n0[2] * sz;
            for (int k = 0; k < 4; ++k) {
                // The cell's two opposite corners, which belong to each of its six tetrahedra.
                const float c000 = base[k], c111 = base[sx + sy + sz + k];
                float r;
                // The order of the fractions picks the tetrahedron: walk from c000 to c111 along
                // the axis of the largest fraction first, and weight each edge's difference by
                // that axis's fraction. Fractions 0.75, 0.5, 0.25 take this branch and give a
                // quarter of each of its four nodes. On a tie the candidates share a face and
                // agree, so it does not matter which branch wins.
                if (f[0] >= f[1] && f[1] >= f[2])
                    r = c000 + (base[sx + k] - c000) * f[0] + (base[sx + sy + k] - base[sx + k]) * f[1] +
                        (c111 - base[sx + sy + k]) * f[2];
                else if (f[0] >= f[2] && f[2] >= f[1])
                    r = c000 + (base[sx + k] - c000) * f[0] + (c111 - base[sx + sz + k]) * f[1] +
                        (base[sx + sz + k] - base[sx + k]) * f[2];
                else if (f[2] >= f[0] && f[0] >= f[1])
                    r = c000 + (base[sx + sz + k] - base[sz + k]) * f[0] + (c111 - base[sx + sz + k]) * f[1] +
                        (base[sz + k] - c000) * f[2];
                else if (f[1] >= f[0] && f[0] >= f[2])
                    r = c000 + (base[sx + sy + k] - base[sy + k]) * f[0] + (base[sy + k] - c000) * f[1] +
                        (c111 - base[sx + sy + k]) * f[2];
                else if (f[1] >= f[2] && f[2] >= f[0])
                    r = c000 + (c111 - base[sy + sz + k]) * f[0] + (base[sy + k] - c000) * f[1] +
                        (base[sy + sz + k] - base[sy + k]) * f[2];
                else
                    r = c000 + (c111 - base[sy + sz + k]) * f[0] + (base[sy + sz + k] - base[sz + k]) * f[1] +
                        (base[sz + k] - c000) * f[2];
                // Maps the word range onto the byte range, 65535 / 257 being exactly 255. The cast
                // drops the fraction.
                out[std::size_t(p) * 4 + std::size_t(k)] = static_cast<unsigned char>(r / 257.0f);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * Pixels());
}

} // namespace

// Registered with each float version after the engine variants it is compared with, so that they
// stand together in the report.
BENCHMARK(BM_Engine_RGBToRGB_MatrixShaper)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_RGBToRGB_Precalculated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Float_RGBToRGB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_RGBToCMYK_Precalculated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Float_RGBToCMYK_Grid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fast8_RGBToRGB_Random)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fast8_RGBToRGB_Photo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fast8_RGBToCMYK_Random)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fast8_RGBToCMYK_Photo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fast8Portable_RGBToRGB_Random)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fast8Portable_RGBToRGB_Photo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fast8Portable_RGBToCMYK_Random)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fast8Portable_RGBToCMYK_Photo)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
