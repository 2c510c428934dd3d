// The help page: handed to the desktop's browser; where the desktop has none
// it shows in a window of the program's own that says where the page is, and
// a missing page gets a message, never a silent F1. Whether the desktop has a
// browser is asked of made-up desktops.
#include "app/mainparts/OpenExternalUrl.h"
#include "app/mainparts/tests/FakeDesktop.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Finds a visible top-level window by object name. The result is null if there is none, and also
// if the first match is not a W; hidden windows are passed over, so a closed one does not count as
// shown.
template <typename W> W* topLevel(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return qobject_cast<W*>(w);
    return nullptr;
}

// Closes the windows of that name and then delivers the pending deferred deletions. No event loop
// runs between the tests, so a window that deletes itself on closing would otherwise live on into
// the next one.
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
    // Closing writes out the buffered text, so the page is complete on disk before it is opened
    // below.
    file.close();

    QList<QUrl> asked;
    // The function passed in plays the desktop. Returning true means that it took the page, so no
    // window of the program's own may appear.
    openHelpPage(nullptr, page, [&](const QUrl& url) {
        asked << url;
        return true;
    });
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QUrl::fromLocalFile(page));
    EXPECT_EQ(topLevel<QWidget>("helpWindow"), nullptr);

    // The same page with a desktop that refuses it: now the program has to show the page itself.
    openHelpPage(nullptr, page, [](const QUrl&) { return false; });
    QWidget* window = topLevel<QWidget>("helpWindow");
    ASSERT_NE(window, nullptr);
    auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
    ASSERT_NE(browser, nullptr);
    // Looks at the plain text, so it proves that the page's content was loaded and not merely that
    // a browser widget exists.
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

TEST(OpenHelpPage, TheDesktopHasAWebBrowserOnlyWhereItCanStartOne)
{
    using MainPartsTest::FakeDesktop;
    const struct
    {
        const char* desktop;
        // Sets up the made-up desktop and returns whether that worked. A failed set-up then stops
        // the test instead of passing for a desktop without a browser.
        std::function<bool(FakeDesktop&)> make;
        bool browser;
    } cases[] = {
        {"launcher without any browser",
         [](FakeDesktop& d) { return d.xdgMime("", "") && d.program("xdg-open"); }, false},
        {"BROWSER names an installed program after a missing one",
         [](FakeDesktop& d) {
             // BROWSER is a list separated by colons, and %s marks the place of the address.
             // "gone-browser" is not installed, so the search has to go on to "webview" and look
             // for the program without its argument.
             qputenv("BROWSER", "gone-browser:webview %s");
             return d.xdgMime("", "") && d.program("webview");
         },
         true},
        {"BROWSER names only missing programs",
         [](FakeDesktop& d) {
             // Neither the bare name nor the absolute path leads to a program, and xdg-mime names
             // no default either, so nothing is left to start.
             qputenv("BROWSER", "gone-browser:/nowhere/webview");
             return d.xdgMime("", "");
         },
         false},
        {"default for web pages installed in a system folder",
         [](FakeDesktop& d) {
             return d.xdgMime("web.desktop", "") && d.entry("system", "web.desktop", "webview %u") &&
                    d.program("webview");
         },
         true},
        {"default for web addresses in a vendor folder of the user's",
         [](FakeDesktop& d) {
             // The dash in the entry's name stands for a folder: "vendor-web.desktop" is found as
             // vendor/web.desktop. Its command is a quoted absolute path, so the quotes have to
             // come off before the program is looked for.
             return d.xdgMime("", "vendor-web.desktop") &&
                    d.entry("user", "vendor/web.desktop", "\"" + d.path("bin/webview").toUtf8() + "\" %U") &&
                    d.program("webview");
         },
         true},
        {"default names an entry that is not installed",
         [](FakeDesktop& d) { return d.xdgMime("web.desktop", "web.desktop") && d.program("webview"); },
         false},
        {"default's program is not installed",
         [](FakeDesktop& d) {
             // The same entry as in the system folder case but without the program, which shows
             // that an installed entry alone is not enough.
             return d.xdgMime("web.desktop", "") && d.entry("system", "web.desktop", "webview %u");
         },
         false},
        {"only the system's x-www-browser",
         [](FakeDesktop& d) { return d.xdgMime("", "") && d.program("x-www-browser"); }, true},
        {"no xdg-mime to ask: the launcher decides", [](FakeDesktop& d) { return d.program("xdg-open"); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        FakeDesktop desktop;
        ASSERT_TRUE(c.make(desktop));
        EXPECT_EQ(desktopHasWebBrowser(), c.browser);
    }
}
