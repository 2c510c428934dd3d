// Painting cost of the default skin style: a full repaint of the
// every-control form against Qt's Fusion style in the same run, and the
// hovered text-only tool button whose glow scans 121 neighbours per pixel.
#include "style/core/QorvaStyle.h"
#include "style/core/StyleConstants.h"
#include "style/core/StyleManager.h"
#include "style/core/tests/ControlGallery.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <benchmark/benchmark.h>

using namespace Qorva::Style;

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform and the font configuration keep blocks the leak
// checker cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer reads one pattern per line and drops a leak when a frame of its allocation
    // stack matches by function, source file or module name.
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

namespace {

// Times whatever style is current, so the caller must apply one first. The form is built and shown
// outside the loop; each pass pays for a painter and one full render.
void repaintGallery(benchmark::State& state)
{
    StyleTest::ControlGallery gallery;
    gallery.show();
    // Delivers the events queued by showing the form, so that the first timed pass does not pay
    // for them.
    QCoreApplication::processEvents();
    QPixmap target(gallery.size());
    for (auto _ : state) {
        QPainter painter(&target);
        gallery.render(&painter);
        // Ends painting before the pixmap is handed on; the destructor would do so only after
        // that.
        painter.end();
        benchmark::DoNotOptimize(target);
    }
}

void GalleryRepaintQorvaStyle(benchmark::State& state)
{
    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("QorvaStyle")));
    repaintGallery(state);
}
BENCHMARK(GalleryRepaintQorvaStyle)->Unit(benchmark::kMillisecond);

void GalleryRepaintFusion(benchmark::State& state)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    repaintGallery(state);
    // The style belongs to the whole application, so the default one goes back for whatever runs
    // next.
    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("QorvaStyle")));
}
BENCHMARK(GalleryRepaintFusion)->Unit(benchmark::kMillisecond);

void HoveredToolTypeButtonWithText(benchmark::State& state)
{
    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("QorvaStyle")));
    QToolButton button;
    button.setProperty(qorvaShapeProperty, QString::fromLatin1(qorvaShapeTool));
    button.setToolButtonStyle(Qt::ToolButtonTextOnly);
    button.setText(QStringLiteral("Tools"));
    button.setFixedSize(64, 64);
    QStyleOptionToolButton option;
    // Fills rect and state from a button that is never shown, so the hover state and the 64 x 64
    // rect must be assigned after this call, which would overwrite them.
    option.initFrom(&button);
    option.rect = QRect(0, 0, 64, 64);
    option.state = QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_AutoRaise;
    option.toolButtonStyle = Qt::ToolButtonTextOnly;
    option.text = button.text();
    option.subControls = QStyle::SC_ToolButton;
    QPixmap target(64, 64);
    for (auto _ : state) {
        // Clears the last pass's pixels; translucent ones would otherwise build up from pass to
        // pass.
        target.fill(Qt::transparent);
        QPainter painter(&target);
        QApplication::style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, &button);
        painter.end();
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(HoveredToolTypeButtonWithText)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The platform is chosen in the QApplication constructor, so this has to come first. A value
    // already in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StyleManager::applyStyle(StyleManager::createStyle(QStringLiteral("QorvaStyle")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
