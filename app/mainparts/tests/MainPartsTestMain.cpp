// The tests' application: the real application object (its language switch
// and its languageChanged signal are part of what the menu tests look at),
// offscreen, in a private home so that its settings and logs stay there.
#include "app/core/QorvaApplication.h"
#include "app/core/tests/AppTestEnvironment.h"
#include "pixels/testsupport/GuiTestStart.h"

#include <gtest/gtest.h>

#if defined(LARKFEN_KEEP_GL_DRIVER)
#include <dlfcn.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform and the font configuration keep blocks the leak
// checker cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\nleak:libxcb\nleak:libX11\nleak:libGLX\nleak:swrast_"
           "dri"
           "\nleak:libgallium\nleak:libLLVM\nleak:libdbus\n";
}
#endif

int main(int argc, char** argv)
{
#if defined(LARKFEN_KEEP_GL_DRIVER)
    // Mesa unloads its driver at exit while its type tables still hold
    // allocations, which the leak checker would then blame on nobody. Kept
    // loaded, they stay reachable; a missing driver file changes nothing.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
    if (!Qorva::TestSupport::StartGuiTests(&argc, argv)) return RUN_ALL_TESTS();
    AppTest::PrivateHome::ofThisProcess();
    QorvaApplication app(argc, argv);
    app.switchLanguage(QStringLiteral("en"));
    return RUN_ALL_TESTS();
}
