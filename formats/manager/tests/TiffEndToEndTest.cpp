// A layered TIFF of Debian's desktop photographs through the format manager:
// opened as a document with masks, thumbnails and a progress that runs to
// the end, and answered for the file dialog from its thumbnail page alone.
#include "document/metadata/MetaData.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "formats/manager/FileFormatManager.h"
#include "pixels/core/ProgressData.h"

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

const char* const kPhotos[] = {"/usr/share/backgrounds/mate/nature/Garden.jpg",
                               "/usr/share/backgrounds/mate/desktop/GreenTraditional.jpg",
                               "/usr/share/backgrounds/mate/abstract/Elephants.jpg"};
constexpr int W = 640, H = 480;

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
    for (int y = 0; y < rows.height(); ++y)
        TIFFWriteScanline(tiff, const_cast<uchar*>(rows.constScanLine(y)), quint32(y), 0);
    TIFFWriteDirectory(tiff);
}

// Three photographs as pages, the second followed by a transparency mask,
// then a 256 x 192 thumbnail page; false when the photographs are missing.
bool WriteLayeredFile(const QString& path)
{
    QImage photos[3];
    for (int i = 0; i < 3; ++i) {
        if (!photos[i].load(QString::fromLatin1(kPhotos[i]))) return false;
        photos[i] = photos[i].scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImage mask(W, H, QImage::Format_Grayscale8);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            mask.scanLine(y)[x] = uchar(x * 255 / (W - 1));
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff) return false;
    WritePage(tiff, photos[0], FILETYPE_PAGE, false);
    WritePage(tiff, photos[1], FILETYPE_PAGE, false);
    WritePage(tiff, mask, FILETYPE_PAGE | FILETYPE_MASK, true);
    WritePage(tiff, photos[2], FILETYPE_PAGE, false);
    WritePage(tiff, photos[2].scaled(256, 192), FILETYPE_REDUCEDIMAGE, false);
    TIFFClose(tiff);
    return true;
}

// Counts every step it is given and keeps the overall fraction after each.
struct CountingProgress : ProgressData
{
    void incStep() override
    {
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
    std::thread worker([&] {
        FileFormatManager manager;
        manager.SetSilentMode(true);
        sizes = manager.GetThumbnailSizes(path);
        thumbnailRead = manager.LoadThumbnail(path, image, 128, &progress);
        metaRead = manager.LoadMetaInfo(path, metadata);
    });
    worker.join();
    EXPECT_EQ(sizes, (std::list<SizeT<int>>{{W, H}, {W, H}, {W, H}, {W, H}, {256, 192}}))
        << "three pages, the mask page and the thumbnail page";
    ASSERT_TRUE(thumbnailRead);
    EXPECT_EQ(image.size(), QSize(128, 96));
    EXPECT_GT(progress.counted, 0);
    EXPECT_LE(progress.counted, 192) << "only the thumbnail page's rows are read";
    ASSERT_TRUE(metaRead);
    EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Width").toInt(), W);
}

} // namespace
