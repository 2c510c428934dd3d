// The value widgets' work while the user drags: the tone curve rebuilt from
// moved points and repainted, the range band and the gradient slider
// repainted. Offscreen, with the application's own style.
#include "gui/values/GeneralSlider.h"
#include "gui/values/RangeGradientSlider.h"
#include "gui/values/ToneCurve.h"
#include "style/core/StyleManager.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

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

bool smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

// A drag of an inner point: every mouse move sets the points and rebuilds the
// curve table of the area's width.
void BM_ToneCurveDragRebuild(benchmark::State& state)
{
    const int side = smoke() ? 64 : static_cast<int>(state.range(0));
    Qorva::GUI::ToneCurve curve;
    curve.setSizeHint(QSize(side, side));
    curve.resize(curve.sizeHint());
    curve.grab(); // delivers the resize
    float y = 0.2f;
    for (auto _ : state) {
        y = y > 0.8f ? 0.2f : y + 0.01f;
        curve.SetPoints({{0.0f, 0.0f}, {0.3f, y}, {0.6f, 1.0f - y}, {1.0f, 1.0f}});
        benchmark::DoNotOptimize(curve.curveTable().data());
    }
    state.SetItemsProcessed(state.iterations() * side);
}
BENCHMARK(BM_ToneCurveDragRebuild)->Arg(256)->Arg(1024);

template <class Widget> void paintLoop(benchmark::State& state, Widget& widget)
{
    QImage target(widget.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        widget.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetItemsProcessed(state.iterations() * widget.width() * widget.height());
}

void BM_ToneCurvePaint(benchmark::State& state)
{
    Qorva::GUI::ToneCurve curve;
    curve.setPointStyle(1);
    curve.SetPoints({{0.0f, 0.0f}, {0.3f, 0.6f}, {1.0f, 1.0f}});
    curve.grab();
    paintLoop(state, curve);
}
BENCHMARK(BM_ToneCurvePaint);

void BM_RangeBandPaint(benchmark::State& state)
{
    const int handles = smoke() ? 2 : static_cast<int>(state.range(0));
    Qorva::GUI::RangeGradientSlider band;
    band.resize(300, 20);
    std::vector<float> points;
    for (int i = 0; i < handles; ++i)
        points.push_back(float(i / 2 * 2) / float(handles));
    band.setPointList(points);
    band.setGlueMode(true);
    band.setBrushColors(Qt::black, Qt::white);
    paintLoop(state, band);
}
BENCHMARK(BM_RangeBandPaint)->Arg(4)->Arg(32);

void BM_GradientSliderPaint(benchmark::State& state)
{
    Qorva::GUI::GeneralSlider slider;
    slider.setOrientation(Qt::Horizontal);
    slider.resize(smoke() ? 40 : static_cast<int>(state.range(0)), 20);
    slider.set3Colors(Qt::red, Qt::green, Qt::blue);
    paintLoop(state, slider);
}
BENCHMARK(BM_GradientSliderPaint)->Arg(160)->Arg(600);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Qorva::Style::StyleManager::applyStyle(
        Qorva::Style::StyleManager::createStyle(QStringLiteral("QorvaStyle")));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
