// The recent-files list kept in the settings and its menu in the File menu
// and over the Open button, and which drags the window would accept.
#include "app/mainwindow/PluginUI.h"
#include "app/mainwindow/TActionWrapper.h"
#include "app/mainwindow/TLarkfenActionSet.h"
#include "app/mainwindow/tests/MainWindowTestSupport.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using MainWindowTest::clearSettings;

// Tests seed or read the stored list through the settings and look at the menu through the window,
// so both ends of the same list are checked. Each test makes its own window after SetUp, which
// leaves room to write the list before a window exists.
class RecentFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clearSettings();
        ASSERT_TRUE(dir.isValid());
    }
    // A file that exists, named by its number.
    QString file(int n)
    {
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(n));
        QFile f(path);
        // An existing file is left alone, so asking twice for a number gives the same path. A file
        // deleted by a test comes back when its number is asked for again.
        if (!f.exists()) {
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        return path;
    }
    // The stored order is oldest first, the reverse of what the menu shows.
    QStringList stored() const
    {
        return MainWindowSupport::settings().value(QStringLiteral("recentFiles")).toStringList();
    }
    static QStringList shown(QMenu* menu)
    {
        QStringList texts;
        // The path is read from each action's data and not from its text, so the comparison does
        // not depend on how the entry is labelled.
        for (QAction* action : menu->actions())
            texts << action->data().toString();
        return texts;
    }

    QTemporaryDir dir;
};

TEST_F(RecentFiles, EmptyListDisablesTheMenuAndShowsNoPopUp)
{
    PluginUI w;
    QMenu* menu = w.recentFilesMenu();
    EXPECT_TRUE(menu->actions().isEmpty());
    EXPECT_FALSE(menu->isEnabled());
    // The File menu holds it as its submenu.
    EXPECT_TRUE(w.actionSet()->fileMenu()->actions().contains(menu->menuAction()));
    const QPoint overOpen = w.btnFileLoad->mapToGlobal(w.btnFileLoad->rect().center());
    // The event goes to the window and not to the button, so the window itself must work out from
    // the position which button lies under it.
    QContextMenuEvent event(QContextMenuEvent::Mouse, w.mapFromGlobal(overOpen), overOpen);
    QCoreApplication::sendEvent(&w, &event);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(RecentFiles, MenuShowsTheNewestFirstUpToTheCount)
{
    QStringList files;
    // Twelve files are stored oldest first and no count is set, so the default of 10 applies:
    // photo12 down to photo3 are shown, and photo1 and photo2 are left out.
    for (int n = 1; n <= 12; ++n)
        files << file(n);
    MainWindowSupport::settings().setValue(QStringLiteral("recentFiles"), files);
    PluginUI w;
    QMenu* menu = w.recentFilesMenu();
    QStringList newest;
    for (int n = 12; n >= 3; --n)
        newest << files[n - 1];
    EXPECT_EQ(shown(menu), newest);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_EQ(menu->actions().first()->text(), files[11]);

    // A new count shows at the next request, without a restart.
    MainWindowSupport::settings().setValue(QStringLiteral("recentCount"), 5);
    // The call refills the menu it returned before, so the pointer taken earlier stays good and
    // shows the new count.
    EXPECT_EQ(w.recentFilesMenu(), menu);
    EXPECT_EQ(shown(menu).size(), 5);

    // The context menu over the Open button pops the list up; elsewhere nothing.
    w.show();
    // The layout has to run before the buttons' positions are mapped to the screen.
    QCoreApplication::processEvents();
    const QPoint overLink = w.btnLink->mapToGlobal(w.btnLink->rect().center());
    QContextMenuEvent elsewhere(QContextMenuEvent::Mouse, w.mapFromGlobal(overLink), overLink);
    QCoreApplication::sendEvent(&w, &elsewhere);
    EXPECT_FALSE(menu->isVisible());
    const QPoint overOpen = w.btnFileLoad->mapToGlobal(w.btnFileLoad->rect().center());
    QContextMenuEvent event(QContextMenuEvent::Mouse, w.mapFromGlobal(overOpen), overOpen);
    QCoreApplication::sendEvent(&w, &event);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // The File menu opening follows Open's state.
    w.actionSet()->fileLoadAction()->setEnabled(false);
    // Emitting the signal by hand runs the update without opening a menu. The list still has
    // entries, so only the disabled Open action can account for the disabled menu.
    emit w.actionSet()->fileMenu()->aboutToShow();
    EXPECT_FALSE(menu->isEnabled());
}

TEST_F(RecentFiles, AddingMovesTrimsAndForgetsDeletedFiles)
{
    PluginUI w;
    const QString a = file(1), b = file(2), c = file(3);
    w.addRecentFile(a);
    w.addRecentFile(b);
    w.addRecentFile(c);
    // Adding a known path moves it to the end and makes no duplicate: a, b, c becomes b, c, a.
    w.addRecentFile(a);
    EXPECT_EQ(stored(), (QStringList{b, c, a}));
    EXPECT_EQ(shown(w.recentFilesMenu()), (QStringList{a, c, b}));

    // A deleted file stays until the next addition.
    QFile::remove(c);
    EXPECT_EQ(shown(w.recentFilesMenu()), (QStringList{a, c, b}));
    // From b, c, a the addition takes b out of its old place, drops c because its file is gone,
    // and appends b, which leaves a, b.
    w.addRecentFile(b);
    EXPECT_EQ(stored(), (QStringList{a, b}));

    // Exactly 30 stay; a 31st trims to the newest 25.
    QStringList thirty;
    // This also creates photo3 again, which was deleted above; otherwise the next addition would
    // drop it and the counts would be off by one.
    for (int n = 1; n <= 30; ++n)
        thirty << file(n);
    MainWindowSupport::settings().setValue(QStringLiteral("recentFiles"), QVariant(thirty.mid(0, 29)));
    w.addRecentFile(thirty[29]);
    EXPECT_EQ(stored(), thirty);
    const QString newest = file(31);
    w.addRecentFile(newest);
    // With 31 entries the six oldest go: photo7 to photo30 are 24 entries, and photo31 makes 25.
    EXPECT_EQ(stored(), (thirty.mid(6) << newest));
}

// The drag handlers as the drag manager calls them on the window.
class DropWindow : public PluginUI
{
public:
    using PluginUI::dragEnterEvent;
    using PluginUI::dragMoveEvent;
};

// The caller owns the returned data.
QMimeData* urlsData(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

TEST(Drops, OneLocalFileWithALoadableExtension)
{
    clearSettings();
    DropWindow w;
    const struct
    {
        QList<QUrl> urls;
        bool accepted;
    } cases[] = {
        {{QUrl::fromLocalFile(QStringLiteral("/photos/a.jpg"))}, true},
        {{QUrl::fromLocalFile(QStringLiteral("/photos/A.JPG"))}, true},
        {{QUrl::fromLocalFile(QStringLiteral("/photos/scan.tar.tif"))}, true},
        {{QUrl::fromLocalFile(QStringLiteral("/photos/scan.tif.tar"))}, false},
        {{QUrl::fromLocalFile(QStringLiteral("/photos/noextension"))}, false},
        {{QUrl::fromLocalFile(QStringLiteral("/photos/a.jpg")),
          QUrl::fromLocalFile(QStringLiteral("/photos/b.jpg"))},
         false},
        {{QUrl(QStringLiteral("https://example.org/a.jpg"))}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QMimeData> data(urlsData(c.urls));
        // The answer rests on the number of URLs, on their being local and on the text after the
        // last dot in any letter case: scan.tar.tif passes and scan.tif.tar does not.
        EXPECT_EQ(w.shouldAcceptDrop(data.get()), c.accepted)
            << (c.urls.isEmpty() ? std::string("none") : c.urls.first().toString().toStdString());
        QDragMoveEvent move(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        w.dragMoveEvent(&move);
        EXPECT_EQ(move.isAccepted(), c.accepted);
    }

    // Entering takes any URLs; text alone is refused at once.
    std::unique_ptr<QMimeData> two(urlsData({QUrl(QStringLiteral("https://example.org/a.jpg"))}));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, two.get(), Qt::LeftButton, Qt::NoModifier);
    // The same remote address was refused in the table above, so entering is the looser check and
    // the decision about the file falls to the move handler.
    w.dragEnterEvent(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QMimeData text;
    text.setText(QStringLiteral("a.jpg"));
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    w.dragEnterEvent(&refused);
    EXPECT_FALSE(refused.isAccepted());
}

} // namespace
