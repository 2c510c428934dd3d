// The start of the test programs that run the real application object:
// offscreen, in a private home so that its settings and logs stay there, in
// English, with Mesa's driver kept loaded in the programs that draw through
// it.
#pragma once

#include "app/core/QorvaApplication.h"
#include "app/core/tests/AppTestEnvironment.h"
#include "pixels/testsupport/GuiTestStart.h"

#include <gtest/gtest.h>

#if defined(LARKFEN_KEEP_GL_DRIVER)
#include <dlfcn.h>
#endif

namespace AppTest {

// Mesa unloads its driver at exit while its type tables still hold
// allocations, which the leak checker would then blame on nobody. Kept
// loaded (in the programs built with LARKFEN_KEEP_GL_DRIVER), they stay
// reachable; a missing driver file changes nothing.
inline void KeepGlDriverLoaded()
{
#if defined(LARKFEN_KEEP_GL_DRIVER)
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
#endif
}

// Runs the tests with the application object made, unless the run only
// lists them.
inline int RunTestsInEnglishApplication(int argc, char** argv)
{
    if (!Qorva::TestSupport::StartGuiTests(&argc, argv)) return RUN_ALL_TESTS();
    PrivateHome::ofThisProcess();
    QorvaApplication app(argc, argv);
    app.switchLanguage(QStringLiteral("en"));
    return RUN_ALL_TESTS();
}

} // namespace AppTest
