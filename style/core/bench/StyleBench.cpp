// What painting pays for the style's look-ups: a skin colour asked while
// painting, a skin image from the pixmap cache against decoding it each time,
// a style-following icon's pixmap under an unchanged style against a plain
// icon's, and reading the dark style's two palette files.
#include "style/core/ExtendedPalette.h"
#include "style/core/QorvaStyle.h"
#include "style/core/Skin.h"
#include "style/core/StyleHelpers.h"
#include "style/core/StyleManager.h"
#include "style/core/XmlPaletteReader.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>

#include <benchmark/benchmark.h>

using namespace Qorva::Style;

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform and the font configuration keep blocks the leak
// checker cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

namespace {

void SkinColor(benchmark::State& state)
{
    const QColor fallback(1, 2, 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(Skin::getColor(Skin::TabLineHighlight, fallback));
}
BENCHMARK(SkinColor);

void SkinImageCached(benchmark::State& state)
{
    auto* style = qobject_cast<QorvaStyle*>(QApplication::style());
    QPixmap pm;
    for (auto _ : state)
        benchmark::DoNotOptimize(style->getPixmap("skin/palette-button-left.png", pm));
}
BENCHMARK(SkinImageCached);

void SkinImageDecoded(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QPixmap(QStringLiteral(":/style/skin/palette-button-left.png")));
}
BENCHMARK(SkinImageDecoded);

void StyleIconPixmap(benchmark::State& state)
{
    const QIcon icon = iconByPrefix(QStringLiteral("Docking/close"));
    for (auto _ : state)
        benchmark::DoNotOptimize(icon.pixmap(QSize(12, 12)));
}
BENCHMARK(StyleIconPixmap);

void PlainIconPixmap(benchmark::State& state)
{
    const QIcon icon = iconByPrefix(QStringLiteral(":/style/Docking/close"));
    for (auto _ : state)
        benchmark::DoNotOptimize(icon.pixmap(QSize(12, 12)));
}
BENCHMARK(PlainIconPixmap);

void ReadDarkPalettes(benchmark::State& state)
{
    for (auto _ : state) {
        QFile std(QStringLiteral(":/ExtraStyles/Styles/DarkStyle/Standard.palette"));
        std.open(QIODevice::ReadOnly | QIODevice::Text);
        XmlPaletteReader stdReader(&std);
        benchmark::DoNotOptimize(stdReader.readStdPalette(QPalette()));
        QFile ext(QStringLiteral(":/ExtraStyles/Styles/DarkStyle/Extended.palette"));
        ext.open(QIODevice::ReadOnly | QIODevice::Text);
        XmlPaletteReader extReader(&ext);
        benchmark::DoNotOptimize(extReader.readExtPalette(ExtendedPalette()));
    }
}
BENCHMARK(ReadDarkPalettes);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("QorvaStyle")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
