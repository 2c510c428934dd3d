// The value-widget tests' application: the application object with its
// settings in a private home, the application's own style, a fixed font.
#include "gui/values/tests/ValuesTestSupport.h"

#include "app/core/QorvaApplication.h"
#include "app/core/tests/AppTestEnvironment.h"
#include "pixels/testsupport/GuiTestStart.h"
#include "pixels/testsupport/OnModal.h"
#include "style/core/StyleManager.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform and the font configuration keep blocks the leak
// checker cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

namespace ValuesTest {

void showAndWait(QWidget* widget)
{
    widget->show();
    QApplication::setActiveWindow(widget->window());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget->window()));
}

void answerModal(const std::function<void()>& ask, const std::function<void(QDialog*)>& act)
{
    // The first dialog only, as what act does may open another.
    QPointer<QDialog> answered;
    Qorva::TestSupport::OnModal<QDialog> modal([&](QDialog* dialog) {
        if (answered) return;
        answered = dialog;
        act(dialog);
    });
    ask();
    // A widget may queue its dialog, to open once the click that asks is over.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return modal.count > 0 && (!answered || !answered->isVisible()); }, 20000))
        << (modal.count == 0 ? "no dialog opened" : "the dialog stayed open");
}

QImage grab(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace ValuesTest

int main(int argc, char** argv)
{
    if (!Qorva::TestSupport::StartGuiTests(&argc, argv)) return RUN_ALL_TESTS();
    // The settings (the display profile among them) stay in a private home.
    AppTest::PrivateHome::ofThisProcess();
    testing::internal::CaptureStderr();
    QorvaApplication app(argc, argv);
    testing::internal::GetCapturedStderr();
    // The application's log handler would swallow the test's warnings.
    qInstallMessageHandler(nullptr);
    Qorva::Style::StyleManager::applyStyle(
        Qorva::Style::StyleManager::createStyle(QStringLiteral("QorvaStyle")));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    // A steady text cursor, so that pictures of focused fields do not depend
    // on the moment they are taken.
    QApplication::setCursorFlashTime(0);
    return RUN_ALL_TESTS();
}
