// Display names and paths with their fallbacks, and paths relative to the
// shown folder.
#include "filedialog/model/DisplayPaths.h"
#include "filedialog/model/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>

using namespace Qorva::Document::FileFormat;

TEST(DisplayPaths, NamesOfExistingMissingAndDanglingPaths)
{
    QTemporaryDir dir;
    Testing::makeFile(dir.filePath("a.jpg"));
    QFile::link(dir.filePath("gone"), dir.filePath("dangling"));
    EXPECT_EQ(GetDisplayName(dir.filePath("a.jpg")), "a.jpg");
    EXPECT_EQ(GetDisplayName(dir.filePath("dangling")), "dangling");
    EXPECT_EQ(GetDisplayName(dir.filePath("missing/x.png")), "x.png");
    const QString root = QStorageInfo::root().displayName();
    EXPECT_EQ(GetDisplayName(QStringLiteral("/")), root.isEmpty() ? QStringLiteral("/") : root);
}

TEST(DisplayPaths, DisplayPathStartsAtTheRootAndFallsBackWhole)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("Pictures");
    Testing::makeFile(dir.filePath("Pictures/a.jpg"));
    // The path as the desktop shows it, with its leading "/".
    const QString expected = dir.path() + "/Pictures/a.jpg";
    EXPECT_EQ(GetDisplayPath(dir.filePath("Pictures/a.jpg")), expected);
    EXPECT_EQ(GetDisplayPath(dir.filePath("Pictures/none.jpg")), dir.filePath("Pictures/none.jpg"));
    EXPECT_EQ(GetDisplayPath("no-such-relative-name"), "no-such-relative-name");

    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    EXPECT_EQ(GetDisplayPath("Pictures/a.jpg"), expected); // relative: made absolute first
    QDir::setCurrent(old);

    const QString root = QStorageInfo::root().displayName();
    EXPECT_EQ(GetDisplayPath("/"), root.isEmpty() ? QStringLiteral("/") : root);
    EXPECT_EQ(GetDisplayPath(dir.path()), dir.path());
}

TEST(DisplayPaths, RelativePathBelowBaseOnly)
{
    QTemporaryDir dir;
    Testing::makeFile(dir.filePath("a.jpg"));
    EXPECT_EQ(GetRelativePath(dir.path(), dir.filePath("a.jpg")), "a.jpg");
    EXPECT_EQ(GetRelativePath(dir.path() + "/other", dir.filePath("a.jpg")), "");
    // Two levels below, but a display name has one piece: nothing.
    EXPECT_EQ(GetRelativePath(QFileInfo(dir.path()).path(), dir.filePath("a.jpg")), "");
}
