// The clipboard tests need a GUI application for the clipboard and pixmaps,
// and settings of their own: the new-document commands read the
// application's settings, which the tests point into a temporary folder.
#include "pixels/testsupport/GuiTestStart.h"

#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The platform plugins and the font configuration keep process-wide blocks
// the leak checker cannot see freed; none of them is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libqxcb.so\nleak:libQt5XcbQpa.so\nleak:libfontconfig.so\n"
           "leak:libX11.so\nleak:libxcb.so\n";
}
#endif

int main(int argc, char** argv)
{
    if (!Qorva::TestSupport::StartGuiTests(&argc, argv)) return RUN_ALL_TESTS();
    QGuiApplication app(argc, argv);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    return RUN_ALL_TESTS();
}
