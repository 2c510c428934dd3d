// Demosaic quality on mosaics made from real photographs, against the
// photograph itself and against a reference raw developer reading the same
// mosaic from a DNG: PSNR in linear camera RGB normalised to white.
#include "formats/raw/CameraSensor.h"
#include "formats/raw/tests/MosaicDng.h"
#include "formats/raw/tests/PlaneFixture.h"
#include "pixels/testsupport/DemosaicMeasures.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace Qorva::Document::FileFormat;
using namespace RawTest;

namespace {

const int White = 16000;

// Linear RGB on 0 .. White, interleaved.
struct Truth
{
    int w = 0, h = 0;
    std::vector<unsigned short> rgb;
};

unsigned short linear(int v8)
{
    const double c = v8 / 255.0;
    const double l = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    return (unsigned short)std::lround(l * White);
}

Truth fromImage(const QImage& image)
{
    Truth t;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    t.w = rgb.width();
    t.h = rgb.height();
    t.rgb.resize(std::size_t(t.w) * t.h * 3);
    for (int y = 0; y < t.h; ++y) {
        const uchar* line = rgb.constScanLine(y);
        for (int i = 0; i < t.w * 3; ++i)
            t.rgb[std::size_t(y) * t.w * 3 + i] = linear(line[i]);
    }
    return t;
}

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
    QImage image(int(w), int(h), QImage::Format_RGB888);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t p = abgr[y * w + x];
            image.setPixel(int(x), int(y), qRgb(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)));
        }
    return fromImage(image);
}

// The channel of each photosite, from a pattern of `rows` x `cols` codes.
struct Cfa
{
    int rows, cols;
    std::vector<int> codes;
    int at(int x, int y) const { return codes[(y % rows) * cols + x % cols]; }
};

std::vector<unsigned short> mosaicSamples(const Truth& t, const Cfa& cfa)
{
    std::vector<unsigned short> m(std::size_t(t.w) * t.h);
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x)
            m[std::size_t(y) * t.w + x] = t.rgb[(std::size_t(y) * t.w + x) * 3 + cfa.at(x, y)];
    return m;
}

PixelPlane rawPlane(const Truth& t, const Cfa& cfa)
{
    const auto m = mosaicSamples(t, cfa);
    std::vector<unsigned short> v(std::size_t(t.w) * t.h * 3, 0);
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x)
            v[(std::size_t(y) * t.w + x) * 3 + cfa.at(x, y)] = m[std::size_t(y) * t.w + x];
    PixelPlane plane(rgb(), ChannelTypeUInt16, SizeT<int>(t.w, t.h));
    writePixels(plane, rgb(), v);
    return plane;
}

// PSNR of `values` (scale `scale` for white) against the truth, over the
// pixels at least 8 away from the border.
double psnr(const Truth& t, const std::vector<unsigned short>& values, double scale)
{
    return Qorva::TestSupport::InteriorPsnr(values, scale, t.rgb, double(White), t.w, t.h);
}

// The reference developer's linear raw-colour output (0 .. 65535 for white),
// or nothing when it cannot be run.
std::vector<unsigned short> dcraw(const QString& dng, int quality, const Truth& t)
{
    QProcess p;
    p.start("dcraw",
            {"-c", "-q", QString::number(quality), "-4", "-o", "0", "-W", "-r", "1", "1", "1", "1", dng});
    if (!p.waitForFinished(300000) || p.exitCode() != 0) return {};
    const QByteArray out = p.readAllStandardOutput();
    const Qorva::TestSupport::Ppm16 ppm = Qorva::TestSupport::ParsePpm16(out);
    if (!ppm.samples || ppm.w != t.w || ppm.h != t.h) return {};
    std::vector<unsigned short> v(std::size_t(t.w) * t.h * 3);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = (unsigned short)ppm.sample(i);
    return v;
}

struct Photo
{
    const char* name;
    Truth truth;
};

std::vector<Photo> photos()
{
    std::vector<Photo> list;
    list.push_back({"kodim07", kodim07()});
    list.push_back(
        {"FallenLeaf", fromImage(QImage("/usr/share/wallpapers/FallenLeaf/contents/images/2560x1600.jpg"))});
    return list;
}

} // namespace

TEST(DemosaicQuality, BayerBeatsBilinearAndStandsBesideTheReference)
{
    QTemporaryDir dir;
    // The pattern comes before the CFA: the other way round, GCC 12 at -O3
    // takes the CFA's codes for uninitialized when the table is destroyed.
    const struct
    {
        const char* name;
        QByteArray pattern;
        Cfa cfa;
    } layouts[] = {
        {"RGGB", QByteArray("\0\1\1\2\0\1\1\2\0\1\1\2\0\1\1\2", 16), {2, 2, {0, 1, 1, 2}}},
        {"BGGR", QByteArray("\2\1\1\0\2\1\1\0\2\1\1\0\2\1\1\0", 16), {2, 2, {2, 1, 1, 0}}},
    };
    for (const Photo& photo : photos()) {
        ASSERT_GT(photo.truth.w, 0) << photo.name;
        for (const auto& layout : layouts) {
            PixelPlane plane = rawPlane(photo.truth, layout.cfa);
            CameraSensor::DeMosaic(plane, layout.pattern, nullptr);
            const double ours = psnr(photo.truth, readPixels(plane, rgb()), White);
            const QString dng = dir.filePath(QString("%1-%2.dng").arg(photo.name, layout.name));
            ASSERT_TRUE(writeMosaicDng(dng, photo.truth.w, photo.truth.h,
                                       mosaicSamples(photo.truth, layout.cfa), layout.cfa.rows,
                                       layout.cfa.cols, layout.cfa.codes, White));
            double reference[4] = {0, 0, 0, 0};
            for (int q = 0; q < 4; ++q) {
                const auto v = dcraw(dng, q, photo.truth);
                ASSERT_FALSE(v.empty()) << "the reference developer did not read " << dng.toStdString();
                reference[q] = psnr(photo.truth, v, 65535);
            }
            std::printf("%s %s: ours %.2f dB; reference bilinear %.2f, VNG %.2f, PPG %.2f, AHD %.2f\n",
                        photo.name, layout.name, ours, reference[0], reference[1], reference[2],
                        reference[3]);
            EXPECT_GT(ours, reference[0]) << photo.name << " " << layout.name;
        }
    }
}

TEST(DemosaicQuality, SixBySixStandsBesideTheReference)
{
    QTemporaryDir dir;
    const Cfa cfa{6, 6, {1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                         1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1}};
    QByteArray pattern;
    for (int c : cfa.codes)
        pattern.append(char(c));
    for (const Photo& photo : photos()) {
        ASSERT_GT(photo.truth.w, 0) << photo.name;
        PixelPlane plane = rawPlane(photo.truth, cfa);
        CameraSensor::FujiDeMosaic6x6(plane, pattern, nullptr);
        const double ours = psnr(photo.truth, readPixels(plane, rgb()), White);
        const QString dng = dir.filePath(QString("%1-6x6.dng").arg(photo.name));
        ASSERT_TRUE(writeMosaicDng(dng, photo.truth.w, photo.truth.h, mosaicSamples(photo.truth, cfa),
                                   cfa.rows, cfa.cols, cfa.codes, White));
        const auto v = dcraw(dng, 3, photo.truth);
        ASSERT_FALSE(v.empty()) << "the reference developer did not read " << dng.toStdString();
        const double reference = psnr(photo.truth, v, 65535);
        std::printf("%s 6x6: ours %.2f dB; reference %.2f dB\n", photo.name, ours, reference);
        // Far below the reference would mean a broken routine, not a weaker algorithm.
        EXPECT_GT(ours, reference - 6) << photo.name;
    }
}

namespace {

// The photograph sampled (bilinearly) on a staggered grid: photosite (x, y)
// lies at (x / sqrt 2, (y + x odd / 2) * sqrt 2) of the photograph, so that
// its diagonal neighbours are one photograph pixel away.
Truth staggered(const Truth& t)
{
    Truth s;
    s.w = int(t.w * std::sqrt(2.0)) - 2;
    s.h = int(t.h / std::sqrt(2.0)) - 2;
    s.rgb.resize(std::size_t(s.w) * s.h * 3);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const double u = x / std::sqrt(2.0), v = (y + 0.5 * (x & 1)) * std::sqrt(2.0);
            const int u0 = std::min(int(u), t.w - 2), v0 = std::min(int(v), t.h - 2);
            const double fu = u - u0, fv = v - v0;
            for (int k = 0; k < 3; ++k) {
                auto at = [&](int uu, int vv) { return double(t.rgb[(std::size_t(vv) * t.w + uu) * 3 + k]); };
                const double value = (1 - fv) * ((1 - fu) * at(u0, v0) + fu * at(u0 + 1, v0)) +
                                     fv * ((1 - fu) * at(u0, v0 + 1) + fu * at(u0 + 1, v0 + 1));
                s.rgb[(std::size_t(y) * s.w + x) * 3 + k] = (unsigned short)std::lround(value);
            }
        }
    return s;
}

// PSNR of two planes of the same size on 0 .. White, 8 pixels off the border.
double psnrPlanes(const PixelPlane& a, const PixelPlane& b)
{
    Truth t;
    t.w = b.width();
    t.h = b.height();
    t.rgb = readPixels(b, rgb());
    return psnr(t, readPixels(a, rgb()), White);
}

} // namespace

TEST(DemosaicQuality, StaggeredAndExrAfterTurn45StayNearTheBayerResult)
{
    // The truth is the full-colour staggered sampling turned upright, so only
    // the demosaic's own error is measured, as for the Bayer routine.
    const Cfa bayer{2, 2, {0, 1, 1, 2}};
    const QByteArray bayerPattern("\0\1\1\2\0\1\1\2\0\1\1\2\0\1\1\2", 16);
    const QByteArray fuji("\0\1\2\1\2\1\0\1\0\1\2\1\2\1\0\1", 16);
    // EXR pairs: red and green pairs over green and blue pairs.
    const QByteArray exr("\0\1\1\2\0\1\1\2\0\1\1\2\0\1\1\2", 16);
    const Cfa fujiCfa{4, 4, {0, 1, 2, 1, 2, 1, 0, 1, 0, 1, 2, 1, 2, 1, 0, 1}};
    const Cfa exrCfa{2, 4, {0, 0, 1, 1, 1, 1, 2, 2}};
    for (const Photo& photo : photos()) {
        ASSERT_GT(photo.truth.w, 0) << photo.name;
        PixelPlane plane = rawPlane(photo.truth, bayer);
        CameraSensor::DeMosaic(plane, bayerPattern, nullptr);
        const double reference = psnr(photo.truth, readPixels(plane, rgb()), White);

        const Truth s = staggered(photo.truth);
        PixelPlane truth(rgb(), ChannelTypeUInt16, SizeT<int>(s.w, s.h));
        writePixels(truth, rgb(), s.rgb);
        CameraSensor::Turn45(truth, nullptr);
        const struct
        {
            const char* name;
            const Cfa& cfa;
            QByteArray pattern;
            void (*run)(PixelPlane&, const QByteArray&, ProgressData*);
        } routines[] = {
            {"staggered", fujiCfa, fuji, CameraSensor::FujiDeMosaic},
            {"EXR", exrCfa, exr, CameraSensor::FujiDeMosaicEXR},
        };
        for (const auto& r : routines) {
            PixelPlane mosaic = rawPlane(s, r.cfa);
            r.run(mosaic, r.pattern, nullptr);
            CameraSensor::Turn45(mosaic, nullptr);
            const double ours = psnrPlanes(mosaic, truth);
            std::printf("%s %s + Turn45: %.2f dB; Bayer %.2f dB\n", photo.name, r.name, ours, reference);
            EXPECT_GT(ours, reference - 3) << photo.name << " " << r.name;
        }
    }
}
