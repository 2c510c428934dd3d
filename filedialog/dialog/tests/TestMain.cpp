// The dialog tests' application: the program's own application object, which
// the dialog recognises by its class name, offscreen, with private home and
// settings folders, and the application's English texts.
#include "filedialog/dialog/tests/DialogTestSupport.h"

#include "app/core/QorvaApplication.h"
#include "pixels/testsupport/GuiTestStart.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform leaves its screen behind when the application is
// destroyed, and the font configuration keeps a cache block the leak checker
// cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

int main(int argc, char** argv)
{
    if (!Qorva::TestSupport::StartGuiTests(&argc, argv)) return RUN_ALL_TESTS();
    QTemporaryDir home;
    QTemporaryDir config;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QorvaApplication app(argc, argv);
    // The application starts in English with no language saved: its own
    // translator then holds the English texts the tests compare.
    if (app.appTranslator.isEmpty()) {
        fprintf(stderr, "The English translation file is missing\n");
        return 1;
    }
    const QString deleteIn = qEnvironmentVariable("LARKFEN_DIALOG_DELETE_IN");
    if (!deleteIn.isEmpty()) return DialogTest::deleteEverythingIn(deleteIn);
    return RUN_ALL_TESTS();
}
