// Reading and writing a LUT-based CMYK profile (A2B and B2A tables): the
// installed Ghostscript CMYK profile when present, else one of the same shape
// built in memory. LARKFEN_BENCH_SMOKE=1 shrinks the built-in stand-in.
// Beside it, profiles whose tag tables name one element again and again,
// which the reader refuses after a few copies of the profile's bytes, and
// table tags naming one large table, which share it.
#include "color/xform/cLUT.h"
#include "color/xform/cProfile.h"
#include "color/xform/cXForm.h"
#include "color/xform/tests/IccBytes.h"
#include "pixels/testsupport/ResidentMemory.h"

#include <QBuffer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace Qorva::CMM;

namespace {

void Silent(QtMsgType, const QMessageLogContext&, const QString&) {}

QByteArray BuiltCMYKProfile(int grid)
{
    cProfile p;
    p.SetDeviceClass(Sig('p', 'r', 't', 'r'));
    p.SetColorSpace(Sig('C', 'M', 'Y', 'K'));
    p.SetPCS(Sig('L', 'a', 'b', ' '));
    cLUT a2b(grid, 4, 3, false);
    for (std::size_t i = 0; i < a2b.gridValues.size(); ++i)
        a2b.gridValues[i] = std::uint16_t(i * 2654435761u >> 16);
    cLUT b2a(grid * 2 - 1, 3, 4, false);
    for (std::size_t i = 0; i < b2a.gridValues.size(); ++i)
        b2a.gridValues[i] = std::uint16_t(i * 40503u);
    for (const char* n : {"0", "1", "2"}) {
        p.SetTag(Sig('A', '2', 'B', n[0]), a2b);
        p.SetTag(Sig('B', '2', 'A', n[0]), b2a);
    }
    p.SetTag(Tags::desc, QStringLiteral("Benchmark CMYK"));
    QBuffer buffer;
    p.Save(buffer);
    return buffer.data();
}

const QByteArray& ProfileBytes()
{
    static const QByteArray bytes = [] {
        qInstallMessageHandler(&Silent);
        const char* smoke = std::getenv("LARKFEN_BENCH_SMOKE");
        if (smoke && *smoke == '1') return BuiltCMYKProfile(3);
        QFile f(QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc"));
        if (f.open(QIODevice::ReadOnly)) return f.readAll();
        return BuiltCMYKProfile(9);
    }();
    return bytes;
}

void BM_ReadCMYKProfile(benchmark::State& state)
{
    const QByteArray& bytes = ProfileBytes();
    for (auto _ : state) {
        cProfile p;
        const bool ok =
            p.Load(reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
        benchmark::DoNotOptimize(ok);
        if (!ok) state.SkipWithError("profile does not read");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadCMYKProfile)->Unit(benchmark::kMicrosecond);

void BM_WriteCMYKProfile(benchmark::State& state)
{
    const QByteArray& bytes = ProfileBytes();
    cProfile p;
    if (!p.Load(reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size())) {
        state.SkipWithError("profile does not read");
        return;
    }
    for (auto _ : state) {
        QBuffer buffer;
        const bool ok = p.Save(buffer);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_WriteCMYKProfile)->Unit(benchmark::kMicrosecond);

// A 4 MiB table of one repeated entry (an 8 KB PNG's iCCP inflates to it),
// and 2,000 entries of distinct unknown signatures naming one 64 KB block.
QByteArray OverlappingProfile(int which)
{
    using Test::SharedElementProfile;
    if (which == 0)
        return SharedElementProfile({"rTRC"}, (4 << 20) / 12,
                                    Test::CurveElement(4096, [](double x) { return x; }));
    return SharedElementProfile({"zzz0", "zzz1", "zzz2", "zzz3", "zzz4"}, 2000, QByteArray(64 << 10, 'x'));
}

void BM_ReadOverlappingTagsProfile(benchmark::State& state)
{
    qInstallMessageHandler(&Silent);
    const QByteArray bytes = OverlappingProfile(int(state.range(0)));
    for (auto _ : state) {
        cProfile p;
        const bool ok =
            p.Load(reinterpret_cast<const unsigned char*>(bytes.constData()), (unsigned long)bytes.size());
        benchmark::DoNotOptimize(ok);
        if (ok) state.SkipWithError("the overlapping tags were read");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadOverlappingTagsProfile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A small valid profile of one 16-bit table (17 points a side) beside four
// table tags that name one 16-bit table of 210 points a side (a 56 MB element,
// which a PNG's iCCP holds in 65 KB; 33 points under LARKFEN_BENCH_SMOKE);
// peak_MB is the resident growth of one read.
QByteArray SharedTableProfile(bool crafted)
{
    using Test::LutElement;
    using Test::SharedElementProfile;
    if (!crafted) return SharedElementProfile({"A2B0"}, 1, LutElement(/*wide=*/true, 17, 3, 3));
    const char* smoke = std::getenv("LARKFEN_BENCH_SMOKE");
    const int points = smoke && *smoke == '1' ? 33 : 210;
    return SharedElementProfile({"A2B0", "A2B1", "A2B2", "B2A0"}, 4, LutElement(/*wide=*/true, points, 3, 3));
}

void BM_ReadSharedTableProfile(benchmark::State& state)
{
    qInstallMessageHandler(&Silent);
    const QByteArray bytes = SharedTableProfile(state.range(0) == 1);
    long peak = 0;
    for (auto _ : state) {
        Qorva::TestSupport::resetPeak();
        const long before = Qorva::TestSupport::currentKiB();
        {
            cProfile p;
            const bool ok = p.Load(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   (unsigned long)bytes.size());
            if (!ok) state.SkipWithError("profile does not read");
        }
        peak = std::max(peak, Qorva::TestSupport::peakKiB() - before);
    }
    state.counters["peak_MB"] = double(peak) / 1024.0;
    state.counters["profile_MB"] = double(bytes.size()) / (1 << 20);
}
BENCHMARK(BM_ReadSharedTableProfile)->ArgName("crafted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same profiles with the transforms the display makes of them: from
// 8-bit and 16-bit pixels to sRGB at two intents. peak_MB is the resident
// growth of the read and the four transforms.
void BM_SharedTableProfileForTheDisplay(benchmark::State& state)
{
    qInstallMessageHandler(&Silent);
    QByteArray bytes = SharedTableProfile(state.range(0) == 1);
    // Lab as the connection space, as a table-based display profile has it.
    bytes.replace(20, 4, QByteArray("Lab ", 4));
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    long peak = 0;
    for (auto _ : state) {
        Qorva::TestSupport::resetPeak();
        const long before = Qorva::TestSupport::currentKiB();
        {
            cProfile::ptr_t p(new cProfile);
            if (!p->Load(reinterpret_cast<const unsigned char*>(bytes.constData()),
                         (unsigned long)bytes.size())) {
                state.SkipWithError("profile does not read");
                break;
            }
            std::vector<cXForm::ptr_t> display;
            for (const unsigned code : {0x60019u, 0x6001Au})
                for (const icRenderingIntent intent : {0, 1})
                    display.emplace_back(
                        new cXForm(p.get(), code, srgb.get(), code, intent, eXForm_Flags(), nullptr, 3));
            for (const cXForm::ptr_t& x : display)
                if (!x->IsValid()) state.SkipWithError("no transform");
        }
        peak = std::max(peak, Qorva::TestSupport::peakKiB() - before);
    }
    state.counters["peak_MB"] = double(peak) / 1024.0;
    state.counters["profile_MB"] = double(bytes.size()) / (1 << 20);
}
BENCHMARK(BM_SharedTableProfileForTheDisplay)
    ->ArgName("crafted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
