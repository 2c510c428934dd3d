// Test entry point: one QApplication on the virtual X server for all GL tests.
#include "DataView/GPU/OGL/tests/GLTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace Qorva {
namespace GPU {
namespace Test {

namespace {
void AbortingHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    std::fprintf(stderr, "%s", message.toLocal8Bit().constData());
    std::fflush(stderr);
    if (type == QtCriticalMsg || type == QtFatalMsg) std::abort();
}
} // namespace

void AbortOnCritical()
{
    qInstallMessageHandler(&AbortingHandler);
}

void ShowAndWait(QWidget& widget, int width, int height)
{
    widget.resize(width, height);
    widget.show();
    // A loaded machine can take seconds to map a window and hand back its
    // size; what follows measures geometry and frames, so wait for both.
    const bool exposed = QTest::qWaitForWindowExposed(&widget, 60000);
    EXPECT_TRUE(exposed) << "the window was not exposed within a minute";
    QElapsedTimer waited;
    waited.start();
    while (widget.size() != QSize(width, height) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

} // namespace Test
} // namespace GPU
} // namespace Qorva

int main(int argc, char** argv)
{
    // Mesa unloads its driver at exit while its type tables still hold
    // allocations, which the leak checker would then blame on nobody. Kept
    // loaded, they stay reachable; a missing driver file changes nothing.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests re-run the program for each case instead of forking a
    // process that holds X connections and rasteriser threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
