// The main of the widget test programs that need nothing but a widget
// application: offscreen unless the environment chose a platform, made after
// GoogleTest has read its options and alive for the whole run.
#include "pixels/testsupport/GuiTestStart.h"

#include <QApplication>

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
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
