// A layered TIFF of Debian's desktop photographs through the format manager:
// opened as a document with masks, thumbnails and a progress that runs to
// the end, and answered for the file dialog from its thumbnail page alone;
// layered documents saved over an existing file and opened again, and saves
// that fail leaving the target as it was.
#include "document/metadata/MetaData.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/manager/FileFormatManager.h"
#include "pixels/core/ProgressData.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <atomic>
#include <thread>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

// Builds TIFFs and documents, runs them through a FileFormatManager and checks what comes back.
// The two loading tests read a file that WriteLayeredFile() writes with libtiff directly, page by
// page through WritePage(), so the reader is not judged by the manager's own writer; they skip
// when a photograph cannot be loaded. The saving tests need no photographs: SmallDocument() and
// Merged() make their layers and flat images in memory. Subclasses of ProgressData and QBuffer
// watch a load, stop a save or refuse its bytes, and the tests then compare LastError() and what
// is left on disk.
const char* const kPhotos[] = {"/usr/share/backgrounds/mate/nature/Garden.jpg",
                               "/usr/share/backgrounds/mate/desktop/GreenTraditional.jpg",
                               "/usr/share/backgrounds/mate/abstract/Elephants.jpg"};
// Each photograph is scaled to this size, so the layer pages, the mask and the expected document
// size all agree.
constexpr int W = 640, H = 480;

// Appends one 8-bit page to an open TIFF. The tags come first because libtiff needs the layout
// before it can encode a row, and TIFFWriteDirectory() then closes the page and starts an empty
// one, so each call sets the full list again.
void WritePage(TIFF* tiff, const QImage& image, quint32 subfileType, bool mask)
{
    const int channels = mask ? 1 : 3;
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, subfileType);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, quint32(image.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, quint32(image.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, quint16(8));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, quint16(channels));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, mask ? PHOTOMETRIC_MASK : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, quint32(16));
    const QImage rows = image.convertToFormat(mask ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    // Rows are fetched one at a time because QImage pads each scan line to a multiple of four
    // bytes, while libtiff expects rows without padding. The cast is there because
    // TIFFWriteScanline() takes a non-const pointer.
    for (int y = 0; y < rows.height(); ++y)
        TIFFWriteScanline(tiff, const_cast<uchar*>(rows.constScanLine(y)), quint32(y), 0);
    TIFFWriteDirectory(tiff);
}

// Three photographs as pages, the second followed by a transparency mask,
// then a 256 x 192 thumbnail page; false when the photographs are missing.
bool WriteLayeredFile(const QString& path)
{
    // The photographs are loaded before the TIFF is created, so a missing one returns false with
    // no file begun.
    QImage photos[3];
    for (int i = 0; i < 3; ++i) {
        if (!photos[i].load(QString::fromLatin1(kPhotos[i]))) return false;
        photos[i] = photos[i].scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // A horizontal ramp from 0 at the left edge to 255 at x = 639. Integer division rounds down: x
    // = 320 gives 320 * 255 / 639 = 127.
    QImage mask(W, H, QImage::Format_Grayscale8);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            mask.scanLine(y)[x] = uchar(x * 255 / (W - 1));
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff) return false;
    WritePage(tiff, photos[0], FILETYPE_PAGE, false);
    WritePage(tiff, photos[1], FILETYPE_PAGE, false);
    // The mask follows the page it belongs to. This order makes it the third page, between the
    // second and the last photograph, and the tests' layer names and mask position depend on that.
    WritePage(tiff, mask, FILETYPE_PAGE | FILETYPE_MASK, true);
    WritePage(tiff, photos[2], FILETYPE_PAGE, false);
    // 256 x 192 is 640 x 480 times 0.4, so the thumbnail keeps the proportions of the pages.
    WritePage(tiff, photos[2].scaled(256, 192), FILETYPE_REDUCEDIMAGE, false);
    TIFFClose(tiff);
    return true;
}

// Counts every step it is given and keeps the overall fraction after each.
struct CountingProgress : ProgressData
{
    void incStep() override
    {
        // The base class goes first so that progress already includes this step when it is
        // recorded; the other way round, each entry would lag one step behind.
        ProgressData::incStep();
        ++counted;
        fractions.push_back(progress);
    }
    void addStep(int n) override
    {
        ProgressData::addStep(n);
        counted += n;
        fractions.push_back(progress);
    }
    std::atomic<int> counted{0};
    std::vector<double> fractions;
};

// The layers are expected with the last page first, so children()[1] is the second photograph, the
// one that carries the mask. The thumbnail page is the fifth in the file and must not appear as a
// layer.
TEST(TiffEndToEnd, LayeredPhotographsOpenWithMasksThumbnailsAndFullProgress)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("photos.tif");
    if (!WriteLayeredFile(path)) GTEST_SKIP() << "Debian's desktop photographs are not installed";
    FileFormatManager manager;
    manager.SetSilentMode(true);

    CountingProgress progress;
    snapshots_t snapshots;
    ASSERT_TRUE(manager.LoadData(path, snapshots, &progress)) << manager.LastError().toStdString();
    ASSERT_EQ(snapshots.snapshots.size(), 1);
    const DocumentData& doc = *snapshots.snapshots.front().document;
    EXPECT_EQ(doc.size(), (SizeT<int>{W, H}));
    QStringList names;
    for (const auto& child : doc.root()->children()) {
        names << child->name();
        EXPECT_FALSE(child->thumbnails(/*mask=*/false).isEmpty()) << child->name().toStdString();
    }
    // The mask page counts as a page: the last photograph is the fourth.
    EXPECT_EQ(names, (QStringList{"Layer 4", "Layer 2", "Layer 1"}));
    const Layer& masked = *doc.root()->children()[1];
    ASSERT_TRUE(masked.mask());
    EXPECT_FALSE(masked.thumbnails(/*mask=*/true).isEmpty());
    QImage thumbnail;
    EXPECT_TRUE(doc.GetThumbnail(ThumbnailContent, 0, thumbnail, 256));

    // front() and back() are undefined on an empty vector, hence the ASSERT. The checks that
    // follow want an early first report, a fraction that never falls, and an end at 1; the 1e-9
    // leaves room for rounding in the sum of many steps.
    ASSERT_FALSE(progress.fractions.empty());
    EXPECT_LT(progress.fractions.front(), 0.05);
    EXPECT_TRUE(std::is_sorted(progress.fractions.begin(), progress.fractions.end()));
    EXPECT_GT(progress.fractions.back(), 0.99);
    EXPECT_LE(progress.fractions.back(), 1.0 + 1e-9);
}

TEST(TiffEndToEnd, FileDialogCallsOnAWorkerThreadReadOnlyTheThumbnailPage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("photos.tif");
    if (!WriteLayeredFile(path)) GTEST_SKIP() << "Debian's desktop photographs are not installed";
    std::list<SizeT<int>> sizes;
    QImage image;
    bool thumbnailRead = false, metaRead = false;
    CountingProgress progress;
    shared_ptr<MetaData> metadata(new MetaData);
    // The manager is created and used wholly on the worker thread. Results go into locals captured
    // by reference, which the test reads only after join().
    std::thread worker([&] {
        FileFormatManager manager;
        manager.SetSilentMode(true);
        sizes = manager.GetThumbnailSizes(path);
        thumbnailRead = manager.LoadThumbnail(path, image, 128, &progress);
        metaRead = manager.LoadMetaInfo(path, metadata);
    });
    worker.join();
    EXPECT_EQ(sizes, (std::list<SizeT<int>>{{W, H}, {W, H}, {W, H}, {256, 192}}))
        << "three pages and the thumbnail page; the mask page is no thumbnail";
    ASSERT_TRUE(thumbnailRead);
    // Half of the 256 x 192 page in each direction. A full page has 480 rows, so the limit of 192
    // steps below would be passed if one were read for the thumbnail.
    EXPECT_EQ(image.size(), QSize(128, 96));
    EXPECT_GT(progress.counted, 0);
    EXPECT_LE(progress.counted, 192) << "only the thumbnail page's rows are read";
    ASSERT_TRUE(metaRead);
    // The width reported is that of a photograph page, 640, and not the thumbnail's 256.
    EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Width").toInt(), W);
}

// A document of two raster layers in a group and one at the top level.
shared_ptr<DocumentData> SmallDocument()
{
    const SizeT<int> size(96, 72);
    shared_ptr<DocumentData> document(new DocumentData);
    DocumentData* doc = document.data();
    doc->SetChannelSet(ChannelSet::standardChannels(ColorSpaceRGB, true));
    doc->SetChannelType(ChannelTypeUInt8);
    doc->SetSize(size);
    // Fills each channel with value plus the channel's id, so a swapped channel shows up as a
    // wrong number. The largest sum is 213, for the alpha of "Top", which still fits in a quint8.
    auto raster = [&](const char* name, quint8 value, const PointT<int>& offset) {
        auto* layer = new RasterLayer;
        layer->SetName(QString::fromLatin1(name));
        RasterLayer::PlanePtr plane(new PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, true),
                                                   ChannelTypeUInt8, SizeT<int>(50, 40)));
        for (int id : {int(ChannelRed), int(ChannelGreen), int(ChannelBlue), int(ChannelAlpha)}) {
            const quint8 v = quint8(value + id);
            plane.data()->channelReadWrite(id)->fillRect(RectT<int>(0, 0, 50, 40), &v);
        }
        layer->SetPlane(plane);
        layer->SetOffset(offset);
        return shared_ptr<Layer>(layer);
    };
    shared_ptr<Layer> group(new LayerGroup);
    group.data()->SetName("Group");
    // The group is added before its members because the id returned here is the parent they are
    // added under; "Top" passes 0 instead and lands at the top level.
    const unsigned groupId = doc->internalAddLayer(group, 0, 0, 0);
    // The 50 x 40 plane at (60, 40) reaches to x = 109 and y = 79, past the 96 x 72 document, and
    // "Inner A" starts at x = -5. The save thus meets layers that cross the document's edges.
    shared_ptr<Layer> top = raster("Top", 200, {60, 40});
    doc->internalAddLayer(top, 0, 0, 0);
    shared_ptr<Layer> b = raster("Inner B", 100, {10, 10});
    doc->internalAddLayer(b, groupId, 0, 0);
    shared_ptr<Layer> a = raster("Inner A", 50, {-5, 0});
    doc->internalAddLayer(a, groupId, 0, 0);
    return document;
}

// Flattens the layer tree into a list that can be compared in one step: a group gives its name and
// then its members in brackets, so a group G of A and B gives "G", "(A,B)". An empty group gives
// "()", which keeps it distinct from a raster layer of the same name.
QStringList Names(const LayerGroup& group)
{
    QStringList names;
    for (const auto& child : group.children()) {
        names << child->name();
        if (const auto* sub = dynamic_cast<const LayerGroup*>(child.get()))
            names << "(" + Names(*sub).join(',') + ")";
    }
    return names;
}

// A flat image of the given size, handed to the save as the merged picture beside the layers, or
// as the whole content where there are none.
PixelPlane Merged(const SizeT<int>& size)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8, size);
    const quint8 v = 128;
    for (Channel id : plane.channelSet(7))
        plane.channelReadWrite(id)->fillRect(plane.bounds(), &v);
    return plane;
}

TEST(TiffEndToEnd, LayeredDocumentSavedOverAnExistingFileOpensEqual)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("document.tif");
    {
        // The inner scope closes the file, and so flushes it, before the save begins.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older file that the save replaces");
    }
    FileFormatManager manager;
    manager.SetSilentMode(true);
    shared_ptr<DocumentData> document = SmallDocument();
    snapshots_t snapshots;
    snapshots.snapshots.append(SnapshotInfo(document, QString()));
    const PixelPlane merged = Merged(document->size());
    FileFormatBase::OptionsPtr options = manager.GetNativeSaveOptions(path, snapshots, merged);
    ASSERT_TRUE(options);
    // The two bits are added to the options already chosen, so the defaults for the other features
    // stay in force.
    options->SetUsedOptions(options->UsedOptions() | FileSaveOptionsBase::UsedLayers |
                            FileSaveOptionsBase::UsedQorvaSpecific);
    ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastError().toStdString();
    // The directory must hold the target alone, so a working file left beside it under a visible
    // name fails the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"document.tif"});

    snapshots_t loaded;
    ASSERT_TRUE(manager.LoadData(path, loaded, nullptr)) << manager.LastError().toStdString();
    const DocumentData& back = *loaded.snapshots.front().document;
    EXPECT_EQ(back.size(), document->size());
    EXPECT_EQ(Names(*back.root()), Names(*document->root()));
    // "Top" at (60, 40) holds 200 + id; the page keeps it there.
    const Layer& top = *back.root()->children()[0];
    // The plane is read in document coordinates. (70, 50) lies inside "Top" and gives 202 for red
    // and 213 for alpha. (10, 10) lies outside it but inside "Inner B", so an alpha of 0 there
    // also shows that this is the layer's own page and not a merged picture.
    const PixelPlane& plane = top.RasterPlane();
    EXPECT_EQ(plane.channelReadOnly(ChannelRed)->getElementT<quint8>(PointT<int>(70, 50)), 202);
    EXPECT_EQ(plane.channelReadOnly(ChannelAlpha)->getElementT<quint8>(PointT<int>(70, 50)), 213);
    EXPECT_EQ(plane.channelReadOnly(ChannelAlpha)->getElementT<quint8>(PointT<int>(10, 10)), 0);
}

// Accepts the first limit bytes, then refuses every write.
class RefusingBuffer : public QBuffer
{
public:
    explicit RefusingBuffer(qint64 limit) : m_limit(limit) {}

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        // A write that would cross the limit is refused whole, with -1 as QIODevice's sign of an
        // error. The test uses the current position, not a running total, so going back to rewrite
        // earlier bytes still works: with a limit of 16, 8 bytes at 0 pass and 16 bytes at 8 fail.
        if (pos() + length > m_limit) return -1;
        return QBuffer::writeData(data, length);
    }

private:
    qint64 m_limit;
};

// Moves the point of refusal through the file, from its first bytes to one byte short of the end,
// so that an error ignored at any of these stages shows up as a save that claims success.
TEST(TiffEndToEnd, RefusedWritesFailTheSaveWithWriteError)
{
    FileFormatManager manager;
    manager.SetSilentMode(true);
    shared_ptr<MetaData> metadata(new MetaData);
    metadata.data()->rwGetSection("/STD").data()->SetValue("Author", QStringLiteral("Me"));
    const PixelPlane plane = Merged(SizeT<int>(300, 200));
    // The complete file's size bounds the limits that must fail.
    qint64 complete = 0;
    {
        QBuffer device;
        device.open(QIODevice::ReadWrite);
        FileFormatBase::OptionsPtr options = manager.GetNativeSaveOptions(&device, "tif", plane, metadata);
        ASSERT_TRUE(manager.Save(options, nullptr)) << manager.LastError().toStdString();
        complete = device.size();
    }
    for (qint64 limit : {qint64(16), qint64(200), qint64(1000), complete / 2, complete - 600, complete - 1}) {
        // The options are built on a pointer to the device, so it is declared first and destroyed
        // last. Each limit gets a fresh pair, and nothing written under one limit carries over to
        // the next.
        RefusingBuffer device(limit);
        device.open(QIODevice::ReadWrite);
        FileFormatBase::OptionsPtr options = manager.GetNativeSaveOptions(&device, "tif", plane, metadata);
        EXPECT_FALSE(manager.Save(options, nullptr)) << "limit " << limit;
        EXPECT_EQ(manager.LastError(), QStringLiteral("Write error!")) << "limit " << limit;
    }
}

TEST(TiffEndToEnd, FailedSaveLeavesTheExistingFileByteIdentical)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.tif");
    const QByteArray original("the file as it was before the save");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(original);
    }
    // A save stopped part-way, after its first rows were written.
    struct Stopped : ProgressData
    {
        void incStep() override
        {
            // Setting stop after the first step cancels the save while most of the 480 rows are
            // still to come.
            ProgressData::incStep();
            stop = true;
        }
    } progress;
    FileFormatManager manager;
    manager.SetSilentMode(true);
    // The samples are left unset because no picture is meant to be finished; only the amount of
    // work counts.
    const PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt16,
                           SizeT<int>(640, 480));
    FileFormatBase::OptionsPtr options = manager.GetNativeSaveOptions(path, plane, shared_ptr<MetaData>());
    ASSERT_TRUE(options);
    EXPECT_FALSE(manager.Save(options, &progress));
    EXPECT_EQ(manager.LastError(), QStringLiteral("Canceled by user"));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), original);
    // Hidden files are listed too, so a working file with a dotted name would also be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.tif"});
}

} // namespace
