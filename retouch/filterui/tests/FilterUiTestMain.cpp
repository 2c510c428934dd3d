// The widget half's tests need a widget application (offscreen) for the
// panels, queued signals, timers and the work thread's event processing. It
// is made when the tests start and kept to the end of the process.
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class WidgetEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) application = new QApplication(argc, argv);
    }

private:
    static int argc;
    static char name[];
    static char* argv[];
    static QApplication* application;
};

int WidgetEnvironment::argc = 1;
char WidgetEnvironment::name[] = "retouch_filterui_tests";
char* WidgetEnvironment::argv[] = {WidgetEnvironment::name, nullptr};
QApplication* WidgetEnvironment::application = nullptr;

} // namespace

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
    testing::AddGlobalTestEnvironment(new WidgetEnvironment);
    return RUN_ALL_TESTS();
}
