// The start that the test programs with a Qt application of their own share,
// and the environment of those whose application GoogleTest's own main makes.
// Inline: GoogleTest is a static library, and a copy of its globals in the
// shared test-support library beside the program's own would be destroyed
// twice at exit.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace Qorva {
namespace TestSupport {

// Reads GoogleTest's options and, unless the environment chose a platform,
// puts Qt on the offscreen one. False when the run only lists the tests (the
// build does so after every link): that needs no application, and main
// returns RUN_ALL_TESTS() at once.
inline bool StartGuiTests(int* argc, char** argv)
{
    testing::InitGoogleTest(argc, argv);
    if (testing::GTEST_FLAG(list_tests)) return false;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

// Makes the program's application object (App: QCoreApplication,
// QGuiApplication or QApplication) when the tests start, not when they are
// only listed, and keeps it to the end of the process: the offscreen
// platform's screens outlive a destroyed application. With
// OffscreenUnlessChosen it first puts Qt on the offscreen platform unless the
// environment chose one.
template <class App> class ApplicationEnvironment : public testing::Environment
{
public:
    enum Platform
    {
        AsChosen,
        OffscreenUnlessChosen
    };

    explicit ApplicationEnvironment(const char* programName, Platform platform = AsChosen)
        : m_platform(platform)
    {
        qstrncpy(s_name, programName, sizeof s_name);
    }

    void SetUp() override
    {
        if (m_platform == OffscreenUnlessChosen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance()) s_application = new App(s_argc, s_argv);
    }

private:
    const Platform m_platform;
    // The application keeps references to its arguments for its whole life.
    inline static int s_argc = 1;
    inline static char s_name[64] = {};
    inline static char* s_argv[] = {s_name, nullptr};
    inline static App* s_application = nullptr;
};

} // namespace TestSupport
} // namespace Qorva
