// The main window's relayout on resize and one splitter-drag step, against
// Qt's own main window with the same number of lines and docked widgets on
// the same sizes: 4 sides x 2 lines x 6 widgets.
#include "gui/docking/LineDock.h"
#include "gui/docking/MainDockLayout.h"
#include "gui/docking/QorvaMainWindow.h"

#include <QApplication>
#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStyleFactory>
#include <QToolBar>

#include <benchmark/benchmark.h>

#include <cstdlib>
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

constexpr int kSides = 4;
constexpr int kLinesPerSide = 2;
constexpr int kWidgetsPerLine = 6;

QWidget* dockedWidget(bool vertical)
{
    auto* widget = new QWidget;
    widget->setMinimumSize(24, 24);
    widget->setMaximumSize(vertical ? QSize(300, QWIDGETSIZE_MAX) : QSize(QWIDGETSIZE_MAX, 300));
    widget->resize(vertical ? QSize(80, 60) : QSize(60, 40));
    return widget;
}

std::unique_ptr<QorvaMainWindow> ourWindow()
{
    auto window = std::make_unique<QorvaMainWindow>();
    window->setCentralWidget(new QWidget);
    const eDockArea sides[kSides] = {DockAreaLeft, DockAreaRight, DockAreaTop, DockAreaBottom};
    for (eDockArea side : sides)
        for (int l = 0; l < kLinesPerSide; ++l) {
            auto* line = new LineDock(side);
            for (int w = 0; w < kWidgetsPerLine; ++w)
                line->addWidget(dockedWidget(side == DockAreaLeft || side == DockAreaRight));
            window->dockLayout()->insertLineDock(-1, side, line);
        }
    window->setGeometry(0, 0, 1400, 1000);
    window->show();
    QCoreApplication::processEvents();
    window->dockLayout()->activate();
    return window;
}

// Tool bars for the top and bottom lines, columns of dock widgets for the
// left and right ones.
std::unique_ptr<QMainWindow> qtWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->setCentralWidget(new QWidget);
    for (Qt::ToolBarArea area : {Qt::TopToolBarArea, Qt::BottomToolBarArea})
        for (int l = 0; l < kLinesPerSide; ++l) {
            if (l > 0) window->addToolBarBreak(area);
            auto* bar = new QToolBar;
            for (int w = 0; w < kWidgetsPerLine; ++w)
                bar->addWidget(dockedWidget(false));
            window->addToolBar(area, bar);
        }
    for (Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
        QDockWidget* columnHead[kLinesPerSide] = {};
        for (int l = 0; l < kLinesPerSide; ++l)
            for (int w = 0; w < kWidgetsPerLine; ++w) {
                auto* dock = new QDockWidget;
                dock->setWidget(dockedWidget(true));
                if (w == 0 && l == 0) {
                    window->addDockWidget(area, dock);
                } else if (w == 0) {
                    window->splitDockWidget(columnHead[l - 1], dock, Qt::Horizontal);
                } else {
                    window->splitDockWidget(columnHead[l], dock, Qt::Vertical);
                    continue;
                }
                columnHead[l] = dock;
            }
    }
    window->setGeometry(0, 0, 1400, 1000);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

void relayout(QWidget& window, int& step)
{
    step = 1 - step;
    window.resize(step ? QSize(1300, 950) : QSize(1400, 1000));
    window.layout()->activate();
}

void BM_DockingRelayoutOnResize(benchmark::State& state)
{
    auto window = ourWindow();
    int step = 0;
    for (auto _ : state)
        relayout(*window, step);
}
BENCHMARK(BM_DockingRelayoutOnResize);

void BM_QtMainWindowRelayoutOnResize(benchmark::State& state)
{
    auto window = qtWindow();
    int step = 0;
    for (auto _ : state)
        relayout(*window, step);
}
BENCHMARK(BM_QtMainWindowRelayoutOnResize);

void sendMouse(QWidget* window, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, window->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

// One step of a drag on the splitter after the inner left line (the one
// beside the central widget), 5 pixels back and forth. The counter "moved"
// is 1 when the steps really moved the central widget.
void BM_DockingSplitterDragStep(benchmark::State& state)
{
    auto window = ourWindow();
    MainDockLayout* layout = window->dockLayout();
    const QPoint press = layout->splitters(DockAreaLeft).at(1).rect.center();
    sendMouse(window.get(), QEvent::MouseButtonPress, press);
    int direction = 1;
    QPoint pos = press;
    const int start = window->centralWidget()->x();
    bool moved = false;
    for (auto _ : state) {
        pos.rx() += 5 * direction;
        direction = -direction;
        sendMouse(window.get(), QEvent::MouseMove, pos);
        // The same event processing as Qt's step below, so both steps do the same work.
        QCoreApplication::processEvents();
        layout->activate();
        moved = moved || window->centralWidget()->x() != start;
    }
    state.counters["moved"] = moved;
    sendMouse(window.get(), QEvent::MouseButtonRelease, pos);
}
BENCHMARK(BM_DockingSplitterDragStep);

void BM_QtMainWindowSeparatorDragStep(benchmark::State& state)
{
    auto window = qtWindow();
    // The separator between the left dock columns and the central widget.
    const QPoint press(window->centralWidget()->geometry().left() - 3, window->height() / 2);
    sendMouse(window.get(), QEvent::MouseButtonPress, press);
    int direction = 1;
    QPoint pos = press;
    const int start = window->centralWidget()->x();
    bool moved = false;
    for (auto _ : state) {
        pos.rx() += 5 * direction;
        direction = -direction;
        sendMouse(window.get(), QEvent::MouseMove, pos);
        // Qt's main window applies a separator move from a zero timer.
        QCoreApplication::processEvents();
        window->layout()->activate();
        moved = moved || window->centralWidget()->x() != start;
    }
    state.counters["moved"] = moved;
    sendMouse(window.get(), QEvent::MouseButtonRelease, pos);
}
BENCHMARK(BM_QtMainWindowSeparatorDragStep);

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
