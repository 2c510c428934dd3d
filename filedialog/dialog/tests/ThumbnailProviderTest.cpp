// The thumbnail provider: stored sizes and the choice of what to load, the
// queue order, the icon engine's drawing, and the worker through the registry
// with a format whose loads can be held.
#include "color/bridge/cManagerCMM_Profile.h"
#include "color/bridge/cManagerCMM_XForm.h"
#include "filedialog/dialog/FileIconProvider.h"
#include "filedialog/dialog/tests/DialogTestSupport.h"
#include "formats/manager/FileFormatManager.h"
#include "pixels/store/MonotoneCache.h"
#include "pixels/store/TileDataAllocator.h"
#include "pixels/store/TileDescriptor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QMap>
#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using DialogTest::ThumbFormat;

PDataContainer entryWithSizes(std::map<int, bool> sizes)
{
    auto entry = std::make_shared<DataContainer>();
    entry->properties = std::make_shared<IconPropertyes>();
    entry->sizes = std::move(sizes);
    return entry;
}

TEST(ThumbnailSizes, StoredSizesBecomeLongestSidesCappedAt256)
{
    struct Case
    {
        std::list<SizeT<int>> stored;
        std::map<int, bool> sizes;
    };
    const Case cases[] = {
        {{SizeT<int>(160, 120), SizeT<int>(1024, 768)}, {{160, false}, {256, false}}},
        // A JPEG names its full image before its EXIF thumbnail: the
        // thumbnail must not be lost behind the capped image size.
        {{SizeT<int>(1024, 768), SizeT<int>(160, 120)}, {{160, false}, {256, false}}},
        {{SizeT<int>(300, 200), SizeT<int>(100, 80)}, {{100, false}, {256, false}}},
        {{SizeT<int>(4000, 3000), SizeT<int>(1600, 1200), SizeT<int>(120, 160)},
         {{160, false}, {256, false}}},
        {{SizeT<int>(256, 192)}, {{256, false}}},
        {{SizeT<int>(0, 0)}, {}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.sizes, FileIconProvider::SizesOf(c.stored));
}

TEST(ThumbnailSizes, ChoiceTakesTheFirstSizeNotSmallerThenTheSmallestMissing)
{
    struct Case
    {
        std::map<int, bool> sizes;
        int ts;
        int expected;
    };
    const Case cases[] = {
        {{{160, false}, {256, false}}, 200, 256}, // 160 x 120 and 1024 x 768 at 200: 256 first
        {{{160, false}, {256, true}}, 200, 160},  // then the smaller one
        {{{160, false}, {256, false}}, 96, 160},
        {{{160, false}, {256, false}}, 300, 160}, // all smaller: the smallest missing
        {{{160, true}, {256, true}}, 200, 0},     // all loaded
        {{}, 96, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FileIconProvider::ChooseSize(c.sizes, c.ts)) << c.ts;
}

TEST(ThumbnailSizes, PixmapsAreStoredWithinOnePixelOfASize)
{
    struct Case
    {
        QSize pixmap;
        bool stored;
    };
    const Case cases[] = {
        {QSize(161, 100), true}, {QSize(160, 120), true}, {QSize(120, 159), true}, {QSize(158, 100), false}};
    for (const Case& c : cases) {
        PDataContainer entry = entryWithSizes({{160, false}, {256, false}});
        QPixmap pixmap(c.pixmap);
        entry->AddPixmap(pixmap, 160);
        EXPECT_EQ(c.stored, entry->properties->thumbnails.count(160) == 1) << c.pixmap.width();
        // Either way the size asked for is done: a thumbnail that fits no
        // size would otherwise be loaded again and again.
        EXPECT_TRUE(entry->hasPixmap(160));
        EXPECT_FALSE(entry->IsFull());
    }
    EXPECT_FALSE(entryWithSizes({})->IsFull());
}

TEST(ThumbnailQueue, GreaterPutsShownFolderThenMissingSizeThenVisibleFirst)
{
    auto make = [](const QString& path, bool loaded96, bool visible) {
        PDataContainer entry = entryWithSizes({{96, loaded96}});
        entry->file = QFileInfo(path);
        entry->path = path;
        entry->folder = entry->file.absolutePath();
        entry->visible = visible;
        return entry;
    };
    const QString here = QStringLiteral("/here");
    const PDataContainer other = make("/there/a.thb", false, true);
    const PDataContainer loaded = make("/here/b.thb", true, true);
    const PDataContainer hidden = make("/here/c.thb", false, false);
    const PDataContainer visible = make("/here/d.thb", false, true);
    EXPECT_TRUE(FileIconProvider::Greater(hidden, other, 96, here));
    EXPECT_FALSE(FileIconProvider::Greater(other, hidden, 96, here));
    EXPECT_TRUE(FileIconProvider::Greater(hidden, loaded, 96, here));
    EXPECT_TRUE(FileIconProvider::Greater(visible, hidden, 96, here));
    EXPECT_FALSE(FileIconProvider::Greater(visible, visible, 96, here));
}

// ---- the icon engine ----

QImage paintEngine(FileIconEngine& engine, const QSize& canvas, const QRect& rect)
{
    QImage image(canvas, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    engine.paint(&painter, rect, QIcon::Normal, QIcon::Off);
    painter.end();
    return image;
}

// The reference: the checkerboard under the pixmap at the truncated centre,
// and the outline.
QImage composeThumbnail(const QSize& canvas, const QRect& rect, const QPixmap& pixmap)
{
    QImage image(canvas, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int x = rect.left() + (rect.width() - pixmap.width()) / 2;
    const int y = rect.top() + (rect.height() - pixmap.height()) / 2;
    for (int py = 0; py < pixmap.height(); ++py)
        for (int px = 0; px < pixmap.width(); ++px) {
            // The brush tiles from the painter's origin.
            const int tx = (x + px) % 4;
            const int ty = (y + py) % 4;
            const bool grey = (tx < 2) == (ty < 2);
            image.setPixel(x + px, y + py, grey ? qRgb(0xC0, 0xC0, 0xC0) : qRgb(0xFF, 0xFF, 0xFF));
        }
    painter.drawPixmap(x, y, pixmap);
    painter.setPen(QPen(Qt::lightGray));
    painter.drawRect(rect);
    painter.end();
    return image;
}

QPixmap halfTransparent(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgba(200, 30, 10, 255) : 0);
    return QPixmap::fromImage(image);
}

TEST(FileIconEngine, ThumbnailIsCentredOverTheCheckerboardWithTheOutline)
{
    auto properties = std::make_shared<IconPropertyes>();
    const QPixmap thumbnail = halfTransparent(QSize(97, 61));
    properties->thumbnails[160] = thumbnail;
    FileIconEngine engine(properties);
    // An odd free width: (170 - 97) / 2 truncates.
    const QRect rect(3, 5, 170, 160);
    EXPECT_EQ(composeThumbnail(QSize(180, 170), rect, thumbnail), paintEngine(engine, QSize(180, 170), rect));
}

TEST(FileIconEngine, LargerThumbnailIsScaledToTheSide)
{
    auto properties = std::make_shared<IconPropertyes>();
    QPixmap big(256, 192);
    big.fill(Qt::darkGreen);
    properties->thumbnails[256] = big;
    FileIconEngine engine(properties);
    const QRect rect(0, 0, 200, 200);
    const QPixmap scaled = big.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    ASSERT_EQ(QSize(200, 150), scaled.size());
    EXPECT_EQ(composeThumbnail(QSize(200, 200), rect, scaled), paintEngine(engine, QSize(200, 200), rect));
}

TEST(FileIconEngine, SmallerSideBelow96ShowsTheSystemIconOnly)
{
    auto properties = std::make_shared<IconPropertyes>();
    QPixmap icon(32, 32);
    icon.fill(Qt::red);
    properties->systemIcon = QIcon(icon);
    QPixmap thumbnail(160, 120);
    thumbnail.fill(Qt::blue);
    properties->thumbnails[160] = thumbnail;
    FileIconEngine engine(properties);
    // 95 x 200: the smaller side decides; the icon fills the rectangle, no outline.
    const QImage painted = paintEngine(engine, QSize(95, 200), QRect(0, 0, 95, 200));
    EXPECT_EQ(QColor(Qt::red).rgb(), painted.pixel(0, 0));
    EXPECT_EQ(QColor(Qt::red).rgb(), painted.pixel(94, 199));
    EXPECT_EQ(QColor(Qt::red).rgb(), painted.pixel(47, 100));
}

TEST(FileIconEngine, WithoutThumbnailsTheSystemIconIsCentredAndOutlined)
{
    auto properties = std::make_shared<IconPropertyes>();
    QPixmap icon(32, 32);
    icon.fill(Qt::red);
    properties->systemIcon = QIcon(icon);
    FileIconEngine engine(properties);
    const QImage painted = paintEngine(engine, QSize(100, 100), QRect(0, 0, 100, 100));
    QImage expected(100, 100, QImage::Format_ARGB32);
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    painter.drawPixmap((100 - 32) / 2, (100 - 32) / 2, icon);
    painter.setPen(QPen(Qt::lightGray));
    painter.drawRect(QRect(0, 0, 100, 100));
    painter.end();
    EXPECT_EQ(expected, painted);
}

// ---- the provider with its worker ----

// The provider with loaders loading threads: one where the order in which
// files are taken is the behaviour, several for the pool.
template <int Loaders> class ProviderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ThumbFormat::gate().open();
        provider.SetFormatManagers(&DialogTest::thumbManager);
    }
    void TearDown() override { ThumbFormat::gate().open(); }

    QString file(const QString& name, const QString& sizes = QStringLiteral("160x120 1024x768"))
    {
        const QString path = dir.filePath(name);
        DialogTest::writeThumbFile(path, sizes);
        return path;
    }

    QTemporaryDir dir;
    FileIconProvider provider{nullptr, nullptr, Loaders};
};
using ProviderTest = ProviderFixture<1>;
using PoolTest = ProviderFixture<4>;

TEST_F(ProviderTest, FoldersAreNeverQueuedFilesAreInRequestOrder)
{
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const QString a = file("a.thb");
    const QString b = file("b.thb");
    const QIcon folderIcon = provider.icon(QFileInfo(dir.filePath("sub")));
    const QIcon iconA = provider.icon(QFileInfo(a));
    const QIcon iconB = provider.icon(QFileInfo(b));
    EXPECT_EQ((QStringList{a, b}), provider.QueuedPaths());
    EXPECT_FALSE(folderIcon.isNull());
}

TEST_F(ProviderTest, VisiblePathsGoToTheFrontAndDiscardedIconsAreDropped)
{
    const QString a = file("a.thb");
    const QString b = file("b.thb");
    const QString c = file("c.thb");
    const QString d = file("d.thb");
    QIcon iconA = provider.icon(QFileInfo(a));
    QIcon iconB = provider.icon(QFileInfo(b));
    QIcon iconC = provider.icon(QFileInfo(c));
    QIcon iconD = provider.icon(QFileInfo(d));
    // Hold the worker so that the queue stays as the GUI thread left it.
    ThumbFormat::gate().close();
    iconA = QIcon(); // the model let go of a's icon
    provider.SetEnableJobContext(false);
    // The list comes last-drawn first: the first drawn (c) ends up in front.
    // The walk for d meets a's orphaned entry first and only drops it.
    const QStringList visible{d, c};
    {
        // Stay disabled: OnGetPaths would enable the worker.
        const QStringList before = provider.QueuedPaths();
        ASSERT_EQ((QStringList{a, b, c, d}), before);
    }
    QSignalSpy updates(&provider, &FileIconProvider::UpdateThumbnail);
    provider.OnGetPaths(visible);
    // The worker may already have taken the front entry: whatever it took,
    // the order of the rest is fixed.
    ASSERT_TRUE(DialogTest::waitFor([] { return ThumbFormat::gate().waiting.load() == 1; }));
    const QStringList queued = provider.QueuedPaths();
    EXPECT_FALSE(queued.contains(a));
    EXPECT_EQ((QStringList{b, d}), queued) << queued.join(' ').toStdString();
    EXPECT_EQ(0, updates.count());
}

TEST_F(ProviderTest, QueueIsSortedShownFolderFirstVisibleFirstKeepingTheRestInOrder)
{
    // Queued: sub/x, a, b, sub/y, c; the folder shown holds a, b, c; c visible.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const QString x = file("sub/x.thb");
    const QString a = file("a.thb");
    const QString b = file("b.thb");
    const QString y = file("sub/y.thb");
    const QString c = file("c.thb");
    QList<QIcon> icons;
    for (const QString& path : {x, a, b, y, c})
        icons.append(provider.icon(QFileInfo(path)));
    ThumbFormat::gate().close();
    provider.OnChangePath(dir.path());
    provider.OnGetPaths(QStringList{c});
    ASSERT_TRUE(DialogTest::waitFor([] { return ThumbFormat::gate().waiting.load() == 1; }));
    EXPECT_EQ((QStringList{a, b, x, y}), provider.QueuedPaths());
}

TEST_F(ProviderTest, WorkerLoadsEverySizeAndAFullEntryAnswersAtOnce)
{
    const QString a = file("a.thb");
    QIcon icon = provider.icon(QFileInfo(a));
    QSignalSpy updates(&provider, &FileIconProvider::UpdateThumbnail);
    provider.SetThumbnailSize(200);
    provider.OnGetPaths(QStringList());
    ASSERT_TRUE(DialogTest::waitFor([&] { return updates.count() == 2; }));
    EXPECT_EQ(a, updates.at(0).at(0).toString());
    EXPECT_TRUE(provider.QueuedPaths().isEmpty());

    // The icon now paints the 256 thumbnail scaled to 200.
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(0, 0, 200, 200));
    painter.end();
    EXPECT_EQ(qRgb(10, 120, 200), image.pixel(100, 100));
    EXPECT_EQ(QColor(Qt::lightGray).rgb(), image.pixel(0, 0));
}

TEST_F(ProviderTest, WorkerGoesOnLoadingWhileTheGuiThreadIsBusy)
{
    // a, b queued; the GUI thread runs no events until both are loaded.
    const QString a = file("a.thb");
    const QString b = file("b.thb");
    QIcon iconA = provider.icon(QFileInfo(a));
    QIcon iconB = provider.icon(QFileInfo(b));
    const int loadsBefore = ThumbFormat::gate().loads.load();
    QSignalSpy updates(&provider, &FileIconProvider::UpdateThumbnail);
    provider.OnGetPaths(QStringList());
    QElapsedTimer clock;
    clock.start();
    while (ThumbFormat::gate().loads.load() - loadsBefore < 2 && clock.elapsed() < 10000)
        QThread::msleep(1);
    EXPECT_EQ(2, ThumbFormat::gate().loads.load() - loadsBefore);
    EXPECT_EQ(0, updates.count());
    // Both are taken in one go once the GUI thread looks.
    ASSERT_TRUE(DialogTest::waitFor([&] { return updates.count() >= 2; }));
    EXPECT_EQ(a, updates.at(0).at(0).toString());
    EXPECT_EQ(b, updates.at(1).at(0).toString());
}

TEST_F(ProviderTest, FileDeletedAfterQueueingIsDroppedSilently)
{
    const QString a = file("a.thb");
    const QString b = file("b.thb");
    QIcon iconA = provider.icon(QFileInfo(a));
    QIcon iconB = provider.icon(QFileInfo(b));
    ASSERT_TRUE(QFile::remove(a));
    QSignalSpy updates(&provider, &FileIconProvider::UpdateThumbnail);
    provider.OnGetPaths(QStringList());
    ASSERT_TRUE(DialogTest::waitFor([&] { return updates.count() == 2; }));
    for (const QList<QVariant>& update : updates)
        EXPECT_EQ(b, update.at(0).toString());
    EXPECT_TRUE(DialogTest::waitFor([&] { return !provider.JobInProcessing(); }));
    EXPECT_TRUE(provider.QueuedPaths().isEmpty());
}

TEST_F(ProviderTest, ShownFolderLoadsNothingUntilTheViewNamesItsVisibleFiles)
{
    // a, b queued in the model's order, b visible: b is loaded first.
    const QString a = file("a.thb");
    const QString b = file("b.thb");
    ThumbFormat::gate().close();
    provider.OnChangePath(dir.path());
    QIcon iconA = provider.icon(QFileInfo(a));
    QIcon iconB = provider.icon(QFileInfo(b));
    // A paint before the rows: enabled, but nothing is known to be visible.
    provider.OnGetPaths(QStringList());
    QThread::msleep(50);
    EXPECT_EQ(0, ThumbFormat::gate().waiting.load());
    provider.OnGetPaths(QStringList{b});
    ASSERT_TRUE(DialogTest::waitFor([] { return ThumbFormat::gate().waiting.load() == 1; }));
    EXPECT_EQ(QStringList{a}, provider.QueuedPaths());
}

TEST_F(ProviderTest, FolderNamedAfterItsVisibleFilesStartsTheirLoads)
{
    // Coming back to a folder, its view may paint before the folder change
    // arrives; nothing paints again until a thumbnail comes.
    const QString a = file("a.thb");
    provider.OnChangePath(QDir::rootPath());
    QIcon icon = provider.icon(QFileInfo(a));
    QSignalSpy updates(&provider, &FileIconProvider::UpdateThumbnail);
    provider.OnGetPaths(QStringList{a});
    // The loaders have looked and found the loads held.
    QThread::msleep(50);
    provider.OnChangePath(dir.path());
    ASSERT_TRUE(DialogTest::waitFor([&] { return updates.count() >= 1; }));
    EXPECT_EQ(a, updates.at(0).at(0).toString());
}

TEST_F(ProviderTest, ChangingFolderCancelsTheHeldLoadAndRequeuesIt)
{
    const QString a = file("a.thb");
    QIcon icon = provider.icon(QFileInfo(a));
    ThumbFormat::gate().close();
    // The GUI keeps running while the worker is held: a 5 ms timer fires.
    int ticks = 0;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    provider.OnChangePath(dir.path());
    provider.OnGetPaths(QStringList{a});
    ASSERT_TRUE(DialogTest::waitFor([] { return ThumbFormat::gate().waiting.load() == 1; }));
    const int before = ticks;
    ASSERT_TRUE(DialogTest::waitFor([&] { return ticks > before + 5; }));

    provider.OnChangePath(QDir::rootPath());
    ASSERT_TRUE(DialogTest::waitFor([] { return ThumbFormat::gate().cancels.load() >= 1; }));
    EXPECT_EQ(0, ThumbFormat::gate().loads.load());
    // Disabling (the dialog closing) stops the load it took again and leaves
    // the file queued for the next showing.
    provider.SetEnableJobContext(false);
    EXPECT_EQ(QStringList{a}, provider.QueuedPaths());
    EXPECT_EQ(0, ThumbFormat::gate().loads.load());
}

TEST_F(ProviderTest, LoadCancelledByLeavingTheFolderIsLoadedOnComingBack)
{
    // The view of the folder entered repaints while the cancelled load is
    // still ending; the file must still be loaded once the folder is back.
    const QString a = file("a.thb");
    QIcon icon = provider.icon(QFileInfo(a));
    ThumbFormat::gate().close();
    ThumbFormat::gate().holdCancels();
    provider.OnChangePath(dir.path());
    provider.OnGetPaths(QStringList{a});
    ASSERT_TRUE(DialogTest::waitFor([] { return ThumbFormat::gate().waiting.load() == 1; }));
    provider.OnChangePath(QDir::rootPath());
    ASSERT_TRUE(DialogTest::waitFor([] { return ThumbFormat::gate().cancels.load() == 1; }));
    provider.OnGetPaths(QStringList());
    ThumbFormat::gate().release();

    QSignalSpy updates(&provider, &FileIconProvider::UpdateThumbnail);
    ThumbFormat::gate().open();
    provider.OnChangePath(dir.path());
    provider.OnGetPaths(QStringList{a});
    ASSERT_TRUE(DialogTest::waitFor([&] { return updates.count() >= 1; }));
    EXPECT_EQ(a, updates.at(0).at(0).toString());
}

TEST_F(PoolTest, LoadersTakeTheVisibleFilesFirstAndClosingRequeuesEveryHeldFile)
{
    // Twelve files, the last three visible, four loaders held in the gate.
    QStringList files;
    QList<QIcon> icons;
    for (int i = 0; i < 12; ++i) {
        files.append(file(QStringLiteral("f%1.thb").arg(i, 2, 10, QLatin1Char('0'))));
        icons.append(provider.icon(QFileInfo(files.last())));
    }
    ThumbFormat::gate().close();
    provider.OnChangePath(dir.path());
    provider.OnGetPaths(QStringList{files[11], files[10], files[9]});
    ASSERT_TRUE(DialogTest::waitFor([] { return ThumbFormat::gate().waiting.load() == 4; }));
    EXPECT_EQ(files.mid(1, 8), provider.QueuedPaths());

    provider.SetEnableJobContext(false);
    QStringList queued = provider.QueuedPaths();
    std::sort(queued.begin(), queued.end());
    EXPECT_EQ(files, queued);
    EXPECT_EQ(0, ThumbFormat::gate().loads.load());
}

TEST_F(PoolTest, EverySizeOfEveryFileIsLoadedOnce)
{
    // 40 files of two sizes each, the thumbnail size between them.
    QSet<QString> files;
    QList<QIcon> icons;
    for (int i = 0; i < 40; ++i) {
        const QString path = file(QStringLiteral("f%1.thb").arg(i));
        files.insert(path);
        icons.append(provider.icon(QFileInfo(path)));
    }
    const int loadsBefore = ThumbFormat::gate().loads.load();
    QSignalSpy updates(&provider, &FileIconProvider::UpdateThumbnail);
    provider.OnGetPaths(QStringList());
    ASSERT_TRUE(DialogTest::waitFor([&] { return updates.count() >= 80; }));
    QMap<QString, int> perFile;
    for (const QList<QVariant>& update : updates)
        ++perFile[update.at(0).toString()];
    EXPECT_EQ(files, QSet<QString>(perFile.keyBegin(), perFile.keyEnd()));
    for (int count : perFile)
        EXPECT_EQ(2, count);
    EXPECT_TRUE(DialogTest::waitFor([&] { return !provider.JobInProcessing(); }));
    EXPECT_TRUE(provider.QueuedPaths().isEmpty());
    EXPECT_EQ(80, ThumbFormat::gate().loads.load() - loadsBefore);
}

// The loaders give the heap's free memory back once the queue has drained
// and the last of them has handed its load back, not once a file.
TEST_F(PoolTest, FreeMemoryIsGivenBackOnceTheQueueDrains)
{
    QList<QIcon> icons;
    for (int i = 0; i < 40; ++i)
        icons.append(
            provider.icon(QFileInfo(file(QStringLiteral("f%1.thb").arg(i), QStringLiteral("160x120")))));
    QSignalSpy updates(&provider, &FileIconProvider::UpdateThumbnail);
    EXPECT_EQ(0, provider.MemoryReturns());
    provider.OnGetPaths(QStringList());
    ASSERT_TRUE(DialogTest::waitFor([&] { return updates.count() >= 40; }));
    EXPECT_TRUE(DialogTest::waitFor([&] { return provider.MemoryReturns() == 1; }));
    QThread::msleep(100);
    QCoreApplication::processEvents();
    EXPECT_TRUE(provider.QueuedPaths().isEmpty());
    EXPECT_EQ(1, provider.MemoryReturns());
}

// The drain also lets go of the flat tiles and the colour transforms the
// loads left in the shared caches with nobody using them, and of the tile
// memory the store keeps for a next image: each would keep its memory
// resident for as long as the dialog lives.
TEST_F(PoolTest, TheDrainDropsUnusedFlatTilesAndTransforms)
{
    {
        // Four blocks of tile memory written and let go: their regions stay.
        std::vector<SmartPtr<DataStorage::TileDescriptor>> tiles;
        for (int i = 0; i < 256; ++i) {
            tiles.emplace_back(new DataStorage::TileDescriptor(4));
            tiles.back()->lock(DataStorage::TileDescriptor::LockWrite);
            std::memset(tiles.back()->data(), i, 4 * 4096);
            tiles.back()->unlock(DataStorage::TileDescriptor::LockWrite);
        }
    }
    ASSERT_GT(DataStorage::TileDataAllocator::reservedBytes(), 0u);
    {
        const unsigned char value[4] = {1, 2, 3, 4};
        SmartPtr<DataStorage::TileDescriptor> flat;
        DataStorage::MonotoneCache::getMonotone(flat, 4, value);
    }
    ASSERT_GT(DataStorage::MonotoneCache::size(), 0u);
    DataStorage::cManagerCMM_XForm* transforms = DataStorage::ManagerCMM_XForm();
    transforms->Cleanup();
    const int used = transforms->EntryCount();
    const CMM::cProfile::ptr_t srgb = DataStorage::ManagerCMM_Profile()->Get(QStringLiteral("*sRGB"));
    const CMM::cProfile::ptr_t gray = DataStorage::ManagerCMM_Profile()->Get(QStringLiteral("*Gray22"));
    ASSERT_TRUE(transforms->Get(srgb, 0x60019, gray, 0x50009, CMM::cProfile::ptr_t(), -1, -1,
                                CMM::XForm_NoPrecalculation));
    ASSERT_EQ(used + 1, transforms->EntryCount());
    QList<QIcon> icons;
    for (int i = 0; i < 8; ++i)
        icons.append(
            provider.icon(QFileInfo(file(QStringLiteral("f%1.thb").arg(i), QStringLiteral("160x120")))));
    provider.OnGetPaths(QStringList());
    ASSERT_TRUE(DialogTest::waitFor([&] { return provider.MemoryReturns() == 1; }));
    EXPECT_EQ(0, DataStorage::MonotoneCache::dropUnused());
    EXPECT_EQ(used, transforms->EntryCount());
    EXPECT_EQ(DataStorage::TileDataAllocator::reservedBytes(), 0u);
}

// Four loaders over real JPEG files, their decodes weighed on a budget of
// 1.5 MB: a 1024² progressive file holds 3 MB of coefficients and keeps its
// icon, refused before its decoder holds anything; the 512² sequential
// files fit several at once beside each other and get their thumbnails.
TEST(ThumbnailBudget, LoadersDecodeWithinTheirBudgetAndAFilePastItKeepsItsIcon)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<QIcon> icons;
    FileIconProvider provider(nullptr, nullptr, 4, 1536 * 1024);
    DataStorage::MemoryBudget& budget = provider.ThumbnailBudget();
    std::mutex seen;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> grants;
    budget.setGrantHook([&](std::uint64_t bytes, std::uint64_t before) {
        std::lock_guard<std::mutex> lock(seen);
        grants.emplace_back(bytes, before);
    });
    QStringList large;
    for (int i = 0; i < 12; ++i) {
        const bool isLarge = i % 3 == 0;
        QImage image(isLarge ? 1024 : 512, isLarge ? 1024 : 512, QImage::Format_RGB32);
        image.fill(QColor(40 + 10 * i, 90, 160));
        const QString path = dir.filePath(QStringLiteral("f%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        QImageWriter writer(path, "jpeg");
        writer.setProgressiveScanWrite(isLarge);
        ASSERT_TRUE(writer.write(image));
        if (isLarge) large.append(path);
        icons.append(provider.icon(QFileInfo(path)));
    }
    QSignalSpy updates(&provider, &FileIconProvider::UpdateThumbnail);
    provider.OnGetPaths(QStringList());
    ASSERT_TRUE(
        DialogTest::waitFor([&] { return updates.count() >= 8 && provider.FilesPastTheirCost() >= 4; }));
    ASSERT_TRUE(DialogTest::waitFor([&] { return provider.MemoryReturns() == 1; }));
    EXPECT_EQ(updates.count(), 8);
    for (const QList<QVariant>& update : updates)
        EXPECT_FALSE(large.contains(update.front().toString())) << update.front().toString().toStdString();
    EXPECT_EQ(provider.FilesPastTheirCost(), 4);
    // Copied out: the hook takes this lock under the budget's own.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> given;
    {
        std::lock_guard<std::mutex> lock(seen);
        given = grants;
    }
    ASSERT_EQ(given.size(), 8u);
    for (const auto& grant : given)
        EXPECT_LE(grant.second + grant.first, budget.bytes())
            << grant.first << " bytes granted beside " << grant.second;
    EXPECT_EQ(budget.held(), 0u);
    EXPECT_LE(budget.peakHeld(), budget.bytes());
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
