// Fujifilm RAF and Leaf MOS files made from a real photograph through the
// manager: the Bayer and 6 x 6 RAF layouts and a MOS back's file measured
// against the ideal development of the photograph beside the reference raw
// developer (on the file when it reads it, else on a DNG of the same
// mosaic), and the 45-degree and two-frame layouts opened in the size their
// image information announces.
#include "formats/rawfronts/tests/RafMosWriters.h"

#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "document/model/DocumentData.h"
#include "document/model/RasterLayer.h"
#include "formats/manager/FileFormatManager.h"
#include "formats/manager/tests/RawTruth.h"
#include "formats/raw/tests/MosaicDng.h"
#include "formats/rawfronts/RawFormats.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/planes/InterleavedAccess.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <tiffio.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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

// Full-colour camera values through the colour steps the load applies after
// demosaicing: what a perfect demosaic would have given.
template <class Struct>
std::vector<unsigned short> developed(const QString& path, const std::vector<unsigned short>& camera, int w,
                                      int h, const std::vector<unsigned short>& levels)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    Struct raw(&file);
    PContainerNode root;
    if constexpr (std::is_same<Struct, RafFileStruct>::value) raw.ReadHeader();
    raw.ReadMetaData(root);
    raw.SetMatrix();
    raw.PreTransform();
    PixelPlane plane = planeOf(camera, w, h);
    CameraSensor::SetWhiteBalance(plane, levels, raw.multipliers, nullptr);
    raw.Transform(plane);
    return readRgb(plane);
}

struct Loaded
{
    bool ok = false;
    int width = 0, height = 0;
    std::vector<unsigned short> linear; // the developed plane before the tone curve
};

Loaded loadThroughTheManager(const QString& path)
{
    Loaded l;
    FileFormatManager manager;
    manager.SetSilentMode(true);
    manager.SetLoadingCapabilities(LoadCapabilities(LoadCapRawOption));
    snapshots_t snapshots;
    if (!manager.LoadData(path, snapshots, nullptr)) {
        ADD_FAILURE() << manager.LastError().toStdString();
        return l;
    }
    const RasterLayer* layer = onlyRasterLayer(snapshots);
    if (!layer) return l;
    l.width = layer->plane()->width();
    l.height = layer->plane()->height();
    const QVariant raw =
        snapshots.snapshots.front().document->metaData()->GetSection("/TMP/FILTER_Raw")->GetValue("rawData");
    if (!raw.canConvert<PixelPlane>()) return l;
    l.linear = readRgb(raw.value<PixelPlane>());
    l.ok = true;
    return l;
}

// Ours beside the reference's bilinear and AHD, all against the ideal.
void beside(const char* label, const QString& path, const QString& dngPath, const Truth& truth,
            const std::vector<unsigned short>& fileMosaic, int patternSide, const std::vector<int>& pattern,
            const std::function<std::vector<unsigned short>(const std::vector<unsigned short>&)>& ideal)
{
    const Loaded ours = loadThroughTheManager(path);
    ASSERT_TRUE(ours.ok);
    ASSERT_EQ(ours.width, truth.w);
    ASSERT_EQ(ours.height, truth.h);
    const std::vector<unsigned short> target = ideal(truth.rgb);
    const double oursDb = psnr(ours.linear, target, truth.w, truth.h);

    QString source = path;
    const std::vector<unsigned short> probe = reference(source, 0, truth);
    // A developer that takes the file for another layout gives noise, not a reference.
    if (probe.empty() || psnr(ideal(probe), target, truth.w, truth.h) < 25) {
        source = dngPath;
        ASSERT_TRUE(
            writeMosaicDng(source, truth.w, truth.h, fileMosaic, patternSide, patternSide, pattern, 4095));
    }
    double referenceDb[4] = {0, 0, 0, 0};
    for (int q : {0, 3}) {
        const std::vector<unsigned short> camera = reference(source, q, truth);
        ASSERT_FALSE(camera.empty()) << "the reference developer read nothing of " << source.toStdString();
        referenceDb[q] = psnr(ideal(camera), target, truth.w, truth.h);
    }
    std::printf("%s kodim07 (reference on the %s): ours %.2f dB; reference bilinear %.2f dB, AHD %.2f dB\n",
                label, source == path ? "raw file" : "DNG of the mosaic", oursDb, referenceDb[0],
                referenceDb[3]);
    EXPECT_GT(oursDb, referenceDb[0]);
}

int bayer(int y, int x)
{
    return (y & 1) + (x & 1);
}

int sixBySix(int y, int x)
{
    return kSixBySixPattern[(y % 6) * 6 + x % 6];
}

RafSpec rafOf(const Truth& truth, RafSpec::Layout layout, const std::function<int(int, int)>& colour)
{
    RafSpec spec;
    spec.layout = layout;
    spec.coding = RafSpec::Coding::Packed12;
    spec.rawWidth = truth.w;
    spec.rawHeight = truth.h;
    spec.samples = mosaicOf(truth, colour);
    spec.second = spec.samples;
    spec.wbGrgb = {256, 256, 256, 256};
    spec.blackLevel = {0, 0, 0};
    spec.model = "X-E TEST";
    return spec;
}

TEST(RafEndToEnd, BayerAndSixBySixPhotographsThroughTheManagerBeatBilinear)
{
    const Truth truth = kodim07();
    ASSERT_GT(truth.w, 0) << "the photograph is missing";
    QTemporaryDir dir;
    struct Case
    {
        const char* label;
        RafSpec::Layout layout;
        int (*colour)(int, int);
        int side;
        std::vector<int> pattern;
    } const cases[] = {
        {"RAF Bayer", RafSpec::Layout::Bayer, bayer, 2, {0, 1, 1, 2}},
        {"RAF 6 x 6", RafSpec::Layout::SixBySix, sixBySix, 6,
         std::vector<int>(std::begin(kSixBySixPattern), std::end(kSixBySixPattern))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const RafSpec spec = rafOf(truth, c.layout, c.colour);
        const QString path = dir.filePath(QString("kodim07-%1.raf").arg(c.side));
        ASSERT_TRUE(writeFile(path, MakeRaf(spec)));
        beside(c.label, path, dir.filePath("kodim07.dng"), truth, spec.samples, c.side, c.pattern,
               [&](const std::vector<unsigned short>& camera) {
                   return developed<RafFileStruct>(path, camera, truth.w, truth.h, {0, 0, 0});
               });
    }
}

TEST(RafEndToEnd, TurnedGridsOpenInTheAnnouncedSize)
{
    const Truth truth = kodim07();
    ASSERT_GT(truth.w, 0) << "the photograph is missing";
    QTemporaryDir dir;
    for (RafSpec::Layout layout :
         {RafSpec::Layout::Rotated, RafSpec::Layout::Paired, RafSpec::Layout::TwoFrame}) {
        SCOPED_TRACE(int(layout));
        const QString path = dir.filePath(QString("turned-%1.raf").arg(int(layout)));
        ASSERT_TRUE(writeFile(path, MakeRaf(rafOf(truth, layout, bayer))));
        FileFormatRaf raf;
        QFile file(path);
        ImageInfoStruct info;
        ASSERT_TRUE(raf.GetImageInfo(&file, info));
        const Loaded loaded = loadThroughTheManager(path);
        ASSERT_TRUE(loaded.ok);
        EXPECT_NEAR(loaded.width, info.width, 1);
        EXPECT_NEAR(loaded.height, info.height, 1);
    }
}

TEST(MosEndToEnd, PhotographThroughTheManagerBeatsBilinear)
{
    const Truth truth = kodim07();
    ASSERT_GT(truth.w, 0) << "the photograph is missing";
    QTemporaryDir dir;
    for (bool jpeg : {false, true}) {
        SCOPED_TRACE(jpeg ? "lossless JPEG" : "plain");
        MosSpec spec;
        spec.width = truth.w;
        spec.height = truth.h;
        spec.losslessJpeg = jpeg;
        spec.samples = mosaicOf(truth, bayer);
        spec.neutrals = "256\n256\n256\n256";
        const QString path = dir.filePath(jpeg ? "kodim07-jpeg.mos" : "kodim07.mos");
        ASSERT_TRUE(writeFile(path, MakeMos(spec)));
        // The levels the reader estimates from the samples it reads.
        std::vector<unsigned short> levels;
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            MosFileStruct mos(&file);
            PContainerNode root;
            ASSERT_TRUE(mos.ReadMetaData(root));
            mos.SetCodec();
            mos.MovingMosaic();
            PixelPlane plane;
            mos.ReadImage(plane, nullptr);
            levels = mos.blackLevels;
        }
        beside(jpeg ? "MOS lossless JPEG" : "MOS", path, dir.filePath("kodim07.dng"), truth, spec.samples, 2,
               {0, 1, 1, 2}, [&](const std::vector<unsigned short>& camera) {
                   return developed<MosFileStruct>(path, camera, truth.w, truth.h, levels);
               });
    }
}

} // namespace
