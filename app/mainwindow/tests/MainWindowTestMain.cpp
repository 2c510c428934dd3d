// The tests' application: the real application object (the window reads its
// settings and follows its language), in a private home so that settings and
// logs stay there. What the resource system holds before the application
// object exists is noted first.
#include "app/core/tests/ApplicationTestMain.h"
#include "app/mainwindow/tests/MainWindowTestSupport.h"

#include <QFile>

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
    AppTest::KeepGlDriverLoaded();
    MainWindowTest::beforeApplication.hotKeys = hotKeyList.size();
    MainWindowTest::beforeApplication.cmykProfile = QFile::exists(QStringLiteral(":/profile/cmyk.icc"));
    MainWindowTest::beforeApplication.translation =
        QFile::exists(QStringLiteral(":/translate/Translations/larkfen_en.qm"));
    return AppTest::RunTestsInEnglishApplication(argc, argv);
}
