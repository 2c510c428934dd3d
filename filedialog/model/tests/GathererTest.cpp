// The gatherer on its work thread: listings in batches, an interrupted
// listing taken up again, the watcher, image jobs, and permissions.
#include "filedialog/model/QorvaFileInfoGatherer.h"
#include "filedialog/model/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qorva::Document::FileFormat;

namespace {

void fillFolder(const QString& path, int count)
{
    QDir().mkpath(path);
    for (int i = 0; i < count; ++i)
        Testing::makeFile(path + QStringLiteral("/f%1.txt").arg(i, 5, 10, QLatin1Char('0')));
}

// (folder, entry count) of every list delivered.
std::vector<std::pair<QString, int>> lists(const QSignalSpy& spy)
{
    std::vector<std::pair<QString, int>> out;
    for (const QList<QVariant>& args : spy)
        out.emplace_back(args.at(0).toString(), args.at(1).value<QFileInfoList>().size());
    return out;
}

} // namespace

TEST(Gatherer, BatchOf21OnlyWhenMoreEntriesFollow)
{
    for (const auto& c :
         std::vector<std::pair<int, std::vector<int>>>{{21, {21}}, {22, {21, 22}}, {123, {21, 122, 123}}}) {
        QTemporaryDir dir;
        fillFolder(dir.path(), c.first);
        QorvaFileInfoGatherer gatherer;
        QSignalSpy spy(&gatherer, &QorvaFileInfoGatherer::newListOfFiles);
        gatherer.list(dir.path());
        ASSERT_EVENTUALLY(spy.count() == int(c.second.size()), 10000);
        QTest::qWait(50);
        std::vector<int> sizes;
        for (const auto& l : lists(spy))
            sizes.push_back(l.second);
        EXPECT_EQ(sizes, c.second) << c.first << " entries";
    }
}

TEST(Gatherer, ListingBDuringAStopsAThenListsItAgainInFull)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("A"), b = dir.filePath("B");
    fillFolder(a, 600);
    fillFolder(b, 3);
    QorvaFileInfoGatherer gatherer;
    QSignalSpy spy(&gatherer, &QorvaFileInfoGatherer::newListOfFiles);
    bool asked = false;
    // Asked from the first batch's slot, while A's walk is certainly running.
    QObject::connect(&gatherer, &QorvaFileInfoGatherer::newListOfFiles,
                     [&](const QString& folder, const QFileInfoList&) {
                         if (folder == a && !asked) {
                             asked = true;
                             gatherer.list(b);
                         }
                     });
    gatherer.list(a);
    ASSERT_EVENTUALLY(!spy.isEmpty() && spy.last().at(0).toString() == a &&
                          spy.last().at(1).value<QFileInfoList>().size() == 600,
                      20000);
    const auto got = lists(spy);
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0], std::make_pair(a, 21));
    EXPECT_EQ(got[1].first, a); // the partial list of the stopped walk
    EXPECT_LT(got[1].second, 600);
    EXPECT_EQ(got[2], std::make_pair(b, 3));
    EXPECT_EQ(got[3], std::make_pair(a, 21)); // from the start again
}

TEST(Gatherer, ChangedFolderIsListedAgain)
{
    QTemporaryDir dir;
    fillFolder(dir.path(), 2);
    QorvaFileInfoGatherer gatherer;
    QSignalSpy spy(&gatherer, &QorvaFileInfoGatherer::newListOfFiles);
    gatherer.list(dir.path());
    ASSERT_EVENTUALLY(spy.count() == 1, 10000);
    EXPECT_TRUE(gatherer.watchedDirectories().contains(dir.path()));
    Testing::makeFile(dir.filePath("new.txt"));
    ASSERT_EVENTUALLY(spy.last().at(1).value<QFileInfoList>().size() == 3, 10000);
    gatherer.removePath(dir.path());
    EXPECT_FALSE(gatherer.watchedDirectories().contains(dir.path()));
}

TEST(Gatherer, OnlyRegularFilesGetImageJobsAndDeletedFilesSendNothing)
{
    QTemporaryDir dir;
    Testing::makeImage(dir.filePath("kept.png"), 40, 30);
    Testing::makeImage(dir.filePath("deleted.png"), 8, 8);
    QDir(dir.path()).mkdir("folder.png");
    ASSERT_EQ(::mkfifo(dir.filePath("pipe.png").toLocal8Bit().constData(), 0644), 0);

    QorvaFileInfoGatherer gatherer;
    QSignalSpy updates(&gatherer, &QorvaFileInfoGatherer::UpdateFile);
    gatherer.SetEnableJobContext(false);
    const PFileExtInfo deleted = gatherer.getInfo(QFileInfo(dir.filePath("deleted.png")));
    const PFileExtInfo folder = gatherer.getInfo(QFileInfo(dir.filePath("folder.png")));
    const PFileExtInfo pipe = gatherer.getInfo(QFileInfo(dir.filePath("pipe.png")));
    const PFileExtInfo kept = gatherer.getInfo(QFileInfo(dir.filePath("kept.png")));
    QFile::remove(dir.filePath("deleted.png"));
    gatherer.SetEnableJobContext(true);

    ASSERT_EVENTUALLY(updates.count() == 1, 10000);
    QTest::qWait(100);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.at(0).at(0).toString(), dir.filePath("kept.png"));
    ASSERT_TRUE(kept->imageInfo());
    EXPECT_EQ(kept->imageInfo()->width, 40);
    EXPECT_EQ(kept->imageInfo()->height, 30);
    EXPECT_FALSE(deleted->imageInfo());
    EXPECT_FALSE(pipe->imageInfo());
    EXPECT_FALSE(folder->imageInfo());
    EXPECT_FALSE(gatherer.resolveSymlinks());
    gatherer.setResolveSymlinks(true);
    EXPECT_FALSE(gatherer.resolveSymlinks());
}

TEST(Gatherer, MoveToBeginReadsTheAskedFileFirst)
{
    QTemporaryDir dir;
    QorvaFileInfoGatherer gatherer;
    QSignalSpy updates(&gatherer, &QorvaFileInfoGatherer::UpdateFile);
    gatherer.SetEnableJobContext(false);
    std::vector<PFileExtInfo> infos;
    for (int i = 0; i < 4; ++i) {
        Testing::makeImage(dir.filePath(QStringLiteral("%1.png").arg(i)), 4, 4);
        infos.push_back(gatherer.getInfo(QFileInfo(dir.filePath(QStringLiteral("%1.png").arg(i)))));
    }
    gatherer.MoveToBegin(dir.filePath("2.png")); // also enables
    ASSERT_EVENTUALLY(updates.count() == 4, 10000);
    EXPECT_EQ(updates.at(0).at(0).toString(), dir.filePath("2.png"));
}

// The readers give the heap's free memory back once their queue has
// drained, not once a file: forty files queued at once, one return after the
// last is read; a second batch, one more.
TEST(Gatherer, FreeMemoryIsGivenBackOnceTheReadersQueueDrains)
{
    QTemporaryDir dir;
    QorvaFileInfoGatherer gatherer;
    QSignalSpy updates(&gatherer, &QorvaFileInfoGatherer::UpdateFile);
    std::vector<PFileExtInfo> infos;
    for (int round = 1; round <= 2; ++round) {
        gatherer.SetEnableJobContext(false);
        for (int i = 0; i < 40; ++i) {
            const QString path = dir.filePath(QStringLiteral("%1-%2.png").arg(round).arg(i));
            Testing::makeImage(path, 4, 4);
            infos.push_back(gatherer.getInfo(QFileInfo(path)));
        }
        EXPECT_EQ(gatherer.memoryReturns(), round - 1);
        gatherer.SetEnableJobContext(true);
        ASSERT_EVENTUALLY(updates.count() == 40 * round, 10000);
        ASSERT_EVENTUALLY(gatherer.memoryReturns() == round, 10000);
        QTest::qWait(100);
        EXPECT_EQ(gatherer.memoryReturns(), round);
    }
}

TEST(Gatherer, PermissionsForOwnerGroupAndOther)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f");
    Testing::makeFile(path);
    QorvaFileInfoGatherer gatherer;
    const uid_t me = ::getuid();
    const gid_t myGroup = ::getgid();
    const uid_t other = me == 54321 ? 54322 : 54321;
    struct Case
    {
        uid_t owner;
        gid_t group;
        mode_t mode;
        int userBits; // of 0x700: read 4, write 2, execute 1
    };
    const std::vector<Case> cases = {
        {me, myGroup, 0700, 7},  {me, myGroup, 0070, 7},  {me, other, 0070, 0}, {other, myGroup, 0050, 5},
        {other, other, 0004, 4}, {other, other, 0770, 0}, {me, other, 0400, 4}, {other, myGroup, 0600, 0},
    };
    for (const Case& c : cases) {
        // Giving a file away, or to a group one is not in, needs root.
        if (me != 0 && (c.owner != me || c.group != myGroup)) continue;
        ASSERT_EQ(::chown(path.toLocal8Bit().constData(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), c.mode), 0);
        const QFile::Permissions p = gatherer.translatePermissions(QFileInfo(path));
        EXPECT_EQ((int(p) >> 8) & 7, c.userBits) << std::oct << c.mode << " owner " << c.owner;
        EXPECT_EQ(int(p) & 0x7077, int(QFileInfo(path).permissions()) & 0x7077);
    }
}

// The destructor must stop the gatherer's thread and free what that thread
// holds, whether it waits for work or is in the middle of a listing. There is
// no value to compare: a hang fails by the test's timeout, and a use after
// free, a data race or a leak fails under the sanitizers the test command
// runs this program with.
TEST(Gatherer, DestroyedWhileWaitingOrWhileListing)
{
    QTemporaryDir dir;
    fillFolder(dir.filePath("big"), 2000);
    {
        QorvaFileInfoGatherer idle;
        QTest::qWait(20);
    }
    {
        QorvaFileInfoGatherer busy;
        busy.list(dir.filePath("big"));
        QTest::qWait(1);
    }
}
