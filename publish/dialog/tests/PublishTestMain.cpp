// One application object for the publish tests (the dialog's, the
// publishers' and the menu's), alive for the whole run and destroyed before
// exit. No session bus, so the token store takes its file. Each test program
// names its application through PUBLISH_TEST_APPLICATION.
#include "pixels/testsupport/GuiTestStart.h"
#include "publish/core/tests/TestHome.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform, the font configuration and the web engine's
// process-wide caches keep blocks the leak checker cannot see freed; none of
// them is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\nleak:libQt5WebKit.so\n";
}
#endif

int main(int argc, char** argv)
{
    if (!Qorva::TestSupport::StartGuiTests(&argc, argv)) return RUN_ALL_TESTS();
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    const std::unique_ptr<QTemporaryDir> home(PublishTest::MakeProcessHome());
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("QORVA");
    QCoreApplication::setApplicationName(PUBLISH_TEST_APPLICATION);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
