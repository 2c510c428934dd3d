// The file-system model: column texts, the root folder, merges of listings,
// rename, new folder and delete.
#include "filedialog/model/QorvaFileSystemModel.h"
#include "filedialog/model/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace Qorva::Document::FileFormat;
using Testing::rowNames;
using Testing::showFolder;

TEST(FileSystemModel, SizeTextsOnSparseFilesAndFolders)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    const std::vector<std::pair<qint64, QString>> cases = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1 KB"},
        {1048575, "1023 KB"},
        {1048576, "1.0 MB"},
        {1073741824, "1.00 GB"},
        {qint64(1) << 40, "1.000 TB"},
        {(qint64(3) << 40) / 2, "1.500 TB"},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        Testing::makeFile(dir.filePath(QStringLiteral("f%1").arg(i)), cases[i].first);
    QDir(dir.path()).mkdir("sub");
    QorvaFileSystemModel model;
    ASSERT_TRUE(showFolder(model, dir.path(), int(cases.size()) + 1));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(model.index(dir.filePath(QStringLiteral("f%1").arg(i)), 1).data().toString(),
                  cases[i].second);
    EXPECT_EQ(model.index(dir.filePath("sub"), 1).data().toString(), "--");
    EXPECT_FALSE(model.index(dir.filePath("sub"), 4).data().isValid());
    QLocale::setDefault(QLocale::system());
}

TEST(FileSystemModel, ImagePropertiesEmptyUntilReadThenWidthHeightBits)
{
    QTemporaryDir dir;
    Testing::makeImage(dir.filePath("a.png"), 40, 30);
    QorvaFileSystemModel model;
    model.gatherer().SetEnableJobContext(false); // hold the image job back
    const QModelIndex cell = model.index(dir.filePath("a.png"), 4);
    ASSERT_TRUE(cell.isValid());
    EXPECT_EQ(cell.data().toString(), "");
    QSignalSpy updates(&model, &QorvaFileSystemModel::UpdateIndex);
    model.gatherer().SetEnableJobContext(true);
    ASSERT_EVENTUALLY(updates.count() == 1, 10000);
    EXPECT_EQ(updates.at(0).at(0).value<QModelIndex>(), cell);
    EXPECT_EQ(cell.data().toString(), "40 x 30 x 24");
}

TEST(FileSystemModel, RootPathRules)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("sub");
    QorvaFileSystemModel model;
    QSignalSpy lists(&model.gatherer(), &QorvaFileInfoGatherer::newListOfFiles);
    model.fetchMore(QModelIndex()); // before setRootPath: nothing
    QTest::qWait(50);
    EXPECT_EQ(lists.count(), 0);
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));

    QSignalSpy changed(&model, &QorvaFileSystemModel::rootPathChanged);
    const QModelIndex root = model.setRootPath(dir.path());
    EXPECT_TRUE(root.isValid());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.setRootPath(dir.path()), root);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.setRootPath(dir.filePath("missing")), root);
    EXPECT_EQ(model.rootPath(), dir.path());

    EXPECT_FALSE(model.setRootPath(QString()).isValid()); // the drives
    EXPECT_EQ(model.rootPath(), QString());
    ASSERT_EVENTUALLY(std::any_of(lists.begin(), lists.end(),
                                  [](const QList<QVariant>& a) { return a.at(0).toString() == "/"; }),
                      10000);
    EXPECT_EQ(model.filePath(QModelIndex()), "/");
    EXPECT_FALSE(model.index(dir.filePath("missing")).isValid());
}

TEST(FileSystemModel, ListingMergeKeepsTheWayToTheRootAndFoldsExtensionCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("a/b");
    Testing::makeFile(dir.filePath("a/x.jpg"));
    QorvaFileSystemModel model;
    ASSERT_TRUE(showFolder(model, dir.filePath("a/b"), 0));
    const QModelIndex a = model.index(dir.filePath("a"));
    ASSERT_EVENTUALLY(model.index(dir.filePath("a/b")).isValid(), 5000);

    // A batch of a's listing that has not reached b yet.
    model._q_directoryChanged(dir.filePath("a"), {QFileInfo(dir.filePath("a/x.jpg"))});
    EXPECT_TRUE(model.index(dir.filePath("a/b")).isValid());

    // x.JPG is taken for x.jpg: no second child, the first one kept.
    auto* folder = static_cast<QorvaFileSystemModel::QorvaFolderNode*>(model.node(a));
    QorvaFileSystemModel::QorvaFileSystemNode* before = folder->Child("x.jpg");
    model._q_directoryChanged(dir.filePath("a"),
                              {QFileInfo(dir.filePath("a/x.JPG")), QFileInfo(dir.filePath("a/b"))});
    EXPECT_EQ(folder->NumChildren(), 2);
    EXPECT_EQ(folder->Child("x.jpg"), before);
    EXPECT_TRUE(EqualFiles("IMG_1.JPG", "IMG_1.jpg", Qt::CaseSensitive));
    EXPECT_FALSE(EqualFiles("IMG_1.JPG", "img_1.JPG", Qt::CaseSensitive));
    EXPECT_FALSE(EqualFiles(".Hidden", ".hidden", Qt::CaseSensitive));
}

// A save writes its file beside the target and renames it over it; a copy
// may also arrive from another folder. Either way the folder's next listing
// holds the same names, and the replaced entry shows the new file's date,
// size and image properties.
TEST(FileSystemModel, AFileReplacedUnderItsNameShowsTheNewFilesDateSizeAndProperties)
{
    QTemporaryDir dir, elsewhere;
    const QString target = dir.filePath("imageB.png");
    // Dates half an hour apart, so that each replacement reads differently.
    const auto makeImageOf = [](const QString& path, int width, int minutesAgo) {
        Testing::makeImage(path, width, 20);
        QFile file(path);
        return file.open(QIODevice::ReadWrite) &&
               file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                                QFileDevice::FileModificationTime);
    };
    Testing::makeImage(dir.filePath("imageA.png"), 10, 10);
    ASSERT_TRUE(makeImageOf(target, 40, 60));
    QorvaFileSystemModel model;
    ASSERT_TRUE(showFolder(model, dir.path(), 2));
    const QModelIndex row = model.index(target, 0);
    const auto properties = [&] { return row.sibling(row.row(), 4).data().toString(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return properties() == "40 x 20 x 24"; }, 10000))
        << properties().toStdString();

    struct Replacement
    {
        const char* how;
        QString written;
        int width, minutesAgo;
    };
    for (const Replacement& r :
         {Replacement{"written beside the file", dir.filePath(".imageB.png.part"), 50, 30},
          Replacement{"moved in from another folder", elsewhere.filePath("imageB.png"), 60, 0}}) {
        SCOPED_TRACE(r.how);
        ASSERT_TRUE(makeImageOf(r.written, r.width, r.minutesAgo));
        ASSERT_EQ(
            std::rename(QFile::encodeName(r.written).constData(), QFile::encodeName(target).constData()), 0);
        const QFileInfo now(target);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return model.node(row)->lastModified() == now.lastModified(); }, 10000))
            << "listed " << row.sibling(row.row(), 3).data().toString().toStdString();
        EXPECT_EQ(row.sibling(row.row(), 3).data().toString(),
                  QLocale::system().toString(now.lastModified(), QLocale::ShortFormat));
        EXPECT_EQ(model.node(row)->size(), now.size());
        const QString expected = QStringLiteral("%1 x 20 x 24").arg(r.width);
        EXPECT_TRUE(QTest::qWaitFor([&] { return properties() == expected; }, 10000))
            << properties().toStdString();
        EXPECT_EQ(Testing::rowNames(model, model.index(dir.path())),
                  QStringList({"imageA.png", "imageB.png"}));
    }
}

TEST(FileSystemModel, RenameRules)
{
    QTemporaryDir dir;
    Testing::makeFile(dir.filePath("a.txt"), 3);
    Testing::makeFile(dir.filePath("b.txt"), 5);
    QorvaFileSystemModel model;
    ASSERT_TRUE(showFolder(model, dir.path(), 2));
    QModelIndex a = model.index(dir.filePath("a.txt"));
    EXPECT_FALSE(model.setData(a, "c.txt")); // read-only
    model.setReadOnly(false);
    QSignalSpy renamed(&model, &QorvaFileSystemModel::fileRenamed);
    EXPECT_TRUE(model.setData(a, "a.txt")); // same text: nothing on disk
    EXPECT_FALSE(model.setData(a, "x/y.txt"));
    EXPECT_FALSE(model.setData(a, ""));
    EXPECT_FALSE(model.setData(a, "b.txt")); // never over an existing entry
    EXPECT_EQ(QFileInfo(dir.filePath("b.txt")).size(), 5);
    EXPECT_EQ(renamed.count(), 0);

    const int row = a.row();
    EXPECT_TRUE(model.setData(a, "z.txt"));
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(1).toString(), "a.txt");
    EXPECT_EQ(renamed.at(0).at(2).toString(), "z.txt");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("z.txt")));
    // Before the event loop runs: the watcher's relisting would sort again.
    const QModelIndex z = model.index(dir.filePath("z.txt"));
    EXPECT_EQ(z.row(), row); // keeps its row until the next sort
    EXPECT_EQ(z.data().toString(), "z.txt");
}

TEST(FileSystemModel, MkdirAndRemoveNeverFollowLinks)
{
    QTemporaryDir dir, outside;
    Testing::makeFile(outside.filePath("keep.txt"), 1);
    QorvaFileSystemModel model;
    ASSERT_TRUE(showFolder(model, dir.path(), 0));
    EXPECT_EQ(model.mkdir(QModelIndex(), "x"), QModelIndex());
    const QModelIndex root = model.index(dir.path());
    const QModelIndex made = model.mkdir(root, "made");
    ASSERT_TRUE(made.isValid());
    EXPECT_EQ(made.data().toString(), "made");
    EXPECT_TRUE(QFileInfo(dir.filePath("made")).isDir());

    QDir(dir.path()).mkpath("made/deep");
    Testing::makeFile(dir.filePath("made/deep/f"), 1);
    QFile::link(outside.path(), dir.filePath("made/link"));
    EXPECT_TRUE(model.remove(made));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("made")));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("keep.txt")));
    ASSERT_EVENTUALLY(model.rowCount(model.index(dir.path())) == 0, 10000);
}

// The rows of a complete walk are all shown and sorted when the walk ends,
// without waiting for the next round of sorting.
TEST(FileSystemModel, CompleteListingIsSortedAtOnce)
{
    QTemporaryDir dir;
    const int count = 250; // more than one list of the walk
    for (int i = count - 1; i >= 0; --i)
        Testing::makeFile(dir.filePath(QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0'))), 1);
    QorvaFileSystemModel model;
    bool loaded = false;
    int rowsWhenLoaded = -1;
    QStringList namesWhenLoaded;
    // Connected after the model's own slot, so it sees the model's answer.
    QObject::connect(&model.gatherer(), &QorvaFileInfoGatherer::directoryLoaded, [&](const QString& path) {
        if (QDir(path) != QDir(dir.path())) return;
        loaded = true;
        rowsWhenLoaded = model.rowCount(model.index(dir.path()));
        namesWhenLoaded = rowNames(model, model.index(dir.path()));
    });
    model.setRootPath(dir.path());
    ASSERT_EVENTUALLY(loaded, 20000);
    EXPECT_EQ(rowsWhenLoaded, count);
    QStringList sorted = namesWhenLoaded;
    sorted.sort();
    EXPECT_EQ(namesWhenLoaded, sorted);
}
