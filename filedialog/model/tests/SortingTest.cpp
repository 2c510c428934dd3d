// Filters, item flags and the sort of the shown folder.
#include "filedialog/model/QorvaFileSystemModel.h"
#include "filedialog/model/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qorva::Document::FileFormat;
using Testing::rowNames;
using Testing::showFolder;

namespace {

// Builds small temporary folders, opens each in a fresh model through showFolder with the row
// count it expects, then compares row names and item flags. After a listing or a filter change the
// rows are read through shown, which runs the event loop for 20 ms so that the delayed sort can
// take place. After a direct call of sort they are read at once with rowNames, because that call
// has reordered the rows by the time it returns.
QStringList shown(QorvaFileSystemModel& model, const QString& path)
{
    QTest::qWait(20); // the delayed sort
    return rowNames(model, model.index(path));
}

} // namespace

TEST(Sorting, DefaultFiltersHideDotsAndHiddenEntries)
{
    QTemporaryDir dir;
    Testing::makeFile(dir.filePath(".hidden"));
    Testing::makeFile(dir.filePath("seen"));
    QorvaFileSystemModel model;
    ASSERT_TRUE(showFolder(model, dir.path(), 1));
    EXPECT_EQ(shown(model, dir.path()), QStringList{"seen"});
    // Adding Hidden to the filter brings in .hidden but not "." and "..", so the dot entries are
    // held back by a filter flag of their own.
    model.setFilter(model.filter() | QDir::Hidden);
    EXPECT_EQ(shown(model, dir.path()), (QStringList{".hidden", "seen"}));
}

TEST(Sorting, NameFiltersHideOrDisable)
{
    QTemporaryDir dir;
    Testing::makeFile(dir.filePath("A.JPG"));
    Testing::makeFile(dir.filePath("notes.txt"));
    QDir(dir.path()).mkdir("folder");
    QorvaFileSystemModel model;
    ASSERT_TRUE(showFolder(model, dir.path(), 3));
    model.setNameFilters({"*.jpg"});
    struct Case
    {
        bool caseSensitive;
        bool disables;
        QStringList rows;
        bool jpgEnabled;
    };
    // The pattern is lower case and the file upper case, so A.JPG matches only while case is
    // ignored. The folder matches in neither mode and still keeps its row in all four cases.
    const std::vector<Case> cases = {
        {false, true, {"A.JPG", "folder", "notes.txt"}, true},
        {false, false, {"A.JPG", "folder"}, true},
        {true, true, {"A.JPG", "folder", "notes.txt"}, false},
        {true, false, {"folder"}, false},
    };
    for (const Case& c : cases) {
        // AllDirs exempts folders from the name filters; that is why "folder" is the one row left
        // in the last case.
        QDir::Filters f = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs;
        if (c.caseSensitive) f |= QDir::CaseSensitive;
        model.setFilter(f);
        model.setNameFilterDisables(c.disables);
        EXPECT_EQ(shown(model, dir.path()), c.rows) << c.caseSensitive << c.disables;
        const QModelIndex notes = model.index(dir.filePath("notes.txt"));
        // With disabling off, notes.txt is filtered out and has no row whose flags could be
        // checked.
        if (c.disables) {
            EXPECT_FALSE(model.flags(notes) & Qt::ItemIsEnabled);
            EXPECT_FALSE(model.flags(notes) & Qt::ItemIsDragEnabled);
        }
        EXPECT_TRUE(model.flags(model.index(dir.filePath("folder"))) & Qt::ItemIsEnabled);
        const QModelIndex jpg = model.index(dir.filePath("A.JPG"));
        // In the last case A.JPG is hidden, so its index may be invalid; the row list above has
        // already covered that case.
        if (jpg.isValid()) {
            EXPECT_EQ(bool(model.flags(jpg) & Qt::ItemIsEnabled), c.jpgEnabled);
        }
    }
}

TEST(Sorting, ByNameMixesFoldersBySizePutsThemFirstEqualSizesKeepListingOrder)
{
    QTemporaryDir dir;
    Testing::makeFile(dir.filePath("c.jpg"), 10);
    Testing::makeFile(dir.filePath("a.jpg"), 30);
    Testing::makeFile(dir.filePath("d.jpg"), 10);
    Testing::makeFile(dir.filePath("e.jpg"), 10);
    QDir(dir.path()).mkdir("b");
    QorvaFileSystemModel model;
    ASSERT_TRUE(showFolder(model, dir.path(), 5));
    EXPECT_EQ(shown(model, dir.path()), (QStringList{"a.jpg", "b", "c.jpg", "d.jpg", "e.jpg"}));

    model.sort(1, Qt::AscendingOrder);
    const QStringList bySize = rowNames(model, model.index(dir.path()));
    EXPECT_EQ(bySize.first(), "b");
    EXPECT_EQ(bySize.last(), "a.jpg");
    // The three 10-byte files in the order the listing added them.
    QStringList listed;
    // Equal sizes must keep the order of the folder node's own child list. That order comes from
    // the disk listing and can differ between runs, so it is read from the node instead of being
    // written out.
    auto* folder = static_cast<QorvaFileSystemModel::QorvaFolderNode*>(model.node(model.index(dir.path())));
    for (const auto& child : folder->children())
        if (child.second->size() == 10) listed << child.first;
    // Row 0 is the folder and row 4 the 30-byte file, which leaves rows 1 to 3 for the equal
    // sizes.
    EXPECT_EQ(bySize.mid(1, 3), listed);
}

TEST(Sorting, DescendingReversesWithoutSortingAndKeepsNewcomersAtTheBottom)
{
    QTemporaryDir dir;
    for (const char* name : {"b", "a", "c"})
        Testing::makeFile(dir.filePath(name));
    QorvaFileSystemModel model;
    model.setReadOnly(false);
    ASSERT_TRUE(showFolder(model, dir.path(), 3));
    QPersistentModelIndex a = model.index(dir.filePath("a"));
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(rowNames(model, model.index(dir.path())), (QStringList{"c", "b", "a"}));
    // The persistent index has to follow its file: "a" moves from row 0 to row 2 when three rows
    // are reversed.
    EXPECT_EQ(a.row(), 2);
    // By name "0new" would come before "a", so finding it in the last row shows that a new entry
    // is appended and not sorted in.
    model.mkdir(model.index(dir.path()), "0new");
    EXPECT_EQ(rowNames(model, model.index(dir.path())), (QStringList{"c", "b", "a", "0new"}));
    model.sort(0, Qt::AscendingOrder); // order only: the newcomer stays unsorted
    EXPECT_EQ(rowNames(model, model.index(dir.path())), (QStringList{"a", "b", "c", "0new"}));
}

TEST(Sorting, ImagePropertiesFoldersFirstThenBitsPixelsWidth)
{
    QTemporaryDir dir;
    Testing::makeImage(dir.filePath("wide.png"), 200, 50);
    Testing::makeImage(dir.filePath("square.png"), 100, 100);
    Testing::makeImage(dir.filePath("small.png"), 10, 10);
    Testing::makeFile(dir.filePath("plain.txt"), 5);
    QDir(dir.path()).mkdir("zfolder");
    QorvaFileSystemModel model;
    QSignalSpy updates(&model, &QorvaFileSystemModel::UpdateIndex);
    ASSERT_TRUE(showFolder(model, dir.path(), 5));
    // One update arrives for each of the three images. Sorting before that would compare
    // properties not yet read.
    ASSERT_EVENTUALLY(updates.count() == 3, 10000);
    model.sort(4, Qt::AscendingOrder);
    // wide.png and square.png both have 10000 pixels (200 x 50 and 100 x 100), so width decides
    // and 100 comes before 200. small.png has only 100 pixels. The text file has no image
    // properties and ends up last.
    EXPECT_EQ(rowNames(model, model.index(dir.path())),
              (QStringList{"zfolder", "small.png", "square.png", "wide.png", "plain.txt"}));
}
