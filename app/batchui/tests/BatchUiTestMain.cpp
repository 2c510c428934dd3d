// The dialog tests: an offscreen application whose settings live in a
// folder of their own for the run.
#include "app/batchui/tests/BatchUiTestSupport.h"
#include "pixels/testsupport/GuiTestStart.h"
#include "pixels/testsupport/OnModal.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform leaves its screen behind when the application is
// destroyed, and the font configuration keeps a cache block the leak checker
// cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

int qInitResources_Larkfen();

namespace BatchUiTest {

QString answerModal(const std::function<void()>& ask, const std::function<void(QDialog*)>& act)
{
    QString seen;
    Qorva::TestSupport::OnModal<QDialog> modal([&](QDialog* dialog) {
        // The dialogs under test may be modal themselves; only their boxes and choosers are answered.
        if (!dialog->inherits("QMessageBox") && !dialog->inherits("QFileDialog")) return;
        seen = dialog->windowTitle();
        act(dialog);
    });
    ask();
    return seen;
}

} // namespace BatchUiTest

int main(int argc, char** argv)
{
    if (!Qorva::TestSupport::StartGuiTests(&argc, argv)) return RUN_ALL_TESTS();
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    // The application's icon, as the application object registers it.
    qInitResources_Larkfen();
    return RUN_ALL_TESTS();
}
