// The batch tests need a GUI application object (offscreen) for the queued
// texts of the batch thread and the retouching filter's objects.
#include "pixels/testsupport/GuiTestStart.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform leaves its screen behind when the application is
// destroyed; that is not ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

int main(int argc, char** argv)
{
    if (!Qorva::TestSupport::StartGuiTests(&argc, argv)) return RUN_ALL_TESTS();
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
