// The cost of one save's options: made from the settings and written back on
// the application's thread (the save dialog), and made from the settings
// only on a worker thread (each image of a batch).
#include "formats/core/tests/TestFormat.h"
#include "formats/options/FileSaveOptionsTiff.h"
#include "formats/options/tests/TestApplication.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

namespace {

using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

struct Fixture
{
    Fixture()
    {
        OptionsTest::usePrivateSettingsFolder();
        app = std::make_unique<QorvaApplication>(OptionsTest::argc(), OptionsTest::argv());
        app->settings.setValue(QStringLiteral("FileOptions/Tiff/Compression"), 8);
        app->settings.sync();
    }
    std::unique_ptr<QorvaApplication> app;
    test::ScriptedFormat format;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_TiffOptionsOnApplicationThread(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        FileSaveOptionsTiff options(&f.format, ColorSpaceRGB, ChannelTypeUInt8, {4000, 3000},
                                    BaseCapsFlags(CapTransparency | CapProfile), LostFeaturesFlags(), false);
        options.quality = 80;
        benchmark::DoNotOptimize(options.compression);
    }
}
BENCHMARK(BM_TiffOptionsOnApplicationThread)->Unit(benchmark::kMicrosecond);

void BM_TiffOptionsOnBatchThread(benchmark::State& state)
{
    Fixture& f = fixture();
    std::thread worker([&] {
        for (auto _ : state) {
            FileSaveOptionsTiff options(&f.format, ColorSpaceRGB, ChannelTypeUInt8, {4000, 3000},
                                        BaseCapsFlags(CapTransparency | CapProfile), LostFeaturesFlags(),
                                        false);
            benchmark::DoNotOptimize(options.compression);
        }
    });
    worker.join();
}
BENCHMARK(BM_TiffOptionsOnBatchThread)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
