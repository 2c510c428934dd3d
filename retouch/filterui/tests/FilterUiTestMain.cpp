// The widget half's tests need a widget application (offscreen) for the
// panels, queued signals, timers and the work thread's event processing. It
// is made when the tests start and kept to the end of the process.
#include "pixels/testsupport/GuiTestStart.h"

#include <QApplication>

#include <gtest/gtest.h>

// The offscreen platform and the font configuration keep process-lifetime
// allocations that no code of this project owns.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(
        new Qorva::TestSupport::ApplicationEnvironment<QApplication>("retouch_filterui_tests"));
    return RUN_ALL_TESTS();
}
