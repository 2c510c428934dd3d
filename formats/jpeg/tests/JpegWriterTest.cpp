// The JPEG writer: marker order, sampling, density, the Exif, IPTC and ICC
// markers and their limits, and the saved file read back by this reader and
// by the reference tools.
#include "formats/jpeg/FileFormatJpeg.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/jpeg/tests/JpegTestSupport.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/xform/cProfile.h"
#include "document/metadata/MetaDataSection.h"
#include "formats/options/FileSaveOptionsJpeg.h"
#include "pixels/core/ProgressData.h"
#include "pixels/identity/Software.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace jpegtest;

namespace {

PixelPlane makePlane(ColorSpace space, int width = 33, int height = 21)
{
    const ChannelSet set = ChannelSet::standardChannels(space, false);
    PixelPlane plane(set, ChannelTypeUInt8, SizeT<int>(width, height));
    const PixelFormat format(set, ChannelTypeUInt8);
    const QByteArray samples = pattern(width, height, format.pixelSize);
    setData(plane, RectT<int>(0, 0, width, height), samples.constData(), unsigned(width * format.pixelSize),
            format);
    return plane;
}

shared_ptr<MetaData> cameraMetadata()
{
    shared_ptr<MetaData> metadata(new MetaData);
    MetaDataSection* std = metadata.data()->rwGetSection("/STD").data();
    std->SetValue("XResolution", 300.0);
    std->SetValue("YResolution", 300.0);
    std->SetValue("ResolutionUnit", 2);
    std->SetValue("Author", QString("A. Person"));
    std->SetValue("Copyright", QString("(c) A. Person"));
    std->SetValue("CreationDate", QDateTime(QDate(2021, 5, 4), QTime(10, 11, 12)));
    metadata.data()->rwGetSection("/TMP/IFD0").data()->SetValue("Orientation", 6);
    MetaDataSection* iptc = metadata.data()->rwGetSection("/IPTC").data();
    iptc->SetValue("Keywords", QVariantList{QString("harbour"), QString("boats")});
    iptc->SetValue("City", QString("Port"));
    return metadata;
}

struct Saved
{
    bool ok = false;
    QString error;
    QByteArray bytes;
};

Saved save(const PixelPlane& plane, const shared_ptr<MetaData>& metadata, uint32_t used = 0xC,
           int quality = 90, ProgressData* progress = nullptr)
{
    FileFormatJpeg format;
    const ColorSpace space = plane.channelSet(ChannelFilterColor).colorSpace();
    FileFormatBase::OptionsPtr options =
        format.CreateNativeSaveOptions(space, ChannelTypeUInt8, SizeT<int>(plane.width(), plane.height()),
                                       BaseCapsFlags(0xD), LostFeaturesFlags());
    Saved out;
    QBuffer buffer(&out.bytes);
    buffer.open(QIODevice::WriteOnly);
    options->SetTargetDevice(&buffer);
    options->SetPlane(plane);
    options->SetMetadata(metadata);
    options->SetUsedOptions(used);
    static_cast<FileSaveOptionsJpeg*>(options.get())->quality = uint32_t(quality);
    out.ok = format.Save(options, progress);
    out.error = format.LastError();
    return out;
}

std::vector<int> markerOrder(const QByteArray& jpeg)
{
    std::vector<int> order;
    for (const Segment& s : segments(jpeg))
        // A profile of several chunks counts once.
        if (s.marker >= 0xE0 && s.marker <= 0xEF && (order.empty() || order.back() != s.marker))
            order.push_back(s.marker);
    return order;
}

QJsonObject exiftool(const QByteArray& jpeg)
{
    const QByteArray json = runTool("exiftool", {"-j", "-n", "-G1"}, jpeg);
    return QJsonDocument::fromJson(json).array().at(0).toObject();
}

TEST(JpegWriter, MarkerOrderAndJfifByColourSpace)
{
    struct Case
    {
        ColorSpace space;
        std::vector<int> withMetadata;
        std::vector<int> without;
    } cases[] = {
        {ColorSpaceRGB, {0xE0, 0xEE, 0xE1, 0xED, 0xE2}, {0xE0, 0xEE, 0xE2}},
        {ColorSpaceGray, {0xE0, 0xEE, 0xE1, 0xED, 0xE2}, {0xE0, 0xEE, 0xE2}},
        {ColorSpaceCMYK, {0xEE, 0xE1, 0xED, 0xE2}, {0xEE, 0xE2}},
    };
    for (const Case& k : cases) {
        const Saved full = save(makePlane(k.space), cameraMetadata());
        ASSERT_TRUE(full.ok) << full.error.toStdString();
        EXPECT_EQ(k.withMetadata, markerOrder(full.bytes)) << k.space;
        const Saved bare = save(makePlane(k.space), shared_ptr<MetaData>());
        EXPECT_EQ(k.without, markerOrder(bare.bytes)) << k.space;
        // EXIF off: no APP1 and no APP13 even with metadata.
        const Saved off = save(makePlane(k.space), cameraMetadata(), 0x4);
        EXPECT_EQ(k.without, markerOrder(off.bytes)) << k.space;
    }
}

// Decoded by the reference decoder exactly as this reader decodes it; RGB
// stored 4:4:4; CMYK stored inverted comes back as written.
TEST(JpegWriter, SavedFilesDecodeAlikeAndKeepInks)
{
    for (ColorSpace space : {ColorSpaceRGB, ColorSpaceGray, ColorSpaceCMYK}) {
        const PixelPlane plane = makePlane(space);
        const Saved saved = save(plane, shared_ptr<MetaData>(), 0xC, 100);
        ASSERT_TRUE(saved.ok);
        QByteArray bytes = saved.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        JpegFileStruct jpeg(&buffer, false);
        ASSERT_EQ(JPEG_HEADER_OK, jpeg.ReadHeader(true, false));
        for (int c = 0; c < jpeg.decompressInfo->num_components; ++c) {
            EXPECT_EQ(1, jpeg.decompressInfo->comp_info[c].h_samp_factor);
            EXPECT_EQ(1, jpeg.decompressInfo->comp_info[c].v_samp_factor);
        }
        PixelPlane decoded;
        jpeg.ReadScaledImage(decoded, 1, false, 1, nullptr);
        const Image mine = planeImage(decoded);
        const Image original = planeImage(plane);
        int worst = 0;
        for (int i = 0; i < mine.samples.size(); ++i)
            worst = std::max(worst, std::abs(int(uchar(mine.samples[i])) - int(uchar(original.samples[i]))));
        EXPECT_LE(worst, 6) << space;
        if (space != ColorSpaceCMYK) {
            const Image reference = parsePnm(runTool("djpeg", {"-pnm"}, bytes));
            EXPECT_TRUE(reference.samples == mine.samples) << space;
        }
    }
}

// Quality, 4:4:4 and optimised Huffman tables: from the quantisation tables
// on, the file is byte for byte what cjpeg writes with the same choices.
TEST(JpegWriter, CodingEqualsReferenceEncoder)
{
    const PixelPlane plane = makePlane(ColorSpaceRGB, 70, 43);
    const Saved saved = save(plane, shared_ptr<MetaData>(), 0xC, 90);
    ASSERT_TRUE(saved.ok);
    const Image image = planeImage(plane);
    const QByteArray ppm =
        QString("P6\n%1 %2\n255\n").arg(image.width).arg(image.height).toLatin1() + image.samples;
    const QByteArray reference = runTool("cjpeg", {"-quality", "90", "-optimize", "-sample", "1x1"}, ppm);
    const int mine = saved.bytes.indexOf("\xFF\xDB");
    const int theirs = reference.indexOf("\xFF\xDB");
    ASSERT_GT(mine, 0);
    ASSERT_GT(theirs, 0);
    EXPECT_TRUE(saved.bytes.mid(mine) == reference.mid(theirs));
}

TEST(JpegWriter, JfifDensityFromStd)
{
    auto density = [](const QByteArray& jpeg) {
        for (const Segment& s : segments(jpeg))
            if (s.marker == 0xE0)
                return std::vector<int>{uchar(s.payload[7]), (uchar(s.payload[8]) << 8) | uchar(s.payload[9]),
                                        (uchar(s.payload[10]) << 8) | uchar(s.payload[11])};
        return std::vector<int>();
    };
    shared_ptr<MetaData> inch = cameraMetadata();
    EXPECT_EQ((std::vector<int>{1, 300, 300}), density(save(makePlane(ColorSpaceRGB), inch).bytes));
    // Held per centimetre, written in the unit whose whole numbers come
    // nearer: 118.11 per cm is 300 per inch, a bitmap's 2835 and 3780 px/m
    // are 72 and 96 per inch (not 28 and 38 per cm, 71.12 and 96.52 dpi),
    // and 40 per cm stays as it is.
    struct CmCase
    {
        double x, y;
        std::vector<int> density;
    };
    for (const CmCase& c : {CmCase{118.11, 118.11, {1, 300, 300}}, CmCase{28.35, 37.8, {1, 72, 96}},
                            CmCase{40.0, 20.0, {2, 40, 20}}}) {
        shared_ptr<MetaData> cm(new MetaData);
        cm.data()->rwGetSection("/STD").data()->SetValue("XResolution", c.x);
        cm.data()->rwGetSection("/STD").data()->SetValue("YResolution", c.y);
        cm.data()->rwGetSection("/STD").data()->SetValue("ResolutionUnit", 3);
        EXPECT_EQ(c.density, density(save(makePlane(ColorSpaceRGB), cm).bytes)) << c.x << " x " << c.y;
    }
    // A PNG's 2834 px/m is 71.98 dpi: the nearest whole density, not the integer part.
    shared_ptr<MetaData> fromPng(new MetaData);
    fromPng.data()->rwGetSection("/STD").data()->SetValue("XResolution", 2834 * 0.0254);
    fromPng.data()->rwGetSection("/STD").data()->SetValue("YResolution", 71.4);
    fromPng.data()->rwGetSection("/STD").data()->SetValue("ResolutionUnit", 2);
    EXPECT_EQ((std::vector<int>{1, 72, 71}), density(save(makePlane(ColorSpaceRGB), fromPng).bytes));
    shared_ptr<MetaData> partial(new MetaData);
    partial.data()->rwGetSection("/STD").data()->SetValue("XResolution", 300.0);
    EXPECT_EQ((std::vector<int>{1, 72, 72}), density(save(makePlane(ColorSpaceRGB), partial).bytes));
    EXPECT_EQ((std::vector<int>{1, 72, 72}),
              density(save(makePlane(ColorSpaceRGB), shared_ptr<MetaData>()).bytes));
}

// exiftool reads back what was written; Orientation is always 1.
TEST(JpegWriter, ExiftoolReadsExifAndIptc)
{
    const Saved saved = save(makePlane(ColorSpaceRGB), cameraMetadata());
    ASSERT_TRUE(saved.ok);
    const QJsonObject tags = exiftool(saved.bytes);
    EXPECT_EQ(1, tags.value("IFD0:Orientation").toInt());
    EXPECT_EQ(300, tags.value("IFD0:XResolution").toInt());
    EXPECT_EQ(300, tags.value("IFD0:YResolution").toInt());
    EXPECT_EQ(2, tags.value("IFD0:ResolutionUnit").toInt());
    EXPECT_EQ(QString::fromLatin1(QorvaSoftware), tags.value("IFD0:Software").toString());
    EXPECT_EQ(QString("A. Person"), tags.value("IFD0:Artist").toString());
    EXPECT_EQ(QString("(c) A. Person"), tags.value("IFD0:Copyright").toString());
    EXPECT_EQ(QString("2021:05:04 10:11:12"), tags.value("ExifIFD:DateTimeOriginal").toString());
    EXPECT_FALSE(tags.value("IFD0:ModifyDate").toString().isEmpty());
    EXPECT_EQ(1, tags.value("ExifIFD:ColorSpace").toInt());
    EXPECT_EQ(33, tags.value("ExifIFD:ExifImageWidth").toInt());
    EXPECT_EQ((QJsonArray{"harbour", "boats"}), tags.value("IPTC:Keywords").toArray());
    EXPECT_EQ(QString("Port"), tags.value("IPTC:City").toString());
    EXPECT_EQ(300, tags.value("JFIF:XResolution").toInt());

    const QString validation =
        QString::fromUtf8(runTool("exiftool", {"-validate", "-warning", "-a"}, saved.bytes));
    const QStringList allowed = {
        "Missing required JPEG ExifIFD tag 0x9101 ComponentsConfiguration",
        "Missing required JPEG ExifIFD tag 0xa000 FlashpixVersion",
        "Missing required JPEG IFD0 tag 0x0213 YCbCrPositioning",
    };
    ASSERT_TRUE(validation.contains("Validate")) << validation.toStdString();
    for (const QString& line : validation.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("Validate")) continue;
        EXPECT_TRUE(allowed.contains(line.section(':', 1).trimmed())) << line.toStdString();
    }
}

// "Saved from a document whose EXIF lacks them": the tags EXIF requires of
// every JPEG file (chroma positioning, component order, Flashpix version)
// are the save's own, so a colour and a grey save validate without a word.
TEST(JpegWriter, SavesCarryWhatExifRequiresOfAJpeg)
{
    for (const ColorSpace space : {ColorSpaceRGB, ColorSpaceGray}) {
        SCOPED_TRACE(space == ColorSpaceRGB ? "RGB" : "Gray");
        const Saved saved = save(makePlane(space), cameraMetadata());
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        const QString validation =
            QString::fromUtf8(runTool("exiftool", {"-validate", "-warning", "-a"}, saved.bytes));
        EXPECT_EQ(validation.simplified().toStdString(), "Validate : OK");
        const QJsonObject tags = exiftool(saved.bytes);
        EXPECT_EQ(1, tags.value("IFD0:YCbCrPositioning").toInt());
        EXPECT_EQ(space == ColorSpaceRGB ? "1 2 3 0" : "1 0 0 0",
                  tags.value("ExifIFD:ComponentsConfiguration").toString().toStdString());
    }
}

// A camera file with GPS, XMP, an interoperability directory and the sensor's
// focal-plane resolution, opened and saved at half its camera size: all of it
// is written back, the focal-plane resolution scaled with the image.
TEST(JpegWriter, GpsXmpInteroperabilityAndTheSensorScaleAreKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("camera.jpg");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(save(makePlane(ColorSpaceRGB, 66, 44), cameraMetadata()).bytes);
    }
    QProcess tool;
    tool.start("exiftool",
               {"-q", "-overwrite_original", "-GPSLatitude=48.8583", "-GPSLatitudeRef=N",
                "-GPSLongitude=2.2945", "-GPSLongitudeRef=E", "-GPSAltitude=35", "-XMP-dc:Title=Harbour",
                "-InteropIndex=R98", "-FocalPlaneXResolution=1000", "-FocalPlaneYResolution=1000",
                "-FocalPlaneResolutionUnit=3", "-ExifImageWidth=132", "-ExifImageHeight=88", path});
    ASSERT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0)
        << tool.readAllStandardError().toStdString();
    QFile camera(path);
    ASSERT_TRUE(camera.open(QIODevice::ReadOnly));
    const QByteArray original = camera.readAll();
    ASSERT_EQ(exiftool(original).value("XMP-dc:Title").toString(), QString("Harbour"));

    FileFormatJpeg format;
    QByteArray copy = original;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    PixelPlane plane;
    SmartPtr<CMM::cProfile> profile;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(format.LoadPlane(&device, plane, profile, metadata, nullptr, nullptr));
    const Saved saved = save(plane, metadata);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();

    const QJsonObject tags = exiftool(saved.bytes);
    EXPECT_NEAR(tags.value("GPS:GPSLatitude").toDouble(), 48.8583, 1e-4);
    EXPECT_EQ(tags.value("GPS:GPSLatitudeRef").toString(), QString("N"));
    EXPECT_NEAR(tags.value("GPS:GPSLongitude").toDouble(), 2.2945, 1e-4);
    EXPECT_EQ(tags.value("GPS:GPSLongitudeRef").toString(), QString("E"));
    EXPECT_NEAR(tags.value("GPS:GPSAltitude").toDouble(), 35, 1e-6);
    EXPECT_EQ(tags.value("XMP-dc:Title").toString(), QString("Harbour"));
    EXPECT_EQ(tags.value("InteropIFD:InteropIndex").toString(), QString("R98"));
    EXPECT_EQ(tags.value("ExifIFD:ExifImageWidth").toInt(), 66);
    // 1000 pixels per centimetre of a 132 pixel wide image is 500 of 66.
    EXPECT_NEAR(tags.value("ExifIFD:FocalPlaneXResolution").toDouble(), 500, 1e-6);
    EXPECT_NEAR(tags.value("ExifIFD:FocalPlaneYResolution").toDouble(), 500, 1e-6);
}

// A big-endian Exif block: IFD0 with Make and the EXIF pointer, then the EXIF
// directory with ExposureProgram and the maker note, which starts at byte 68.
constexpr quint32 kNoteAt = 68;

void putWord(QByteArray& to, int v)
{
    to.append(char(v >> 8)).append(char(v & 0xFF));
}

void putLong(QByteArray& to, quint32 v)
{
    putWord(to, int(v >> 16));
    putWord(to, int(v & 0xFFFF));
}

void putEntry(QByteArray& to, int tag, int type, quint32 count, quint32 value, bool shortValue)
{
    putWord(to, tag), putWord(to, type), putLong(to, count);
    if (shortValue)
        putWord(to, int(value)), putWord(to, 0);
    else
        putLong(to, value);
}

QByteArray exifWithMakerNote(const QByteArray& note)
{
    QByteArray out("MM\0\x2a\0\0\0\x08", 8);
    putWord(out, 2);
    putWord(out, 271), putWord(out, 2), putLong(out, 4), out.append("Cam\0", 4);
    putEntry(out, 34665, 4, 1, 38, false);
    putLong(out, 0);
    putWord(out, 2);
    putEntry(out, 34850, 3, 1, 2, true);
    putEntry(out, 37500, 7, quint32(note.size()), kNoteAt, false);
    putLong(out, 0);
    EXPECT_EQ(out.size(), int(kNoteAt));
    return out + note;
}

// A bare directory whose text value lies at an offset counted from the
// block's header, as in Canon's notes.
QByteArray blockRelativeNote()
{
    const QByteArray model("Canon EOS 5\0", 12);
    QByteArray note;
    putWord(note, 2);
    putEntry(note, 0x0001, 3, 1, 7, true);
    putEntry(note, 0x0006, 2, quint32(model.size()), kNoteAt + 30, false);
    putLong(note, 0);
    return note + model;
}

// A Nikon note of the third kind: a header of its own, ten bytes in, from
// which its text value is counted.
QByteArray selfRelativeNote()
{
    const QByteArray model("D850\0\0", 6);
    QByteArray note("Nikon\0\x02\x10\0\0", 10);
    note.append("MM\0\x2a\0\0\0\x08", 8);
    putWord(note, 1);
    putEntry(note, 0x0004, 2, quint32(model.size()), 8 + 2 + 12 + 4, false);
    putLong(note, 0);
    return note + model;
}

QByteArray cameraJpeg(const QByteArray& note)
{
    return withSegments(encode(16, 16, 3, JCS_RGB, pattern(16, 16, 3)),
                        segment(0xE1, QByteArray("Exif\0\0", 6) + exifWithMakerNote(note)));
}

bool loadJpeg(QByteArray bytes, PixelPlane& plane, shared_ptr<MetaData>& metadata)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    SmartPtr<CMM::cProfile> profile;
    return FileFormatJpeg().LoadPlane(&device, plane, profile, metadata, nullptr, nullptr);
}

LostFeaturesFlags lostBySaving(const PixelPlane& plane, const shared_ptr<MetaData>& metadata)
{
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    FileFormatJpeg().CollectFeatures(plane, SmartPtr<CMM::cProfile>(), metadata, features, lost);
    return lost;
}

// Saves with Exif and reads the file back: its metadata, and its bytes.
shared_ptr<MetaData> savedAndRead(const PixelPlane& plane, const shared_ptr<MetaData>& metadata,
                                  QByteArray* bytes = nullptr)
{
    const Saved saved = save(plane, metadata);
    EXPECT_TRUE(saved.ok) << saved.error.toStdString();
    if (bytes) *bytes = saved.bytes;
    PixelPlane again;
    shared_ptr<MetaData> reread(new MetaData);
    EXPECT_TRUE(loadJpeg(saved.bytes, again, reread));
    return reread;
}

TEST(JpegWriter, SelfRelativeMakerNoteIsWrittenAsRead)
{
    const QByteArray note = selfRelativeNote();
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(loadJpeg(cameraJpeg(note), plane, metadata));
    EXPECT_EQ(metadata->GetSection("/EXIF")->GetValue("MakerNote").toByteArray(), note);
    EXPECT_FALSE(lostBySaving(plane, metadata).testFlag(LostMakerNote));

    QByteArray bytes;
    const shared_ptr<MetaData> reread = savedAndRead(plane, metadata, &bytes);
    ASSERT_TRUE(reread->GetSection("/EXIF"));
    EXPECT_EQ(reread->GetSection("/EXIF")->GetValue("MakerNote").toByteArray(), note);
    // Its own value, read through its own header where the note now stands.
    const QJsonObject tags = exiftool(bytes);
    EXPECT_EQ(tags.value("Nikon:Quality").toString(), QString("D850"))
        << QJsonDocument(tags).toJson().toStdString();
}

TEST(JpegWriter, MakerNoteTooLongForTheSegmentIsLeftOutAndNamedAsLost)
{
    // A self-relative note of 70,000 bytes: the rest of the Exif block stays.
    shared_ptr<MetaData> metadata(new MetaData);
    MetaDataSection* exif = metadata.data()->rwGetSection("/EXIF").data();
    exif->SetValue("ExposureProgram", 2);
    exif->SetValue("MakerNote", selfRelativeNote() + QByteArray(70000, '\0'));
    const PixelPlane plane = makePlane(ColorSpaceRGB, 16, 16);
    EXPECT_TRUE(lostBySaving(plane, metadata).testFlag(LostMakerNote));
    const shared_ptr<MetaData> reread = savedAndRead(plane, metadata);
    ASSERT_TRUE(reread->GetSection("/EXIF"));
    EXPECT_EQ(reread->GetSection("/EXIF")->GetValue("ExposureProgram").toUInt(), 2u);
    EXPECT_FALSE(reread->GetSection("/EXIF")->IsExistValue("MakerNote"));
}

TEST(JpegWriter, BlockRelativeMakerNoteIsLeftOutOfTheSaveAndNamedAsLost)
{
    // A camera file whose maker note points at its own text from the block's header.
    const QByteArray note = blockRelativeNote();
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(loadJpeg(cameraJpeg(note), plane, metadata));
    const MetaDataSection::Ptr& read = metadata->GetSection("/EXIF");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetValue("MakerNote").toByteArray(), note);
    EXPECT_EQ(read->GetValue("ExposureProgram").toUInt(), 2u);
    const LostFeaturesFlags lost = lostBySaving(plane, metadata);
    EXPECT_TRUE(lost.testFlag(LostMakerNote));
    EXPECT_FALSE(lost.testFlag(LostMetadata));

    // The save keeps the EXIF values it can write and no half-moved note.
    const shared_ptr<MetaData> reread = savedAndRead(plane, metadata);
    const MetaDataSection::Ptr& written = reread->GetSection("/EXIF");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->GetValue("ExposureProgram").toUInt(), 2u);
    EXPECT_FALSE(written->IsExistValue("MakerNote"));
    EXPECT_FALSE(lostBySaving(plane, reread).testFlag(LostMakerNote));
}

// A scan with a long typed description or comment: one Exif segment cannot
// hold the block, so the longest values stay out and are named, and the
// camera, the dates and the exposure are written.
TEST(JpegWriter, ExifTooLongForTheSegmentLosesOnlyItsLargestValues)
{
    const QByteArray comment = QByteArray("ASCII\0\0\0", 8) + QByteArray(70000, 'c');
    const struct
    {
        const char* name;
        int description;   // bytes of ImageDescription, 0 for none
        int commentLength; // bytes of UserComment text, 0 for none
        bool note;         // a maker note that points within itself
        QStringList gone;
        QStringList kept;
    } cases[] = {
        {"a 70 KB description", 70000, 0, false, {"IFD0:ImageDescription"}, {}},
        {"a 70 KB comment beside a maker note", 0, 70000, true, {"ExifIFD:UserComment"}, {"Nikon:Quality"}},
        {"two values, the larger goes",
         30000,
         40000,
         false,
         {"ExifIFD:UserComment"},
         {"IFD0:ImageDescription"}},
    };
    const PixelPlane plane = makePlane(ColorSpaceRGB, 16, 16);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shared_ptr<MetaData> metadata = cameraMetadata();
        MetaDataSection* ifd0 = metadata.data()->rwGetSection("/TMP/IFD0").data();
        ifd0->SetValue("Make", QByteArray("Cam"));
        if (c.description) ifd0->SetValue("ImageDescription", QByteArray(c.description, 'd'));
        MetaDataSection* exif = metadata.data()->rwGetSection("/EXIF").data();
        exif->SetValue("ExposureTime", 0.004);
        exif->SetValue("FNumber", 5.6);
        if (c.commentLength) exif->SetValue("UserComment", comment.left(8 + c.commentLength));
        if (c.note) exif->SetValue("MakerNote", selfRelativeNote());
        metadata.data()->rwGetSection("/GPS").data()->SetValue("GPSAltitude", 35.0);

        const LostFeaturesFlags lost = lostBySaving(plane, metadata);
        EXPECT_TRUE(lost.testFlag(LostLongExifValues));
        EXPECT_FALSE(lost.testFlag(LostMakerNote));

        const Saved saved = save(plane, metadata);
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        for (const Segment& s : segments(saved.bytes))
            EXPECT_TRUE(s.marker != 0xE1 || s.payload.size() <= 65530);
        const QJsonObject tags = exiftool(saved.bytes);
        EXPECT_EQ(tags.value("IFD0:Make").toString(), QString("Cam"));
        EXPECT_EQ(tags.value("ExifIFD:DateTimeOriginal").toString(), QString("2021:05:04 10:11:12"));
        EXPECT_NEAR(tags.value("ExifIFD:ExposureTime").toDouble(), 0.004, 1e-9);
        EXPECT_NEAR(tags.value("ExifIFD:FNumber").toDouble(), 5.6, 1e-9);
        EXPECT_NEAR(tags.value("GPS:GPSAltitude").toDouble(), 35, 1e-9);
        for (const QString& tag : c.gone)
            EXPECT_FALSE(tags.contains(tag)) << tag.toStdString();
        for (const QString& tag : c.kept)
            EXPECT_TRUE(tags.contains(tag)) << tag.toStdString();
    }
}

// exiftool's value as text, numbers in their shortest form.
QString text(const QJsonValue& value)
{
    return value.isDouble() ? QString::number(value.toDouble(), 'g', 12) : value.toString();
}

// A camera file made by exiftool with the lens, serial-number, sensitivity
// and shooting-condition tags, a time offset, a page number and the related
// image's size in the interoperability directory: a save writes every one
// back, and the lost-data warning has nothing of them to name.
TEST(JpegWriter, StandardExifTagsTheSourceCarriesAreWritten)
{
    const struct
    {
        const char* tag;
        const char* assignment;
        const char* value;
    } tags[] = {
        {"ExifIFD:LensModel", "-LensModel=XF35mm F1.4 R", "XF35mm F1.4 R"},
        {"ExifIFD:LensInfo", "-LensInfo=35 35 1.4 1.4", "35 35 1.4 1.4"},
        {"ExifIFD:LensMake", "-LensMake=FUJIFILM", "FUJIFILM"},
        {"ExifIFD:LensSerialNumber", "-LensSerialNumber=54A12345", "54A12345"},
        {"ExifIFD:SerialNumber", "-SerialNumber=B98765432", "B98765432"},
        {"ExifIFD:OwnerName", "-OwnerName=A. Person", "A. Person"},
        {"ExifIFD:RecommendedExposureIndex", "-RecommendedExposureIndex=400", "400"},
        {"ExifIFD:SensitivityType", "-SensitivityType#=2", "2"},
        {"ExifIFD:CustomRendered", "-CustomRendered#=1", "1"},
        {"ExifIFD:ComponentsConfiguration", "-ComponentsConfiguration#=1 2 3 0", "1 2 3 0"},
        {"ExifIFD:CompressedBitsPerPixel", "-CompressedBitsPerPixel=4", "4"},
        {"ExifIFD:OffsetTimeOriginal", "-OffsetTimeOriginal=+02:00", "+02:00"},
        {"ExifIFD:AmbientTemperature", "-AmbientTemperature=21.5", "21.5"},
        {"ExifIFD:CameraElevationAngle", "-CameraElevationAngle=-12.5", "-12.5"},
        {"ExifIFD:Gamma", "-Gamma=2.2", "2.2"},
        {"IFD0:PageNumber", "-PageNumber=0 1", "0 1"},
        {"InteropIFD:RelatedImageWidth", "-RelatedImageWidth=640", "640"},
        {"InteropIFD:RelatedImageHeight", "-RelatedImageHeight=480", "480"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("camera.jpg");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(save(makePlane(ColorSpaceRGB, 16, 16), cameraMetadata()).bytes);
    }
    QStringList arguments{"-q", "-overwrite_original", "-ExifVersion=0232", "-InteropIndex=R98"};
    for (const auto& t : tags)
        arguments << t.assignment;
    QProcess tool;
    tool.start("exiftool", arguments << path);
    ASSERT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0)
        << tool.readAllStandardError().toStdString();
    QFile camera(path);
    ASSERT_TRUE(camera.open(QIODevice::ReadOnly));
    const QByteArray original = camera.readAll();
    const QJsonObject before = exiftool(original);
    for (const auto& t : tags)
        ASSERT_EQ(text(before.value(t.tag)), QString(t.value)) << "fixture: " << t.tag;

    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(loadJpeg(original, plane, metadata));
    EXPECT_FALSE(lostBySaving(plane, metadata).testFlag(LostExifTags));
    const Saved saved = save(plane, metadata);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    const QJsonObject after = exiftool(saved.bytes);
    for (const auto& t : tags)
        EXPECT_EQ(text(after.value(t.tag)), QString(t.value)) << t.tag;
    // The file declares the version that added the time offsets.
    EXPECT_EQ(after.value("ExifIFD:ExifVersion").toString(), QString("0231"));
    const QString validation =
        QString::fromUtf8(runTool("exiftool", {"-validate", "-warning", "-a"}, saved.bytes));
    EXPECT_FALSE(validation.contains("requires ExifVersion")) << validation.toStdString();
}

// What the writer has no row for is named, whichever directory it was read
// from; the tags that describe the stored image, which every save makes
// anew, and the maker note, named on its own, are not.
TEST(JpegWriter, TagsWithoutAWritableFormAreNamedAsLost)
{
    const struct
    {
        const char* name;
        const char* section;
        const char* key;
        bool lost;
    } cases[] = {
        {"a private EXIF tag", "/EXIF", "Unknown (50000)", true},
        {"a GPS tag of a later standard", "/GPS", "Unknown (32)", true},
        {"an unknown interoperability tag", "/EXIF/Interoperability", "Unknown (3)", true},
        {"a named first-directory tag without a row", "/TMP/IFD0", "PrintIM", true},
        {"a time offset read by number", "/EXIF", "Unknown (36881)", false},
        {"the lens", "/EXIF", "LensModel", false},
        {"a position", "/GPS", "GPSLatitude", false},
        {"the related image", "/EXIF/Interoperability", "RelatedImageWidth", false},
        {"the page number", "/TMP/IFD0", "PageNumber", false},
        {"the strips of the source", "/TMP/IFD0", "StripOffsets", false},
        {"a raw file's colour matrix", "/TMP/IFD0", "ColorMatrix1", false},
        {"the source's profile", "/EXIF", "InterColorProfile", false},
        {"padding", "/EXIF", "Unknown (59932)", false},
        {"a key no reader gives a tag", "/EXIF", "Key", false},
    };
    const PixelPlane plane = makePlane(ColorSpaceRGB, 16, 16);
    for (const auto& c : cases) {
        shared_ptr<MetaData> metadata(new MetaData);
        metadata.data()->rwGetSection("/EXIF").data()->SetValue("ExposureProgram", 2);
        metadata.data()->rwGetSection(c.section).data()->SetValue(c.key, 7);
        EXPECT_EQ(lostBySaving(plane, metadata).testFlag(LostExifTags), c.lost) << c.name;
    }
    // An IPTC envelope dataset is read without its value: it is not written
    // (an empty one would be invalid), so the warning names it.
    shared_ptr<MetaData> metadata(new MetaData);
    MetaDataSection* iptc = metadata.data()->rwGetSection("/IPTC").data();
    iptc->SetValue("Destination", QVariant());
    iptc->SetValue("Keywords", QStringLiteral("harbour"));
    EXPECT_TRUE(lostBySaving(plane, metadata).testFlag(LostExifTags));
    EXPECT_EQ(FileFormatJpeg().UnwrittenTagNames(metadata), QByteArrayList{"IPTC:Destination"});
}

// "A PNG with a Ukrainian title saved as JPEG": comments go out in UTF-8,
// as exiftool and the reader take them (Latin-1 bytes were read as "caf?",
// and a text beyond Latin-1 could not be written at all); only a text
// longer than a segment is left out, and named.
TEST(JpegWriter, CommentsAreWrittenInUtf8AndTooLongOnesNamedAsLost)
{
    const PixelPlane plane = makePlane(ColorSpaceRGB, 16, 16);
    shared_ptr<MetaData> metadata(new MetaData);
    MetaDataSection* text = metadata.data()->rwGetSection("/TEXT").data();
    text->SetValue("Comment", QString::fromUtf8("café"));
    text->SetValue("Title", QString::fromUtf8("Гавань на світанку"));
    EXPECT_FALSE(lostBySaving(plane, metadata).testFlag(LostComments));
    text->SetValue("Long", QString(70000, 'x'));
    EXPECT_TRUE(lostBySaving(plane, metadata).testFlag(LostComments));
    const Saved saved = save(plane, metadata);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    std::vector<QByteArray> comments;
    for (const Segment& s : segments(saved.bytes))
        if (s.marker == 0xFE) comments.push_back(s.payload);
    // Another format's keyed text keeps its keyword, which says what it is;
    // a comment stands as it is.
    EXPECT_EQ(comments, (std::vector<QByteArray>{QString::fromUtf8("café").toUtf8(),
                                                 QString::fromUtf8("Title: Гавань на світанку").toUtf8()}));
    text->SetValue("0", QString::fromUtf8("scanned"));
    const Saved numbered = save(plane, metadata);
    EXPECT_TRUE(numbered.bytes.contains(QByteArray("\xFF\xFE\x00\x09scanned", 11)));
}

// A packet as editors write it, with a title and a description.
QByteArray xmpPacket(const QByteArray& description)
{
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
           "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
           "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Harbour</rdf:li></rdf:Alt></dc:title>\n"
           "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
           description +
           "</rdf:li></rdf:Alt></dc:description>\n"
           "</rdf:Description></rdf:RDF></x:xmpmeta>\n" +
           QByteArray(2048, ' ') + "\n<?xpacket end=\"w\"?>";
}

// 150 KB of a family's notes, in words that a shifted or lost part would change.
QByteArray longDescription()
{
    QByteArray text;
    for (int i = 0; i < 10000; ++i)
        text += "note " + QByteArray::number(i) + " caf\xC3\xA9; ";
    return text;
}

shared_ptr<MetaData> withXmp(const QByteArray& packet)
{
    shared_ptr<MetaData> metadata = cameraMetadata();
    metadata.data()->rwGetSection("/XMP").data()->SetValue("XMP", packet);
    return metadata;
}

const QByteArray kStandardXmp("http://ns.adobe.com/xap/1.0/", 29);
const QByteArray kExtensionXmp("http://ns.adobe.com/xmp/extension/", 35);

// A packet four segments long goes out as a standard packet that names its
// extension and the extension's segments; exiftool joins them into the
// whole packet, as this reader does.
TEST(JpegWriter, LongXmpPacketIsWrittenAsExtendedXmp)
{
    const QByteArray description = longDescription();
    const PixelPlane plane = makePlane(ColorSpaceRGB, 16, 16);
    const shared_ptr<MetaData> metadata = withXmp(xmpPacket(description));
    EXPECT_FALSE(lostBySaving(plane, metadata).testFlag(LostXmp));
    QByteArray bytes;
    const shared_ptr<MetaData> reread = savedAndRead(plane, metadata, &bytes);

    int standard = 0;
    int extension = 0;
    for (const Segment& s : segments(bytes)) {
        if (s.marker != 0xE1) continue;
        EXPECT_LE(s.payload.size(), 65533);
        standard += s.payload.startsWith(kStandardXmp);
        extension += s.payload.startsWith(kExtensionXmp);
    }
    EXPECT_EQ(standard, 1);
    EXPECT_EQ(extension, 3);

    const QJsonObject tags =
        QJsonDocument::fromJson(runTool("exiftool", {"-j", "-G1", "-XMP:All", "-Warning"}, bytes))
            .array()
            .at(0)
            .toObject();
    EXPECT_EQ(tags.value("XMP-dc:Title").toString(), QString("Harbour"));
    EXPECT_TRUE(tags.value("XMP-dc:Description").toString() == QString::fromUtf8(description));
    EXPECT_FALSE(tags.contains("ExifTool:Warning"))
        << tags.value("ExifTool:Warning").toString().toStdString();

    ASSERT_TRUE(reread->GetSection("/XMP"));
    const QByteArray packet = reread->GetSection("/XMP")->GetValue("XMP").toByteArray();
    EXPECT_TRUE(packet.contains(description));
    EXPECT_TRUE(packet.contains("Harbour"));
    EXPECT_FALSE(packet.contains("HasExtendedXMP"));
}

// The bytes without the last segment whose payload starts with the prefix.
QByteArray withoutLastSegment(const QByteArray& jpeg, const QByteArray& prefix)
{
    int at = 2;
    int found = -1;
    int foundLength = 0;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF && uchar(jpeg[at + 1]) != 0xDA) {
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        if (jpeg.mid(at + 4, prefix.size()) == prefix) {
            found = at;
            foundLength = length;
        }
        at += 2 + length;
    }
    return found < 0 ? jpeg : jpeg.left(found) + jpeg.mid(found + 2 + foundLength);
}

// A camera file to which exiftool gave the long description and a title:
// it splits the packet on its own.
QByteArray exiftoolExtendedXmp()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.jpg");
    const QString notes = dir.filePath("notes.txt");
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(save(makePlane(ColorSpaceRGB, 16, 16), cameraMetadata()).bytes);
        QFile text(notes);
        EXPECT_TRUE(text.open(QIODevice::WriteOnly));
        text.write(longDescription());
    }
    QProcess tool;
    tool.start("exiftool",
               {"-q", "-overwrite_original", "-XMP-dc:Description<=" + notes, "-XMP-dc:Title=Harbour", path});
    EXPECT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0)
        << tool.readAllStandardError().toStdString();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// exiftool splits a long packet on its own; the reader joins its parts, and
// with a part missing keeps the standard packet as it stands.
TEST(JpegWriter, ExtendedXmpOfAnotherWriterIsJoinedOnReading)
{
    const QByteArray bytes = exiftoolExtendedXmp();
    int extension = 0;
    for (const Segment& s : segments(bytes))
        extension += s.marker == 0xE1 && s.payload.startsWith(kExtensionXmp);
    ASSERT_GE(extension, 2) << "the fixture needs an extension";

    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(loadJpeg(bytes, plane, metadata));
    const QByteArray joined = metadata->GetSection("/XMP")->GetValue("XMP").toByteArray();
    EXPECT_TRUE(joined.contains(longDescription()));
    EXPECT_TRUE(joined.contains("Harbour"));
    EXPECT_FALSE(joined.contains("HasExtendedXMP"));

    shared_ptr<MetaData> cut(new MetaData);
    ASSERT_TRUE(loadJpeg(withoutLastSegment(bytes, kExtensionXmp), plane, cut));
    const QByteArray standard = cut->GetSection("/XMP")->GetValue("XMP").toByteArray();
    EXPECT_TRUE(standard.contains("Harbour"));
    EXPECT_TRUE(standard.contains("HasExtendedXMP"));
    EXPECT_FALSE(standard.contains("note 0 "));
}

// The parts of an extension that came cannot be joined without the one
// missing: the save names the packet's loss and writes the standard packet
// without the note of an extension it no longer has.
TEST(JpegWriter, ExtendedXmpMissingAPartIsNamedAsLostAndItsNoteGoes)
{
    const QByteArray cut = withoutLastSegment(exiftoolExtendedXmp(), kExtensionXmp);
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(loadJpeg(cut, plane, metadata));
    EXPECT_TRUE(lostBySaving(plane, metadata).testFlag(LostXmp));
    const Saved saved = save(plane, metadata);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    const QJsonObject tags =
        QJsonDocument::fromJson(runTool("exiftool", {"-j", "-G1", "-XMP:All", "-Warning"}, saved.bytes))
            .array()
            .at(0)
            .toObject();
    EXPECT_EQ(tags.value("XMP-dc:Title").toString(), QString("Harbour"));
    EXPECT_FALSE(tags.contains("XMP-xmpNote:HasExtendedXMP")) << QJsonDocument(tags).toJson().toStdString();
    EXPECT_FALSE(tags.contains("ExifTool:Warning"))
        << tags.value("ExifTool:Warning").toString().toStdString();

    // A whole extension is joined, and nothing of it is lost.
    shared_ptr<MetaData> whole(new MetaData);
    ASSERT_TRUE(loadJpeg(exiftoolExtendedXmp(), plane, whole));
    EXPECT_FALSE(lostBySaving(plane, whole).testFlag(LostXmp));
}

// Some writers add a standard packet of their own beside the one a file
// had: the two read as one, the later one's values standing where both give
// one, and the save writes them all.
TEST(JpegWriter, TwoStandardXmpSegmentsAreCombined)
{
    const QByteArray first = xmpPacket("the family at the harbour");
    const QByteArray second =
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"3\">"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Port</rdf:li></rdf:Alt></dc:title>"
        "</rdf:Description></rdf:RDF></x:xmpmeta>";
    const QByteArray source =
        withSegments(encode(16, 16, 3, JCS_RGB, pattern(16, 16, 3)),
                     segment(0xE1, kStandardXmp + first) + segment(0xE1, kStandardXmp + second));
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(loadJpeg(source, plane, metadata));
    EXPECT_FALSE(lostBySaving(plane, metadata).testFlag(LostXmp));
    QByteArray bytes;
    savedAndRead(plane, metadata, &bytes);
    int standard = 0;
    for (const Segment& s : segments(bytes))
        standard += s.marker == 0xE1 && s.payload.startsWith(kStandardXmp);
    EXPECT_EQ(standard, 1);
    const QJsonObject tags = exiftool(bytes);
    EXPECT_EQ(tags.value("XMP-dc:Title").toString(), QString("Port"));
    EXPECT_EQ(tags.value("XMP-dc:Description").toString(), QString("the family at the harbour"));
    EXPECT_EQ(tags.value("XMP-xmp:Rating").toInt(), 3);
}

// A long packet that is no RDF/XML cannot be split: it is named as lost, and
// the save writes the rest of the metadata without it.
TEST(JpegWriter, LongXmpPacketThatCannotBeSplitIsNamedAsLost)
{
    const PixelPlane plane = makePlane(ColorSpaceRGB, 16, 16);
    const struct
    {
        const char* name;
        QByteArray packet;
        bool lost;
    } cases[] = {
        {"one segment long", xmpPacket("short"), false},
        {"longer, well-formed", xmpPacket(longDescription()), false},
        {"longer, no XML", longDescription(), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lostBySaving(plane, withXmp(c.packet)).testFlag(LostXmp), c.lost) << c.name;

    QByteArray bytes;
    const shared_ptr<MetaData> reread = savedAndRead(plane, withXmp(longDescription()), &bytes);
    for (const Segment& s : segments(bytes))
        EXPECT_FALSE(s.marker == 0xE1 && s.payload.startsWith(kStandardXmp));
    EXPECT_TRUE(reread->GetSection("/IPTC"));
}

TEST(JpegWriter, ColorSpaceTagFollowsProfileDescription)
{
    PixelPlane plane = makePlane(ColorSpaceRGB);
    plane.setProfile(CMM::cProfile::Create_sRGB());
    EXPECT_EQ(1, exiftool(save(plane, cameraMetadata()).bytes).value("ExifIFD:ColorSpace").toInt());
    SmartPtr<CMM::cProfile> other(new CMM::cProfile);
    ASSERT_TRUE(other->Load(QString("/usr/share/color/icc/colord/Rec709.icc")));
    plane.setProfile(other);
    EXPECT_EQ(65535, exiftool(save(plane, cameraMetadata()).bytes).value("ExifIFD:ColorSpace").toInt());
    EXPECT_EQ(65535, exiftool(save(makePlane(ColorSpaceGray), cameraMetadata()).bytes)
                         .value("ExifIFD:ColorSpace")
                         .toInt());
}

QByteArray readIcc(const QByteArray& jpeg)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()), jpeg.size());
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    JOCTET* data = nullptr;
    unsigned length = 0;
    QByteArray bytes;
    if (jpeg_read_icc_profile(&info, &data, &length))
        bytes = QByteArray(reinterpret_cast<char*>(data), int(length));
    std::free(data);
    jpeg_destroy_decompress(&info);
    return bytes;
}

// The plane's profile when used, else the colour space's default.
TEST(JpegWriter, ProfileByteForByteElseDefault)
{
    PixelPlane plane = makePlane(ColorSpaceRGB);
    SmartPtr<CMM::cProfile> other(new CMM::cProfile);
    ASSERT_TRUE(other->Load(QString("/usr/share/color/icc/colord/Rec709.icc")));
    plane.setProfile(other);
    QByteArray expected;
    QBuffer buffer(&expected);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(other->Save(buffer));
    EXPECT_TRUE(readIcc(save(plane, cameraMetadata()).bytes) == expected);

    QByteArray standard;
    QBuffer standardBuffer(&standard);
    standardBuffer.open(QIODevice::WriteOnly);
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    ASSERT_TRUE(registry->Get(registry->ProfileName(ColorSpaceRGB))->Save(standardBuffer));
    EXPECT_TRUE(readIcc(save(plane, cameraMetadata(), /*used=*/0x8).bytes) == standard);
}

std::vector<std::pair<int, int>> iccChunks(const QByteArray& jpeg)
{
    std::vector<std::pair<int, int>> chunks; // sequence, count
    for (const Segment& s : segments(jpeg))
        if (s.marker == 0xE2) chunks.push_back({uchar(s.payload[12]), uchar(s.payload[13])});
    return chunks;
}

QByteArray writeRaw(const std::function<void(JpegFileStruct&)>& markers)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    JpegFileStruct jpeg(&buffer);
    jpeg.compressInfo->image_width = 8;
    jpeg.compressInfo->image_height = 8;
    jpeg.compressInfo->input_components = 1;
    jpeg.compressInfo->in_color_space = JCS_GRAYSCALE;
    jpeg.SetDefaults();
    jpeg.StartCompress(TRUE);
    markers(jpeg);
    unsigned char row[8] = {};
    unsigned char* pointer = row;
    while (jpeg.compressInfo->next_scanline < 8)
        jpeg.WriteScanlines(&pointer, 1);
    jpeg.FinishCompress();
    return out;
}

TEST(JpegWriter, IccChunkBoundary)
{
    for (auto [length, chunks] :
         {std::pair<int, std::vector<std::pair<int, int>>>{65519, {{1, 1}}}, {65520, {{1, 2}, {2, 2}}}}) {
        QByteArray profile(length, '\0');
        for (int i = 0; i < length; ++i)
            profile[i] = char(i * 7);
        // A structured binding is not captured by a lambda before C++20.
        const unsigned size = unsigned(length);
        const QByteArray jpeg = writeRaw([&](JpegFileStruct& j) {
            j.WriteProfile(reinterpret_cast<const unsigned char*>(profile.constData()), size);
        });
        EXPECT_EQ(chunks, iccChunks(jpeg)) << length;
        EXPECT_TRUE(readIcc(jpeg) == profile) << length;
    }
}

// The Exif block is written up to 65,530 bytes and left out beyond.
TEST(JpegWriter, ExifSizeLimit)
{
    auto exifWith = [](int textLength) {
        PContainerNode ifd0("IFD0");
        ifd0.AddNode(PDataNode("ImageDescription", QByteArray(textLength, 'd')));
        return writeRaw([&](JpegFileStruct& j) { j.WriteExif(ifd0); });
    };
    auto exifPayload = [](const QByteArray& jpeg) {
        for (const Segment& s : segments(jpeg))
            if (s.marker == 0xE1) return s.payload.size();
        return 0;
    };
    const int small = exifPayload(exifWith(100));
    ASSERT_GT(small, 100);
    const int overhead = small - 100;
    EXPECT_EQ(65530, exifPayload(exifWith(65530 - overhead)));
    EXPECT_EQ(0, exifPayload(exifWith(65531 - overhead)));
}

TEST(JpegWriter, OddIptcPaddedWithLengthUnpadded)
{
    for (const QString& city : {QString("Port"), QString("Ports")}) {
        shared_ptr<MetaData> metadata(new MetaData);
        metadata.data()->rwGetSection("/IPTC").data()->SetValue("City", city);
        const QByteArray jpeg = writeRaw([&](JpegFileStruct& j) { j.WriteIPTC(metadata); });
        QByteArray payload;
        for (const Segment& s : segments(jpeg))
            if (s.marker == 0xED) payload = s.payload;
        ASSERT_TRUE(payload.startsWith(QByteArray("Photoshop 3.0\0008BIM\x04\x04\0\0", 22)));
        const int n = qFromBigEndian<qint32>(payload.constData() + 22);
        // The records' digest follows them: their MD5, over the unpadded records.
        ASSERT_EQ(26 + n + (n % 2) + 28, payload.size());
        EXPECT_EQ(QByteArray("8BIM\x04\x25\0\0\0\0\0\x10", 12), payload.mid(26 + n + (n % 2), 12));
        EXPECT_EQ(QCryptographicHash::hash(payload.mid(26, n), QCryptographicHash::Md5), payload.right(16));
    }
    shared_ptr<MetaData> empty(new MetaData);
    const QByteArray jpeg = writeRaw([&](JpegFileStruct& j) { j.WriteIPTC(empty); });
    EXPECT_EQ(std::vector<int>{0xE0}, markerOrder(jpeg));
}

// 1,500 keywords of a photo manager's list: about 76 KB of IPTC, more than
// one APP13 segment holds.
QStringList manyKeywords()
{
    QStringList keywords;
    for (int i = 0; i < 1500; ++i)
        keywords
            << QString("keyword %1 of the long list of the harbour photograph").arg(i, 4, 10, QChar('0'));
    return keywords;
}

QStringList readKeywords(const shared_ptr<MetaData>& metadata)
{
    const MetaDataSection::Ptr& iptc = metadata->GetSection("/IPTC");
    return iptc ? iptc->GetValue("Keywords").toStringList() : QStringList();
}

QStringList exiftoolKeywords(const QByteArray& jpeg)
{
    QStringList keywords;
    for (const QJsonValue& keyword : exiftool(jpeg).value("IPTC:Keywords").toArray())
        keywords << keyword.toString();
    return keywords;
}

// A block too long for one segment goes out in as many as it needs, each
// headed by the identifier, and comes back whole from them; exiftool splits
// such a block the same way, and its files read whole too.
TEST(JpegWriter, IptcLongerThanOneSegmentIsSplitAndJoined)
{
    const PixelPlane plane = makePlane(ColorSpaceRGB, 16, 16);
    shared_ptr<MetaData> metadata = cameraMetadata();
    metadata.data()->rwGetSection("/IPTC").data()->SetValue("Keywords", QVariant(manyKeywords()).toList());
    const Saved saved = save(plane, metadata);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    int blocks = 0;
    for (const Segment& s : segments(saved.bytes)) {
        if (s.marker != 0xED) continue;
        ++blocks;
        EXPECT_TRUE(s.payload.startsWith(QByteArray("Photoshop 3.0\0", 14)));
    }
    EXPECT_EQ(blocks, 2);
    EXPECT_TRUE(exiftoolKeywords(saved.bytes) == manyKeywords());
    const QString validation =
        QString::fromUtf8(runTool("exiftool", {"-validate", "-warning", "-a"}, saved.bytes));
    EXPECT_FALSE(validation.contains("IPTC") || validation.contains("Photoshop")) << validation.toStdString();
    PixelPlane again;
    shared_ptr<MetaData> reread(new MetaData);
    ASSERT_TRUE(loadJpeg(saved.bytes, again, reread));
    EXPECT_EQ(readKeywords(reread).size(), 1500);
    EXPECT_TRUE(readKeywords(reread) == manyKeywords());

    QTemporaryDir dir;
    const QString path = dir.filePath("keywords.jpg");
    const QString arguments = dir.filePath("keywords.args");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(save(plane, shared_ptr<MetaData>()).bytes);
        QFile list(arguments);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        for (const QString& keyword : manyKeywords())
            list.write(("-Keywords+=" + keyword + "\n").toUtf8());
    }
    QProcess tool;
    tool.start("exiftool", {"-q", "-overwrite_original", "-@", arguments, path});
    ASSERT_TRUE(tool.waitForFinished(60000) && tool.exitCode() == 0)
        << tool.readAllStandardError().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray theirs = file.readAll();
    int theirBlocks = 0;
    for (const Segment& s : segments(theirs))
        theirBlocks += s.marker == 0xED;
    ASSERT_GE(theirBlocks, 2) << "the fixture needs a block over two segments";
    shared_ptr<MetaData> read(new MetaData);
    ASSERT_TRUE(loadJpeg(theirs, again, read));
    EXPECT_EQ(readKeywords(read).size(), 1500);
    EXPECT_TRUE(readKeywords(read) == manyKeywords());
    const Saved resaved = save(again, read);
    ASSERT_TRUE(resaved.ok) << resaved.error.toStdString();
    EXPECT_TRUE(exiftoolKeywords(resaved.bytes) == manyKeywords());
}

// A device that takes only part of each write: the save fails with "Write
// error!" instead of reporting success over a short file.
class ShortDevice : public QBuffer
{
public:
    qint64 writeData(const char* data, qint64 size) override
    {
        return QBuffer::writeData(data, std::min<qint64>(size, 100));
    }
};

TEST(JpegWriter, FailedWritesAndCancel)
{
    FileFormatJpeg format;
    const PixelPlane plane = makePlane(ColorSpaceRGB, 300, 200);
    FileFormatBase::OptionsPtr options = format.CreateNativeSaveOptions(
        ColorSpaceRGB, ChannelTypeUInt8, SizeT<int>(300, 200), BaseCapsFlags(0xD), LostFeaturesFlags());
    ShortDevice device;
    device.open(QIODevice::WriteOnly);
    options->SetTargetDevice(&device);
    options->SetPlane(plane);
    EXPECT_FALSE(format.Save(options, nullptr));
    EXPECT_EQ(QString("Write error!"), format.LastError());

    ProgressData progress;
    progress.stop = true;
    const Saved cancelled = save(plane, shared_ptr<MetaData>(), 0xC, 90, &progress);
    EXPECT_FALSE(cancelled.ok);
    EXPECT_EQ(QString("Canceled by user"), cancelled.error);
}

} // namespace
