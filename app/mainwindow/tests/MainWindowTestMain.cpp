// The tests' application: the real application object (the window reads its
// settings and follows its language), in a private home so that settings and
// logs stay there. What the resource system holds before the application
// object exists is noted first.
#include "app/core/QorvaApplication.h"
#include "app/core/tests/AppTestEnvironment.h"
#include "app/mainwindow/tests/MainWindowTestSupport.h"
#include "pixels/testsupport/GuiTestStart.h"

#include <QFile>

#include <gtest/gtest.h>

#if defined(LARKFEN_KEEP_GL_DRIVER)
#include <dlfcn.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
// The platform plugins, the font configuration, the publishers' web engine
// and the GL driver keep blocks the leak checker cannot see freed; none is
// ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\nleak:libQt5WebKit.so\nleak:libxcb\nleak:"
           "libX11\nleak:libGLX\nleak:swrast_"
           "dri"
           "\nleak:libgallium\nleak:libLLVM\nleak:libdbus\n";
}
#endif

namespace MainWindowTest {
BeforeApplication beforeApplication;
}

int main(int argc, char** argv)
{
#if defined(LARKFEN_KEEP_GL_DRIVER)
    // Mesa unloads its driver at exit while its type tables still hold
    // allocations; kept loaded, they stay reachable.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
    MainWindowTest::beforeApplication.hotKeys = hotKeyList.size();
    MainWindowTest::beforeApplication.cmykProfile = QFile::exists(QStringLiteral(":/profile/cmyk.icc"));
    MainWindowTest::beforeApplication.translation =
        QFile::exists(QStringLiteral(":/translate/Translations/larkfen_en.qm"));
    if (!Qorva::TestSupport::StartGuiTests(&argc, argv)) return RUN_ALL_TESTS();
    AppTest::PrivateHome::ofThisProcess();
    QorvaApplication app(argc, argv);
    app.switchLanguage(QStringLiteral("en"));
    return RUN_ALL_TESTS();
}
