// What one thumbnail may cost the loaders: the memory budget every reader
// weighs its decode on, the CPU time past which a load is stopped, and a
// folder of crafted files beside valid ones, whose valid files all get their
// thumbnails while the crafted ones keep their icons.
#include "filedialog/dialog/FileIconProvider.h"
#include "filedialog/dialog/tests/CraftedFolder.h"
#include "filedialog/dialog/tests/DialogTestSupport.h"

#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

QSet<QString> announced(const QSignalSpy& updates)
{
    QSet<QString> paths;
    for (const QList<QVariant>& update : updates)
        paths.insert(QFileInfo(update.front().toString()).fileName());
    return paths;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// Every reader weighs the planes it makes on the loaders' budget, not only
// the JPEG reader: at 64 KiB, a 2000² PNG or BMP, which their readers reduce
// as they read to 256 a side, and a 2560 x 1600 TIFF, whose page its reader
// decodes whole, keep their icons, while 32² files get their thumbnails.
TEST(ThumbnailCost, EveryReaderWeighsItsPlanesOnTheBudget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& [name, side] : {std::pair<const char*, int>{"large.png", 2000},
                                     {"small.png", 32},
                                     {"large.bmp", 2000},
                                     {"small.bmp", 32}}) {
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(QColor(200, 80, 20));
        ASSERT_TRUE(image.save(dir.filePath(QString::fromLatin1(name))));
    }
    ASSERT_TRUE(writeFile(dir.filePath("large.tif"), CraftedFolder::validTiff()));
    FileIconProvider provider(nullptr, nullptr, 2, 64 * 1024);
    QList<QIcon> icons;
    for (const char* name : {"large.png", "small.png", "large.bmp", "small.bmp", "large.tif"})
        icons.append(provider.icon(QFileInfo(dir.filePath(QString::fromLatin1(name)))));
    QSignalSpy updates(&provider, &FileIconProvider::UpdateThumbnail);
    provider.OnGetPaths(QStringList());
    ASSERT_TRUE(DialogTest::waitFor([&] { return !provider.LoadsPending() && provider.MemoryReturns() > 0; },
                                    120000));
    EXPECT_EQ(announced(updates), (QSet<QString>{"small.png", "small.bmp"}));
    EXPECT_EQ(provider.FilesPastTheirCost(), 3);
    EXPECT_LE(provider.ThumbnailBudget().peakHeld(), provider.ThumbnailBudget().bytes());
}

// One loader, the CPU cap lowered to a quarter of a second: a flat picture
// declaring 65,500² decodes for seconds at 1/8 within the budget, is
// stopped past the cap and keeps its icon, and the small file queued after
// it still gets its thumbnail. The cap counts the loader's CPU time, so a
// busy machine stops nothing sooner.
TEST(ThumbnailCost, ALoadPastTheCpuCapKeepsItsIconAndTheFilesAfterItGetTheirs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString slow = dir.filePath("slow.jpg");
    const QString quick = dir.filePath("quick.jpg");
    ASSERT_TRUE(writeFile(slow, CraftedFolder::flatDeclaring(65500)));
    ASSERT_TRUE(writeFile(quick, jpegtest::encode(64, 48, 3, JCS_RGB, jpegtest::pattern(64, 48, 3))));
    FileIconProvider provider(nullptr, nullptr, 1);
    provider.SetThumbnailCpuCap(std::chrono::milliseconds(250));
    QList<QIcon> icons{provider.icon(QFileInfo(slow)), provider.icon(QFileInfo(quick))};
    QSignalSpy updates(&provider, &FileIconProvider::UpdateThumbnail);
    provider.OnGetPaths(QStringList());
    ASSERT_TRUE(DialogTest::waitFor(
        [&] {
            return provider.FilesPastTheirCost() == 1 && updates.count() == 1 && !provider.LoadsPending();
        },
        120000));
    EXPECT_EQ(announced(updates), QSet<QString>{"quick.jpg"});
    // Dropped, not queued again: trying it again would cost as much.
    EXPECT_TRUE(provider.QueuedPaths().isEmpty());
}

// A TIFF page's thumbnail is weighed by the planes its decode holds: an
// 8-bit RGB page without alpha holds three bytes a pixel, and a budget of
// three and a half bytes a pixel of the 2560 x 1600 page gives it its
// thumbnail, weighed on the budget.
TEST(ThumbnailCost, ATiffPageIsWeighedByTheChannelsItHolds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(writeFile(dir.filePath("gradient.tif"), CraftedFolder::validTiff()));
    const std::uint64_t pixels = 2560 * 1600;
    FileIconProvider provider(nullptr, nullptr, 1, pixels * 7 / 2);
    QIcon icon = provider.icon(QFileInfo(dir.filePath("gradient.tif")));
    QSignalSpy updates(&provider, &FileIconProvider::UpdateThumbnail);
    provider.OnGetPaths(QStringList());
    ASSERT_TRUE(DialogTest::waitFor([&] { return !provider.LoadsPending() && provider.MemoryReturns() > 0; },
                                    120000));
    EXPECT_EQ(announced(updates), QSet<QString>{"gradient.tif"});
    EXPECT_EQ(provider.FilesPastTheirCost(), 0);
    EXPECT_GE(provider.ThumbnailBudget().peakHeld(), pixels * 3);
}

// Files whose thumbnails cost seconds listed before cheap ones: each gives
// way once past the first load's share of the cap, so that every cheap file
// gets its thumbnail before any costly one, and the costly ones, still
// within the whole cap, get theirs after.
TEST(ThumbnailCost, CostlyFilesGiveWayToTheCheapOnesListedAfterThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList costly, cheap;
    for (int i = 0; i < 4; ++i) {
        costly.append(QStringLiteral("costly-%1.jpg").arg(i));
        ASSERT_TRUE(writeFile(dir.filePath(costly.back()), CraftedFolder::flatDeclaring(30000)));
    }
    for (int i = 0; i < 4; ++i) {
        cheap.append(QStringLiteral("cheap-%1.jpg").arg(i));
        ASSERT_TRUE(writeFile(dir.filePath(cheap.back()),
                              jpegtest::encode(64, 48, 3, JCS_RGB, jpegtest::pattern(64, 48, 3))));
    }
    FileIconProvider provider(nullptr, nullptr, 2);
    provider.SetThumbnailTrial(std::chrono::milliseconds(250));
    // Past the trial, the costly files run on one loader, each within a cap
    // that no build's speed reaches.
    provider.SetThumbnailCpuCap(std::chrono::minutes(2));
    QList<QIcon> icons;
    for (const QString& name : costly + cheap)
        icons.append(provider.icon(QFileInfo(dir.filePath(name))));
    QSignalSpy updates(&provider, &FileIconProvider::UpdateThumbnail);
    provider.OnGetPaths(QStringList());
    ASSERT_TRUE(DialogTest::waitFor([&] { return !provider.LoadsPending() && provider.MemoryReturns() > 0; },
                                    300000));
    QStringList order;
    for (const QList<QVariant>& update : updates)
        order.append(QFileInfo(update.front().toString()).fileName());
    ASSERT_EQ(order.size(), costly.size() + cheap.size()) << order.join(' ').toStdString();
    for (int i = 0; i < cheap.size(); ++i)
        EXPECT_TRUE(cheap.contains(order[i])) << order.join(' ').toStdString();
    EXPECT_EQ(provider.FilesPastTheirCost(), 0);
}

// The folder of every crafted kind beside an ordinary folder's valid files,
// with the loaders' own budget and cap: every valid file gets its
// thumbnail, the crafted ones whose decode passes the budget or the cap keep
// their icons, and what the decodes held together stays within the budget.
// Bounded generously; the figures are the benchmark's.
TEST(ThumbnailCost, EveryValidFileGetsItsThumbnailWhateverLiesBesideIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<CraftedFolder::File> files;
    ASSERT_TRUE(CraftedFolder::write(QDir(dir.path()), files));
    FileIconProvider provider(nullptr, nullptr, 4);
    QList<QIcon> icons;
    for (const CraftedFolder::File& file : files)
        icons.append(provider.icon(QFileInfo(dir.filePath(file.name))));
    QSignalSpy updates(&provider, &FileIconProvider::UpdateThumbnail);
    provider.OnGetPaths(QStringList());
    ASSERT_TRUE(DialogTest::waitFor([&] { return !provider.LoadsPending() && provider.MemoryReturns() > 0; },
                                    600000));
    const QSet<QString> got = announced(updates);
    for (const CraftedFolder::File& file : files) {
        if (file.valid) {
            EXPECT_TRUE(got.contains(file.name)) << file.name.toStdString();
        }
    }
    // A flat picture's reduced decode may stand for the one crafted JPEG whose
    // thumbnail costs more than it, and the DNG's reduced raw plane fits the
    // budget: those may show; the others pass the budget or the cap.
    for (const char* icon :
         {"progressive-46340-arithmetic.jpg", "one-strip-with-preview.tif", "column-of-wide-tiles.tif"})
        EXPECT_FALSE(got.contains(icon)) << icon;
    const DataStorage::MemoryBudget& budget = provider.ThumbnailBudget();
    EXPECT_EQ(budget.held(), 0u);
    EXPECT_LE(budget.peakHeld(), budget.bytes());
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
