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

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const RasterLayer* onlyRasterLayer(const snapshots_t& snapshots)
{
    if (snapshots.snapshots.size() != 1) return nullptr;
    const auto& children = snapshots.snapshots.front().document->root()->children();
    if (children.size() != 1) return nullptr;
    return dynamic_cast<const RasterLayer*>(children.front().get());
}

// The photograph in linear 12-bit camera values, row by row, RGB.
struct Truth
{
    int w = 0, h = 0;
    std::vector<unsigned short> rgb;
};

Truth kodim07()
{
    Truth t;
    std::unique_ptr<TIFF, void (*)(TIFF*)> tif(TIFFOpen(LARKFEN_KODIM07, "r"), TIFFClose);
    if (!tif) return t;
    uint32_t w = 0, h = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &h);
    std::vector<uint32_t> abgr(std::size_t(w) * h);
    if (!TIFFReadRGBAImageOriented(tif.get(), w, h, abgr.data(), ORIENTATION_TOPLEFT, 0)) return t;
    t.w = int(w);
    t.h = int(h);
    t.rgb.resize(std::size_t(w) * h * 3);
    auto linear = [](uint32_t v) {
        const double c = v / 255.0;
        const double l = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        return (unsigned short)std::lround(l * 4095);
    };
    for (std::size_t i = 0; i < abgr.size(); ++i) {
        t.rgb[i * 3] = linear(TIFFGetR(abgr[i]));
        t.rgb[i * 3 + 1] = linear(TIFFGetG(abgr[i]));
        t.rgb[i * 3 + 2] = linear(TIFFGetB(abgr[i]));
    }
    return t;
}

std::vector<unsigned short> mosaicOf(const Truth& t, const std::function<int(int, int)>& colour)
{
    std::vector<unsigned short> m(std::size_t(t.w) * t.h);
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x)
            m[std::size_t(y) * t.w + x] = t.rgb[(std::size_t(y) * t.w + x) * 3 + std::size_t(colour(y, x))];
    return m;
}

std::vector<unsigned short> readRgb(const PixelPlane& plane)
{
    const ChannelSet set = ChannelSet::standardChannels(ColorSpaceRGB, false);
    std::vector<unsigned short> v(std::size_t(plane.width()) * plane.height() * 3);
    getData(plane, plane.bounds(), v.data(), unsigned(plane.width() * 6),
            PixelFormat(set, ChannelTypeUInt16));
    return v;
}

PixelPlane planeOf(const std::vector<unsigned short>& rgb, int w, int h)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt16,
                     Qorva::SizeT<int>(w, h));
    const ChannelSet set = ChannelSet::standardChannels(ColorSpaceRGB, false);
    setData(plane, plane.bounds(), rgb.data(), unsigned(w * 6), PixelFormat(set, ChannelTypeUInt16));
    return plane;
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

double psnr(const std::vector<unsigned short>& a, const std::vector<unsigned short>& b, int w, int h)
{
    double sum = 0;
    long long n = 0;
    for (int y = 8; y < h - 8; ++y)
        for (int x = 8; x < w - 8; ++x)
            for (int k = 0; k < 3; ++k) {
                const std::size_t i = (std::size_t(y) * w + x) * 3 + k;
                const double d = (double(a[i]) - double(b[i])) / 4095.0;
                sum += d * d;
                ++n;
            }
    return 10 * std::log10(1.0 / (sum / double(n)));
}

// The reference developer's demosaic in camera colours on the 12-bit scale;
// empty when it does not read the file.
std::vector<unsigned short> reference(const QString& path, int quality, const Truth& t)
{
    QProcess p;
    p.start("dcraw", {"-c", "-q", QString::number(quality), "-4", "-o", "0", "-W", "-r", "1", "1", "1", "1",
                      "-k", "0", "-S", "4095", path});
    if (!p.waitForFinished(300000) || p.exitCode() != 0) return {};
    const QByteArray out = p.readAllStandardOutput();
    int fields = 0, pos = 0, values[3] = {0, 0, 0};
    while (fields < 4 && pos < out.size()) {
        while (pos < out.size() && std::isspace((unsigned char)out[pos]))
            ++pos;
        const int start = pos;
        while (pos < out.size() && !std::isspace((unsigned char)out[pos]))
            ++pos;
        if (fields > 0) values[fields - 1] = out.mid(start, pos - start).toInt();
        ++fields;
    }
    ++pos;
    if (values[0] != t.w || values[1] != t.h || out.size() - pos < qsizetype(t.w) * t.h * 6) return {};
    std::vector<unsigned short> v(std::size_t(t.w) * t.h * 3);
    const auto* b = reinterpret_cast<const unsigned char*>(out.constData() + pos);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] =
            (unsigned short)std::min(4095L, std::lround((b[2 * i] << 8 | b[2 * i + 1]) * 4095.0 / 65535.0));
    return v;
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
