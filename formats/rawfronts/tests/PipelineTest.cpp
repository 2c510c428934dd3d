// The shared raw load pipeline and the light entry points, over KDC files
// and over test structures that fail where a real file cannot be made to.
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include "color/planes/InterleavedAccess.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "formats/rawfronts/RawFormats.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/testsupport/MessageCapture.h"

#include <QBuffer>
#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;
using namespace RawTestFiles;

namespace {

// Builds small KDC files in memory and drives them through the raw front's full load and its light
// entry points, then checks the plane, profile, metadata, last error and captured log. Most tests
// take the same path: kdcFile() writes the bytes, load() runs LoadPlane over them and gathers the
// results in a Loaded, and value() and channels() turn metadata and pixels into things that can be
// compared. Failures that a file cannot cause come from a structure with a static mode switch,
// which a test sets before loading and puts back to zero at its end.
QByteArray kdcFile(const std::function<void(KdcSpec&)>& change = {})
{
    KdcSpec spec;
    spec.width = 24;
    spec.height = 16;
    if (change) change(spec);
    return MakeKdc(spec);
}

// The metadata starts as a live object because a null pointer is how a caller asks for no
// metadata; load() clears it for that case. The profile starts null, so a non-null one after the
// load came from the front.
struct Loaded
{
    bool ok = false;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata{new MetaData};
    QImage image;
};

// The bytes are taken by value because QBuffer works on the array it is given and does not copy
// it; the parameter lives until the load is over.
Loaded load(const FileFormatBase& format, QByteArray bytes, bool withMetadata = true, QImage* image = nullptr,
            ProgressData* progress = nullptr)
{
    Loaded l;
    if (!withMetadata) l.metadata = FileFormatBase::MetaDataPtr();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    l.ok = format.LoadPlane(&buffer, l.plane, l.profile, l.metadata, image, progress);
    return l;
}

QVariant value(const FileFormatBase::MetaDataPtr& metadata, const char* section, const char* key)
{
    return metadata->GetSection(section)->GetValue(key);
}

// Reads the whole plane as tightly packed 16-bit samples, three per pixel or four with alpha. The
// row stride is in bytes: at width 24 with alpha it is 24 * 4 * 2 = 192, and 16 rows give 1536
// values.
std::vector<unsigned short> channels(const PixelPlane& plane, bool alpha)
{
    const ChannelSet set = ChannelSet::standardChannels(ColorSpaceRGB, alpha);
    std::vector<unsigned short> v(std::size_t(plane.width()) * plane.height() * set.count);
    getData(plane, plane.bounds(), v.data(), unsigned(plane.width() * set.count * 2),
            PixelFormat(set, ChannelTypeUInt16));
    return v;
}

using Qorva::TestSupport::MessageCapture;

TEST(RawPipeline, KdcDevelopsIntoOpaqueRgbWithTheDefaultProfileAndFileNodes)
{
    FileFormatKdc kdc;
    const Loaded l = load(kdc, kdcFile());
    ASSERT_TRUE(l.ok) << kdc.LastError().toStdString();
    EXPECT_EQ(l.plane.width(), 24);
    EXPECT_EQ(l.plane.height(), 16);
    EXPECT_EQ(l.plane.colorChannelType(), ChannelTypeUInt16);
    const auto rgba = channels(l.plane, true);
    // With four samples per pixel, alpha sits at indices 3, 7, 11 and so on; 65535 is full opacity
    // in 16 bits.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        ASSERT_EQ(rgba[i], 65535);
    EXPECT_TRUE(l.profile == FileFormatBase::StandardProfile(ColorSpaceRGB));
    // The comparison above would also hold for two null pointers, so the profile must be shown to
    // exist as well.
    EXPECT_TRUE(bool(l.profile));
    EXPECT_EQ(value(l.metadata, "/TMP/FileHints", "FileFormat").toString(), "KDC");
    EXPECT_EQ(value(l.metadata, "/STD", "Width").toInt(), 24);
    EXPECT_EQ(value(l.metadata, "/STD", "Height").toInt(), 16);
    EXPECT_DOUBLE_EQ(value(l.metadata, "/STD", "XResolution").toDouble(), 300.0);
    EXPECT_EQ(value(l.metadata, "/STD", "ResolutionUnit").toInt(), 3);
    EXPECT_EQ(value(l.metadata, "/TMP/FILTER_Raw", "Model").toString(), "KODAK TEST CAMERA");
    // The raw copy and its curve are stored on request, through LoadCapRawOption; a front left at
    // its defaults must not leave them in the metadata.
    EXPECT_FALSE(value(l.metadata, "/TMP/FILTER_Raw", "rawData").isValid());
    EXPECT_FALSE(value(l.metadata, "/TMP/FILTER_Raw", "ToneCurve").isValid());
}

TEST(RawPipeline, OrientationTurnsThePlaneAndTheReportedSize)
{
    // Orientation 3 is a half turn and keeps 24 x 16. Orientations 6 and 8 are quarter turns, so
    // both the plane and the reported size become 16 x 24.
    for (int orientation : {3, 6, 8}) {
        FileFormatKdc kdc;
        const Loaded l = load(kdc, kdcFile([&](KdcSpec& s) { s.orientation = orientation; }));
        ASSERT_TRUE(l.ok);
        const bool turned = orientation != 3;
        EXPECT_EQ(l.plane.width(), turned ? 16 : 24) << orientation;
        EXPECT_EQ(value(l.metadata, "/STD", "Width").toInt(), turned ? 16 : 24) << orientation;
        EXPECT_EQ(value(l.metadata, "/STD", "Height").toInt(), turned ? 24 : 16) << orientation;

        // The same file goes through the metadata-only path, which is given no plane and must
        // still report the size after turning.
        QByteArray bytes = kdcFile([&](KdcSpec& s) { s.orientation = orientation; });
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        FileFormatBase::MetaDataPtr info(new MetaData);
        ASSERT_TRUE(kdc.LoadMetaInfo(&buffer, info));
        EXPECT_EQ(value(info, "/STD", "Width").toInt(), turned ? 16 : 24) << orientation;
        EXPECT_EQ(value(info, "/TMP/FileHints", "FileFormat").toString(), "KDC");
        EXPECT_DOUBLE_EQ(value(info, "/STD", "YResolution").toDouble(), 240.0);
    }
}

TEST(RawPipeline, RawCopyIsThePlaneBeforeTheToneCurve)
{
    FileFormatKdc kdc;
    kdc.SetLoadingCapabilities(LoadCapabilities(LoadCapRawOption));
    const Loaded l = load(kdc, kdcFile());
    ASSERT_TRUE(l.ok);
    const QVariant raw = value(l.metadata, "/TMP/FILTER_Raw", "rawData");
    // QVariant::value() hands back a default-constructed plane when the type does not match, so
    // the type is checked first to make a mismatch fail here.
    ASSERT_TRUE(raw.canConvert<PixelPlane>());
    const PixelPlane linear = raw.value<PixelPlane>();
    const QVariant curveValue = value(l.metadata, "/TMP/FILTER_Raw", "ToneCurve");
    ASSERT_TRUE(curveValue.isValid()) << "the tone curve is written when the copy exists";
    std::vector<unsigned short> curve;
    for (const QVariant& v : curveValue.toList())
        curve.push_back((unsigned short)v.toUInt());
    ASSERT_FALSE(curve.empty());
    // Alpha is left out on both sides: the curve applies to colour samples, and the two arrays
    // then line up index by index.
    const auto before = channels(linear, false);
    const auto after = channels(l.plane, false);
    ASSERT_EQ(before.size(), after.size());
    bool differs = false;
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Each developed sample must be the curve's entry for the linear one. Values past the end
        // take the last entry: with a table of 4096 entries, a sample of 5000 would read entry
        // 4095.
        ASSERT_EQ(after[i], curve[std::min<std::size_t>(before[i], curve.size() - 1)]) << i;
        differs = differs || before[i] != after[i];
    }
    // An identity curve would satisfy the lookup above even if the stored copy were the developed
    // plane, so at least one sample has to change.
    EXPECT_TRUE(differs) << "the copy kept the linear values";

    // Without metadata nothing is stored, and the image still develops.
    const Loaded bare = load(kdc, kdcFile(), /*withMetadata=*/false);
    EXPECT_TRUE(bare.ok);
    EXPECT_FALSE(bare.metadata);
    EXPECT_EQ(channels(bare.plane, false), after);
}

TEST(RawPipeline, NullOrDisabledProgressIsNeverTouched)
{
    FileFormatKdc kdc;
    EXPECT_TRUE(load(kdc, kdcFile(), true, nullptr, nullptr).ok);

    // A disabled progress object must come back with its initial values, although the load itself
    // runs to its end.
    ProgressData disabled;
    disabled.disabled = true;
    EXPECT_TRUE(load(kdc, kdcFile(), true, nullptr, &disabled).ok);
    EXPECT_EQ(disabled.steps.load(), 0);
    EXPECT_EQ(disabled.estimate, 0);
    EXPECT_EQ(disabled.progress, 0.0);

    ProgressData enabled;
    EXPECT_TRUE(load(kdc, kdcFile(), true, nullptr, &enabled).ok);
    EXPECT_TRUE(enabled.isolationStack.isEmpty()) << "the range is closed";
    // The bound is below 1 so that the check does not depend on how the last steps are rounded or
    // shared out.
    EXPECT_GT(enabled.progress, 0.9);
}

TEST(RawPipeline, CancellationFailsTheLoadAndLogsTheMessage)
{
    FileFormatKdc kdc;
    ProgressData progress;
    // The stop flag is raised before the load starts, so the outcome does not depend on timing or
    // threads.
    progress.stop = true;
    MessageCapture log;
    const Loaded l = load(kdc, kdcFile(), true, nullptr, &progress);
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(kdc.LastError(), FileFormatBase::CanceledByUserText());
    // The range opened for the load has to be closed on the failure path too, or a caller reusing
    // the object would go on inside a stale range.
    EXPECT_TRUE(progress.isolationStack.isEmpty());
    // This is an ASSERT because front() on an empty list is not allowed.
    ASSERT_EQ(log.critical().size(), 1);
    EXPECT_EQ(log.critical().front(),
              "FileFormatKdc::LoadPlane() : exception caught " + FileFormatBase::CanceledByUserText() + "\n");
}

TEST(RawPipeline, ThumbnailFromThePreviewAndNoneWithoutOne)
{
    QImage preview(640, 480, QImage::Format_RGB32);
    preview.fill(Qt::blue);
    FileFormatKdc kdc;
    QImage image;
    EXPECT_TRUE(load(kdc, kdcFile([&](KdcSpec& s) {
                         // The raw size is set to the preview's, so both have 4:3 proportions; the
                         // default 24 x 16 would be 3:2.
                         s.width = 640;
                         s.height = 480;
                         s.preview = MakeJpeg(preview);
                     }),
                     true, &image)
                    .ok);
    // A quarter of 640 x 480, with the longer side at 160.
    EXPECT_EQ(image.width(), 160);
    EXPECT_EQ(image.height(), 120);

    QImage untouched;
    EXPECT_TRUE(load(kdc, kdcFile(), true, &untouched).ok) << "no preview still loads";
    EXPECT_TRUE(untouched.isNull());
}

// A KDC structure whose preview or raw reading fails in ways a file cannot
// be made to: for the pipeline's own handling of the failures.
struct FailingKdc : KdcFileStruct
{
    using KdcFileStruct::KdcFileStruct;
    // Static because the tests hold the front and never the structure it reads with, so there is
    // no instance to set the mode on. The value outlives a test and must be returned to 0.
    static int mode; // 1 preview throws FileFormatError, 2 raw read throws a foreign exception
    bool LoadThumbnail(PContainerNode, PixelPlane&, unsigned, ProgressData*)
    {
        // The exception carries its own text, which the test expects to find unchanged in
        // LastError().
        if (mode == 1) throw FileFormatError("preview broke");
        return false;
    }
    void ReadImage(PixelPlane& plane, ProgressData* progress)
    {
        // An int is not derived from std::exception, so it can be caught only by type or by a
        // catch-all handler, and it brings no message with it.
        if (mode == 2) throw 42;
        KdcFileStruct::ReadImage(plane, progress);
    }
};
int FailingKdc::mode = 0;

// Runs the inherited pipeline over FailingKdc. The probe is handed to a real FileFormatKdc, so
// files from kdcFile() are accepted as usual, and the log name is the real front's, which is why
// the expected messages do not mention this class.
class FailingFront : public RawPipelineFront<FailingKdc>
{
public:
    const char* Extension() const override { return "kdc"; }
    const char* SupportedExtensions() const override { return "Kodak raw format(*.kdc)"; }
    bool CanLoadFile(QIODevice* device) const override { return FileFormatKdc().CanLoadFile(device); }
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(); }
    eFileType FileFormatType() const override { return FileTypeKDC; }

protected:
    const char* FormatWord() const override { return "KDC"; }
    const char* LoadLogName() const override { return "FileFormatKdc::LoadPlane"; }
};

TEST(RawPipeline, PreviewExceptionAndForeignExceptionFailTheLoad)
{
    FailingFront front;
    QImage image;
    FailingKdc::mode = 1;
    EXPECT_FALSE(load(front, kdcFile(), true, &image).ok);
    EXPECT_EQ(front.LastError(), "preview broke");
    EXPECT_TRUE(load(front, kdcFile(), true, nullptr).ok) << "no image asked, no preview read";

    FailingKdc::mode = 2;
    // Capture starts after the preview failure above, so the list compared below holds just the
    // line of the foreign exception, which ends without any text after "caught".
    MessageCapture log;
    EXPECT_FALSE(load(front, kdcFile()).ok);
    EXPECT_EQ(front.LastError(), FileFormatBase::UnknownExceptionText());
    EXPECT_EQ(log.critical(), QStringList("FileFormatKdc::LoadPlane() : exception caught\n"));
    // The checks in this test are EXPECTs, so a failed one does not return early and skip this
    // reset.
    FailingKdc::mode = 0;
}

// The light entry points report failure through their result and LastError(), and leave the
// critical log empty. The file used for the good cases has a preview and orientation 6, so turned
// and unturned sizes can be told apart.
TEST(RawPipeline, LightEntryPointsAnswerWithoutLogging)
{
    FileFormatKdc kdc;
    QImage preview(640, 480, QImage::Format_RGB32);
    preview.fill(Qt::green);
    QByteArray good = kdcFile([&](KdcSpec& s) {
        s.width = 640;
        s.height = 480;
        s.preview = MakeJpeg(preview);
        s.orientation = 6;
    });
    // Without a CFAPattern the mosaic has no pattern: the metadata pass
    // refuses the file with "Damaged file!".
    QByteArray damaged = kdcFile([](KdcSpec& s) { s.cfa = QByteArray(); });
    MessageCapture log;
    // Gives each call its own device at position 0, so no call depends on where the one before
    // stopped reading. The buffer refers to the caller's array, which must outlive it; the
    // temporary pointer lives until the end of the full expression that uses it.
    auto device = [](QByteArray& bytes) {
        auto* buffer = new QBuffer(&bytes);
        buffer->open(QIODevice::ReadOnly);
        return std::unique_ptr<QBuffer>(buffer);
    };

    ImageInfoStruct info;
    EXPECT_TRUE(kdc.GetImageInfo(device(good).get(), info));
    EXPECT_EQ(info.width, 480);
    EXPECT_EQ(info.height, 640);
    const auto sizes = kdc.GetThumbnailSizes(device(good).get());
    ASSERT_EQ(sizes.size(), 1u);
    // The size list describes the preview as stored, 640 wide, while GetImageInfo above already
    // reports the turned 480 x 640.
    EXPECT_EQ(sizes.front().width, 640);
    QImage thumbnail;
    EXPECT_TRUE(kdc.LoadThumbnail(device(good).get(), thumbnail, 160, nullptr));
    // 640 x 480 shrinks to 160 x 120 to meet the limit of 160, and the quarter turn makes that 120
    // x 160.
    EXPECT_EQ(thumbnail.width(), 120) << "turned by the file's orientation";
    FileFormatBase::MetaDataPtr none;
    // The file is good here; the refusal comes from the null metadata pointer.
    EXPECT_FALSE(kdc.LoadMetaInfo(device(good).get(), none));

    // Cleared first, so that a text found afterwards must come from the next call.
    kdc.SetLastError(QString());
    EXPECT_FALSE(kdc.GetImageInfo(device(damaged).get(), info));
    EXPECT_FALSE(kdc.LastError().isEmpty());
    kdc.SetLastError(QString());
    EXPECT_TRUE(kdc.GetThumbnailSizes(device(damaged).get()).empty());
    EXPECT_FALSE(kdc.LastError().isEmpty());
    FileFormatBase::MetaDataPtr metadata(new MetaData);
    EXPECT_FALSE(kdc.LoadMetaInfo(device(damaged).get(), metadata));
    EXPECT_FALSE(kdc.LoadThumbnail(device(damaged).get(), thumbnail, 160, nullptr));
    EXPECT_TRUE(log.critical().isEmpty()) << log.critical().join("").toStdString();

    // A file without a preview: no sizes, and no error text either.
    kdc.SetLastError(QString());
    QByteArray plain = kdcFile();
    EXPECT_TRUE(kdc.GetThumbnailSizes(device(plain).get()).empty());
    EXPECT_TRUE(kdc.LastError().isEmpty());
    QImage left;
    EXPECT_FALSE(kdc.LoadThumbnail(device(plain).get(), left, 160, nullptr));
    EXPECT_TRUE(left.isNull());
}

TEST(RawPipeline, ProbeFailureLeavesThePlaneAlone)
{
    FileFormatKdc kdc;
    QImage image(4, 4, QImage::Format_RGB32);
    // The model name makes the probe refuse the file. The plane must stay as constructed, with
    // width 0, and the caller's image must keep its 4 x 4 size.
    Loaded l = load(kdc, kdcFile([](KdcSpec& s) { s.model = "NIKON D1"; }), true, &image);
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(kdc.LastError(), FileFormatBase::BadFileFormatText());
    EXPECT_EQ(l.plane.width(), 0);
    EXPECT_EQ(image.width(), 4);
}

} // namespace

namespace {

// Crafted files: each load ends with a clear error, or with the partial
// plane of a file cut in its data, and never takes memory for sizes the
// file does not hold.
TEST(RawPipeline, CraftedFilesEndWithClearErrors)
{
    const QByteArray good = kdcFile();
    // Overwrites bytes in a copy without changing its length, so offsets measured in the good file
    // hold for each patched one.
    auto patched = [&](int at, const QByteArray& bytes) {
        QByteArray b = good;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    // Offsets of IFD0's entries: the header's IFD0 offset, then 2 + 12 n.
    const int ifd0 = int(qFromLittleEndian<quint32>(good.constData() + 4));
    // Finds the place of an entry's value in a directory. An entry is 12 bytes: tag 2, type 2,
    // count 4, value 4, hence the 8. With a directory at 8, entry 3 starts at 8 + 2 + 36 = 46 and
    // its value at 54.
    auto valueField = [&](int directory, quint16 tag) {
        const int count = qFromLittleEndian<quint16>(good.constData() + directory);
        for (int i = 0; i < count; ++i) {
            const int at = directory + 2 + 12 * i;
            if (qFromLittleEndian<quint16>(good.constData() + at) == tag) return at + 8;
        }
        // The callers below use the result directly as an offset, so the tags they ask for must be
        // present in the good file.
        return -1;
    };
    auto entryValue = [&](quint16 tag) { return valueField(ifd0, tag); };
    // The Exif entry's value is itself a directory offset, so the same search then works inside
    // that directory.
    const int exif = int(qFromLittleEndian<quint32>(good.constData() + entryValue(34665)));
    // Read little-endian this is 0x7FFFFFF0, still positive as a signed 32-bit number but far past
    // the end of the file.
    const QByteArray far("\xF0\xFF\xFF\x7F", 4);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool loads;
        QString error;
    } const cases[] = {
        {"header only", good.left(6), false, FileFormatBase::BadFileFormatText()},
        {"IFD0 past the end", patched(4, far), false, FileFormatBase::BadFileFormatText()},
        {"SubIFD past the end", patched(entryValue(330), far), false, RawFormatFront::DamagedFileText()},
        {"huge declared size", kdcFile([](KdcSpec& s) {
             // The private size claims 65000 x 4000 = 260,000,000 pixels while the spec's own
             // width and height stay 24 x 16, so the load has to refuse before it allocates for
             // the claim.
             s.withRawSize = false;
             s.privateWidth = 65000;
             s.privateHeight = 4000;
         }),
         false, "Damaged file!"},
        {"maker note past the end: read without it", patched(valueField(exif, 37500), far), true, QString()},
        {"cut in the data", kdcFile([](KdcSpec& s) { s.truncateData = true; }), true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new front for each case keeps the error text of one case from showing up in the next.
        FileFormatKdc kdc;
        const Loaded l = load(kdc, c.bytes);
        EXPECT_EQ(l.ok, c.loads) << kdc.LastError().toStdString();
        if (!c.loads) {
            // The text is compared for refused files only; the error column of a case that loads
            // is not looked at.
            EXPECT_EQ(kdc.LastError(), c.error);
        }
    }
}

} // namespace
