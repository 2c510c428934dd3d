// The places side bar and its link model on a real temporary tree, with
// real drop events carrying "text/uri-list".
#include "filedialog/model/QorvaFileSystemModel.h"
#include "filedialog/places/DialogWindow.h"
#include "filedialog/places/FileSideBar.h"
#include "filedialog/places/FileUrlModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace Qorva::Document::FileFormat;

namespace {

QUrl local(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// Three folders and an empty plain file in a temporary directory, which is removed together with
// the object. url() only joins paths, so it can also name an entry that does not exist, such as
// "missing".
struct Tree
{
    Tree()
    {
        QDir(dir.path()).mkpath("one");
        QDir(dir.path()).mkpath("two");
        QDir(dir.path()).mkpath("three");
        // Opening for writing is what creates the file; the destructor closes it.
        QFile file(dir.filePath("plain.txt"));
        file.open(QIODevice::WriteOnly);
    }
    QUrl url(const char* name) const { return local(dir.filePath(name)); }
    QTemporaryDir dir;
};

} // namespace

TEST(FileUrlModel, OnlyLocalFoldersAreAddedInOrder)
{
    Tree tree;
    QorvaFileSystemModel fs;
    FileUrlModel links;
    links.setFileSystemModel(&fs);
    // Of the six links four are dropped: the web address, the empty one, the plain file and the
    // missing path. The two folders keep their order.
    links.setUrls({tree.url("one"), QUrl("http://example.com/x"), QUrl(), tree.url("plain.txt"),
                   tree.url("missing"), tree.url("two")});
    EXPECT_EQ(links.urls(), (QList<QUrl>{tree.url("one"), tree.url("two")}));
    EXPECT_EQ(links.index(0, 0).data().toString(), "one");
    EXPECT_EQ(links.index(0, 0).data(Qt::ToolTipRole).toString(), tree.dir.filePath("one"));

    links.addUrls({tree.url("two")}, 0, true); // moved, not duplicated
    EXPECT_EQ(links.urls(), (QList<QUrl>{tree.url("two"), tree.url("one")}));
    // The list is now "two", "one". With the last argument false the existing "two" stays and
    // another is added; the count is checked rather than the order.
    links.addUrls({tree.url("two")}, -1, false); // the history keeps duplicates
    EXPECT_EQ(links.urls().count(tree.url("two")), 2);
}

TEST(FileUrlModel, RootShowsItsNameAndSmallIconsGet32Pixels)
{
    QorvaFileSystemModel fs;
    FileUrlModel links;
    links.setFileSystemModel(&fs);
    // The root's path has no last part to use as a name, so the text is compared with the one the
    // file system model gives for its root.
    links.setUrls({local("/")});
    ASSERT_EQ(links.rowCount(), 1);
    EXPECT_EQ(links.index(0, 0).data().toString(), fs.RootNodeData(Qt::DisplayRole).toString());

    Tree tree;
    QPixmap small(16, 16);
    small.fill(Qt::red);
    struct SmallIcons : QFileIconProvider
    {
        QIcon icon(IconType) const override { return m_icon; }
        QIcon icon(const QFileInfo&) const override { return m_icon; }
        QIcon m_icon;
    } provider;
    // QIcon does not enlarge a pixmap: one of 16 pixels asked for 32 would report 16. A width of
    // 32 below therefore shows that the link model made a larger picture.
    provider.m_icon = QIcon(small);
    fs.setIconProvider(&provider);
    // The links are set after the provider so that the icon comes from it.
    links.setUrls({tree.url("one")});
    const QIcon icon = qvariant_cast<QIcon>(links.index(0, 0).data(Qt::DecorationRole));
    EXPECT_EQ(icon.actualSize(QSize(32, 32)).width(), 32);
    // The provider is a local declared after the model and is destroyed before it, so it is
    // detached first.
    fs.setIconProvider(nullptr);
}

TEST(FileSideBar, DropsOfFoldersOnlyAndDeleteOnRelease)
{
    Tree tree;
    QorvaFileSystemModel fs;
    FileSideBar bar;
    bar.init(&fs, {tree.url("one"), local("/")});
    bar.resize(200, 300);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));

    // Sends a drag to the viewport, where an item view receives its drag events, and tells whether
    // it was accepted. sendEvent returns after delivery, so the local data outlive their use.
    auto drag = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar.viewport(), &enter);
        return enter.isAccepted();
    };
    // A single plain file among the folders refuses the whole drag.
    EXPECT_FALSE(drag({tree.url("two"), tree.url("three"), tree.url("plain.txt")}));
    EXPECT_TRUE(drag({tree.url("two"), tree.url("three")}));

    QMimeData data;
    data.setUrls({tree.url("two"), tree.url("one")});
    // The list is "one", "/" and the drop goes to row 1. "one" is already there and is moved, not
    // doubled, so three links remain, with the dropped two in their own order.
    EXPECT_TRUE(bar.urlModel()->dropMimeData(&data, Qt::CopyAction, 1, 0, QModelIndex()));
    EXPECT_EQ(bar.urlModel()->urls(), (QList<QUrl>{tree.url("two"), tree.url("one"), local("/")}));

    QSignalSpy go(&bar, &FileSideBar::goToUrl);
    bar.selectUrl(local("/"));
    QTest::keyPress(&bar, Qt::Key_Delete);
    EXPECT_EQ(bar.urlModel()->rowCount(), 3); // not on the press
    // The release removes the selected link, "/", and leaves the two folders.
    QTest::keyRelease(&bar, Qt::Key_Delete);
    EXPECT_EQ(bar.urlModel()->urls(), (QList<QUrl>{tree.url("two"), tree.url("one")}));

    bar.setCurrentIndex(bar.urlModel()->index(1, 0));
    // Earlier steps may have sent goToUrl too, so only the last signal is judged; the assertion
    // keeps last() from being called on an empty list.
    ASSERT_GE(go.count(), 1);
    EXPECT_EQ(go.last().at(0).toUrl(), tree.url("one"));
    EXPECT_EQ(bar.selectionModel()->selectedIndexes().value(0).row(), 1);
}

TEST(DialogWindow, FixedSizeAndZero)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QWidget);
    // With SetFixedSize the layout holds the dialog at its size hint, so the user cannot resize
    // it.
    EXPECT_EQ(fix_dialog_window(&dialog), 0);
    EXPECT_EQ(layout->sizeConstraint(), QLayout::SetFixedSize);
}
