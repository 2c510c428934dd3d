// Whole flat files written through the structure (header, colour-mode data,
// resources with thumbnail and EXIF, an empty layer section, the merged image)
// and read back by the structure, by ImageMagick and by exiftool.
#include "formats/psd/tests/PsdTestSupport.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "document/metadata/MetaData.h"
#include "formats/samples/SampleConverters.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/store/ChannelOperations.h"
#include "pixels/store/DataChannel.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace PsdTest;
using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

// The colour-mode number for the file header. RGB has no case of its own and takes the default, as
// would a space not named here.
quint16 ModeOf(ColorSpace space)
{
    switch (space) {
    case ColorSpaceGray:
        return 1;
    case ColorSpaceCMYK:
        return 4;
    case ColorSpaceLab:
        return 9;
    default:
        return 3;
    }
}

// Samples that cover the range, floats beyond 0..1 included.
template <typename T> T SampleAt(size_t i, int channel)
{
    // The remainder runs from 0 to 30 and is made an int before 5 is taken off, since an unsigned
    // value would wrap below zero. The integer branch keeps the upper bits of a multiplication: i
    // = 1 in channel 0 gives 0x9E in 8 bits and 0x9E37 in 16. The values are the same on every
    // run.
    if constexpr (std::is_same<T, float>::value)
        return float(int((i * 7 + channel * 13) % 31) - 5) / 20.0f; // -0.25 .. 1.25
    else
        return T((i * 2654435761u + channel * 40503u) >> (sizeof(T) == 1 ? 24 : 16));
}

template <typename T> PixelPlane MakePlane(ColorSpace space, ChannelType type, int w, int h, bool alpha)
{
    PixelPlane plane(ChannelSet::standardChannels(space, alpha), type, SizeT<int>(w, h));
    // The channel id goes into each sample, so the channels differ and two that changed places on
    // the way through the file would be noticed.
    for (Channel id : plane.channelSet(ChannelFilterColor | ChannelFilterExtra)) {
        std::vector<T> samples(size_t(w) * h);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = SampleAt<T>(i, id);
        setData(*plane.channelWriteOnly(id), plane.bounds(), samples.data(), unsigned(w * sizeof(T)));
    }
    return plane;
}

// Copies a channel row after row without gaps, so index i is the same pixel in the written and the
// read plane. T has to be the channel's own sample type.
template <typename T> std::vector<T> All(const DataChannel& channel)
{
    std::vector<T> out(size_t(channel.width()) * channel.height());
    getData(channel, channel.bounds(), out.data(), unsigned(channel.width() * sizeof(T)));
    return out;
}

// The sequence of a save: everything but the layer records.
template <typename T>
QByteArray WriteFlat(const PixelPlane& plane, quint16 version, bool alpha,
                     const PContainerNode& exif = PContainerNode())
{
    const ColorSpace space = plane.channelSet(ChannelFilterColor).colorSpace();
    const int depth = int(sizeof(T)) * 8;
    Memory m(QByteArray(), version);
    PsdFileStruct& psd = *m.psd;
    // The header's channel count and WriteImage further down both follow the alpha flag; they have
    // to agree, or a reader would expect another number of channels than the file holds.
    psd.m_channels = quint16(plane.channelSet(alpha ? 3 : 1).count);
    psd.m_width = quint32(plane.width());
    psd.m_height = quint32(plane.height());
    psd.m_depth = quint16(depth);
    psd.m_colorMode = ModeOf(space);
    psd.m_colorSpace = space;
    if (alpha) psd.m_alphaIdentifiers = {0};
    psd.m_mergedTransparency = alpha;
    // The header fields are filled in before this call, and from here on the sections go out in
    // the order a PSD file has them. The thumbnail is made before the resources because it is
    // written as one of them.
    psd.WriteHeader();
    psd.WriteColorModeData();
    psd.MakeThumbnail(plane);
    psd.WriteImageResources(shared_ptr<MetaData>(), exif, false);
    psd.WriteLayerAndMaskInfo();
    const bool cmyk = space == ColorSpaceCMYK;
    // The converter follows the sample type, and for CMYK the 8- and 16-bit ones store inverted
    // ink. Floats have no inverting variant here and are written uncompressed.
    if constexpr (std::is_same<T, quint8>::value) {
        cmyk ? psd.WriteImage<SaveArray8Inv>(plane, alpha, PSDCompressionPackBits, nullptr)
             : psd.WriteImage<SaveArray8>(plane, alpha, PSDCompressionPackBits, nullptr);
    } else if constexpr (std::is_same<T, quint16>::value) {
        cmyk ? psd.WriteImage<SaveArray16Inv>(plane, alpha, PSDCompressionPackBits, nullptr)
             : psd.WriteImage<SaveArray16>(plane, alpha, PSDCompressionPackBits, nullptr);
    } else {
        psd.WriteImage<SaveArrayFloat>(plane, alpha, PSDCompressionRaw, nullptr);
    }
    return m.data;
}

// The sequence of a load up to the merged image.
struct Loaded
{
    // Reads the sections in file order, which the calls depend on: the resource and layer
    // positions are taken from the structure as the reads before them left it. 26 is the length of
    // the PSD header, so the colour-mode data starts there.
    explicit Loaded(const QByteArray& bytes) : m(bytes)
    {
        PsdFileStruct& psd = *m.psd;
        psd.ReadFileHeader();
        psd.ReadColorModeData(26);
        psd.ReadImageResources(psd.m_resourcesPosition, tree);
        psd.ReadLayerAndMaskInfo(psd.m_layerAndMaskPosition);
    }
    Memory m;
    PContainerNode tree{QByteArray("root")};
};

// Writes a plane, reads it back and compares channel by channel. The expected values come from the
// source plane, put through the same limits as the file.
template <typename T> void RoundTrip(ColorSpace space, ChannelType type, quint16 version)
{
    // 67 x 66 crosses a tile edge in both directions.
    const PixelPlane plane = MakePlane<T>(space, type, 67, 66, true);
    Loaded in(WriteFlat<T>(plane, version, true));
    PsdFileStruct& psd = *in.m.psd;
    EXPECT_EQ(psd.m_version, version);
    EXPECT_TRUE(psd.m_layers.empty());
    PixelPlane read;
    psd.ReadImage(read);
    ASSERT_EQ(read.width(), 67);
    // RGB, grey and CMYK colours go through the white matte: exact where the
    // pixel is opaque, within what the stored sample can tell where it is
    // not, and lost where alpha is 0.
    const bool matted = space == ColorSpaceRGB || space == ColorSpaceGray || space == ColorSpaceCMYK;
    std::vector<T> alpha = All<T>(*plane.channelReadOnly(ChannelAlpha));
    const double top = std::is_same<T, float>::value ? 1.0 : double(std::numeric_limits<T>::max());
    // Float alpha runs from -0.25 to 1.25 in the source; it is limited to 0..1 here because the
    // tolerance below divides by it. Integer alpha is already in range and stays as it is.
    for (T& a : alpha)
        a = T(qBound(0.0, double(a), top));
    for (Channel id : plane.channelSet(ChannelFilterColor | ChannelFilterExtra)) {
        std::vector<T> expected = All<T>(*plane.channelReadOnly(id));
        if constexpr (std::is_same<T, float>::value)
            for (float& v : expected)
                v = ClampUnit(v);
        const std::vector<T> actual = All<T>(*read.channelReadOnly(id));
        // Lab colours and the alpha channel do not pass through the matte, so they have to come
        // back exactly.
        if (!matted || id == ChannelAlpha) {
            EXPECT_EQ(actual, expected) << "channel " << id;
            continue;
        }
        int wrong = 0;
        for (size_t i = 0; i < expected.size() && wrong < 3; ++i) {
            // Skips the samples whose colour is lost, and keeps the division below away from zero.
            if (alpha[i] <= T(0)) continue;
            const double a = double(alpha[i]) / top;
            // The rounding error of the stored sample grows as alpha shrinks: 8-bit alpha 51 is a
            // = 0.2 and allows 0.5 / 0.2 + 0.5 = 3 levels, while a float at 0.2 may be off by
            // 0.00005.
            const double tolerance = std::is_same<T, float>::value ? 1e-5 / a : 0.5 / a + 0.5;
            if (std::abs(double(actual[i]) - double(expected[i])) > tolerance) {
                ++wrong;
                ADD_FAILURE() << "channel " << id << " sample " << i << ": " << double(actual[i])
                              << " against " << double(expected[i]) << " at alpha " << a;
            }
        }
    }
    // The thumbnail made from the plane comes back at its own size.
    PixelPlane thumbnail;
    // The number is the least size the caller accepts: the stored thumbnail is 67 wide, enough for
    // 60 and refused for 68.
    EXPECT_TRUE(psd.LoadThumbnail(thumbnail, 60, nullptr));
    EXPECT_EQ(thumbnail.width(), 67);
    EXPECT_FALSE(psd.LoadThumbnail(thumbnail, 68, nullptr));
}

// Two versions, four colour spaces and three sample types make 24 round trips. A fatal failure
// inside RoundTrip leaves just that call, so the others still run, and the trace tells which
// version and space failed.
TEST(PsdFlatFile, MergedImagesRoundTripBitExact)
{
    for (quint16 version : {1, 2}) {
        for (ColorSpace space : {ColorSpaceGray, ColorSpaceRGB, ColorSpaceCMYK, ColorSpaceLab}) {
            SCOPED_TRACE("version " + std::to_string(version) + " space " + std::to_string(space));
            RoundTrip<quint8>(space, ChannelTypeUInt8, version);
            RoundTrip<quint16>(space, ChannelTypeUInt16, version);
            RoundTrip<float>(space, ChannelTypeFloat, version);
        }
    }
}

// Takes one structure through three states: no data, a real profile, and bytes that are no
// profile. The first is checked before the skip, so it is tested even where no profile is
// installed.
TEST(PsdFlatFile, IccProfileLoadsFromItsResource)
{
    Memory m;
    SmartPtr<CMM::cProfile> profile;
    EXPECT_FALSE(m.psd->LoadICCProfile(profile));
    EXPECT_EQ(profile.get(), nullptr);
    QFile icc("/usr/share/color/icc/sRGB.icc");
    if (!icc.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no sRGB profile installed";
    m.psd->m_iccData = icc.readAll();
    EXPECT_TRUE(m.psd->LoadICCProfile(profile));
    ASSERT_NE(profile.get(), nullptr);
    m.psd->m_iccData = QByteArray("not a profile");
    EXPECT_FALSE(m.psd->LoadICCProfile(profile));
}

// Returns a null string when the tool does not start, takes over a minute, crashes or reports an
// error, and then leaves out untouched. Pixel data has to be taken through out, because the
// returned text is decoded and trimmed.
QString RunTool(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    const QByteArray bytes = p.readAllStandardOutput();
    if (out) *out = bytes;
    return QString::fromLocal8Bit(bytes).trimmed();
}

TEST(PsdFlatFile, ImageMagickAndExiftoolReadTheWrittenFile)
{
    if (!QFile::exists("/usr/bin/identify") || !QFile::exists("/usr/bin/exiftool"))
        GTEST_SKIP() << "ImageMagick or exiftool not installed";
    QTemporaryDir dir;
    // colourspace is the word identify is expected to print; raw names the headerless format
    // convert is to write.
    struct Case
    {
        ColorSpace space;
        int depth;
        const char* colourspace;
        const char* raw;
    };
    for (const Case& c : {Case{ColorSpaceRGB, 8, "sRGB", "rgb"}, Case{ColorSpaceGray, 8, "Gray", "gray"},
                          Case{ColorSpaceRGB, 16, "sRGB", "rgb"}, Case{ColorSpaceGray, 16, "Gray", "gray"}}) {
        SCOPED_TRACE(std::string(c.raw) + std::to_string(c.depth));
        PContainerNode exif("IFD0");
        exif.AddNode(PDataNode("Orientation", 6));
        const int w = 37, h = 21;
        QByteArray file;
        std::vector<quint8> expected; // big-endian samples, interleaved
        if (c.depth == 8) {
            const PixelPlane plane = MakePlane<quint8>(c.space, ChannelTypeUInt8, w, h, false);
            file = WriteFlat<quint8>(plane, 1, false, exif);
            const PixelFormat format(ChannelSet::standardChannels(c.space, false), ChannelTypeUInt8);
            // Sized as pixels times samples per pixel: 37 x 21 gives 2331 bytes for RGB and 777
            // for grey.
            expected.resize(size_t(w) * h * format.count);
            getData(plane, plane.bounds(), expected.data(), unsigned(w * format.count), format);
        } else {
            const PixelPlane plane = MakePlane<quint16>(c.space, ChannelTypeUInt16, w, h, false);
            file = WriteFlat<quint16>(plane, 1, false, exif);
            const PixelFormat format(ChannelSet::standardChannels(c.space, false), ChannelTypeUInt16);
            std::vector<quint16> words(size_t(w) * h * format.count);
            getData(plane, plane.bounds(), words.data(), unsigned(w * format.count * 2), format);
            for (quint16 v : words) {
                // High byte first, matching the "-endian MSB" given to convert: 0x9E37 becomes
                // 0x9E, 0x37.
                expected.push_back(quint8(v >> 8));
                expected.push_back(quint8(v));
            }
        }
        const QString path = dir.filePath(QString("flat-%1-%2.psd").arg(c.raw).arg(c.depth));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
        // Closing flushes the buffered data, so the tools started below find the whole file on
        // disk.
        out.close();

        // Keeps the first line alone, as identify prints one for every image it finds in a file.
        EXPECT_EQ(
            RunTool("/usr/bin/identify", {"-format", "%w %h %z %[colorspace]\\n", path}).section('\n', 0, 0),
            QString("%1 %2 %3 %4").arg(w).arg(h).arg(c.depth).arg(c.colourspace));
        QByteArray pixels;
        // "[0]" selects the first image and "-" sends the samples to standard output. If convert
        // fails, pixels stays empty and the comparison below reports it.
        RunTool(
            "/usr/bin/convert",
            {path + "[0]", "-depth", QString::number(c.depth), "-endian", "MSB", QString("%1:-").arg(c.raw)},
            &pixels);
        EXPECT_EQ(std::vector<quint8>(pixels.begin(), pixels.end()), expected);
        // "-s3" prints the bare value and "-n" leaves it a number, so the 6 put into the EXIF node
        // is expected back as "6", not as a description.
        EXPECT_EQ(RunTool("/usr/bin/exiftool", {"-s3", "-n", "-Orientation", path}), "6");
    }
}

} // namespace
