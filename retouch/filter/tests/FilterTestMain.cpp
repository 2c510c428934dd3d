// The filter tests need a GUI application object (offscreen) for queued
// signals, timers and the work thread's event processing. It is made when the
// tests start, not when they are only listed, and kept to the end of the
// process: the offscreen platform's screens outlive the application.
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

class GuiEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) application = new QGuiApplication(argc, argv);
    }

private:
    static int argc;
    static char name[];
    static char* argv[];
    static QGuiApplication* application;
};

int GuiEnvironment::argc = 1;
char GuiEnvironment::name[] = "retouch_filter_tests";
char* GuiEnvironment::argv[] = {GuiEnvironment::name, nullptr};
QGuiApplication* GuiEnvironment::application = nullptr;

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new GuiEnvironment);
    return RUN_ALL_TESTS();
}
