// Shortening a folder's names for its detail view, as the view does when
// the column's width changes: every name cut in its middle on its own (the
// toolkit's way), against the names shortened together so that none reads
// like another, for a camera's folder and for one where half the names
// differ only in their middle.
#include "gui/kit/ListedNames.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform and the font configuration keep blocks the leak
// checker cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

namespace {

QStringList folder(int count, bool alike)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(
            alike && i % 2
                ? QStringLiteral("holiday-2026-dune-%1-final-print.jpg").arg(i, 5, 10, QLatin1Char('0'))
                : QStringLiteral("IMG_%1_wedding_album.JPG").arg(i, 5, 10, QLatin1Char('0')));
    return names;
}

int count(const benchmark::State& state)
{
    return std::getenv("LARKFEN_BENCH_SMOKE") ? 64 : int(state.range(0));
}

// Arguments: the names, and whether half of them differ only in their middle.
void BM_EachNameAlone(benchmark::State& state)
{
    const QStringList names = folder(count(state), state.range(1) != 0);
    const QFontMetrics metrics(QApplication::font());
    const int width = 20 * metrics.averageCharWidth();
    for (auto _ : state)
        for (const QString& name : names)
            benchmark::DoNotOptimize(metrics.elidedText(name, Qt::ElideMiddle, width));
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_EachNameAlone)->Args({1000, 0})->Args({1000, 1})->Args({10000, 1});

void BM_NamesTogether(benchmark::State& state)
{
    const QStringList names = folder(count(state), state.range(1) != 0);
    const QFontMetrics metrics(QApplication::font());
    const int width = 20 * metrics.averageCharWidth();
    for (auto _ : state)
        benchmark::DoNotOptimize(Qorva::GUI::elideListedNames(names, metrics, width));
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_NamesTogether)->Args({1000, 0})->Args({1000, 1})->Args({10000, 1});

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
