// Leaf MOS files of the MOS test writer through the structure and the front:
// lossless-JPEG data read like plain data, the back's turns applied to the
// developed picture, and whole loads of a photograph-like scene.
#include "formats/rawfronts/tests/RafMosWriters.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "formats/rawfronts/MosFileStruct.h"
#include "formats/rawfronts/RawFormats.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace RawTestFiles;

namespace {

std::vector<unsigned short> rgbOf(const PixelPlane& plane)
{
    std::vector<unsigned short> v(std::size_t(plane.width()) * std::size_t(plane.height()) * 3);
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt16);
    getData(plane, plane.bounds(), v.data(), unsigned(plane.width() * 6), format);
    return v;
}

std::vector<unsigned short> mosaicOf(const QByteArray& file)
{
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    MosFileStruct mos(&buffer);
    PContainerNode root;
    if (!mos.ReadMetaData(root)) return {};
    mos.SetCodec();
    mos.MovingMosaic();
    PixelPlane plane;
    mos.ReadImage(plane, nullptr);
    const auto rgb = rgbOf(plane);
    std::vector<unsigned short> samples(rgb.size() / 3);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = (unsigned short)(rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2]);
    return samples;
}

struct Developed
{
    bool ok = false;
    QString error;
    PixelPlane plane;
    QImage thumbnail;
};

Developed develop(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatMos mos;
    Developed d;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata(new MetaData);
    d.ok = mos.LoadPlane(&buffer, d.plane, profile, metadata, &d.thumbnail, nullptr);
    d.error = mos.LastError();
    return d;
}

// A smooth scene with some detail: what a photograph of a wall and a sky
// gives the mosaic, in 16 bits.
QImage scene(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(60 + 120 * x / width, 80 + 100 * y / height,
                                int(120 + 60 * std::sin(double(x + y) / 7.0))));
    return image;
}

TEST(MosFile, LosslessJpegLinesMatchThePlainLines)
{
    for (bool big : {true, false}) {
        SCOPED_TRACE(big ? "MM" : "II");
        MosSpec spec;
        spec.bigEndian = big;
        spec.width = 24;
        spec.height = 10;
        spec.samples = MosaicOf(scene(24, 10), 16, [](int y, int x) { return (y & 1) + (x & 1); });
        const std::vector<unsigned short> plain = mosaicOf(MakeMos(spec));
        spec.losslessJpeg = true;
        const std::vector<unsigned short> jpeg = mosaicOf(MakeMos(spec));
        EXPECT_EQ(plain, spec.samples);
        EXPECT_EQ(jpeg, spec.samples);
    }
    {
        // Paired lines from both ends come out of the JPEG lines the same way.
        MosSpec spec;
        spec.width = 8;
        spec.height = 6;
        spec.rowsData = 1;
        const std::vector<unsigned short> plain = mosaicOf(MakeMos(spec));
        spec.losslessJpeg = true;
        EXPECT_EQ(mosaicOf(MakeMos(spec)), plain);
    }
}

TEST(MosFile, BackTurnsTurnTheDevelopedPicture)
{
    // The left half of the stored image is bright: a turn of 90 degrees
    // (orientation 6) brings it to the top, one of 270 (orientation 8) to the
    // bottom.
    MosSpec spec;
    spec.width = 20;
    spec.height = 12;
    spec.samples.resize(20 * 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            spec.samples[std::size_t(y * 20 + x)] = x < 10 ? 40000 : 4000;
    struct Case
    {
        const char* angle;
        bool brightOnTop;
    } const cases[] = {{"90", true}, {"270", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        spec.angle = c.angle;
        const Developed d = develop(MakeMos(spec));
        ASSERT_TRUE(d.ok) << d.error.toStdString();
        ASSERT_EQ(d.plane.width(), 12);
        ASSERT_EQ(d.plane.height(), 20);
        const auto rgb = rgbOf(d.plane);
        const auto green = [&](int x, int y) {
            return int(rgb[(std::size_t(y) * 12 + std::size_t(x)) * 3 + 1]);
        };
        const int top = green(6, 3), bottom = green(6, 16);
        if (c.brightOnTop)
            EXPECT_GT(top, bottom + 10000);
        else
            EXPECT_GT(bottom, top + 10000);
    }
}

TEST(MosFile, PhotographLikeSceneOpensWholeThroughTheFront)
{
    // The same scene stored plainly and as lossless JPEG develops the same;
    // a neutral grey card stays neutral under the back's neutrals and tone curve.
    MosSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.samples = MosaicOf(scene(64, 48), 16, [](int y, int x) { return (y & 1) + (x & 1); });
    spec.preview = scene(32, 24);
    spec.neutrals = "1000\n1000\n1000\n1000";
    spec.tones = "0\n0\n32768\n40000\n65535\n65535";
    const Developed plain = develop(MakeMos(spec));
    ASSERT_TRUE(plain.ok) << plain.error.toStdString();
    EXPECT_EQ(plain.plane.width(), 64);
    EXPECT_EQ(plain.plane.height(), 48);
    EXPECT_FALSE(plain.thumbnail.isNull());
    spec.losslessJpeg = true;
    const Developed jpeg = develop(MakeMos(spec));
    ASSERT_TRUE(jpeg.ok) << jpeg.error.toStdString();
    EXPECT_EQ(rgbOf(plain.plane), rgbOf(jpeg.plane));

    MosSpec grey = spec;
    grey.losslessJpeg = false;
    // The top rows are dark, so that the levels estimated from the data
    // find black there.
    grey.samples.assign(64 * 48, 20000);
    std::fill(grey.samples.begin(), grey.samples.begin() + 2 * 64, 1000);
    const Developed card = develop(MakeMos(grey));
    ASSERT_TRUE(card.ok);
    const auto rgb = rgbOf(card.plane);
    const std::size_t centre = (24 * 64 + 32) * 3;
    EXPECT_GT(rgb[centre + 1], 2000);
    EXPECT_NEAR(rgb[centre], rgb[centre + 1], rgb[centre + 1] / 10);
    EXPECT_NEAR(rgb[centre + 2], rgb[centre + 1], rgb[centre + 1] / 10);
}

// Writes the MOS fuzz replay's lossless-JPEG seeds into the folder named by
// LARKFEN_MOS_SEEDS; run by hand when the writer changes.
TEST(MosFile, DISABLED_WriteFuzzSeeds)
{
    const QString folder = qEnvironmentVariable("LARKFEN_MOS_SEEDS");
    ASSERT_FALSE(folder.isEmpty());
    MosSpec spec;
    spec.width = 8;
    spec.height = 6;
    spec.losslessJpeg = true;
    spec.angle = "90";
    const std::pair<const char*, QByteArray> seeds[] = {
        {"mos-lossless-jpeg-mm", MakeMos(spec)},
        {"mos-lossless-jpeg-ii-paired",
         [&] {
             MosSpec s = spec;
             s.bigEndian = false;
             s.rowsData = 1;
             return MakeMos(s);
         }()},
    };
    for (const auto& seed : seeds) {
        QFile out(QDir(folder).filePath(seed.first));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(seed.second);
    }
}

} // namespace
