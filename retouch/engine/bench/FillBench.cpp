// Fill time against the size of the marked area: square holes of side 50 to
// 800 in the middle of a 12-megapixel synthetic photograph (smooth shading,
// stripes and grain), batch mode, default parameters, Fast Processing on,
// on one thread and on eight.
// And Run's time and the PSNR of its fill, over the marks and on their rim,
// per picture size (1280 x 800 to 7952 x 5304) and kind of marks (thin
// scratches 2.2 %, thick scratches 2.2 %, hairs 1.5 %, dust specks 1.2 %, one
// blob 2 %, a blob at the border 2 %, brush strokes, wide scratches and hairs
// into stains 1 % each, thin scratches across the picture that cross into
// one group 2.2 %, painted white), with Fast Processing and with the
// full-scale search, on one thread and on eight, beside the PSNR and time of
// OpenCV's Telea and FSR_FAST on the same picture and marks; how soon a
// stopped Run returns; and a candidate search whose draws keep running out.
// LARKFEN_BENCH_REFERENCES=0 leaves OpenCV out (its time grows fast with the size).
// LARKFEN_BENCH_SMOKE=1 uses small images and small holes.
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/core/ProgressData.h"
#include "pixels/core/WorkerPool.h"
#include "pixels/store/ChannelOperations.h"
#include "retouch/engine/LarkfenCore.h"
#include "retouch/engine/LarkfenEngineData.h"
#include "retouch/engine/SourceSearch.h"
#include "retouch/engine/bench/FillRun.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/photo.hpp>
#include <opencv2/xphoto/inpainting.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document::Filters;

namespace {

// LARKFEN_BENCH_FILL_SEED sets BM_RunMarks' fill seed (1 unless given), so
// that its figures can be averaged over several layouts of the fill's draws.
unsigned fillSeed()
{
    const char* s = std::getenv("LARKFEN_BENCH_FILL_SEED");
    return s && *s ? unsigned(std::strtoul(s, nullptr, 10)) : 1u;
}

bool smoke()
{
    const char* s = std::getenv("LARKFEN_BENCH_SMOKE");
    return s && std::strcmp(s, "1") == 0;
}

struct Scene
{
    int w, h;
    PixelPlane plane;
    DataChannel emptyMap;
};

Scene makeScene(int w, int h)
{
    Scene sc{
        w, h,
        PixelPlane(ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), ChannelTypeUInt8, SizeT<int>(w, h)),
        DataChannel(SizeT<int>(w, h), ChannelTypeUInt8)};
    std::mt19937 rng(1);
    std::vector<unsigned char> row(std::size_t(w) * 3);
    const PixelFormat rgb8(ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), ChannelTypeUInt8);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float shade = 110.0f + 60.0f * std::sin(float(x) / 370.0f) * std::cos(float(y) / 530.0f);
            const float stripes = ((x + y / 3) / 23) % 2 ? 25.0f : -25.0f;
            for (int c = 0; c < 3; ++c) {
                const float v = shade + stripes + float(int(rng() % 21) - 10) + 15.0f * float(c);
                row[3 * std::size_t(x) + c] = static_cast<unsigned char>(std::min(255.0f, std::max(0.0f, v)));
            }
        }
        setData(sc.plane, RectT<int>(0, y, w, y + 1), row.data(), unsigned(row.size()), rgb8);
    }
    return sc;
}

const Scene& scene()
{
    static const Scene s = smoke() ? makeScene(600, 500) : makeScene(4000, 3000);
    return s;
}

void BM_FillSquareHole(benchmark::State& state)
{
    const Scene& sc = scene();
    const int side = int(state.range(0));
    const RectT<int> hole((sc.w - side) / 2, (sc.h - side) / 2, (sc.w + side) / 2, (sc.h + side) / 2);
    std::vector<unsigned char> processed(std::size_t(hole.width()) * hole.height(), StrokeProcessed);
    for (auto _ : state) {
        state.PauseTiming();
        LarkfenEngineData filter;
        filter.workPlane = sc.plane; // shares the tiles; the fill copies those it writes
        filter.strokeMap = sc.emptyMap;
        setData(filter.strokeMap, hole, processed.data(), unsigned(hole.width()));
        filter.fillThreads = int(state.range(1));
        ProgressData progress;
        RandomSource random(1);
        state.ResumeTiming();
        const bool ok = LarkfenCore(&filter, StrokeProcessed, hole, &progress, random);
        if (!ok) state.SkipWithError("fill failed");
        benchmark::DoNotOptimize(ok);
    }
    state.counters["marked_px"] = double(hole.width()) * hole.height();
    state.counters["px_per_s"] = benchmark::Counter(double(hole.width()) * hole.height(),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

// Args: side, threads.
void holeSides(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"side", "threads"});
    for (int threads : {1, 8}) {
        if (smoke()) {
            b->Args({20, threads})->Args({40, threads});
            continue;
        }
        for (int side : {50, 100, 200, 400, 800})
            b->Args({side, threads});
    }
}

BENCHMARK(BM_FillSquareHole)->Apply(holeSides)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

namespace {

enum MarkKind
{
    Thin,
    Dust,
    Blob,
    Stroke,
    Wide,
    HairBlob,
    Crossing,
    Thick,
    Hair,
    Border
};

const char* kindName(long long kind)
{
    static const char* const names[] = {"thin",     "dust",     "blob",  "stroke", "wide",
                                        "hairblob", "crossing", "thick", "hair",   "border"};
    return kind >= 0 && kind <= Border ? names[kind] : "?";
}

// The marks of one kind on a w x h map, about the share Run meets in
// practice: scratches as random walks 2 to 4 (thick: 5 to 8) pixels wide,
// hairs as curling walks 1 to 2 pixels wide, specks of radius 2 to 6, one
// blob of wobbling outline, inside or centred on the left edge, brush
// strokes 51 pixels wide (the Selection Brush's default) and 30 to 80,
// straight scratches 8 to 30 pixels wide along rows, columns and slants,
// hairs 2 to 3 pixels wide running out of stains, or long scratches 2 to 3
// pixels wide from edge to edge that cross each other, so that Run takes
// them as one group.
std::vector<unsigned char> marks(int w, int h, MarkKind kind)
{
    std::vector<unsigned char> m(std::size_t(w) * h, StrokeFree);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    long long count = 0;
    auto disc = [&](double cx, double cy, double r) {
        for (int y = std::max(0, int(cy - r)); y <= std::min(h - 1, int(cy + r)); ++y)
            for (int x = std::max(0, int(cx - r)); x <= std::min(w - 1, int(cx + r)); ++x) {
                unsigned char& v = m[std::size_t(y) * w + x];
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r || v) continue;
                v = StrokeSelected;
                ++count;
            }
    };
    // The smoke run keeps a tenth of the marks: it only has to go through every path.
    const double total = double(w) * h * (smoke() ? 0.1 : 1.0);
    if (kind == Thin || kind == Thick) {
        while (count < 0.022 * total) {
            double x = u(rng) * w, y = u(rng) * h, angle = u(rng) * 2.0 * M_PI;
            const double r = (kind == Thin ? 2 + int(rng() % 3) : 5 + int(rng() % 4)) / 2.0;
            const int steps = 120 + int(rng() % 360);
            for (int s = 0; s < steps; ++s) {
                angle += (u(rng) - 0.5) * 0.08;
                x += std::cos(angle);
                y += std::sin(angle);
                disc(x, y, r);
            }
        }
    } else if (kind == Crossing) {
        while (count < 0.022 * total) {
            // From a point of the left or top edge across the picture.
            const bool across = rng() % 2;
            double x = across ? 0.0 : u(rng) * w, y = across ? u(rng) * h : 0.0;
            double angle = (across ? 0.0 : 0.5 * M_PI) + (u(rng) - 0.5) * 0.9;
            const double r = (2 + int(rng() % 2)) / 2.0;
            while (x >= 0 && x < w && y >= 0 && y < h) {
                angle += (u(rng) - 0.5) * 0.02;
                x += std::cos(angle);
                y += std::sin(angle);
                disc(x, y, r);
            }
        }
    } else if (kind == Hair) {
        while (count < 0.015 * total) {
            double x = u(rng) * w, y = u(rng) * h, angle = u(rng) * 2.0 * M_PI, turn = 0.0;
            const double r = (1 + int(rng() % 2)) / 2.0;
            const int steps = 200 + int(rng() % 400);
            for (int s = 0; s < steps; ++s) {
                turn = std::clamp(turn + (u(rng) - 0.5) * 0.02, -0.06, 0.06);
                angle += turn;
                x += std::cos(angle);
                y += std::sin(angle);
                disc(x, y, r);
            }
        }
    } else if (kind == Dust) {
        while (count < 0.012 * total)
            disc(u(rng) * w, u(rng) * h, 2 + int(rng() % 5));
    } else if (kind == Stroke) {
        for (int k = 0; count < 0.01 * total; ++k) {
            const double r = (k % 2 ? 30 + int(rng() % 51) : 51) / 2.0;
            double x = w * (0.1 + 0.8 * u(rng)), y = h * (0.1 + 0.8 * u(rng)), angle = u(rng) * 2.0 * M_PI;
            for (int s = 0; s < 400; s += 2) {
                angle += (u(rng) - 0.5) * 0.05;
                x += 2.0 * std::cos(angle);
                y += 2.0 * std::sin(angle);
                disc(x, y, r);
            }
        }
    } else if (kind == Wide) {
        for (int k = 0; count < 0.01 * total; ++k) {
            const double r = (8 + int(rng() % 23)) / 2.0;
            const double angle = k % 4 == 0 ? 0.0 : k % 4 == 1 ? M_PI / 2 : u(rng) * M_PI;
            const double length = std::min(w, h) * (0.1 + 0.2 * u(rng));
            const double x0 = u(rng) * w, y0 = u(rng) * h;
            for (double s = 0; s < length; s += 1.0)
                disc(x0 + s * std::cos(angle), y0 + s * std::sin(angle), r);
        }
    } else if (kind == HairBlob) {
        while (count < 0.01 * total) {
            const double cx = w * (0.15 + 0.7 * u(rng)), cy = h * (0.15 + 0.7 * u(rng));
            const double radius = 40.0 + 80.0 * u(rng), r = (2 + int(rng() % 2)) / 2.0;
            disc(cx, cy, radius);
            double angle = u(rng) * 2.0 * M_PI;
            double x = cx + 0.9 * radius * std::cos(angle), y = cy + 0.9 * radius * std::sin(angle);
            for (int s = 0; s < 480; ++s) {
                angle += (u(rng) - 0.5) * 0.05;
                x += std::cos(angle);
                y += std::sin(angle);
                disc(x, y, r);
            }
        }
    } else {
        const bool border = kind == Border;
        const double radius = std::sqrt((border ? 0.04 : 0.02) * total / M_PI), cx = border ? 0.0 : w * 0.45,
                     cy = h * 0.55;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double a = std::atan2(y - cy, x - cx);
                const double r = radius * (1.0 + 0.18 * std::sin(2 * a + 1.0) + 0.1 * std::sin(3 * a + 2.0));
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    m[std::size_t(y) * w + x] = StrokeSelected;
            }
    }
    return m;
}

// PSNR and time of a reference method on a scene; negative when not run.
struct Reference
{
    double psnr = -1.0;
    double ms = -1.0;
};

struct MarkedScene
{
    Scene scene;
    DataChannel map;
    std::vector<unsigned char> marks;    // the kind's map, one byte a pixel
    std::vector<unsigned char> original; // the picture before the paint, RGB
    std::vector<unsigned char> painted;  // what the fills start from
};

const PixelFormat& rgb8()
{
    static const PixelFormat f(ChannelSet(3, ChannelRed, ChannelGreen, ChannelBlue), ChannelTypeUInt8);
    return f;
}

// One scene at a time: the runs of one size and kind follow each other, and
// at 42 megapixels a scene holds half a gigabyte.
const MarkedScene& markedScene(int sizeIndex, MarkKind kind)
{
    static const int sizes[5][2] = {{1280, 800}, {2560, 1600}, {4000, 2600}, {6000, 4000}, {7952, 5304}};
    static const int smokeSizes[5][2] = {{320, 200}, {400, 300}, {2000, 1950}, {2000, 1950}, {2000, 1950}};
    static std::pair<int, int> key{-1, -1};
    static std::unique_ptr<MarkedScene> cached;
    if (cached && key == std::make_pair(sizeIndex, int(kind))) return *cached;
    cached.reset();
    key = std::make_pair(sizeIndex, int(kind));
    const int* size = smoke() ? smokeSizes[sizeIndex] : sizes[sizeIndex];
    const int w = size[0], h = size[1];
    cached.reset(new MarkedScene{makeScene(w, h),
                                 DataChannel(SizeT<int>(w, h), ChannelTypeUInt8),
                                 marks(w, h, kind),
                                 std::vector<unsigned char>(std::size_t(w) * h * 3),
                                 {}});
    MarkedScene& ms = *cached;
    setData(ms.map, ms.map.bounds(), ms.marks.data(), unsigned(w));
    getData(ms.scene.plane, ms.scene.plane.bounds(), ms.original.data(), unsigned(3 * w), rgb8());
    // White under the marks, as scratches and dust on a scan are.
    ms.painted = ms.original;
    for (std::size_t i = 0; i < ms.marks.size(); ++i)
        if (ms.marks[i]) std::fill_n(&ms.painted[3 * i], 3, 255);
    setData(ms.scene.plane, ms.scene.plane.bounds(), ms.painted.data(), unsigned(3 * w), rgb8());
    return ms;
}

struct MarkedPsnr
{
    double mask = 0.0;
    double rim = 0.0; // the marked pixels within 3 pixels of an unmarked one
};

// PSNR of the marked pixels against the picture before the paint.
MarkedPsnr markedPsnr(const MarkedScene& ms, const std::vector<unsigned char>& filled)
{
    const int w = ms.scene.w, h = ms.scene.h;
    double sq[2] = {0.0, 0.0};
    long long n[2] = {0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            if (!ms.marks[i]) continue;
            bool rim = false;
            for (int v = std::max(0, y - 3); v <= std::min(h - 1, y + 3) && !rim; ++v)
                for (int u = std::max(0, x - 3); u <= std::min(w - 1, x + 3) && !rim; ++u)
                    rim = !ms.marks[std::size_t(v) * w + u];
            for (int c = 0; c < 3; ++c) {
                const double d = double(filled[3 * i + c]) - double(ms.original[3 * i + c]);
                for (int k = 0; k <= int(rim); ++k) {
                    sq[k] += d * d;
                    ++n[k];
                }
            }
        }
    auto psnr = [](double s, long long count) {
        return count && s > 0.0 ? 10.0 * std::log10(255.0 * 255.0 * double(count) / s) : 99.0;
    };
    return MarkedPsnr{psnr(sq[0], n[0]), psnr(sq[1], n[1])};
}

// PSNR of the marked pixels against the picture before the paint.
MarkedPsnr markedPsnr(const MarkedScene& ms, const PixelPlane& result)
{
    std::vector<unsigned char> filled(ms.original.size());
    getData(result, result.bounds(), filled.data(), unsigned(3 * ms.scene.w), rgb8());
    return markedPsnr(ms, filled);
}

// FNV-1a of the result's RGB bytes: a check that a change to the fill's
// speed left every byte as it was (32 bits, exact in a counter).
std::uint32_t resultHash(const MarkedScene& ms, const PixelPlane& result)
{
    std::vector<unsigned char> filled(ms.original.size());
    getData(result, result.bounds(), filled.data(), unsigned(3 * ms.scene.w), rgb8());
    std::uint32_t h = 2166136261u;
    for (unsigned char b : filled)
        h = (h ^ b) * 16777619u;
    return h;
}

bool referencesWanted()
{
    const char* s = std::getenv("LARKFEN_BENCH_REFERENCES");
    return !s || std::strcmp(s, "0") != 0;
}

// OpenCV's Telea (radius 3, as the comparison tool runs it) or FSR_FAST on
// the painted scene, once per scene.
Reference reference(const MarkedScene& ms, bool fsr)
{
    const cv::Mat image(ms.scene.h, ms.scene.w, CV_8UC3, const_cast<unsigned char*>(ms.painted.data()));
    const cv::Mat mask(ms.scene.h, ms.scene.w, CV_8U, const_cast<unsigned char*>(ms.marks.data()));
    cv::Mat result;
    const auto start = std::chrono::steady_clock::now();
    if (fsr)
        cv::xphoto::inpaint(image, mask == 0, result, cv::xphoto::INPAINT_FSR_FAST);
    else
        cv::inpaint(image, mask, result, 3.0, cv::INPAINT_TELEA);
    Reference r;
    r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!result.isContinuous()) result = result.clone();
    r.psnr = markedPsnr(ms, std::vector<unsigned char>(result.data, result.data + ms.painted.size())).mask;
    return r;
}

// Telea's and FSR_FAST's scores per size and kind, measured on the first run
// of each: the runs of one scene do not follow each other.
const std::pair<Reference, Reference>& references(int sizeIndex, MarkKind kind, const MarkedScene& ms)
{
    static std::map<std::pair<int, int>, std::pair<Reference, Reference>> measured;
    const auto key = std::make_pair(sizeIndex, int(kind));
    auto found = measured.find(key);
    if (found != measured.end()) return found->second;
    std::pair<Reference, Reference> r;
    // The smoke run goes through the references' path on its two small pictures only.
    if (referencesWanted() && (!smoke() || sizeIndex < 2))
        r = {reference(ms, /*fsr=*/false), reference(ms, /*fsr=*/true)};
    return measured.emplace(key, r).first->second;
}

// Args: size index, kind, Fast Processing, threads. Counters: the fill's time alone
// (fill_ms) and the PSNR of the filled pixels, over all and on their rim, and
// the same of Telea and FSR_FAST over all (telea_*, fsr_*), a hash of the
// result's bytes (bytes_fnv) and the process's page faults during the fill
// (fill_faults).
void BM_RunMarks(benchmark::State& state)
{
    const MarkedScene& ms = markedScene(int(state.range(0)), MarkKind(state.range(1)));
    const auto& [telea, fsr] = references(int(state.range(0)), MarkKind(state.range(1)), ms);
    MarkedPsnr psnr;
    std::uint32_t hash = 0;
    long long fillMs = 0;
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LarkfenEngineData filter;
        filter.workPlane = ms.scene.plane;
        filter.strokeMap = ms.map;
        filter.coarsening = state.range(2) != 0;
        filter.fillThreads = int(state.range(3));
        RandomSource random(fillSeed());
        state.ResumeTiming();
        const bool ok = fillSelectedAreas(filter, random, &fillMs, nullptr, false, &faults);
        state.PauseTiming();
        if (!ok) state.SkipWithError("fill failed");
        psnr = markedPsnr(ms, filter.workPlane);
        hash = resultHash(ms, filter.workPlane);
        state.ResumeTiming();
    }
    state.counters["psnr_db"] = psnr.mask;
    state.counters["bytes_fnv"] = double(hash);
    state.counters["rim_psnr_db"] = psnr.rim;
    state.counters["fill_ms"] = double(fillMs);
    state.counters["fill_faults"] = double(faults);
    if (telea.ms >= 0.0) {
        state.counters["telea_psnr_db"] = telea.psnr;
        state.counters["telea_ms"] = telea.ms;
        state.counters["fsr_psnr_db"] = fsr.psnr;
        state.counters["fsr_ms"] = fsr.ms;
    }
    state.SetLabel(std::to_string(ms.scene.w) + "x" + std::to_string(ms.scene.h) + " " +
                   kindName(state.range(1)) + (state.range(2) ? " fast" : " full-scale") + " " +
                   std::to_string(state.range(3)) + (state.range(3) == 1 ? " thread" : " threads"));
}

BENCHMARK(BM_RunMarks)
    ->ArgsProduct({{0, 1, 2, 3, 4},
                   {Thin, Thick, Hair, Dust, Blob, Border, Stroke, Wide, HairBlob, Crossing},
                   {1, 0},
                   {1, 8}})
    ->ArgNames({"size", "kind", "fast", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Args: size index, kind, threads. The time from the stop button (the stop
// flag set 300 ms into the fills) until Run has returned and every worker
// has ended (stop_ms).
void BM_RunStop(benchmark::State& state)
{
    const MarkedScene& ms = markedScene(int(state.range(0)), MarkKind(state.range(1)));
    double stopMs = 0.0;
    for (auto _ : state) {
        LarkfenEngineData filter;
        filter.workPlane = ms.scene.plane;
        filter.strokeMap = ms.map;
        filter.fillThreads = int(state.range(2));
        ProgressData progress;
        std::atomic<bool> done{false};
        std::thread run([&] {
            RandomSource random(1);
            fillSelectedAreas(filter, random, nullptr, &progress);
            done = true;
        });
        while (progress.steps.load() == 0 && !done.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto stop = std::chrono::steady_clock::now();
        const bool early = done.load();
        progress.stop = true;
        run.join();
        while (WorkerPool::shared().busyWorkers() > 0)
            std::this_thread::yield();
        stopMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stop).count();
        if (early) state.SkipWithError("the fill ended before the stop");
    }
    state.counters["stop_ms"] = stopMs;
    state.SetLabel(std::to_string(ms.scene.w) + "x" + std::to_string(ms.scene.h) + " " +
                   kindName(state.range(1)) + " " + std::to_string(state.range(2)) + " threads");
}

BENCHMARK(BM_RunStop)
    ->ArgsProduct({{3, 4}, {Thin, Dust, Blob}, {8}})
    ->ArgNames({"size", "kind", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Args: threads, step. One candidate search around a target whose
// neighbourhood (of 60 pixels, or the whole map with step 50) holds only
// every step-th pixel of every step-th row: every centre drawn there has an
// incomplete window, so the failed tries run out and the radius doubles
// again and again; with step 50, most draws fail and scan the window.
void BM_SearchRunOut(benchmark::State& state)
{
    const int w = 400, h = 400, step = int(state.range(1)), sparse = step > 5 ? w : 60;
    std::vector<unsigned char> colour(std::size_t(w) * h * 3), known(std::size_t(w) * h, 1),
        forbidden(std::size_t(w) * h, 0);
    std::vector<float> luminance(std::size_t(w) * h);
    std::mt19937 rng(9);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            for (int c = 0; c < 3; ++c)
                colour[3 * i + c] = static_cast<unsigned char>(96 + rng() % 64);
            luminance[i] = float(colour[3 * i + 1]);
            if (std::abs(x - w / 2) <= sparse && std::abs(y - h / 2) <= sparse)
                known[i] =
                    (x % 5 == 0 && y % 5 == 0) || (std::abs(x - w / 2) <= 6 && std::abs(y - h / 2) <= 6);
        }
    const FillMaps maps{w, h, colour.data(), known.data(), forbidden.data(), luminance.data()};
    for (auto _ : state) {
        RandomSource random(5);
        PointT<int> source;
        float gain = 1.0f;
        const bool found = searchSource(random, 20, 500, 6, PointT<int>(w / 2, h / 2), maps, false, source,
                                        gain, int(state.range(0)));
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_SearchRunOut)
    ->ArgsProduct({{1, 8}, {5, 50}})
    ->ArgNames({"threads", "step"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
