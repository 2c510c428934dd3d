// Camera raw files through the format manager: the raw group's classes, the
// refused makers' extensions that must not open as their embedded preview,
// and KDC, RW2 and SRW files made from a real photograph, developed and compared with the
// reference raw developer run on the same mosaic.
#include "formats/rawfronts/tests/CrwWriter.h"
#include "formats/rawfronts/tests/MakerRawWriters.h"
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include "color/planes/InterleavedAccess.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "document/model/DocumentData.h"
#include "document/model/RasterLayer.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/dng/DngFileStruct.h"
#include "formats/dng/tests/DngWriter.h"
#include "formats/manager/FileFormatManager.h"
#include "formats/manager/tests/RawTruth.h"
#include "formats/raw/tests/MosaicDng.h"
#include "formats/rawfronts/Cr2FileStruct.h"
#include "formats/rawfronts/CrwFileStruct.h"
#include "formats/rawfronts/FileFormatCr2.h"
#include "formats/rawfronts/FileFormatCrw.h"
#include "formats/rawfronts/FileFormatDng.h"
#include "formats/rawfronts/RawFormats.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/testsupport/DemosaicMeasures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <tiffio.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace RawTestFiles;

namespace {

using namespace RawTruth;

Truth kodim07()
{
    return linearPhotograph(LARKFEN_KODIM07);
}

// A plain 8-bit RGB TIFF, the kind of preview a camera puts in IFD0.
bool writePreviewTiff(const QString& path, int w, int h)
{
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!tif) return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_MAKE, "NIKON CORPORATION");
    std::vector<uint8_t> row(std::size_t(w) * 3, 128);
    bool ok = true;
    for (int y = 0; y < h && ok; ++y)
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
    TIFFClose(tif);
    return ok;
}

TEST(RawManager, RawGroupHoldsTheRawFronts)
{
    FileFormatManager manager;
    const auto& formats = manager.Formats();
    ASSERT_GE(formats.size(), 12u);
    EXPECT_NE(dynamic_cast<const FileFormatCRW*>(formats[0]), nullptr);
    EXPECT_NE(dynamic_cast<const FileFormatCr2*>(formats[1]), nullptr);
    EXPECT_NE(dynamic_cast<const FileFormatRw2*>(formats[2]), nullptr);
    EXPECT_NE(dynamic_cast<const FileFormatOrf*>(formats[3]), nullptr);
    EXPECT_NE(dynamic_cast<const FileFormatNef*>(formats[4]), nullptr);
    EXPECT_NE(dynamic_cast<const FileFormatArw*>(formats[5]), nullptr);
    EXPECT_NE(dynamic_cast<const FileFormatSRW*>(formats[6]), nullptr);
    EXPECT_NE(dynamic_cast<const FileFormatPef*>(formats[7]), nullptr);
    EXPECT_NE(dynamic_cast<const FileFormatRaf*>(formats[8]), nullptr);
    EXPECT_NE(dynamic_cast<const FileFormatDng*>(formats[9]), nullptr);
    EXPECT_NE(dynamic_cast<const FileFormatKdc*>(formats[10]), nullptr);
    EXPECT_NE(dynamic_cast<const FileFormatMos*>(formats[11]), nullptr);
}

TEST(RawManager, DngOpensByPathAsOneDevelopedLayer)
{
    QTemporaryDir dir;
    DngTestFiles::DngSpec spec;
    spec.width = 24;
    spec.height = 16;
    spec.whiteLevel = 65535;
    const QString path = dir.filePath("camera.dng");
    ASSERT_TRUE(writeFile(path, DngTestFiles::MakeDng(spec)));
    FileFormatManager manager;
    manager.SetSilentMode(true);
    snapshots_t snapshots;
    ASSERT_TRUE(manager.LoadData(path, snapshots, nullptr)) << manager.LastError().toStdString();
    const RasterLayer* layer = onlyRasterLayer(snapshots);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->plane()->width(), 24);
    EXPECT_EQ(layer->plane()->height(), 16);
    EXPECT_EQ(snapshots.snapshots.front()
                  .document->metaData()
                  ->GetSection("/TMP/FileHints")
                  ->GetValue("FileFormat"),
              QVariant("DNG"));

    // A damaged DNG ends the search with the DNG's own message.
    const QString cut = dir.filePath("cut.dng");
    QByteArray bytes = DngTestFiles::MakeDng(spec);
    ASSERT_TRUE(writeFile(cut, bytes.left(bytes.size() / 2)));
    snapshots_t none;
    EXPECT_FALSE(manager.LoadData(cut, none, nullptr));
    EXPECT_FALSE(manager.LastError().isEmpty());
}

// A DNG that names its camera only in IFD0, without an EXIF directory, as
// many converters write them.
TEST(RawManager, CameraTagsOfTheFirstDirectoryReachAJpegSaveOrAreReportedLost)
{
    using DngTestFiles::Tag;
    QTemporaryDir dir;
    DngTestFiles::DngSpec spec;
    spec.width = 24;
    spec.height = 16;
    spec.whiteLevel = 65535;
    spec.ifd0Extra = {Tag::Ascii(271, "Maker Optics"), Tag::Ascii(272, "Model Nine"), Tag::Short(274, {1}),
                      Tag::Ascii(305, "Camera Firmware 1.0"), Tag::Ascii(306, "2014:07:08 09:10:11")};
    const QString path = dir.filePath("camera.dng");
    ASSERT_TRUE(writeFile(path, DngTestFiles::MakeDng(spec)));
    FileFormatManager manager;
    manager.SetSilentMode(true);
    snapshots_t snapshots;
    ASSERT_TRUE(manager.LoadData(path, snapshots, nullptr)) << manager.LastError().toStdString();
    const RasterLayer* layer = onlyRasterLayer(snapshots);
    ASSERT_NE(layer, nullptr);
    const PixelPlane& plane = *layer->plane();

    const QString saved = dir.filePath("saved.jpg");
    const FileFormatManager::OptionsPtr jpeg = manager.GetNativeSaveOptions(saved, snapshots, plane);
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(jpeg->Features().testFlag(CapMetadata));
    EXPECT_EQ(jpeg->LostFeatures(), LostFeaturesFlags(LostBitDepth));
    ASSERT_TRUE(manager.Save(jpeg, nullptr)) << manager.LastError().toStdString();
    QProcess exiftool;
    exiftool.start("exiftool", {"-j", "-a", "-G1", saved});
    ASSERT_TRUE(exiftool.waitForFinished(60000));
    const QJsonObject tags =
        QJsonDocument::fromJson(exiftool.readAllStandardOutput()).array().at(0).toObject();
    EXPECT_EQ(tags.value("IFD0:Make").toString(), "Maker Optics");
    EXPECT_EQ(tags.value("IFD0:Model").toString(), "Model Nine");
    // What a save writes of its own: upright, this program, now.
    EXPECT_EQ(tags.value("IFD0:Orientation").toString(), "Horizontal (normal)");
    EXPECT_NE(tags.value("IFD0:Software").toString(), "Camera Firmware 1.0");
    EXPECT_FALSE(tags.value("IFD0:ModifyDate").toString().isEmpty());
    EXPECT_TRUE(tags.contains("ExifIFD:ExifVersion"));

    // A format without metadata names the camera tags among its losses.
    const FileFormatManager::OptionsPtr bmp =
        manager.GetNativeSaveOptions(dir.filePath("saved.bmp"), snapshots, plane);
    ASSERT_TRUE(bmp);
    EXPECT_TRUE(bmp->LostFeatures().testFlag(LostMetadata));
}

TEST(RawManager, RefusedRawExtensionsNeverOpenTheEmbeddedPreview)
{
    QTemporaryDir dir;
    FileFormatManager manager;
    manager.SetSilentMode(true);
    const QString tif = dir.filePath("camera.tif");
    ASSERT_TRUE(writePreviewTiff(tif, 32, 24));
    snapshots_t control;
    ASSERT_TRUE(manager.LoadData(tif, control, nullptr)) << "the TIFF reader reads the preview";

    QFile source(tif);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    for (const char* extension : {"nef", "nrw", "ARW", "orf", "Pef"}) {
        SCOPED_TRACE(extension);
        const QString path = dir.filePath(QString("camera.") + extension);
        ASSERT_TRUE(writeFile(path, bytes));
        snapshots_t snapshots;
        EXPECT_FALSE(manager.LoadData(path, snapshots, nullptr));
        EXPECT_EQ(manager.LastError(), UnsupportedCameraRawText());
        EXPECT_TRUE(snapshots.snapshots.isEmpty());
        PixelPlane plane;
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        EXPECT_FALSE(manager.LoadPlane(path, plane, metadata, nullptr, nullptr));
        EXPECT_EQ(plane.width(), 0);
        ImageInfoStruct info;
        EXPECT_FALSE(manager.GetImageInfo(path, info));
        QImage thumbnail;
        EXPECT_FALSE(manager.LoadThumbnail(path, thumbnail, 160, nullptr));
        EXPECT_TRUE(thumbnail.isNull());
    }
    // A KDC file named as a Nikon file is refused too: files are never
    // recognised by signature.
    const QString kdcAsNef = dir.filePath("kodak.nef");
    ASSERT_TRUE(writeFile(kdcAsNef, MakeKdc(KdcSpec())));
    snapshots_t snapshots;
    EXPECT_FALSE(manager.LoadData(kdcAsNef, snapshots, nullptr));
    EXPECT_EQ(manager.LastError(), UnsupportedCameraRawText());
}

int rggb(int x, int y)
{
    return (y & 1) ? ((x & 1) ? 2 : 1) : ((x & 1) ? 1 : 0);
}

std::vector<unsigned short> mosaic(const Truth& t)
{
    return mosaicOf(t, [](int y, int x) { return rggb(x, y); });
}

// Full-colour camera values through the colour steps the KDC load applies
// after demosaicing: what a perfect demosaic would have given.
// Levels a reader estimates while reading take the place of the file's.
template <class Struct = KdcFileStruct>
std::vector<unsigned short> developed(const QString& path, const std::vector<unsigned short>& camera, int w,
                                      int h, const std::vector<unsigned short>& levels = {})
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    Struct raw(&file);
    PContainerNode root;
    raw.ReadMetaData(root);
    raw.SetMatrix();
    raw.PreTransform();
    PixelPlane plane = planeOf(camera, w, h);
    CameraSensor::SetWhiteBalance(plane, levels.empty() ? raw.blackLevels : levels, raw.multipliers, nullptr);
    raw.Transform(plane);
    return readRgb(plane);
}

using Ideal = std::function<std::vector<unsigned short>(const std::vector<unsigned short>&)>;

// The reference developer's bilinear (0) and AHD (3) demosaics of source,
// developed as `ideal` does and scored against target.
void referenceScores(const QString& source, const Truth& truth, const Ideal& ideal,
                     const std::vector<unsigned short>& target, double (&db)[4])
{
    for (int q : {0, 3}) {
        const std::vector<unsigned short> camera = reference(source, q, truth);
        ASSERT_FALSE(camera.empty()) << "the reference developer read nothing of " << source.toStdString();
        db[q] = psnr(ideal(camera), target, truth.w, truth.h);
    }
}

// A maker's file of the photograph through the manager: its PSNR against
// the ideal development beside the reference developer's bilinear and AHD,
// run on the file when it reads it (and probeFile asks for it) and on a DNG
// of the same mosaic if not. `ideal` develops full-colour camera values as
// the file's reader does.
void photographThroughTheManager(const char* label, const QString& path, const QString& dngPath,
                                 const Truth& truth, const std::vector<unsigned short>& fileMosaic,
                                 const std::vector<int>& pattern, const Ideal& ideal, bool probeFile = true)
{
    FileFormatManager manager;
    manager.SetSilentMode(true);
    manager.SetLoadingCapabilities(LoadCapabilities(LoadCapRawOption));
    snapshots_t snapshots;
    ASSERT_TRUE(manager.LoadData(path, snapshots, nullptr)) << manager.LastError().toStdString();
    const RasterLayer* layer = onlyRasterLayer(snapshots);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->plane()->width(), truth.w);
    ASSERT_EQ(layer->plane()->height(), truth.h);
    // The linear developed image, before the tone curve.
    const QVariant raw =
        snapshots.snapshots.front().document->metaData()->GetSection("/TMP/FILTER_Raw")->GetValue("rawData");
    ASSERT_TRUE(raw.canConvert<PixelPlane>());
    const std::vector<unsigned short> target = ideal(truth.rgb);
    const double oursDb = psnr(readRgb(raw.value<PixelPlane>()), target, truth.w, truth.h);

    // A developer that takes the file for another layout of the maker's
    // gives noise, not a reference.
    QString source = path;
    const std::vector<unsigned short> probe =
        probeFile ? reference(source, 0, truth) : std::vector<unsigned short>();
    if (probe.empty() || psnr(ideal(probe), target, truth.w, truth.h) < 25) {
        source = dngPath;
        ASSERT_TRUE(writeMosaicDng(source, truth.w, truth.h, fileMosaic, 2, 2, pattern, 4095));
    }
    double referenceDb[4] = {0, 0, 0, 0};
    ASSERT_NO_FATAL_FAILURE(referenceScores(source, truth, ideal, target, referenceDb));
    std::printf("%s kodim07 (reference on the %s): ours %.2f dB; reference bilinear %.2f dB, AHD %.2f dB\n",
                label, source == path ? "raw file" : "DNG of the mosaic", oursDb, referenceDb[0],
                referenceDb[3]);
    EXPECT_GT(oursDb, referenceDb[0]);
}

TEST(KdcEndToEnd, PhotographThroughTheManagerBeatsBilinear)
{
    const Truth truth = kodim07();
    ASSERT_GT(truth.w, 0) << "the photograph is missing";
    QTemporaryDir dir;
    KdcSpec spec;
    spec.width = truth.w;
    spec.height = truth.h;
    spec.samples = mosaic(truth);
    spec.model = "KODAK P880 ZOOM DIGITAL CAMERA";
    spec.wbLevels = {256, 256, 256};
    spec.rowsPerStrip = 64;
    const QString path = dir.filePath("kodim07.kdc");
    ASSERT_TRUE(writeFile(path, MakeKdc(spec)));
    photographThroughTheManager(
        "KDC", path, dir.filePath("kodim07.dng"), truth, spec.samples, {0, 1, 1, 2},
        [&](const std::vector<unsigned short>& camera) { return developed(path, camera, truth.w, truth.h); });
}

TEST(Rw2EndToEnd, PhotographThroughTheManagerBeatsBilinear)
{
    const Truth truth = kodim07();
    ASSERT_GT(truth.w, 0) << "the photograph is missing";
    QTemporaryDir dir;
    Rw2Spec spec;
    spec.width = truth.w;
    spec.height = truth.h;
    spec.filters = 1; // R G / G B
    spec.samples = mosaic(truth);
    // Above the black level of 16 (15 + 1) and never 0, which the unpacked
    // coding would fill from the neighbours.
    for (unsigned short& s : spec.samples)
        s = (unsigned short)std::min(4095, s + 16);
    spec.blackLevels = {1, 1, 1};
    spec.wbLevels = {256, 256, 256};
    const QString path = dir.filePath("kodim07.rw2");
    ASSERT_TRUE(writeFile(path, MakeRw2(spec)));
    photographThroughTheManager("RW2", path, dir.filePath("kodim07.dng"), truth, spec.samples, {0, 1, 1, 2},
                                [&](const std::vector<unsigned short>& camera) {
                                    std::vector<unsigned short> lifted(camera);
                                    for (unsigned short& v : lifted)
                                        v = (unsigned short)std::min(4095, v + 16);
                                    return developed<Rw2FileStruct>(path, lifted, truth.w, truth.h);
                                });
}

TEST(SrwEndToEnd, CompressedPhotographThroughTheManagerBeatsBilinear)
{
    const Truth truth = kodim07();
    ASSERT_GT(truth.w, 0) << "the photograph is missing";
    QTemporaryDir dir;
    SrwSpec spec;
    spec.width = truth.w;
    spec.height = truth.h + 2; // the two stored lines every SRW reader skips
    // Files with the per-line table are always G R / B G.
    spec.compression = 32772;
    spec.wbLevels = {1024, 1024, 1024, 1024};
    std::vector<unsigned short> visible(std::size_t(truth.w) * truth.h);
    for (int y = 0; y < truth.h; ++y)
        for (int x = 0; x < truth.w; ++x)
            visible[std::size_t(y) * truth.w + x] =
                truth.rgb[(std::size_t(y) * truth.w + x) * 3 + rggb(x ^ 1, y)];
    spec.samples.assign(std::size_t(truth.w) * 2, 0);
    spec.samples.insert(spec.samples.end(), visible.begin(), visible.end());
    const QString path = dir.filePath("kodim07.srw");
    ASSERT_TRUE(writeFile(path, MakeSrw(spec)));
    // The levels the reader estimates from the samples it reads.
    std::vector<unsigned short> levels;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        SrwFileStruct srw(&file);
        PContainerNode root;
        ASSERT_TRUE(srw.ReadMetaData(root));
        srw.SetCodec();
        PixelPlane plane;
        srw.ReadImage2(plane, nullptr);
        levels = srw.blackLevels;
    }
    photographThroughTheManager("SRW", path, dir.filePath("kodim07.dng"), truth, visible, {1, 0, 2, 1},
                                [&](const std::vector<unsigned short>& camera) {
                                    return developed<SrwFileStruct>(path, camera, truth.w, truth.h, levels);
                                });
}

// Full-colour camera values through the colour steps the CR2 load applies
// after demosaicing (black 0: the masked columns of the file are 0).
std::vector<unsigned short> developedCr2(const QString& path, const std::vector<unsigned short>& camera,
                                         int w, int h)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    Cr2FileStruct cr2(&file);
    PContainerNode root;
    cr2.ReadMetaData(root);
    cr2.SetMatrix();
    cr2.PreTransform();
    PixelPlane plane = planeOf(camera, w, h);
    CameraSensor::SetWhiteBalance(plane, {0, 0, 0}, cr2.multipliers, nullptr);
    cr2.Transform(plane);
    return readRgb(plane);
}

// The image of w x h samples inside a frame of zeros, left columns and top
// rows in: the masked or black edges of a sensor.
std::vector<unsigned short> framed(const std::vector<unsigned short>& image, int w, int h, int frameWidth,
                                   int frameHeight, int left, int top)
{
    std::vector<unsigned short> frame(std::size_t(frameWidth) * frameHeight, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            frame[std::size_t(y + top) * frameWidth + std::size_t(x + left)] = image[std::size_t(y) * w + x];
    return frame;
}

// The samples of a peer's raw dump (peerSamples, its width last) that differ
// from the written frame over the w x h image at (left, top).
int dumpMismatches(const std::vector<unsigned short>& peer, const std::vector<unsigned short>& frame,
                   int frameWidth, int left, int top, int w, int h)
{
    const int pw = peer.back();
    int mismatches = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w && x + left < pw; ++x)
            mismatches += peer[std::size_t(y + top) * pw + std::size_t(x + left)] !=
                          frame[std::size_t(y + top) * frameWidth + std::size_t(x + left)];
    return mismatches;
}

// The raw samples a peer reads back from the file, or empty.
std::vector<unsigned short> peerSamples(const QString& program, const QStringList& arguments,
                                        const QString& out, int w, int h)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) return {};
    std::unique_ptr<TIFF, void (*)(TIFF*)> tif(TIFFOpen(out.toLocal8Bit().constData(), "r"), TIFFClose);
    if (!tif) return {};
    uint32_t tw = 0, th = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &tw);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &th);
    if (int(tw) < w || int(th) < h) return {};
    std::vector<unsigned short> row(tw), v;
    for (uint32_t y = 0; y < th; ++y) {
        if (TIFFReadScanline(tif.get(), row.data(), y, 0) != 1) return {};
        v.insert(v.end(), row.begin(), row.end());
    }
    v.push_back((unsigned short)tw);
    return v;
}

TEST(Cr2EndToEnd, PhotographThroughTheManagerBeatsBilinear)
{
    const Truth truth = kodim07();
    ASSERT_GT(truth.w, 0) << "the photograph is missing";
    // The photograph inside a frame of masked (0) columns and rows, as the
    // sensor of model 0x80000218 delivers it: 10 columns left, 5 rows above.
    const int left = 10, top = 5;
    Cr2Spec spec;
    spec.modelId = 0x80000218;
    spec.model = "Canon EOS 5D Mark II";
    spec.precision = 12;
    spec.sensorWidth = truth.w + left;
    spec.sensorHeight = truth.h + top;
    spec.borders = {left + 10, top + 5, -1, -1};
    spec.slices = {1, uint32_t(spec.sensorWidth / 2), uint32_t(spec.sensorWidth - spec.sensorWidth / 2)};
    const std::vector<unsigned short> image = mosaic(truth);
    spec.samples = framed(image, truth.w, truth.h, spec.sensorWidth, spec.sensorHeight, left, top);
    QTemporaryDir dir;
    const QString path = dir.filePath("kodim07.cr2");
    ASSERT_TRUE(writeFile(path, MakeCr2(spec)));

    // The peers read the written samples back over the image area.
    const QString dumped = dir.filePath("kodim07.tiff");
    const std::vector<unsigned short> peer = peerSamples("dcraw", {"-D", "-4", "-T", path}, dumped, 0, 0);
    if (!peer.empty()) {
        const int mismatches =
            dumpMismatches(peer, spec.samples, spec.sensorWidth, left, top, truth.w, truth.h);
        std::printf("CR2 kodim07: the peer's raw dump (%d wide) differs in %d samples\n", peer.back(),
                    mismatches);
        EXPECT_EQ(mismatches, 0);
    }

    // The reference developer gets the same mosaic as a DNG.
    photographThroughTheManager(
        "CR2", path, dir.filePath("kodim07.dng"), truth, image, {0, 1, 1, 2},
        [&](const std::vector<unsigned short>& camera) {
            return developedCr2(path, camera, truth.w, truth.h);
        },
        false);
}

// The CRW structure's own steps up to the colour transform: the linear
// developed plane before the tone curve.
std::vector<unsigned short> linearCrw(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    CrwFileStruct crw(&file);
    PContainerNode root;
    if (!crw.ReadMetaData(root)) return {};
    crw.SetCodec();
    PixelPlane plane;
    crw.ReadImage(plane, nullptr);
    crw.SetMatrix();
    crw.PreTransform();
    CameraSensor::SetWhiteBalance(plane, crw.blackLevels, crw.multipliers, nullptr);
    CameraSensor::DeMosaic(plane, crw.cfaPattern, nullptr);
    crw.Transform(plane);
    return readRgb(plane);
}

QString openedThroughTheManager(const QString& path, int* width, int* height)
{
    FileFormatManager manager;
    manager.SetSilentMode(true);
    snapshots_t snapshots;
    if (!manager.LoadData(path, snapshots, nullptr)) return manager.LastError();
    const RasterLayer* layer = onlyRasterLayer(snapshots);
    if (!layer) return "no single raster layer";
    *width = layer->plane()->width();
    *height = layer->plane()->height();
    return QString();
}

TEST(CrwEndToEnd, PhotographThroughTheManagerBeatsBilinear)
{
    const Truth truth = kodim07();
    ASSERT_GT(truth.w, 0) << "the photograph is missing";
    // The photograph inside a frame of black (0) columns and rows: 16 left,
    // 6 above, found through the sensor borders of a model without its own
    // border rule (left 8 and top 4 less than the borders say). Rows of a
    // multiple of 8 samples, as the cameras' are.
    const int left = 16, top = 6;
    CrwSpec spec;
    spec.model = "Canon EOS D60";
    spec.coding = CrwSpec::CompressedLowBits;
    spec.sensorWidth = truth.w + left;
    spec.sensorHeight = truth.h + top;
    spec.borders = {left + 8, top + 4, spec.sensorWidth - 9, -1};
    const std::vector<unsigned short> image = mosaic(truth);
    spec.samples = framed(image, truth.w, truth.h, spec.sensorWidth, spec.sensorHeight, left, top);
    QTemporaryDir dir;
    const QString path = dir.filePath("kodim07.crw");
    ASSERT_TRUE(writeFile(path, MakeCrw(spec)));

    int w = 0, h = 0;
    const QString error = openedThroughTheManager(path, &w, &h);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(w, truth.w);
    EXPECT_EQ(h, truth.h);

    const std::vector<unsigned short> ours = linearCrw(path);
    ASSERT_FALSE(ours.empty());
    const Ideal crwIdeal = [&](const std::vector<unsigned short>& camera) {
        return developed<CrwFileStruct>(path, camera, truth.w, truth.h, {0, 0, 0});
    };
    const std::vector<unsigned short> ideal = crwIdeal(truth.rgb);
    const double oursDb = psnr(ours, ideal, truth.w, truth.h);
    const QString source = dir.filePath("kodim07.dng");
    ASSERT_TRUE(writeMosaicDng(source, truth.w, truth.h, image, 2, 2, {0, 1, 1, 2}, 4095));
    double referenceDb[4] = {0, 0, 0, 0};
    ASSERT_NO_FATAL_FAILURE(referenceScores(source, truth, crwIdeal, ideal, referenceDb));
    std::printf("CRW kodim07: ours %.2f dB; reference bilinear %.2f dB, AHD %.2f dB\n", oursDb,
                referenceDb[0], referenceDb[3]);
    EXPECT_GT(oursDb, referenceDb[0]);

    // Without low bits and with the coded data 540 bytes into the file, as
    // the cameras write it, the peer's raw dump reads the same samples.
    CrwSpec tenBit = spec;
    tenBit.coding = CrwSpec::Compressed;
    tenBit.decoderSkip = 514;
    for (unsigned short& v : tenBit.samples)
        v = (unsigned short)(v >> 2);
    const QString tenPath = dir.filePath("kodim07-10bit.crw");
    ASSERT_TRUE(writeFile(tenPath, MakeCrw(tenBit)));
    const std::vector<unsigned short> peer =
        peerSamples("dcraw", {"-D", "-4", "-T", tenPath}, dir.filePath("kodim07-10bit.tiff"), 0, 0);
    if (!peer.empty()) {
        const int mismatches =
            dumpMismatches(peer, tenBit.samples, tenBit.sensorWidth, left, top, truth.w, truth.h);
        std::printf("CRW kodim07: the peer's raw dump (%d wide) differs in %d samples\n", peer.back(),
                    mismatches);
        EXPECT_EQ(mismatches, 0);
    } else {
        std::printf("CRW kodim07: the peer read nothing of the 10-bit file\n");
    }
    // The other peer's unpacked frame, a 16-bit PGM beside the file.
    QProcess unpack;
    unpack.start("unprocessed_raw", {tenPath});
    QFile pgm(tenPath + ".pgm");
    if (unpack.waitForFinished(120000) && unpack.exitCode() == 0 && pgm.open(QIODevice::ReadOnly)) {
        const QByteArray magic = pgm.readLine().trimmed();
        QList<QByteArray> size = pgm.readLine().simplified().split(' ');
        while (size.size() == 1 || (!size.isEmpty() && size.front().startsWith('#')))
            size = pgm.readLine().simplified().split(' ');
        pgm.readLine();
        const QByteArray data = pgm.readAll();
        const int pw = size.value(0).toInt(), ph = size.value(1).toInt();
        if (magic == "P5" && pw == tenBit.sensorWidth && ph == tenBit.sensorHeight &&
            data.size() >= pw * ph * 2) {
            int mismatches = 0;
            const auto* b = reinterpret_cast<const unsigned char*>(data.constData());
            for (int y = 0; y < truth.h; ++y)
                for (int x = 0; x < truth.w; ++x) {
                    const std::size_t i = std::size_t(y + top) * pw + std::size_t(x + left);
                    mismatches += (b[2 * i] << 8 | b[2 * i + 1]) != tenBit.samples[i];
                }
            std::printf("CRW kodim07: the second peer's unpacked frame differs in %d samples\n", mismatches);
            EXPECT_EQ(mismatches, 0);
        } else {
            std::printf("CRW kodim07: the second peer unpacked a %d x %d frame\n", pw, ph);
        }
    }
    ASSERT_TRUE(openedThroughTheManager(tenPath, &w, &h).isEmpty());
}

TEST(CrwEndToEnd, HeaderlessDumpAndFourColourFileOpen)
{
    const Truth truth = kodim07();
    ASSERT_GT(truth.w, 0) << "the photograph is missing";
    QTemporaryDir dir;
    // The photograph's mosaic at 10 bits in an SD300 dump, whose image starts
    // 12 rows and 12 columns into the frame.
    std::vector<unsigned short> image = mosaic(truth);
    for (unsigned short& v : image)
        v = (unsigned short)(v >> 2);
    const std::vector<unsigned short> frame = framed(image, truth.w, truth.h, 2400, 1766, 12, 12);
    const QString dump = dir.filePath("sd300.crw");
    ASSERT_TRUE(writeFile(dump, MakeCrwDump(5298000, 2400, 1766, frame)));
    int w = 0, h = 0;
    QString error = openedThroughTheManager(dump, &w, &h);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(w, 2400 - 12 - 44);
    EXPECT_EQ(h, 1766 - 12);

    // The Pro70's green, cyan, magenta and yellow filters over the photograph.
    CrwSpec pro70;
    pro70.model = "Canon PowerShot Pro70";
    pro70.coding = CrwSpec::Packed10;
    pro70.withSensorInfo = false;
    pro70.sensorWidth = truth.w;
    pro70.sensorHeight = truth.h;
    const unsigned word = 0x2D878D27u;
    for (int y = 0; y < truth.h; ++y)
        for (int x = 0; x < truth.w; ++x) {
            const unsigned short* rgb = &truth.rgb[(std::size_t(y) * truth.w + x) * 3];
            const int r = rgb[0] >> 2, g = rgb[1] >> 2, b = rgb[2] >> 2;
            const int code = (word >> (2 * ((y & 7) * 2 + (x & 1)))) & 3;
            const int v = code == 0 ? g : code == 1 ? (g + b) / 2 : code == 2 ? (r + b) / 2 : (r + g) / 2;
            pro70.samples.push_back((unsigned short)v);
        }
    const QString four = dir.filePath("pro70.crw");
    ASSERT_TRUE(writeFile(four, MakeCrw(pro70)));
    error = openedThroughTheManager(four, &w, &h);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(w, truth.w);
    EXPECT_EQ(h, truth.h);
}

// ---------------------------------------------------------------------------
// DNG files made from real photographs, opened by path as a user opens them.
// Every result goes through the same colour steps: the engine's development
// of a linear DNG holding the full-colour camera values (the truth, or a
// peer's demosaic of the mosaic), so the table compares demosaicing and the
// sensor reading, not the peers' colour management. The tone curve is undone
// with the curve the file's own tags give.

// The photograph as linear values of 0 .. 1, three per pixel.
struct Photograph
{
    int w = 0, h = 0;
    std::vector<float> rgb;
};

float linearOf(int v)
{
    const double c = v / 255.0;
    return float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
}

Photograph photograph(const QString& path)
{
    Photograph p;
    if (path.endsWith(".tif")) {
        const Truth t = kodim07();
        p.w = t.w;
        p.h = t.h;
        p.rgb.resize(t.rgb.size());
        for (std::size_t i = 0; i < t.rgb.size(); ++i)
            p.rgb[i] = t.rgb[i] / 4095.0f;
        return p;
    }
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB888);
    if (image.isNull()) return p;
    p.w = image.width();
    p.h = image.height();
    p.rgb.resize(std::size_t(p.w) * p.h * 3);
    for (int y = 0; y < p.h; ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < p.w * 3; ++x)
            p.rgb[std::size_t(y) * p.w * 3 + x] = linearOf(line[x]);
    }
    return p;
}

constexpr int kBlack = 512;
constexpr int kWhite = 16383;
const double kNeutral[3] = {0.55, 1.0, 0.7};

// Camera values above black of the photograph: whites land just below the
// neutral's share of the range above the black, so that the quantisation's
// clip at the neutral leaves them alone.
std::vector<uint16_t> cameraValues(const Photograph& p)
{
    std::vector<uint16_t> v(p.rgb.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = uint16_t(
            std::lround(std::clamp(p.rgb[i] * kNeutral[i % 3], 0.0, 1.0) * 0.96 * (kWhite - kBlack)));
    return v;
}

// A 14-bit DNG with two colour matrices and their illuminants, the neutral,
// a hue/saturation map and black 512.
DngTestFiles::DngSpec cameraSpec(int w, int h)
{
    using DngTestFiles::Tag;
    DngTestFiles::DngSpec spec;
    spec.width = w;
    spec.height = h;
    spec.bits = 14;
    spec.whiteLevel = kWhite;
    spec.rowsPerStrip = 64;
    spec.colorMatrix1 = {0.81, -0.22, -0.05, -0.45, 1.25, 0.19, -0.12, 0.26, 0.62};
    spec.ifd0Extra.push_back(
        Tag::SRational(50722, {0.71, -0.16, -0.06, -0.42, 1.22, 0.21, -0.07, 0.17, 0.66}));
    spec.ifd0Extra.push_back(Tag::Short(50778, {17}));
    spec.ifd0Extra.push_back(Tag::Short(50779, {21}));
    spec.asShotNeutral = {kNeutral[0], kNeutral[1], kNeutral[2]};
    // Six hues, two saturations: a slight turn and saturation gain.
    std::vector<double> map;
    for (int hue = 0; hue < 6; ++hue)
        for (int sat = 0; sat < 2; ++sat) {
            map.push_back(sat ? 3.0 : 0.0);
            map.push_back(sat ? 1.05 : 1.0);
            map.push_back(1.0);
        }
    spec.ifd0Extra.push_back(Tag::Long(50937, {6, 2, 1}));
    spec.ifd0Extra.push_back(Tag::Double(50938, map));
    spec.ifd0Extra.push_back(Tag::Double(50939, map));
    spec.rawExtra.push_back(Tag::Short(50714, {double(kBlack)}));
    return spec;
}

QByteArray linearDng(const std::vector<uint16_t>& camera, int w, int h, int black = 0)
{
    DngTestFiles::DngSpec spec = cameraSpec(w, h);
    spec.linear = true;
    spec.spp = 3;
    if (black == 0) spec.rawExtra.clear();
    spec.samples.resize(camera.size());
    for (std::size_t i = 0; i < camera.size(); ++i)
        spec.samples[i] = uint16_t(camera[i] + black);
    return DngTestFiles::MakeDng(spec);
}

// Camera values above black stretched to the whole range up to the white,
// as the development stretches them when it takes the black level off.
std::vector<uint16_t> stretched(const std::vector<uint16_t>& camera)
{
    std::vector<uint16_t> v(camera.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = uint16_t(std::lround(camera[i] * double(kWhite) / double(kWhite - kBlack)));
    return v;
}

QByteArray mosaicDng(const std::vector<uint16_t>& camera, int w, int h, int rows, int cols,
                     const QByteArray& cfa)
{
    DngTestFiles::DngSpec spec = cameraSpec(w, h);
    spec.cfa = cfa;
    spec.cfaRows = rows;
    spec.cfaCols = cols;
    spec.samples.resize(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int colour = cfa[(y % rows) * cols + x % cols];
            spec.samples[std::size_t(y) * w + x] =
                uint16_t(camera[(std::size_t(y) * w + x) * 3 + colour] + kBlack);
        }
    return DngTestFiles::MakeDng(spec);
}

// The developed plane with the tone curve undone: linear values of 0 .. 1.
std::vector<float> undoToneCurve(const QByteArray& file, const PixelPlane& plane)
{
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DngFileStruct dng(&buffer);
    PContainerNode root;
    if (!dng.ReadMetaData(root)) return {};
    dng.BuildToneCurve();
    const std::vector<unsigned short>& curve = dng.toneCurve;
    const std::vector<unsigned short> v = readRgb(plane);
    std::vector<float> out(v.size());
    const float last = float(curve.size() - 1);
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The middle of the run of inputs that give this output.
        const auto lo = std::lower_bound(curve.begin(), curve.end(), v[i]);
        const auto hi = std::upper_bound(lo, curve.end(), v[i]);
        const double at = hi > lo ? (double(lo - curve.begin()) + double(hi - curve.begin()) - 1) / 2
                                  : double(lo - curve.begin());
        out[i] = float(std::min<double>(at, last) / last);
    }
    return out;
}

std::vector<float> develop(const QByteArray& file)
{
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata;
    const FileFormatDng format;
    if (!format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr)) return {};
    return undoToneCurve(file, plane);
}

double psnrOf(const std::vector<float>& a, const std::vector<float>& b, int w, int h)
{
    return Qorva::TestSupport::InteriorPsnr(a, 1.0, b, 1.0, w, h);
}

// A peer's demosaic in camera values above black (empty when it does not
// read the file): 16-bit PPM on standard output, brought to the scale of
// the file's white level.
std::vector<uint16_t> peerCamera(const QString& program, const QString& path, int quality, int w, int h)
{
    QStringList args = {"-4",
                        "-o",
                        "0",
                        "-W",
                        "-r",
                        "1",
                        "1",
                        "1",
                        "1",
                        "-k",
                        QString::number(kBlack),
                        "-S",
                        QString::number(kWhite),
                        "-q",
                        QString::number(quality)};
    if (program == "dcraw")
        args.prepend("-c");
    else
        args << "-c"
             << "0"
             << "-Z"
             << "-";
    args << path;
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return {};
    const QByteArray out = p.readAllStandardOutput();
    const Qorva::TestSupport::Ppm16 ppm = Qorva::TestSupport::ParsePpm16(out);
    if (!ppm.samples || ppm.w != w || ppm.h != h) return {};
    std::vector<uint16_t> v(std::size_t(w) * h * 3);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = uint16_t(std::lround(ppm.sample(i) * double(kWhite) / 65535.0));
    return v;
}

TEST(DngEndToEnd, PhotographsThroughTheManagerAgainstTruthAndPeers)
{
    const QByteArray rggb("\0\1\1\2", 4), bggr("\2\1\1\0", 4);
    // The 6 x 6 pattern of the sensors without an optical low-pass filter.
    const QByteArray sixBySix("\1\1\0\1\1\2"
                              "\1\1\2\1\1\0"
                              "\2\0\1\0\2\1"
                              "\1\1\2\1\1\0"
                              "\1\1\0\1\1\2"
                              "\0\2\1\2\0\1",
                              36);
    struct Case
    {
        const char* name;
        const char* photograph;
        int rows, cols;
        QByteArray cfa; // empty: linear raw
        int black;
    } const cases[] = {
        {"kodim07 linear", LARKFEN_KODIM07, 0, 0, {}, 0},
        {"kodim07 RGGB", LARKFEN_KODIM07, 2, 2, rggb, kBlack},
        {"kodim07 BGGR", LARKFEN_KODIM07, 2, 2, bggr, kBlack},
        {"kodim07 6 x 6", LARKFEN_KODIM07, 6, 6, sixBySix, kBlack},
        {"wallpaper linear", LARKFEN_WALLPAPER, 0, 0, {}, kBlack},
        {"wallpaper RGGB", LARKFEN_WALLPAPER, 2, 2, rggb, kBlack},
        {"wallpaper 6 x 6", LARKFEN_WALLPAPER, 6, 6, sixBySix, kBlack},
    };
    QTemporaryDir dir;
    FileFormatManager manager;
    manager.SetSilentMode(true);
    std::printf("DNG end to end, PSNR in dB of linear sRGB against the truth:\n"
                "%-18s %8s %14s %10s %14s\n",
                "case", "ours", "dcraw bilinear", "dcraw AHD", "LibRaw AHD");
    QString source;
    Photograph p;
    std::vector<uint16_t> camera;
    QByteArray truthFile;
    std::vector<float> truth;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The photograph and its truth are made once for its cases.
        if (source != c.photograph) {
            source = c.photograph;
            p = photograph(c.photograph);
            ASSERT_GT(p.w, 0) << "the photograph is missing: " << c.photograph;
            camera = cameraValues(p);
            truthFile = linearDng(stretched(camera), p.w, p.h);
            truth = develop(truthFile);
        }
        ASSERT_FALSE(truth.empty());

        // The linear file of black 0 is the truth's own; the one of black
        // 512 holds the camera values above it, which its development
        // stretches to the truth's range.
        const bool linear = c.cfa.isEmpty();
        const QByteArray file = !linear        ? mosaicDng(camera, p.w, p.h, c.rows, c.cols, c.cfa)
                                : c.black == 0 ? truthFile
                                               : linearDng(camera, p.w, p.h, c.black);
        const QString path = dir.filePath(QString(c.name).replace(' ', '_') + ".dng");
        ASSERT_TRUE(writeFile(path, file));
        snapshots_t snapshots;
        ASSERT_TRUE(manager.LoadData(path, snapshots, nullptr)) << manager.LastError().toStdString();
        const RasterLayer* layer = onlyRasterLayer(snapshots);
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->plane()->width(), p.w);
        ASSERT_EQ(layer->plane()->height(), p.h);
        const double ours = psnrOf(undoToneCurve(file, *layer->plane()), truth, p.w, p.h);

        double peers[3] = {0, 0, 0};
        if (!linear) {
            const std::pair<const char*, int> runs[3] = {{"dcraw", 0}, {"dcraw", 3}, {"dcraw_emu", 3}};
            for (int k = 0; k < 3; ++k) {
                const std::vector<uint16_t> v = peerCamera(runs[k].first, path, runs[k].second, p.w, p.h);
                if (!v.empty()) peers[k] = psnrOf(develop(linearDng(v, p.w, p.h)), truth, p.w, p.h);
            }
        }
        std::printf("%-18s %8.2f %14.2f %10.2f %14.2f\n", c.name, ours, peers[0], peers[1], peers[2]);
        if (linear)
            EXPECT_GE(ours, 50.0);
        else
            EXPECT_GT(ours, peers[0]) << "below the peer's bilinear demosaic";
    }
}

} // namespace
