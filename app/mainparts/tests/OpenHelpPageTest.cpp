// The help page: handed to the desktop's browser; where the desktop has none
// it shows in a window of the program's own that says where the page is, and
// a missing page gets a message, never a silent F1.
#include "app/mainparts/OpenExternalUrl.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

template <typename W> W* topLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return qobject_cast<W*>(w);
    return nullptr;
}

void closeAll(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(OpenHelpPage, ShowsThePageInItsOwnWindowOnlyWhenTheDesktopRefusesIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("index.html"));
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><h1>Retouching help</h1></body></html>");
    file.close();

    QList<QUrl> asked;
    openHelpPage(nullptr, page, [&](const QUrl& url) {
        asked << url;
        return true;
    });
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QUrl::fromLocalFile(page));
    EXPECT_EQ(topLevel<QWidget>("helpWindow"), nullptr);

    openHelpPage(nullptr, page, [](const QUrl&) { return false; });
    QWidget* window = topLevel<QWidget>("helpWindow");
    ASSERT_NE(window, nullptr);
    auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains(QLatin1String("Retouching help")));
    auto* where = window->findChild<QLabel*>(QStringLiteral("helpLocation"));
    ASSERT_NE(where, nullptr);
    EXPECT_TRUE(where->text().contains(page));
    closeAll("helpWindow");
}

TEST(OpenHelpPage, AMissingPageIsSaidWithoutAskingTheDesktop)
{
    bool asked = false;
    openHelpPage(nullptr, QStringLiteral("/nonexistent/help/index.html"), [&](const QUrl&) {
        asked = true;
        return true;
    });
    EXPECT_FALSE(asked);
    EXPECT_NE(topLevel<QMessageBox>("helpMissing"), nullptr);
    EXPECT_EQ(topLevel<QWidget>("helpWindow"), nullptr);
    closeAll("helpMissing");
}
