// The start that the test programs with a Qt application of their own share.
// Inline: GoogleTest is a static library, and a copy of its globals in the
// shared test-support library beside the program's own would be destroyed
// twice at exit.
#pragma once

#include <QByteArray>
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

} // namespace TestSupport
} // namespace Qorva
