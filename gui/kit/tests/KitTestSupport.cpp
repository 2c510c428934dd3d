// The kit tests' application: offscreen, Fusion with a fixed palette so that
// pictures are stable, and the application's English translation installed.
#include "gui/kit/tests/KitTestSupport.h"
#include "pixels/testsupport/GuiTestStart.h"
#include "pixels/testsupport/OnModal.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

int qInitResources_Larkfen();
int qInitResources_QorvaLib();

#if defined(__SANITIZE_ADDRESS__)
// The offscreen platform leaves its screen behind when the application is
// destroyed, and the font configuration keeps a cache block the leak checker
// cannot see freed; neither is ours to release.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}
#endif

namespace KitTest {

int answerModal(const std::function<int()>& ask, const std::function<void(QDialog*)>& act)
{
    // The first dialog only: what act does may open another, as the window's
    // save after the question would.
    bool answered = false;
    Qorva::TestSupport::OnModal<QDialog> modal([&](QDialog* dialog) {
        if (answered) return;
        answered = true;
        act(dialog);
    });
    return ask();
}

} // namespace KitTest

int main(int argc, char** argv)
{
    if (!Qorva::TestSupport::StartGuiTests(&argc, argv)) return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    // The English texts of the hints and the save question come from the
    // library's translation file, the application's over it as the program
    // installs them.
    qInitResources_Larkfen();
    qInitResources_QorvaLib();
    QTranslator library;
    QTranslator english;
    if (!library.load(QStringLiteral(":/translate/Translations/qorvalib_en.qm")) ||
        !english.load(QStringLiteral(":/translate/Translations/larkfen_en.qm"))) {
        fprintf(stderr, "The English translation files are missing\n");
        return 1;
    }
    QApplication::installTranslator(&library);
    QApplication::installTranslator(&english);
    return RUN_ALL_TESTS();
}
