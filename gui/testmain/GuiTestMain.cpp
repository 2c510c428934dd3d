// The main of the test programs that need nothing but an application object,
// a widget application (QApplication) or, built with LARKFEN_GUI_ONLY, a GUI
// one (QGuiApplication): offscreen unless the environment chose a platform,
// made after GoogleTest has read its options and alive for the whole run.
#include "pixels/testsupport/GuiTestStart.h"

#if defined(LARKFEN_GUI_ONLY)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QApplication>
using TestApplication = QApplication;
#endif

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
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
