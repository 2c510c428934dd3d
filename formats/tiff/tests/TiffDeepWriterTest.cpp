// The 16-bit, 16-bit CIELab and float writers checked by the TIFF library's
// own tools against the same samples written directly through the library,
// a 16-bit photograph's round trip through the format's save, a refused
// write, and the teardown of the structure and the layer visitor.
#include "color/xform/cProfile.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/stream/BaseCodec.h"
#include "formats/stream/BaseReadWrite.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/TiffFileStruct.h"
#include "formats/tiff/TiffLayerVisitor.h"
#include "formats/tiff/TiffSampleLayouts.h"
#include "formats/tiff/tests/TiffLayoutCheck.h"
#include "formats/tiff/tests/TiffSaveSupport.h"
#include "formats/tiff/tests/TiffTestSupport.h"
#include "pixels/core/ProgressData.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;
using namespace Qorva::DataStorage;
using Qorva::SizeT;

namespace {

// Fills a plane, alpha channel included, from a short list of chosen sample values; pixel format 3
// takes in the alpha, so the pattern reaches that slot too. The plane carries an alpha even for
// the cases that write none.
template <typename T>
PixelPlane DeepPlane(ColorSpace space, ChannelType type, int width, int height, const std::vector<T>& pattern)
{
    PixelPlane plane(ChannelSet::standardChannels(space, true), type, SizeT<int>(width, height));
    const PixelFormat format = plane.pixelFormat(3);
    std::vector<T> data(size_t(width) * height * format.count);
    // The index strides by 7 and slips one more place every five samples, so the result depends on
    // the pattern's length. With seven values the stride drops out and each value runs for five
    // samples: 0 to 4 take pattern[0], 5 to 9 take pattern[1]. With eleven values, samples 0 to 5
    // take entries 0, 7, 3, 10, 6 and 3.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = pattern[(i * 7 + i / 5) % pattern.size()];
    setData(plane, plane.bounds(), data.data(), unsigned(width * format.count * sizeof(T)), format);
    return plane;
}

// Returns the path of a file that is already complete: the local QFile closes on return, so a
// separate tool can read it at once. Storing under a name already used replaces the old contents,
// and the path is good only while dir lives.
QString Store(QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

// The same samples written directly through the library: converted as the
// writer must convert them, one strip, contiguous.
template <typename T>
QByteArray DirectFile(const PixelPlane& plane, bool alpha, quint16 photometric,
                      const std::function<T(T, unsigned)>& convert)
{
    // Format 3 adds the alpha after the colour channels and format 1 leaves it out, so n is also
    // the SamplesPerPixel of the file.
    const PixelFormat format = plane.pixelFormat(alpha ? 3 : 1);
    const int n = format.count;
    const int W = plane.width(), H = plane.height();
    std::vector<T> data(size_t(W) * H * n);
    getData(plane, plane.bounds(), data.data(), unsigned(W * n * sizeof(T)), format);
    // The converter is told the slot within the pixel, i % n, because a conversion may treat
    // channels differently: with n = 4, sample 6 is slot 2 of the second pixel.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = convert(data[i], unsigned(i % n));
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("direct.tif"));
    TIFF* tiff = TIFFOpen(path.constData(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, quint32(W));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, quint32(H));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, quint16(sizeof(T) * 8));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, quint16(n));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, quint32(H));
    // Without this tag a reader takes 32-bit samples for unsigned integers. Four bytes a sample
    // means float here, since T is either quint16 or float.
    if (sizeof(T) == 4) TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
    // An alpha makes one sample more than the photometric accounts for, and the extra one has to
    // be declared. CheckWriter gives the writer under test the same kind, unassociated.
    if (alpha) {
        const quint16 kind = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    for (int y = 0; y < H; ++y)
        TIFFWriteScanline(tiff, &data[size_t(y) * W * n], quint32(y), 0);
    // Closing writes the directory, so it has to come before the file is read back. The temporary
    // folder goes away on return, which is why the bytes and not the path are handed out.
    TIFFClose(tiff);
    QFile file(QString::fromLocal8Bit(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// One kind of picture to write. The alpha flag says whether the file keeps the plane's alpha, not
// whether the plane has one, and the photometric also decides in CheckWriter which samples are
// expected after loading.
struct DeepCase
{
    const char* what;
    ColorSpace space;
    ChannelType type;
    bool alpha;
    quint16 photometric;
};

// Writes the plane in twelve layouts (three divisions, two planar configurations, two byte orders)
// and checks each in two ways: tiffcmp against the directly written file, then a load through the
// format's own reader. T must be named by the caller, since a lambda cannot have it deduced
// through std::function.
template <typename T>
void CheckWriter(const DeepCase& c, const PixelPlane& plane, const std::function<T(T, unsigned)>& convert)
{
    QTemporaryDir dir;
    // Written once and used for all twelve layouts: the division, planar configuration and byte
    // order must make no difference to tiffcmp.
    const QString direct = Store(dir, "direct.tif", DirectFile<T>(plane, c.alpha, c.photometric, convert));
    // The plane as it must load back: the converter's samples, read as the loader reads them.
    for (int division : {0, 1, 2}) {
        for (quint16 planar : {quint16(1), quint16(2)}) {
            for (quint16 order : {quint16(0x4949), quint16(0x4D4D)}) {
                WriteSpec spec;
                spec.alpha = c.alpha;
                spec.division = division;
                spec.planar = planar;
                // A small value, so that even these low planes take several strips where it sets
                // the division: 21 rows make seven, and the 17 rows of the Lab planes make six,
                // the last of two rows.
                spec.rowsPerStrip = 3;
                spec.extraKind = EXTRASAMPLE_UNASSALPHA;
                spec.byteOrder = order;
                const std::string what = std::string(c.what) + ", division " + std::to_string(division) +
                                         ", planar " + std::to_string(planar) +
                                         (order == 0x4D4D ? ", MM" : ", II");
                QByteArray bytes;
                // A failure here leaves CheckWriter, as there are no bytes to go on with; the
                // caller's loop still runs its next case.
                ASSERT_EQ(ErrorOf([&] { bytes = WritePlane(plane, spec); }).toStdString(), "") << what;
                const QString written = Store(dir, "written.tif", bytes);
                const QByteArray info = RunTool("tiffinfo", {written});
                EXPECT_TRUE(
                    info.contains(QByteArray("Bits/Sample: ") + QByteArray::number(int(sizeof(T) * 8))))
                    << what;
                // Starts at a value that is no success, so that the check after tiffcmp passes
                // only on a real exit code of 0.
                int exitCode = -1;
                QProcess copy;
                // Copying makes the tool read the whole picture back, and its error output must be
                // empty as well, since a warning about a tag or a strip need not change the exit
                // code.
                copy.start("tiffcp", {written, dir.filePath("copy.tif")});
                copy.waitForFinished(60000);
                EXPECT_EQ(copy.exitCode(), 0) << what;
                EXPECT_EQ(copy.readAllStandardError().toStdString(), "") << what;
                RunTool("tiffcmp", {written, direct}, &exitCode);
                EXPECT_EQ(exitCode, 0) << what << ": tiffcmp finds a difference";

                PixelPlane loaded;
                ReadOne(bytes, loaded);
                const PixelFormat format = plane.pixelFormat(3);
                // The expected samples start from the plane and not from the direct file, because
                // what loads back differs from what is stored in two ways: a missing alpha and the
                // Lab offset.
                std::vector<T> want = Samples<T>(plane);
                const int C = format.count;
                for (size_t i = 0; i < want.size(); ++i) {
                    const unsigned slot = unsigned(i % C);
                    // The last slot is the alpha. When the file has none, the loaded plane is
                    // expected to be fully opaque, whatever the pattern put there.
                    if (slot == unsigned(C - 1) && !c.alpha)
                        want[i] = FullOf<T>();
                    else
                        want[i] = c.photometric == PHOTOMETRIC_CIELAB && sizeof(T) == 2
                                      ? want[i]                 // re-centred and back again
                                      : convert(want[i], slot); // the clamp stays
                }
                EXPECT_TRUE(SameValues(Samples<T>(loaded), want)) << what;
            }
        }
    }
}

TEST(DeepWriters, SixteenBitPlanesAreWrittenAsTheLibraryWouldWriteThem)
{
    // Both ends of the range, both sides of its middle, and 0x1234, whose two bytes differ, so
    // that a byte order mistake would show as 0x3412.
    const std::vector<quint16> pattern = {0, 1, 32767, 32768, 65535, 40000, 0x1234};
    const DeepCase cases[] = {
        {"grey", ColorSpaceGray, ChannelTypeUInt16, false, PHOTOMETRIC_MINISBLACK},
        {"grey+alpha", ColorSpaceGray, ChannelTypeUInt16, true, PHOTOMETRIC_MINISBLACK},
        {"rgb", ColorSpaceRGB, ChannelTypeUInt16, false, PHOTOMETRIC_RGB},
        {"rgb+alpha", ColorSpaceRGB, ChannelTypeUInt16, true, PHOTOMETRIC_RGB},
        {"cmyk", ColorSpaceCMYK, ChannelTypeUInt16, false, PHOTOMETRIC_SEPARATED},
        {"cmyk+alpha", ColorSpaceCMYK, ChannelTypeUInt16, true, PHOTOMETRIC_SEPARATED},
    };
    for (const DeepCase& c : cases)
        CheckWriter<quint16>(c, DeepPlane<quint16>(c.space, c.type, 37, 21, pattern),
                             [](quint16 v, unsigned) { return v; });
}

TEST(DeepWriters, SixteenBitLabIsRecentredAndItsAlphaIsNot)
{
    // Flipping the top bit moves the neutral 32768 of a and b to 0, as the signed samples of a
    // CIELab file need: 65535 becomes 32767, 0 becomes 32768 and 32769 becomes 1. Slots 0 and 3,
    // lightness and alpha, stay as they are.
    const std::vector<quint16> pattern = {65535, 32768, 32768, 65535, 0, 32769, 65535};
    for (bool alpha : {false, true}) {
        const DeepCase c{alpha ? "lab+alpha" : "lab", ColorSpaceLab, ChannelTypeUInt16, alpha,
                         PHOTOMETRIC_CIELAB};
        CheckWriter<quint16>(
            c, DeepPlane<quint16>(c.space, c.type, 19, 17, pattern),
            [](quint16 v, unsigned k) { return (k == 1 || k == 2) ? quint16(v ^ 0x8000) : v; });
    }
}

// The expected values come from the writer's own Convert, so a change to the clamp moves both
// sides of the comparison together; what is held fixed is that each sample goes through it in each
// layout.
TEST(DeepWriters, FloatPlanesAreClampedOnTheWay)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values below 0 and above 1, a negative zero and a NaN stand among ordinary ones, so that the
    // clamp meets each kind.
    const std::vector<float> pattern = {-0.5f, -0.0f,   0.0f, 0.1f,  0.25f, 1.0f,
                                        1.5f,  1000.0f, nan,  0.75f, 1.1f};
    const DeepCase cases[] = {
        {"float grey", ColorSpaceGray, ChannelTypeFloat, false, PHOTOMETRIC_MINISBLACK},
        {"float rgb+alpha", ColorSpaceRGB, ChannelTypeFloat, true, PHOTOMETRIC_RGB},
        {"float cmyk", ColorSpaceCMYK, ChannelTypeFloat, false, PHOTOMETRIC_SEPARATED},
    };
    for (const DeepCase& c : cases)
        CheckWriter<float>(c, DeepPlane<float>(c.space, c.type, 23, 18, pattern),
                           [](float v, unsigned k) { return WriterAccess<SaveArrayFloat>::Convert(v, k); });
}

// A 16-bit RGB photograph with alpha, loaded from a generated file, saved
// through the format and loaded again, is bit-identical.
TEST(DeepWriters, SixteenBitPhotographRoundTripsThroughTheFormat)
{
    GeneratedPage page;
    page.spec.width = 45;
    page.spec.height = 33;
    page.spec.bits = 16;
    page.spec.samples = 4;
    page.spec.photometric = PHOTOMETRIC_RGB;
    page.spec.extraSamples = {EXTRASAMPLE_UNASSALPHA};
    // The product is taken in 64 bits and does not wrap; bits 7 to 22 become the sample. Sample 0
    // is 0 and sample 1 is 28403, so neighbouring samples differ widely in both bytes.
    for (quint64 i = 0; i < 45ull * 33 * 4; ++i)
        page.samples.push_back((i * 2654435761u >> 7) & 0xFFFF);
    PixelPlane first, preview;
    ReadTwo(GenerateTiff(page), first, preview, 8);
    FileFormatTiff format;
    const QByteArray saved =
        SaveBytes(format, FlatOptions(format, first, {}, CapTransparency, FileSaveOptionsBase::UsedAlpha));
    PixelPlane second;
    ReadOne(saved, second);
    EXPECT_TRUE(SamePixels(first, second));
}

// A device that refuses every write after the header.
class RefusingBuffer : public QBuffer
{
public:
    using QBuffer::QBuffer;

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        // The limit is on the position reached, not on a running total: 8 bytes at 0 and 8 more at
        // 8 pass, 9 at 8 are refused, and rewriting the header at 0 still works.
        if (pos() + size > 16) return -1;
        return QBuffer::writeData(data, size);
    }
};

TEST(DeepWriters, RefusedWritesAndCancellationFailTheSave)
{
    const PixelPlane plane = DeepPlane<quint16>(ColorSpaceRGB, ChannelTypeUInt16, 64, 64, {1, 2, 3});
    FileFormatTiff format;
    {
        QByteArray bytes;
        RefusingBuffer device(&bytes);
        device.open(QIODevice::ReadWrite);
        auto options = FlatOptions(format, plane, {}, {}, 0);
        options->SetTargetDevice(&device);
        // Save reports failure by its result and LastError, while WritePlane below throws, which
        // is why that one is wrapped in ErrorOf.
        EXPECT_FALSE(format.Save(options, nullptr));
        EXPECT_EQ(format.LastError(), "Write error!");
    }
    {
        struct Stopped : ProgressData
        {
            void incStep() override
            {
                ProgressData::incStep();
                // The stop is raised from inside the first step, so the write has already begun
                // when it has to notice the flag and give up.
                stop = true;
            }
        } progress;
        WriteSpec spec;
        spec.division = 1;
        spec.progress = &progress;
        EXPECT_EQ(ErrorOf([&] { WritePlane(plane, spec); }).toStdString(), "Canceled by user");
    }
}

// A codec that counts its own lifetime.
struct CountedCodec : Codecs::BaseCodec
{
    static int alive;
    explicit CountedCodec(BaseReadWrite* stream) : BaseCodec(stream) { ++alive; }
    ~CountedCodec() override { --alive; }
};
int CountedCodec::alive = 0;

TEST(TiffTeardown, DeviceStaysOpenAndASharedCodecSurvives)
{
    // The buffer works on this array without owning it, so the array must outlive the device.
    QByteArray bytes = GenerateTiff(GeneratedPage{PageSpec{}, {7}});
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    boost::shared_ptr<CountedCodec> codec;
    {
        TiffFileStruct file(&device);
        // Held here as well; it is never used after the structure is gone.
        codec = boost::make_shared<CountedCodec>(&file);
        file.SetCodec(codec);
    }
    // The structure only borrows its device. The seek is needed because reading the directory has
    // moved the position.
    EXPECT_TRUE(device.isOpen());
    EXPECT_TRUE(device.seek(0));
    EXPECT_EQ(device.read(2), QByteArray("II"));
    // The structure has dropped its share and the local pointer holds the last one: 0 would mean
    // the codec was deleted under its other owner.
    EXPECT_EQ(CountedCodec::alive, 1);
    codec.reset();
    EXPECT_EQ(CountedCodec::alive, 0);

    // A write handle's last directory is written by the destructor.
    QByteArray written;
    {
        QBuffer target(&written);
        target.open(QIODevice::ReadWrite);
        {
            // The inner scope ends before the buffer does, so the destructor still has an open
            // device to write to. The handle belongs to the structure and is not closed here.
            TiffFileStruct file(&target, 0x4949);
            TIFF* tiff = file.Handle();
            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 1u);
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1u);
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
            quint8 sample = 9;
            TIFFWriteScanline(tiff, &sample, 0, 0);
        }
        EXPECT_TRUE(target.isOpen());
    }
    PixelPlane plane;
    // Loading the single sample proves the directory reached the buffer; without it there would be
    // no page to find.
    ReadOne(written, plane);
    EXPECT_EQ(Samples<quint8>(plane).at(0), 9);
}

// A plane that counts its own lifetime.
struct CountedPlane : PixelPlane
{
    static int alive;
    CountedPlane()
        : PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8, SizeT<int>(4, 4))
    {
        ++alive;
    }
    // Planes are released through a pointer to PixelPlane, so the count is right only with a
    // virtual destructor in the base; the override makes the compiler insist on one.
    ~CountedPlane() override { --alive; }
};
int CountedPlane::alive = 0;

TEST(TiffTeardown, VisitorReleasesItsProfileAndPlanesOnceAndKeepsSwappedRecords)
{
    const ProfilePtr profile = Qorva::CMM::cProfile::Create_sRGB();
    ASSERT_TRUE(profile);
    // Counts are compared with this starting value, since the profile may already have other
    // holders.
    const int before = profile->refCount();
    const ChannelSet channels = ChannelSet::standardChannels(ColorSpaceRGB, true);
    std::vector<TIFFLayerStruct> kept;
    Qorva::SmartPtr<PixelPlane> shared(new CountedPlane);
    {
        TiffLayerVisitor visitor(SizeT<int>(4, 4), {}, profile, channels, ChannelTypeUInt8);
        EXPECT_EQ(profile->refCount(), before + 1);
        visitor.Records().resize(2);
        visitor.Records()[0].plane = Qorva::SmartPtr<PixelPlane>(new CountedPlane);
        // The visitor is left with the empty list and kept takes both records, one with a plane
        // and one without.
        kept.swap(visitor.Records());
        // After the swap the visitor holds the last reference to one plane
        // and shares another.
        visitor.Records().resize(2);
        visitor.Records()[0].plane = Qorva::SmartPtr<PixelPlane>(new CountedPlane);
        visitor.Records()[1].plane = shared;
        // One plane in kept, one held by the visitor alone, and the shared one.
        EXPECT_EQ(CountedPlane::alive, 3);
    }
    EXPECT_EQ(profile->refCount(), before);
    EXPECT_EQ(CountedPlane::alive, 2); // the swapped record's plane and the shared one
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].plane->width(), 4);
    kept.clear();
    shared = Qorva::SmartPtr<PixelPlane>();
    EXPECT_EQ(CountedPlane::alive, 0);
    {
        // Without a profile nothing is counted.
        TiffLayerVisitor visitor(SizeT<int>(4, 4), {}, ProfilePtr(), channels, ChannelTypeUInt8);
    }
    EXPECT_EQ(profile->refCount(), before);
}

} // namespace
