// The MOS structure on packet lists, XMP packets and small MOS files made
// here: record kinds, nested names, value types, the byte order of the
// magic, damaged lists, the EXIF elements of the XMP packet, and the
// metadata pass over the back's profiles.
#include "formats/rawfronts/tests/OpenedStruct.h"
#include "formats/rawfronts/tests/TiffRawWriter.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "formats/rawfronts/CameraMatrices.h"
#include "formats/rawfronts/MosFileStruct.h"
#include "formats/rawfronts/RawFormats.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::DataStorage;

namespace {

QByteArray word(quint32 v, bool big)
{
    uchar b[4];
    if (big)
        qToBigEndian<quint32>(v, b);
    else
        qToLittleEndian<quint32>(v, b);
    return QByteArray(reinterpret_cast<const char*>(b), 4);
}

QByteArray half(quint32 v, bool big)
{
    return big ? word(v, true).right(2) : word(v, false).left(2);
}

QByteArray packet(const QByteArray& name, const QByteArray& data, bool big = true)
{
    return word(MosFileStruct::PacketMagic, big) + word(0, big) + name.leftJustified(40, '\0', true) +
           word(quint32(data.size()), big) + data;
}

// A structure over a header of the byte order followed by the list at 8.
struct Listed
{
    Listed(const QByteArray& list, bool big = true, unsigned length = 0)
        : bytes(QByteArray(big ? "MM\0*" : "II*\0", 4) + word(8, big) + list)
    {
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        file.reset(new MosFileStruct(&buffer));
        file->ReadMakerNote(root, 8, length ? length : unsigned(list.size()));
    }
    PContainerNode Note() const { return root.FindContainer("TMP/MakerNote"); }

    QByteArray bytes;
    QBuffer buffer;
    std::unique_ptr<MosFileStruct> file;
    PContainerNode root;
};

QList<QVariant> valuesOf(const PDataNode& node)
{
    return node.isEmpty() ? QList<QVariant>() : node->values;
}

TEST(MosLeaf, TopLevelRecordKinds)
{
    const QByteArray list =
        packet("Rows_data", word(7, true) + word(99, true)) + packet("CaptProf_info", "1\n-2\nx\n") +
        packet("Raw_plane", QByteArray(10, 'p')) + packet("JPEG_preview_data", "\xFF\xD8 jpeg") +
        packet("CameraObj", packet("CameraObj_camera_type", "Aptus") + packet("plain", "0.5\n1.25"));
    Listed l(list);
    EXPECT_EQ(l.buffer.pos(), 0) << "the position is kept";
    const PContainerNode note = l.Note();
    ASSERT_TRUE(bool(note));
    // Rows_data of size 8: its first word, and the next record is still read.
    EXPECT_EQ(valuesOf(note.GetDataNode("Rows_data")), QList<QVariant>{QVariant(uint(7))});
    EXPECT_EQ(valuesOf(note.GetDataNode("CaptProf_info")),
              (QList<QVariant>{QVariant(1), QVariant(-2), QVariant(0), QVariant(0)}));
    const PDataNode plane = note.GetDataNode("Raw_plane");
    EXPECT_EQ(plane.GetAttribute("Length").toUInt(), 10u);
    EXPECT_EQ(l.bytes.mid(int(plane.GetAttribute("Offset").toUInt()), 10), QByteArray(10, 'p'));
    EXPECT_EQ(note.GetDataNode("JPEG_preview_data").GetValue(0).toByteArray(), QByteArray("\xFF\xD8 jpeg"));
    // Nested names lose their prefix up to the first '_'; one without stays whole.
    const PContainerNode camera = note.GetSubContainer("CameraObj");
    ASSERT_TRUE(bool(camera));
    EXPECT_EQ(camera.GetDataNode("camera_type").GetValue(0).toByteArray(), QByteArray("Aptus"));
    const QList<QVariant> plain = valuesOf(camera.GetDataNode("plain"));
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(plain[0].userType(), int(QMetaType::Float));
    EXPECT_FLOAT_EQ(plain[1].toFloat(), 1.25f);
}

TEST(MosLeaf, NestedValueTypes)
{
    struct Case
    {
        QByteArray data;
        QList<QVariant> values;
    } const cases[] = {
        {"1\n0\n0\n1\n", {1, 0, 0, 1, 0}}, // the empty piece after the last '\n' too
        {"2e-3", {0}},                     // not text, no '.', not an integer
        {"n/a", {QByteArray("n/a")}},
        {"1.5E3", {QByteArray("1.5E3")}}, // a capital E is a letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        Listed l(packet("Obj", packet("Obj_value", c.data)));
        EXPECT_EQ(valuesOf(l.Note().GetSubContainer("Obj").GetDataNode("value")), c.values);
    }
}

TEST(MosLeaf, MagicByteOrderAndDamagedLists)
{
    // "PKTS" bytes in a little-endian file match nothing.
    Listed ii(packet("Rows_data", word(3, true)), /*big=*/false);
    EXPECT_TRUE(ii.Note().GetDataNode("Rows_data").isEmpty());
    Listed iiRight(packet("Rows_data", word(3, false), /*big=*/false), /*big=*/false);
    EXPECT_EQ(iiRight.Note().GetDataNode("Rows_data").GetValue(0).toUInt(), 3u);

    // A size beyond the file ends the list before anything is read.
    QByteArray huge = packet("first_info", "5") + packet("Big", "x");
    huge.replace(huge.size() - 5, 4, word(0x7FFFFFF0, true));
    Listed big(huge);
    EXPECT_EQ(big.Note().GetDataNode("first_info").GetValue(0).toInt(), 5);
    EXPECT_TRUE(big.Note().GetDataNode("Big").isEmpty());

    // A length ending inside the first record: that record only.
    Listed shortLength(packet("a_info", "1") + packet("b_info", "2"), true, 10);
    EXPECT_FALSE(shortLength.Note().GetDataNode("a_info").isEmpty());
    EXPECT_TRUE(shortLength.Note().GetDataNode("b_info").isEmpty());

    // A list cut inside a header keeps what came before; the position is kept.
    const QByteArray whole = packet("a_info", "1") + packet("b_info", "2");
    Listed cut(whole.left(whole.size() - 30), true, unsigned(whole.size()));
    EXPECT_FALSE(cut.Note().GetDataNode("a_info").isEmpty());
    EXPECT_EQ(cut.buffer.pos(), 0);

    // Nesting deeper than the limit is not entered, and does not recurse away.
    QByteArray nested = packet("leaf_v", "1");
    for (int i = 0; i < 200; ++i)
        nested = packet("n_n", nested);
    Listed deep(nested);
    EXPECT_TRUE(bool(deep.Note().GetSubContainer("n_n")));
}

// A nested list "Obj" of one record, then "After_info" at the top level;
// the record's size field says declared. A record lies inside its list: one
// that ends with its list reads whole, one that declares a byte more or the
// rest of the file is cut at its list's end (and ends the list), so the
// bytes after the list are read once, by the list's next sibling. The same
// for a record that is itself a list.
TEST(MosLeaf, NestedRecordsLieInsideTheirList)
{
    const QByteArray lines = "1\n1\n1\n1\n";
    const QByteArray after = packet("After_info", "7");
    const QByteArray sub = packet("Obj_sub", packet("Sub_v", "5"));
    const qint64 rest = qint64(lines.size() + after.size());
    for (const qint64 declared : {qint64(lines.size()), qint64(lines.size()) + 1, rest}) {
        SCOPED_TRACE(declared);
        QByteArray record = packet("Obj_lines", lines);
        record.replace(48, 4, word(quint32(declared), true));
        Listed l(packet("Obj", record) + after);
        const PContainerNode obj = l.Note().GetSubContainer("Obj");
        ASSERT_TRUE(bool(obj));
        EXPECT_EQ(valuesOf(obj.GetDataNode("lines")), (QList<QVariant>{1, 1, 1, 1, 0}));
        EXPECT_EQ(valuesOf(l.Note().GetDataNode("After_info")), QList<QVariant>{7});

        QByteArray list = sub;
        list.replace(48, 4, word(quint32(declared - lines.size() + sub.size() - 52), true));
        Listed nested(packet("Obj", list) + after);
        const PContainerNode inner = nested.Note().FindContainer("Obj/sub");
        ASSERT_TRUE(bool(inner));
        EXPECT_EQ(inner->dataNodes.size(), 1u);
        EXPECT_EQ(valuesOf(inner.GetDataNode("v")), QList<QVariant>{5});
        EXPECT_EQ(valuesOf(nested.Note().GetDataNode("After_info")), QList<QVariant>{7});
    }
}

TEST(MosLeaf, ExifValuesOfTheXmpPacket)
{
    const QByteArray xmp = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description xmlns:exif="http://ns.adobe.com/exif/1.0/" exif:Flash="1">
   <exif:ExposureTime>1/125</exif:ExposureTime>
   <exif:FNumber>56/10</exif:FNumber>
   <exif:FocalLength>5.6</exif:FocalLength>
   <exif:ISOSpeedRatings><rdf:Seq><rdf:li>100</rdf:li></rdf:Seq></exif:ISOSpeedRatings>
   <exif:Model> Aptus 75 </exif:Model>
   <exif:DateTimeOriginal>2012-05-04T10:20:30</exif:DateTimeOriginal>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>)";
    QByteArray header("MM\0*\0\0\0\x08", 8);
    QBuffer buffer(&header);
    buffer.open(QIODevice::ReadOnly);
    MosFileStruct file(&buffer);
    PContainerNode root;
    PContainerNode tmp("TMP");
    PContainerNode ifd0("IFD0");
    ifd0.AddNode(PDataNode("XMLPacket", xmp));
    tmp.AddNode(ifd0);
    root.AddNode(tmp);
    file.ReadExif(root);
    const PContainerNode exif = root.GetSubContainer("EXIF");
    ASSERT_TRUE(bool(exif));
    EXPECT_FLOAT_EQ(exif.GetDataNode("ExposureTime").GetValue(0).toFloat(), 0.008f);
    EXPECT_EQ(exif.GetDataNode("ExposureTime").GetValue(0).userType(), int(QMetaType::Float));
    EXPECT_FLOAT_EQ(exif.GetDataNode("FNumber").GetValue(0).toFloat(), 5.6f);
    EXPECT_EQ(exif.GetDataNode("FocalLength").GetValue(0), QVariant(0)); // a decimal without '/'
    EXPECT_EQ(exif.GetDataNode("ISOSpeedRatings").GetValue(0), QVariant(100));
    EXPECT_EQ(exif.GetDataNode("Model").GetValue(0), QVariant(QString("Aptus 75")));
    EXPECT_EQ(exif.GetDataNode("DateTimeOriginal").GetValue(0).toDateTime(),
              QDateTime(QDate(2012, 5, 4), QTime(10, 20, 30)));
    // Values held only as attributes add nothing.
    EXPECT_TRUE(exif.GetDataNode("Flash").isEmpty());
}

TEST(MosLeaf, ConstructorRefusesNullDevice)
{
    try {
        MosFileStruct file(nullptr);
        ADD_FAILURE() << "null device accepted";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Message(), "Can not create MosFileStruct!");
    }
}

// What a MOS test file's maker note says of the back.
struct Back
{
    QByteArray mosaic;      // mosaic_pattern lines, none when empty
    QByteArray rawRotation; // raw_data_rotation, none when empty
    QByteArray angle;       // rotation_angle, none when empty
    QByteArray neutrals;    // neutrals lines, none when empty
    QByteArray tones;       // tones lines, none when empty
    QByteArray serial = "ABCDEFG";
    uint32_t rowsData = 0;
    bool profile = true;
    int height = 6;     // 8 columns of 16-bit samples, row y all 0x1000 + y
    QByteArray preview; // JPEG_preview_data, none when empty
};

// A MOS file: IFD0 with the sizes, a tile offset, the maker note and an XMP
// packet; 8 x 6 samples of 16 bits.
QByteArray mosFile(const Back& back, bool big = true)
{
    using RawTestFiles::Entry;
    QByteArray capture = packet("CaptProf_serial_number", back.serial, big);
    if (!back.mosaic.isEmpty()) capture += packet("CaptProf_mosaic_pattern", back.mosaic, big);
    if (!back.rawRotation.isEmpty()) capture += packet("CaptProf_raw_data_rotation", back.rawRotation, big);
    QByteArray setup;
    if (!back.neutrals.isEmpty())
        setup += packet("ShootObj_neutals", packet("NeutObj_neutrals", back.neutrals, big), big);
    if (!back.tones.isEmpty())
        setup += packet("ShootObj_tone_curve", packet("ToneObj_tones", back.tones, big), big);
    QByteArray image = packet("ImgProf_shoot_setup", packet("ShootObj_capture_setup", setup, big), big);
    if (!back.angle.isEmpty()) image += packet("ImgProf_rotation_angle", back.angle, big);
    QByteArray note = packet("Rows_data", word(back.rowsData, big), big);
    if (!back.preview.isEmpty()) note += packet("JPEG_preview_data", back.preview, big);
    if (back.profile)
        note += packet("camera_profile",
                       packet("CamProf_capture_profile", capture, big) +
                           packet("CamProf_image_profile", image, big),
                       big);
    RawTestFiles::TiffRawWriter tiff(big);
    QByteArray samples;
    for (int y = 0; y < back.height; ++y)
        for (int x = 0; x < 8; ++x)
            samples += half(0x1000u + uint32_t(y), big);
    const uint32_t data = tiff.Append(samples);
    const uint32_t noteAt = tiff.Append(note);
    const QByteArray xmp =
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
        "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
        "xmlns:exif='http://ns.adobe.com/exif/1.0/'><exif:ExposureTime>1/60</exif:ExposureTime>"
        "<exif:ISOSpeedRatings><rdf:Seq><rdf:li>50</rdf:li></rdf:Seq></exif:ISOSpeedRatings>"
        "</rdf:Description></rdf:RDF></x:xmpmeta>";
    return tiff.Finish({Entry::Long(256, {8}), Entry::Long(257, {uint32_t(back.height)}),
                        Entry::Short(258, {16}), Entry::Short(259, {1}), Entry::Long(324, {data}),
                        Entry::Bytes(700, xmp), Entry::Block(34310, 7, uint32_t(note.size()), noteAt)});
}

using MosOpened = RawTestFiles::OpenedStruct<MosFileStruct>;

TEST(MosMetadata, ProfilesGiveThePatternAndOrientation)
{
    struct Case
    {
        const char* name;
        Back back;
        QByteArray cell; // the first 2 x 2 codes
        int orientation;
    } const cases[] = {
        {"no camera profile",
         [] {
             Back b;
             b.profile = false;
             return b;
         }(),
         QByteArray("\0\1\1\2", 4), 1},
        {"raw rotation 90",
         [] {
             Back b;
             b.rawRotation = "90";
             b.angle = "180";
             return b;
         }(),
         QByteArray("\1\0\2\1", 4), 6},
        {"index 3, raw rotation 270",
         [] {
             Back b;
             b.mosaic = "0\n0\n1\n0";
             b.rawRotation = "270";
             return b;
         }(),
         QByteArray("\2\1\1\0", 4), 1},
        {"angle 0, raw rotation 90",
         [] {
             Back b;
             b.rawRotation = "90";
             b.angle = "0";
             return b;
         }(),
         QByteArray("\1\0\2\1", 4), 1},
        {"angle 180",
         [] {
             Back b;
             b.angle = "180";
             return b;
         }(),
         QByteArray("\0\1\1\2", 4), 3},
        {"angle 270",
         [] {
             Back b;
             b.angle = "270";
             return b;
         }(),
         QByteArray("\0\1\1\2", 4), 8},
        {"pattern past the table",
         [] {
             Back b;
             b.mosaic = "0\n0\n0\n0\n0\n0\n0\n1";
             b.rawRotation = "720";
             return b;
         }(),
         QByteArray("\0\1\1\2", 4), 1},
    };
    for (bool big : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (big ? " MM" : " II"));
            MosOpened o(mosFile(c.back, big));
            ASSERT_TRUE(o.file->ReadMetaData(o.root));
            EXPECT_EQ(o.file->cfaPattern.left(4), c.cell);
            EXPECT_EQ(o.file->orientation, c.orientation);
            EXPECT_EQ(o.file->make, "Leaf");
            EXPECT_EQ(o.file->visibleWidth, 8u);
            EXPECT_EQ(o.file->whiteLevel, 65535);
            EXPECT_EQ(o.file->iso, 50u);
            EXPECT_NEAR(o.file->exposureTime, 1.0f / 60, 1e-6);
            EXPECT_EQ(o.file->modelId, c.back.profile ? CameraBytesKey("ABCDE") : 0u);
            QByteArray firstRow;
            for (int x = 0; x < 8; ++x)
                firstRow += half(0x1000, big);
            EXPECT_EQ(o.buffer.pos(), o.bytes.indexOf(firstRow));
        }
}

TEST(MosMetadata, NeutralsTonesAndRefusedShifts)
{
    {
        Back b;
        b.neutrals = "1000\n500\n800\n400";
        b.tones = "0\n0\n2048\n2048\n4095\n4095";
        MosOpened o(mosFile(b));
        ASSERT_TRUE(o.file->ReadMetaData(o.root));
        EXPECT_FLOAT_EQ(o.file->multipliers[0], 2.0f);
        EXPECT_FLOAT_EQ(o.file->multipliers[2], 2.0f);
        EXPECT_DOUBLE_EQ(o.file->asShotNeutral[2], 0.5);
        ASSERT_EQ(o.file->toneCurve.size(), 4096u);
        EXPECT_EQ(o.file->toneCurve[0], 0);
        EXPECT_NEAR(o.file->toneCurve[2048], 2048, 2);
        EXPECT_NEAR(o.file->toneCurve[4095], 4095, 1);
    }
    {
        // A zero divisor leaves its multiplier; x values that do not rise
        // leave the engine's curve.
        Back b;
        b.neutrals = "1000\n0\n800\n400";
        b.tones = "0\n0\n0\n100\n4095\n4095";
        MosOpened o(mosFile(b));
        ASSERT_TRUE(o.file->ReadMetaData(o.root));
        EXPECT_FLOAT_EQ(o.file->multipliers[0], 1.0f);
        EXPECT_FLOAT_EQ(o.file->multipliers[2], 2.0f);
        EXPECT_TRUE(o.file->toneCurve.empty());
    }
    {
        Back b;
        b.rowsData = 32;
        MosOpened o(mosFile(b));
        try {
            o.file->ReadMetaData(o.root);
            ADD_FAILURE() << "a shift of 32 accepted";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.Message(), "Damaged file!");
        }
    }
    {
        Back b;
        b.rowsData = 1;
        b.angle = "90";
        MosOpened o(mosFile(b));
        ImageInfoStruct info;
        ASSERT_TRUE(o.file->GetImageInfo(info));
        EXPECT_EQ(o.file->rowsData, 1u);
        EXPECT_EQ(info.width, 6);
        EXPECT_EQ(info.height, 8);
    }
}

TEST(MosImage, PairedLinesFillFromBothEnds)
{
    // rowsData 1, height 5: stored lines go to rows 0, 4, 1, 3; row 2 stays.
    for (bool big : {true, false}) {
        Back b;
        b.rowsData = 1;
        b.height = 5;
        MosOpened o(mosFile(b, big));
        ASSERT_TRUE(o.file->ReadMetaData(o.root));
        o.file->SetCodec();
        PixelPlane plane;
        o.file->ReadImage(plane, nullptr);
        std::vector<unsigned short> rgb(8 * 5 * 3);
        getData(plane, plane.bounds(), rgb.data(), 8 * 6,
                PixelFormat(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt16));
        const int stored[5] = {0x1000, 0x1002, 0, 0x1003, 0x1001};
        for (int y = 0; y < 5; ++y) {
            const std::size_t at = std::size_t(y) * 8 * 3;
            EXPECT_EQ(rgb[at] + rgb[at + 1] + rgb[at + 2], stored[y]) << y;
        }
        // RGGB: row 0 red then green.
        EXPECT_EQ(rgb[0], 0x1000);
        EXPECT_EQ(rgb[4], 0x1000);
    }
}

TEST(MosFront, LoadsThroughThePipelineAndReportsTheTurnedPreview)
{
    QImage portrait(30, 40, QImage::Format_RGB32);
    portrait.fill(QColor(90, 60, 30));
    QBuffer jpegBuffer;
    jpegBuffer.open(QIODevice::WriteOnly);
    portrait.save(&jpegBuffer, "JPG");
    Back b;
    b.preview = jpegBuffer.data();
    QByteArray bytes = mosFile(b);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatMos mos;
    PixelPlane plane;
    FileFormatBase::ProfilePtr profile;
    FileFormatBase::MetaDataPtr metadata(new MetaData);
    ASSERT_TRUE(mos.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
        << mos.LastError().toStdString();
    EXPECT_EQ(plane.width(), 8);
    EXPECT_EQ(plane.height(), 6);
    EXPECT_EQ(metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "MOS");
    // A portrait preview of a landscape image is reported turned.
    EXPECT_EQ(mos.GetThumbnailSizes(&buffer), (std::list<Qorva::SizeT<int>>{Qorva::SizeT<int>(40, 30)}));
}

} // namespace
