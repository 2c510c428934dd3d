// The tests' application: the real application object (its language switch
// and its languageChanged signal are part of what the menu tests look at),
// offscreen, in a private home so that its settings and logs stay there.
#include "app/core/tests/ApplicationTestMain.h"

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
    AppTest::KeepGlDriverLoaded();
    return AppTest::RunTestsInEnglishApplication(argc, argv);
}
