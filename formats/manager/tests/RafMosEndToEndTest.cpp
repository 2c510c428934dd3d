// Fujifilm RAF and Leaf MOS files made from a real photograph through the
// manager: the Bayer and 6 x 6 RAF layouts and a MOS back's file measured
// against the ideal development of the photograph beside the reference raw
// developer (on the file when it reads it, else on a DNG of the same
// mosaic); the 45-degree and two-frame layouts measured against the
// photograph at the loaded size, beside the reference developers where they
// read the layout, and opened in the size their image information announces.
#include "formats/rawfronts/tests/RafMosWriters.h"

#include "color/planes/InterleavedAccess.h"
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

// Ours above a floor a little below its measured figure, beside the
// reference developers' bilinear and AHD, all against the ideal; each
// reference on the raw file when it reads the layout, else on a DNG of the
// same mosaic, and left out when the program is missing.
void beside(const char* label, const QString& path, const QString& dngPath, const Truth& truth,
            const std::vector<unsigned short>& fileMosaic, int patternSide, const std::vector<int>& pattern,
            double floorDb,
            const std::function<std::vector<unsigned short>(const std::vector<unsigned short>&)>& ideal)
{
    const Loaded ours = loadThroughTheManager(path);
    ASSERT_TRUE(ours.ok);
    ASSERT_EQ(ours.width, truth.w);
    ASSERT_EQ(ours.height, truth.h);
    const std::vector<unsigned short> target = ideal(truth.rgb);
    const double oursDb = psnr(ours.linear, target, truth.w, truth.h);
    EXPECT_GT(oursDb, floorDb);

    QString line = QString("%1 kodim07: ours %2 dB").arg(label).arg(oursDb, 0, 'f', 2);
    bool dngWritten = false;
    for (const char* program : {"dcraw", "dcraw_emu"}) {
        QString source = path;
        const Truth probe = referenceImage(program, source, 0);
        // A developer that takes the file for another layout gives noise, not a reference.
        if (probe.w != truth.w || probe.h != truth.h ||
            psnr(ideal(probe.rgb), target, truth.w, truth.h) < 25) {
            source = dngPath;
            if (!dngWritten) {
                ASSERT_TRUE(writeMosaicDng(source, truth.w, truth.h, fileMosaic, patternSide, patternSide,
                                           pattern, 4095));
            }
            dngWritten = true;
        }
        double referenceDb[4] = {0, 0, 0, 0};
        bool read = true;
        for (int q : {0, 3}) {
            const Truth camera = referenceImage(program, source, q);
            read = read && camera.w == truth.w && camera.h == truth.h;
            if (read) referenceDb[q] = psnr(ideal(camera.rgb), target, truth.w, truth.h);
        }
        if (!read) {
            line += QString("; %1 missing or reads neither file").arg(program);
            continue;
        }
        line += QString("; %1 on the %2 bilinear %3 dB, AHD %4 dB")
                    .arg(program)
                    .arg(source == path ? "raw file" : "DNG of the mosaic")
                    .arg(referenceDb[0], 0, 'f', 2)
                    .arg(referenceDb[3], 0, 'f', 2);
        EXPECT_GT(oursDb, referenceDb[0]) << program;
    }
    std::printf("%s\n", qPrintable(line));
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
        double floorDb; // a little below the figure measured
    } const cases[] = {
        {"RAF Bayer", RafSpec::Layout::Bayer, bayer, 2, {0, 1, 1, 2}, 37.9},
        {"RAF 6 x 6", RafSpec::Layout::SixBySix, sixBySix, 6,
         std::vector<int>(std::begin(kSixBySixPattern), std::end(kSixBySixPattern)), 36.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const RafSpec spec = rafOf(truth, c.layout, c.colour);
        const QString path = dir.filePath(QString("kodim07-%1.raf").arg(c.side));
        ASSERT_TRUE(writeFile(path, MakeRaf(spec)));
        beside(c.label, path, dir.filePath("kodim07.dng"), truth, spec.samples, c.side, c.pattern, c.floorDb,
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

// The 45-degree layouts: the sensor's sites lie on a staggered plane (odd
// columns half a row below the even ones) that the load resamples upright,
// about 1/sqrt(2) as wide and sqrt(2) as high. Site (r, k) of a w x h plane
// lies at (k / 2, r + (k odd ? 1/2 : 0)); the upright image spans the lines
// between the sites from a quarter unit in, its last pixel on the last line.
// Each site samples the photograph where that resampling puts it, so the
// photograph at the loaded size is the truth.
struct Staggered
{
    int w = 0, h = 0;
    std::vector<unsigned short> sites; // w x h, row by row

    // The photograph's place (x, y) of the sensor place (X, Y).
    void toPhotograph(const Truth& t, double X, double Y, double& x, double& y) const
    {
        x = (X - 0.25) * double(t.w - 1) / (0.5 * double(w - 2));
        y = (Y - 0.25) * double(t.h - 1) / double(h - 1);
    }
};

void sitePlace(int r, int k, double& X, double& Y)
{
    X = 0.5 * k;
    Y = r + 0.5 * (k & 1);
}

// Linear interpolation of one colour of the photograph, clamped at its edges.
double photographAt(const Truth& t, double x, double y, int c)
{
    x = std::clamp(x, 0.0, double(t.w - 1));
    y = std::clamp(y, 0.0, double(t.h - 1));
    const int x0 = std::min(int(x), t.w - 2);
    const int y0 = std::min(int(y), t.h - 2);
    const double fx = x - x0;
    const double fy = y - y0;
    const auto at = [&](int yy, int xx) { return double(t.rgb[(std::size_t(yy) * t.w + xx) * 3 + c]); };
    return (at(y0, x0) * (1 - fx) + at(y0, x0 + 1) * fx) * (1 - fy) +
           (at(y0 + 1, x0) * (1 - fx) + at(y0 + 1, x0 + 1) * fx) * fy;
}

// The smallest staggered plane whose upright size is the photograph's.
Staggered staggeredFor(const Truth& t)
{
    Staggered s;
    s.w = int(std::ceil((t.w - 0.5) / 0.70710677));
    s.h = int(std::ceil((t.h - 0.5) / 1.4142135));
    s.sites.assign(std::size_t(s.w) * s.h, 0);
    return s;
}

Staggered staggeredOf(const Truth& t, const std::function<int(int, int)>& colour)
{
    Staggered s = staggeredFor(t);
    for (int r = 0; r < s.h; ++r)
        for (int k = 0; k < s.w; ++k) {
            double X, Y, x, y;
            sitePlace(r, k, X, Y);
            s.toPhotograph(t, X, Y, x, y);
            s.sites[std::size_t(r) * s.w + k] =
                (unsigned short)std::lround(photographAt(t, x, y, colour(r, k)));
        }
    return s;
}

int rotatedColour(int y, int x)
{
    return int((RafFileStruct::RotatedPatternCode >> (2 * ((y & 3) * 4 + (x & 3)))) & 3);
}

int exrColour(int y, int x)
{
    return int((RafFileStruct::DefaultPatternCode >> (2 * ((y & 7) * 2 + ((x / 2) & 1)))) & 3);
}

// The file of one 45-degree layout holding the staggered plane s.
RafSpec turnedRaf(const Truth& truth, RafSpec::Layout layout, const Staggered& s)
{
    RafSpec spec = rafOf(truth, layout, bayer);
    spec.samples.clear();
    spec.second.clear();
    const auto site = [&](int r, int k) { return s.sites[std::size_t(r) * s.w + k]; };
    switch (layout) {
    case RafSpec::Layout::Rotated:
        spec.rawWidth = s.w;
        spec.rawHeight = s.h;
        spec.samples = s.sites;
        break;
    case RafSpec::Layout::Paired:
        // Each row stored as two lines: its even columns, then its odd ones.
        spec.rawWidth = s.w / 2;
        spec.rawHeight = s.h * 2;
        for (int r = 0; r < s.h; ++r)
            for (int odd = 0; odd < 2; ++odd)
                for (int k = odd; k < s.w; k += 2)
                    spec.samples.push_back(site(r, k));
        break;
    default:
        // The first frame fills the odd columns, the second the even ones.
        spec.rawWidth = s.w / 2;
        spec.rawHeight = s.h;
        for (int r = 0; r < s.h; ++r)
            for (int k = 0; k + 1 < s.w; k += 2) {
                spec.samples.push_back(site(r, k + 1));
                spec.second.push_back(site(r, k));
            }
        break;
    }
    return spec;
}

// Where a reference developer puts the staggered sites: the affine map from
// the sites' places to its pixels, fitted to the centroids of four lone
// green sites, one in each quarter of a file of the same layout. Empty when
// the program is missing, or reads the layout as some other geometry (the
// lone sites do not land on one affine map).
struct SiteMap
{
    bool ok = false;
    double a[2][3] = {{0, 0, 0}, {0, 0, 0}}; // pixel = a * (X, Y, 1)
    double worst = 0;                        // the fit's largest miss, pixels
};

SiteMap mapOfReference(const QString& program, const QString& path, const Truth& truth,
                       RafSpec::Layout layout, const std::function<int(int, int)>& colour)
{
    SiteMap map;
    Staggered s = staggeredFor(truth);
    double places[4][2];
    int n = 0;
    for (double fy : {0.25, 0.75})
        for (double fx : {0.25, 0.75}) {
            const int r = int(fy * s.h);
            int k = int(fx * s.w);
            while (colour(r, k) != 1)
                ++k;
            s.sites[std::size_t(r) * s.w + k] = 4000;
            sitePlace(r, k, places[n][0], places[n][1]);
            ++n;
        }
    if (!writeFile(path, MakeRaf(turnedRaf(truth, layout, s)))) return map;
    const Truth out = referenceImage(program, path, 0);
    if (out.w < 8 || out.h < 8) return map;
    // The green centroid of each quarter of the output.
    double pixels[4][2];
    n = 0;
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            double sum = 0, sx = 0, sy = 0;
            for (int y = qy * out.h / 2; y < (qy + 1) * out.h / 2; ++y)
                for (int x = qx * out.w / 2; x < (qx + 1) * out.w / 2; ++x) {
                    const double v = out.rgb[(std::size_t(y) * out.w + x) * 3 + 1];
                    sum += v;
                    sx += v * x;
                    sy += v * y;
                }
            if (sum <= 0) return map;
            pixels[n][0] = sx / sum;
            pixels[n][1] = sy / sum;
            ++n;
        }
    // Least squares of each pixel coordinate on (X, Y, 1).
    for (int c = 0; c < 2; ++c) {
        double m[3][4] = {{0}};
        for (int i = 0; i < 4; ++i) {
            const double row[3] = {places[i][0], places[i][1], 1};
            for (int p = 0; p < 3; ++p) {
                for (int q = 0; q < 3; ++q)
                    m[p][q] += row[p] * row[q];
                m[p][3] += row[p] * pixels[i][c];
            }
        }
        for (int p = 0; p < 3; ++p) {
            int best = p;
            for (int q = p + 1; q < 3; ++q)
                if (std::abs(m[q][p]) > std::abs(m[best][p])) best = q;
            std::swap(m[p], m[best]);
            if (std::abs(m[p][p]) < 1e-12) return map;
            for (int q = 0; q < 3; ++q)
                if (q != p) {
                    const double f = m[q][p] / m[p][p];
                    for (int e = p; e < 4; ++e)
                        m[q][e] -= f * m[p][e];
                }
        }
        for (int p = 0; p < 3; ++p)
            map.a[c][p] = m[p][3] / m[p][p];
    }
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 2; ++c)
            map.worst = std::max(map.worst, std::abs(map.a[c][0] * places[i][0] + map.a[c][1] * places[i][1] +
                                                     map.a[c][2] - pixels[i][c]));
    map.ok = map.worst < 0.5;
    return map;
}

// A reference developer's PSNR on the file at path against the photograph
// resampled where map puts it, over the pixels that land inside the
// photograph 8 pixels from its edges (as ours are measured); 0 when the
// program is missing or does not read the layout.
double referencePsnr(const QString& program, const QString& path, int quality, const SiteMap& map,
                     const Truth& truth, const Staggered& s)
{
    if (!map.ok) return 0;
    const Truth out = referenceImage(program, path, quality);
    if (out.w == 0) return 0;
    const double det = map.a[0][0] * map.a[1][1] - map.a[0][1] * map.a[1][0];
    if (std::abs(det) < 1e-12) return 0;
    Truth target;
    target.w = out.w;
    target.h = out.h;
    target.rgb.assign(out.rgb.size(), 0);
    std::vector<char> inside(std::size_t(out.w) * out.h, 0);
    for (int j = 0; j < out.h; ++j)
        for (int i = 0; i < out.w; ++i) {
            const double u = i - map.a[0][2];
            const double v = j - map.a[1][2];
            const double X = (map.a[1][1] * u - map.a[0][1] * v) / det;
            const double Y = (map.a[0][0] * v - map.a[1][0] * u) / det;
            double x, y;
            s.toPhotograph(truth, X, Y, x, y);
            const std::size_t at = std::size_t(j) * out.w + i;
            inside[at] = x >= 8 && y >= 8 && x <= truth.w - 9 && y <= truth.h - 9;
            for (int c = 0; c < 3; ++c)
                target.rgb[at * 3 + c] = (unsigned short)std::lround(photographAt(truth, x, y, c));
        }
    const auto ideal = [&](const std::vector<unsigned short>& camera) {
        return developed<RafFileStruct>(path, camera, out.w, out.h, {0, 0, 0});
    };
    const std::vector<unsigned short> a = ideal(out.rgb);
    const std::vector<unsigned short> b = ideal(target.rgb);
    double sum = 0;
    long long n = 0;
    for (std::size_t p = 0; p < inside.size(); ++p)
        if (inside[p])
            for (int c = 0; c < 3; ++c) {
                const double d = (double(a[p * 3 + c]) - double(b[p * 3 + c])) / 4095.0;
                sum += d * d;
                ++n;
            }
    return n ? 10 * std::log10(double(n) / sum) : 0;
}

TEST(RafEndToEnd, FortyFiveDegreeAndTwoFramePhotographsThroughTheManager)
{
    const Truth truth = kodim07();
    ASSERT_GT(truth.w, 0) << "the photograph is missing";
    QTemporaryDir dir;
    struct Case
    {
        const char* label;
        RafSpec::Layout layout;
        int (*colour)(int, int);
        double floorDb; // a little below the figure measured
    } const cases[] = {
        {"RAF 45-degree", RafSpec::Layout::Rotated, rotatedColour, 36.5},
        {"RAF 45-degree paired rows", RafSpec::Layout::Paired, rotatedColour, 36.5},
        {"RAF two-frame", RafSpec::Layout::TwoFrame, exrColour, 35.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Staggered s = staggeredOf(truth, c.colour);
        const QString path = dir.filePath(QString("kodim07-turned-%1.raf").arg(int(c.layout)));
        ASSERT_TRUE(writeFile(path, MakeRaf(turnedRaf(truth, c.layout, s))));
        const Loaded ours = loadThroughTheManager(path);
        ASSERT_TRUE(ours.ok);
        ASSERT_EQ(ours.width, truth.w);
        ASSERT_EQ(ours.height, truth.h);
        const std::vector<unsigned short> target =
            developed<RafFileStruct>(path, truth.rgb, truth.w, truth.h, {0, 0, 0});
        const double oursDb = psnr(ours.linear, target, truth.w, truth.h);
        EXPECT_GT(oursDb, c.floorDb);
        QString line = QString("%1 kodim07: ours %2 dB").arg(c.label).arg(oursDb, 0, 'f', 2);
        for (const char* program : {"dcraw", "dcraw_emu"}) {
            const SiteMap map =
                mapOfReference(program, dir.filePath("calibration.raf"), truth, c.layout, c.colour);
            if (!map.ok) {
                line += QString("; %1 missing or reads another layout").arg(program);
                continue;
            }
            const double bilinear = referencePsnr(program, path, 0, map, truth, s);
            const double ahd = referencePsnr(program, path, 3, map, truth, s);
            line += QString("; %1 bilinear %2 dB, AHD %3 dB")
                        .arg(program)
                        .arg(bilinear, 0, 'f', 2)
                        .arg(ahd, 0, 'f', 2);
            EXPECT_GT(oursDb, bilinear) << program;
        }
        std::printf("%s\n", qPrintable(line));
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
               {0, 1, 1, 2}, 35.1, [&](const std::vector<unsigned short>& camera) {
                   return developed<MosFileStruct>(path, camera, truth.w, truth.h, levels);
               });
    }
}

} // namespace
