// A tool palette's relayout when its length changes, against Qt's own tool
// bar holding the same actions: 24 tool buttons, two separators and a spacer
// (the tool bar gets a stretching widget in its place).
#include "gui/docking/ToolPalette.h"
#include "gui/docking/ToolPaletteLayout.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QStyleFactory>
#include <QToolBar>

#include <benchmark/benchmark.h>

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform and the font configuration keep blocks the leak
// checker cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

namespace {

using namespace Qorva::GUI;

constexpr int kButtons = 24;

template <class Bar> void fill(Bar* bar)
{
    for (int i = 0; i < kButtons; ++i) {
        if (i == 8 || i == 16) bar->addSeparator();
        bar->addAction(QStringLiteral("T%1").arg(i));
    }
}

void BM_ToolPaletteRelayout(benchmark::State& state)
{
    ToolPalette palette("Bench");
    fill(&palette);
    palette.addSpacer();
    palette.show();
    QCoreApplication::processEvents();
    const int base = palette.sizeHint().width();
    int step = 0;
    for (auto _ : state) {
        palette.resize(base + (step++ % 2) * 40, palette.height());
        palette.paletteLayout()->invalidate();
        palette.layout()->activate();
        benchmark::DoNotOptimize(palette.paletteLayout()->sizeHint());
    }
}
BENCHMARK(BM_ToolPaletteRelayout);

void BM_QtToolBarRelayout(benchmark::State& state)
{
    QToolBar bar;
    fill(&bar);
    auto* stretch = new QWidget;
    stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar.addWidget(stretch);
    bar.show();
    QCoreApplication::processEvents();
    const int base = bar.sizeHint().width();
    int step = 0;
    for (auto _ : state) {
        bar.resize(base + (step++ % 2) * 40, bar.height());
        bar.layout()->invalidate();
        bar.layout()->activate();
        benchmark::DoNotOptimize(bar.layout()->sizeHint());
    }
}
BENCHMARK(BM_QtToolBarRelayout);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
