// TIFF saving as the files show it: the tags of the first directory with and
// without metadata, the resolution rules, the EXIF values describing the
// image, the author, the profile every file carries, IPTC, the thumbnail
// directory, page directories of a layered save, where the EXIF block and the
// private layer directory stand, and the refusals.
#include "color/bridge/cManagerCMM_Profile.h"
#include "color/cmm/CIE.h"
#include "color/xform/cGammaTable.h"
#include "color/xform/cProfile.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/options/FileSaveOptionsTiff.h"
#include "formats/tiff/FileFormatTiff.h"
#include "formats/tiff/TIFFLayerStruct.h"
#include "formats/tiff/tests/TiffSaveSupport.h"
#include "pixels/identity/Software.h"
#include "pixels/store/DataChannel.h"

#include <QBuffer>
#include <QDateTime>
#include <QtEndian>

#include <gtest/gtest.h>

#include <set>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;
using namespace Qorva::Document::FileFormat::TiffTest;

namespace {

// Used options say what the caller wants written, features what the data offer; the tests vary the
// two separately.
constexpr uint32_t AllUsed = FileSaveOptionsBase::UsedAlpha | FileSaveOptionsBase::UsedProfile |
                             FileSaveOptionsBase::UsedExif | FileSaveOptionsBase::UsedLayers |
                             FileSaveOptionsBase::UsedQorvaSpecific;
const BaseCapsFlags AllFeatures = CapTransparency | CapProfile | CapMetadata | CapLayers | CapQorvaSpecific;

// Each tuple is section, key and value, so several keys of one section are given as several tuples
// naming it.
shared_ptr<MetaData> Metadata(const std::vector<std::tuple<const char*, const char*, QVariant>>& values)
{
    shared_ptr<MetaData> metadata(new MetaData);
    for (const auto& v : values) {
        MetaDataSection::Ptr& section = metadata.data()->rwGetSection(std::get<0>(v));
        section.data()->SetValue(std::get<1>(v), std::get<2>(v));
    }
    return metadata;
}

// Order 0x4949 is "II", little-endian, and 0x4D4D is "MM", big-endian. The cast relies on
// FileFormatTiff making FileSaveOptionsTiff as its native options.
QByteArray SaveFlat(const PixelPlane& plane, const shared_ptr<MetaData>& metadata, BaseCapsFlags features,
                    uint32_t used, quint16 order = 0x4949)
{
    FileFormatTiff format;
    SmartPtr<FileSaveOptionsBase> options = FlatOptions(format, plane, metadata, features, used);
    static_cast<FileSaveOptionsTiff*>(options.get())->byteOrder = order;
    return SaveBytes(format, options);
}

// Reads through the format's own loader, so tests using it check a round trip, where ReadLayout
// shows the raw tags. The copy gives QBuffer the writable array it asks for.
shared_ptr<MetaData> ReadMetadata(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    shared_ptr<MetaData> metadata(new MetaData);
    FileFormatTiff format;
    EXPECT_TRUE(format.LoadMetaInfo(&device, metadata)) << format.LastError().toStdString();
    return metadata;
}

// A RATIONAL is two LONGs, numerator then denominator, so 72/1 and 720/10 both give 72. Number
// cannot serve here, as it would read this type byte by byte. A zero denominator gives 0, and a
// missing tag throws from at(), which fails the test.
double Rational(const Directory& d, quint16 tag)
{
    const Entry& e = d.tags.at(tag);
    const uchar* p = reinterpret_cast<const uchar*>(e.data.constData());
    const quint32 n = d.big ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    const quint32 m = d.big ? qFromBigEndian<quint32>(p + 4) : qFromLittleEndian<quint32>(p + 4);
    return m ? double(n) / double(m) : 0.0;
}

// Serialises a profile the way its own Save does, to be compared byte for byte with the contents
// of tag 34675.
QByteArray ProfileBytes(const CMM::cProfile::ptr_t& profile)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    profile->Save(buffer);
    return bytes;
}

CMM::cProfile::ptr_t Registered(const char* name)
{
    return ManagerCMM_Profile()->Get(QString::fromLatin1(name));
}

// No features and no metadata are given although every option is marked as used, so what appears
// here is what the save writes by itself. The profile is among it, even though the plane was given
// none.
TEST(TiffSave, WithoutMetadataOnlyImageTagsDateSoftwareAndProfile)
{
    const QByteArray bytes =
        SaveFlat(PatternPlane(ColorSpaceRGB, false, SizeT<int>(40, 30)), {}, {}, AllUsed);
    const TiffLayout layout = ReadLayout(bytes);
    // The image directory and the thumbnail directory.
    ASSERT_EQ(layout.chain.size(), 2u);
    const Directory& ifd0 = layout.chain[0];
    const std::set<quint16> expected = {254, 256, 257, 258, 259, 262, 273, 274, 277,
                                        278, 279, 282, 283, 284, 296, 305, 306, 34675};
    // The set shows that no tag is missing or extra but loses their order, so the ascending order
    // TIFF demands is checked on the list itself.
    EXPECT_EQ(std::set<quint16>(ifd0.order.begin(), ifd0.order.end()), expected);
    EXPECT_TRUE(std::is_sorted(ifd0.order.begin(), ifd0.order.end()));
    // 254 is 0 for a full-resolution image, 262 is 2 for RGB, and 296 is 2 for a resolution per
    // inch.
    EXPECT_EQ(ifd0.Number(254), 0u);
    EXPECT_EQ(ifd0.Number(262), 2u);
    EXPECT_DOUBLE_EQ(Rational(ifd0, 282), 72.0);
    EXPECT_DOUBLE_EQ(Rational(ifd0, 283), 72.0);
    EXPECT_EQ(ifd0.Number(296), 2u);
    EXPECT_EQ(ifd0.tags.at(305).data, QByteArray(QorvaSoftware).append('\0'));
    // A TIFF date is 19 characters and a terminating zero; left(19) drops the zero, which the date
    // format would not match.
    EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(ifd0.tags.at(306).data.left(19)),
                                      QStringLiteral("yyyy:MM:dd HH:mm:ss"))
                    .isValid());
}

// The two resolutions and the unit count only together: 300 by 0 per inch does not keep the 300
// but falls back to 72 by 72 per inch, as does a missing value or unit 1, which is no absolute
// unit.
TEST(TiffSave, ResolutionFromStdOnlyWhenAbsoluteAndPositive)
{
    struct Case
    {
        const char* what;
        std::vector<std::tuple<const char*, const char*, QVariant>> values;
        double x, y;
        unsigned unit;
    } cases[] = {
        {"per inch",
         {{"/STD", "XResolution", 300}, {"/STD", "YResolution", 300}, {"/STD", "ResolutionUnit", 2}},
         300,
         300,
         2},
        {"per centimetre",
         {{"/STD", "XResolution", 118.0}, {"/STD", "YResolution", 59.0}, {"/STD", "ResolutionUnit", 3}},
         118,
         59,
         3},
        {"no absolute unit",
         {{"/STD", "XResolution", 300}, {"/STD", "YResolution", 300}, {"/STD", "ResolutionUnit", 1}},
         72,
         72,
         2},
        {"one resolution 0",
         {{"/STD", "XResolution", 300}, {"/STD", "YResolution", 0}, {"/STD", "ResolutionUnit", 2}},
         72,
         72,
         2},
        {"YResolution missing", {{"/STD", "XResolution", 300}, {"/STD", "ResolutionUnit", 2}}, 72, 72, 2},
    };
    for (const Case& c : cases) {
        // Nothing is marked as used, so the resolution has to arrive without the EXIF option.
        const QByteArray bytes =
            SaveFlat(FlatPlane(ColorSpaceGray, false, SizeT<int>(8, 8), 1), Metadata(c.values), {}, 0);
        const TiffLayout layout = ReadLayout(bytes);
        ASSERT_EQ(layout.chain.size(), 2u) << c.what;
        // Covers the thumbnail directory too, which carries the same resolution as the image.
        for (const Directory& d : layout.chain) {
            EXPECT_NEAR(Rational(d, 282), c.x, 1e-6) << c.what;
            EXPECT_NEAR(Rational(d, 283), c.y, 1e-6) << c.what;
            EXPECT_EQ(d.Number(296), c.unit) << c.what;
        }
    }
}

// EXIF's colour space is sRGB for a profile of sRGB's colours, whatever its
// description says (an editor names its own sRGB after itself), and
// uncalibrated for other colours, whatever they are called.
TEST(TiffSave, ExifColorSpaceFollowsTheProfileColorimetry)
{
    // Same colours as the registered sRGB under another description, which must still count as
    // sRGB.
    CMM::cProfile::ptr_t renamed = CMM::cProfile::Create_sRGB();
    renamed->SetTag(CMM::Tags::desc, QStringLiteral("Editor built-in sRGB"));
    CMM::sCIExyY white;
    white.SetWhitePointFromTemp(6504);
    // Chromaticities of red, green and blue. Green lies at y 0.84 where sRGB has 0.60, so these
    // colours are plainly others, and the description set below contains "sRGB" to tempt a check
    // by name.
    const CMM::sCIExyYTriple wide{{0.7347f, 0.2653f, 1}, {0.1596f, 0.8404f, 1}, {0.0366f, 0.0001f, 1}};
    CMM::cGammaTable curves[3];
    const float gamma = 2.2f;
    curves[0].Build(1024, 1, &gamma);
    curves[1] = curves[2] = curves[0];
    CMM::cProfile::ptr_t other = CMM::cProfile::CreateRGB(&white, &wide, curves);
    other->SetTag(CMM::Tags::desc, QStringLiteral("sRGB wide"));
    struct Case
    {
        const char* what;
        ColorSpace space;
        CMM::cProfile::ptr_t profile;
        // The EXIF ColorSpace value: 1 is sRGB, 65535 is uncalibrated.
        int expected;
    } cases[] = {{"sRGB described", ColorSpaceRGB, Registered("*sRGB"), 1},
                 {"sRGB's colours under another description", ColorSpaceRGB, renamed, 1},
                 {"wide primaries described sRGB", ColorSpaceRGB, other, 65535},
                 {"RGB without profile", ColorSpaceRGB, {}, 1},
                 {"Gray without profile", ColorSpaceGray, {}, 65535}};
    for (const Case& c : cases) {
        PixelPlane plane = FlatPlane(c.space, false, SizeT<int>(12, 10), 50);
        plane.setProfile(c.profile);
        // There is only an /STD section here, so the /EXIF section read back below was made by the
        // save. That also lets the last check show that it was not added to the caller's metadata.
        const shared_ptr<MetaData> metadata = Metadata({{"/STD", "Author", QString()}});
        const QByteArray bytes = SaveFlat(plane, metadata, CapMetadata, FileSaveOptionsBase::UsedExif);
        const shared_ptr<MetaData> read = ReadMetadata(bytes);
        const MetaDataSection::Ptr& exif = read->GetSection("/EXIF");
        ASSERT_TRUE(exif) << c.what;
        EXPECT_EQ(exif->GetValue("ColorSpace").toInt(), c.expected) << c.what;
        EXPECT_FALSE(metadata->IsExistSection("/EXIF")) << "the document's metadata stay as they were";
    }
}

// A maker note may hold offsets. Those counted from the note's own header still hold after a move,
// while those counted from the header of the enclosing block would point elsewhere in the new
// file, so such a note is dropped.
TEST(TiffSave, MakerNoteGoesBackOnlyWhereItPointsWithinItself)
{
    // A Nikon note with its own header, then a bare directory counting from
    // the block's header.
    const QByteArray selfRelative = QByteArray(
        "Nikon\0\x02\x10\0\0MM\0\x2a\0\0\0\x08\0\x01\0\x04\0\x02\0\0\0\x06\0\0\0\x1a\0\0\0\0D850\0\0", 42);
    // The length is given outright because the note contains zero bytes, at the first of which a
    // plain string constructor would stop.
    const QByteArray blockRelative("\0\x01\0\x06\0\x02\0\0\0\x06\0\0\x01\x00\0\0\0\0", 18);
    for (const QByteArray& note : {selfRelative, blockRelative}) {
        const shared_ptr<MetaData> metadata =
            Metadata({{"/EXIF", "ExposureProgram", 2}, {"/EXIF", "MakerNote", note}});
        const QByteArray bytes = SaveFlat(FlatPlane(ColorSpaceRGB, false, SizeT<int>(12, 10), 50), metadata,
                                          CapMetadata, FileSaveOptionsBase::UsedExif);
        const shared_ptr<MetaData> read = ReadMetadata(bytes);
        const MetaDataSection::Ptr& exif = read->GetSection("/EXIF");
        ASSERT_TRUE(exif);
        // Checked for both notes: dropping a note must not take the rest of the EXIF section with
        // it.
        EXPECT_EQ(exif->GetValue("ExposureProgram").toInt(), 2);
        if (note == selfRelative)
            EXPECT_EQ(exif->GetValue("MakerNote").toByteArray(), note);
        else
            EXPECT_FALSE(exif->IsExistValue("MakerNote"));
    }
}

// The source has no /EXIF section, only a creation date in /STD. The save has to build the block
// from that date and from what it knows of the image, and the date returns as DateTimeOriginal.
TEST(TiffSave, ExifSectionIsCreatedWithTheImageFacts)
{
    const QDateTime created(QDate(2021, 3, 4), QTime(5, 6, 7));
    const shared_ptr<MetaData> metadata = Metadata({{"/STD", "CreationDate", created}});
    const QByteArray bytes =
        SaveFlat(PatternPlane(ColorSpaceRGB, false, SizeT<int>(33, 21)), metadata, CapMetadata, AllUsed);
    const TiffLayout layout = ReadLayout(bytes);
    // 34665 is the pointer from the first directory to the EXIF directory.
    ASSERT_TRUE(layout.chain[0].Has(34665));
    const shared_ptr<MetaData> read = ReadMetadata(bytes);
    const MetaDataSection::Ptr& exif = read->GetSection("/EXIF");
    ASSERT_TRUE(exif);
    EXPECT_EQ(exif->GetValue("ExifVersion").toByteArray(), QByteArray("0220"));
    EXPECT_EQ(exif->GetValue("FlashpixVersion").toByteArray(), QByteArray("0100"));
    // EXIF records no pixel dimensions for uncompressed data: the TIFF's own tags hold them.
    EXPECT_FALSE(exif->IsExistValue("PixelXDimension"));
    EXPECT_FALSE(exif->IsExistValue("PixelYDimension"));
    EXPECT_EQ(exif->GetValue("ColorSpace").toInt(), 1);
    // EXIF dates carry no zone: the wall-clock time comes back.
    EXPECT_EQ(exif->GetValue("DateTimeOriginal").toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
              created.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// The author from /STD replaces the Artist of the source's first directory, which serves only when
// /STD has none. An empty author leaves tag 315 out instead of writing an empty text.
TEST(TiffSave, AuthorAndCopyrightOfStdWinOverIfd0)
{
    struct Case
    {
        const char* what;
        std::vector<std::tuple<const char*, const char*, QVariant>> values;
        QByteArray artist; // empty: no tag 315
    } cases[] = {
        {"both", {{"/TMP/IFD0", "Artist", "A"}, {"/STD", "Author", "B"}}, "B"},
        {"IFD0 only", {{"/TMP/IFD0", "Artist", "A"}}, "A"},
        {"empty author", {{"/STD", "Author", QString()}}, ""},
    };
    for (const Case& c : cases) {
        const QByteArray bytes =
            SaveFlat(FlatPlane(ColorSpaceGray, false, SizeT<int>(8, 8), 1), Metadata(c.values), {}, 0);
        // Taken by value, since the layout is a temporary and a reference into its chain would
        // dangle after this statement.
        const Directory ifd0 = ReadLayout(bytes).chain.at(0);
        EXPECT_EQ(ifd0.Has(315), !c.artist.isEmpty()) << c.what;
        if (!c.artist.isEmpty()) {
            // TIFF texts include their terminating zero, so it is part of the expected bytes.
            EXPECT_EQ(ifd0.tags.at(315).data, c.artist + '\0') << c.what;
        }
    }
    const QByteArray bytes = SaveFlat(FlatPlane(ColorSpaceGray, false, SizeT<int>(8, 8), 1),
                                      Metadata({{"/TMP/IFD0", "Make", "Maker"},
                                                {"/TMP/IFD0", "DocumentName", "Doc"},
                                                {"/TMP/IFD0", "PageName", "Page 12"},
                                                {"/STD", "Copyright", "C"}}),
                                      {}, 0);
    const Directory ifd0 = ReadLayout(bytes).chain.at(0);
    EXPECT_EQ(ifd0.tags.at(271).data, QByteArray("Maker") + '\0');
    EXPECT_EQ(ifd0.tags.at(269).data, QByteArray("Doc") + '\0');
    EXPECT_EQ(ifd0.tags.at(285).data, QByteArray("Page 12") + '\0');
    EXPECT_EQ(ifd0.tags.at(33432).data, QByteArray("C") + '\0');
}

// The first directory of a TIFF save copies the source's names and texts
// (a page's name among them, which every TIFF reader knows) and writes the
// rest itself: any other tag of the source's is named as lost, also those
// the JPEG save keeps.
TEST(TiffSave, FirstDirectoryTagsTheSaveDoesNotCopyAreNamedAsLost)
{
    const struct
    {
        const char* key;
        bool lost;
    } cases[] = {
        {"ImageDescription", false}, {"HostComputer", false}, {"Artist", false},
        {"DateTime", false},         {"PageNumber", false},   {"StripOffsets", false},
        {"PageName", false},         {"XPosition", true},     {"Unknown (50000)", true},
    };
    const PixelPlane plane = FlatPlane(ColorSpaceGray, false, SizeT<int>(8, 8), 1);
    for (const auto& c : cases) {
        // Fresh flags for each key, so a loss reported for one case cannot show up in the next.
        BaseCapsFlags features;
        LostFeaturesFlags lost;
        // Only the lost flags matter here and nothing is saved. StripOffsets and PageNumber, for
        // instance, must not count as lost although the source's values are not wanted.
        FileFormatTiff().CollectFeatures(plane, {}, Metadata({{"/TMP/IFD0", c.key, "x"}}), features, lost);
        EXPECT_EQ(lost.testFlag(LostExifTags), c.lost) << c.key;
    }
}

// Leaving UsedProfile out does not give a file without a profile: the registered default of the
// colour space takes its place. The last save shows the counterpart, where the plane's own profile
// is kept.
TEST(TiffSave, DefaultProfileOfTheSpaceWhenTheProfileIsNotKept)
{
    struct Case
    {
        ColorSpace space;
        const char* name;
    } cases[] = {{ColorSpaceRGB, "*sRGB"},
                 {ColorSpaceGray, "*Gray22"},
                 {ColorSpaceCMYK, "*CMYK"},
                 {ColorSpaceLab, "*Lab"}};
    CMM::cProfile::ptr_t own = CMM::cProfile::Create_sRGB();
    // The changed description makes the bytes differ from those of the registered sRGB. Without it
    // the RGB case could not tell a replaced profile from a kept one.
    own->SetTag(CMM::Tags::desc, QStringLiteral("Own"));
    for (const Case& c : cases) {
        PixelPlane plane = FlatPlane(c.space, false, SizeT<int>(8, 8), 1);
        // Only the RGB plane has a profile to replace; the others have none, and must get the
        // default as well.
        if (c.space == ColorSpaceRGB) plane.setProfile(own);
        const uint32_t used = AllUsed & ~FileSaveOptionsBase::UsedProfile;
        const Directory ifd0 = ReadLayout(SaveFlat(plane, {}, AllFeatures, used)).chain.at(0);
        ASSERT_TRUE(ifd0.Has(34675)) << c.name;
        EXPECT_EQ(ifd0.tags.at(34675).data, ProfileBytes(Registered(c.name))) << c.name;
    }
    PixelPlane plane = FlatPlane(ColorSpaceRGB, false, SizeT<int>(8, 8), 1);
    plane.setProfile(own);
    const Directory kept = ReadLayout(SaveFlat(plane, {}, AllFeatures, AllUsed)).chain.at(0);
    EXPECT_EQ(kept.tags.at(34675).data, ProfileBytes(own));
}

// TIFF counts this tag in LONGs, so 13 bytes are padded with 3 zeros to 16, giving a count of 4.
TEST(TiffSave, IptcIsPaddedToWholeLongsInEitherByteOrder)
{
    // One dataset of 5 + 8 bytes.
    const shared_ptr<MetaData> metadata = Metadata({{"IPTC", "ObjectName", QByteArray("abcdefgh")}});
    for (quint16 order : {quint16(0x4949), quint16(0x4D4D)}) {
        const QByteArray bytes = SaveFlat(FlatPlane(ColorSpaceGray, false, SizeT<int>(8, 8), 1), metadata,
                                          CapMetadata, FileSaveOptionsBase::UsedExif, order);
        const Directory ifd0 = ReadLayout(bytes).chain.at(0);
        ASSERT_TRUE(ifd0.Has(33723)) << order;
        // Whole LONGs, as TIFF gives IPTC-NAA; the bytes in their own order.
        EXPECT_EQ(ifd0.tags.at(33723).type, 4) << order;
        EXPECT_EQ(ifd0.tags.at(33723).count, 4u) << order;
        // The same bytes are expected for both orders: swapping them as LONGs in a big-endian or
        // little-endian file would scramble the dataset.
        EXPECT_EQ(ifd0.tags.at(33723).data, QByteArray("\x1C\x02\x05\x00\x08"
                                                       "abcdefgh\0\0\0",
                                                       16))
            << order;
        const shared_ptr<MetaData> read = ReadMetadata(bytes);
        const MetaDataSection::Ptr& iptc = read->GetSection("/IPTC");
        ASSERT_TRUE(iptc) << order;
        // The padding must not end up in the value when it is read back.
        EXPECT_EQ(iptc->GetValue("ObjectName").toByteArray(), QByteArray("abcdefgh")) << order;
    }
}

// "A JPEG whose extended XMP lost a part, saved as TIFF": the tag holds
// the whole packet, so a note naming an extension would name parts the file
// lacks; it goes, and the parts that came unjoined are named as lost.
TEST(TiffSave, XmpKeepsNoNoteOfAnExtensionItLacks)
{
    // The note gives the identifier of an extension, but the metadata hold only this packet. The
    // dc:format of JPEG is there to show that the media type is adapted to the file written.
    const QByteArray packet(
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
        "xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmpNote:HasExtendedXMP=\"01FCE7364107FE0DA9ACA116024E75A3\" dc:format=\"image/jpeg\"/>"
        "</rdf:RDF></x:xmpmeta>");
    const shared_ptr<MetaData> metadata = Metadata({{"/XMP", "XMP", packet}});
    const PixelPlane plane = FlatPlane(ColorSpaceGray, false, SizeT<int>(8, 8), 1);
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    // The loss is reported when features are collected, before any save, and the save below
    // removes the note on its own.
    FileFormatTiff().CollectFeatures(plane, {}, metadata, features, lost);
    EXPECT_TRUE(lost.testFlag(LostXmp));
    const Directory ifd0 =
        ReadLayout(SaveFlat(plane, metadata, CapMetadata, FileSaveOptionsBase::UsedExif)).chain.at(0);
    ASSERT_TRUE(ifd0.Has(700));
    EXPECT_FALSE(ifd0.tags.at(700).data.contains("HasExtendedXMP"));
    // The rest stays, with the media type of the file it is in.
    EXPECT_TRUE(ifd0.tags.at(700).data.contains("dc:format=\"image/tiff\""));
    // A packet without the note keeps its XMP.
    LostFeaturesFlags whole;
    // The same packet with the note cut out, including the space after it, so that the XML stays
    // well formed. It shows that the loss was due to the note alone.
    FileFormatTiff().CollectFeatures(
        plane, {},
        Metadata({{"/XMP", "XMP",
                   QByteArray(packet).replace("xmpNote:HasExtendedXMP=\"01FCE7364107FE0DA9ACA116024E75A3\" ",
                                              "")}}),
        features, whole);
    EXPECT_FALSE(whole.testFlag(LostXmp));
}

// "An RGB picture saved with JPEG compression": the packet's photometric
// interpretation is that of the samples the file stores, YCbCr where the
// codec converts three of them, RGB otherwise.
TEST(TiffSave, XmpPhotometricIsThatOfTheStoredSamples)
{
    // The source's value 5 is neither 2 nor 6, the values expected below, so a packet copied
    // unchanged fails in both rounds.
    const QByteArray packet("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                            "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                            "rdf:about=\"\" xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" "
                            "tiff:PhotometricInterpretation=\"5\"/></rdf:RDF></x:xmpmeta>");
    const shared_ptr<MetaData> metadata = Metadata({{"/XMP", "XMP", packet}});
    const PixelPlane plane = FlatPlane(ColorSpaceRGB, false, SizeT<int>(16, 16), 1);
    for (const uint16_t compression :
         {FileSaveOptionsTiff::CompressionNone, FileSaveOptionsTiff::CompressionJPEG}) {
        SCOPED_TRACE(compression);
        FileFormatTiff format;
        SmartPtr<FileSaveOptionsBase> options =
            FlatOptions(format, plane, metadata, CapMetadata, FileSaveOptionsBase::UsedExif);
        // Set after FlatOptions has completed the options, so the photometric value in the packet
        // has to follow the compression at the time of the save.
        static_cast<FileSaveOptionsTiff*>(options.get())->compression = compression;
        const Directory ifd0 = ReadLayout(SaveBytes(format, options)).chain.at(0);
        ASSERT_TRUE(ifd0.Has(700));
        const quint32 photometric = ifd0.Number(262);
        // 6 is YCbCr and 2 is RGB. The packet is then compared with the tag actually read, so the
        // two cannot disagree.
        EXPECT_EQ(photometric, compression == FileSaveOptionsTiff::CompressionJPEG ? 6u : 2u);
        EXPECT_TRUE(ifd0.tags.at(700).data.contains("tiff:PhotometricInterpretation=\"" +
                                                    QByteArray::number(photometric) + '"'))
            << ifd0.tags.at(700).data.toStdString();
    }
}

// The longer side is brought down to 256 and the other follows: 4000 by 3000 scales by 0.064 to
// 256 by 192. An image already within the limit, such as 200 by 100, is not enlarged.
TEST(TiffSave, ThumbnailDirectoryKeepsTheAspectWithin256)
{
    struct Case
    {
        SizeT<int> plane, thumbnail;
    } cases[] = {{{200, 100}, {200, 100}}, {{4000, 3000}, {256, 192}}, {{3000, 4000}, {192, 256}}};
    for (const Case& c : cases) {
        const QByteArray bytes = SaveFlat(FlatPlane(ColorSpaceRGB, false, c.plane, 90), {}, {}, 0);
        const TiffLayout layout = ReadLayout(bytes);
        ASSERT_EQ(layout.chain.size(), 2u);
        const Directory& thumb = layout.chain[1];
        // 1 marks a reduced-resolution image. Compression 8 is Deflate, and three samples with
        // photometric 2 are plain RGB.
        EXPECT_EQ(thumb.Number(254), 1u);
        EXPECT_EQ(int(thumb.Number(256)), c.thumbnail.width);
        EXPECT_EQ(int(thumb.Number(257)), c.thumbnail.height);
        EXPECT_EQ(thumb.Number(259), 8u);
        EXPECT_EQ(thumb.Number(262), 2u);
        EXPECT_EQ(thumb.Number(277), 3u);
        // Profile and software name belong to the image directory and are not repeated here.
        EXPECT_FALSE(thumb.Has(34675));
        EXPECT_FALSE(thumb.Has(305));
    }
}

// A flat save goes by the option, not by the alpha values: all samples are 255, yet a fourth
// sample is written, with 338 set to 2 for unassociated alpha. The layered save differs, leaving
// out the alpha of an opaque layer.
TEST(TiffSave, FlatAlphaIsWrittenAsUnassociatedEvenWhenOpaque)
{
    const Directory ifd0 = ReadLayout(SaveFlat(FlatPlane(ColorSpaceRGB, true, SizeT<int>(8, 8), 255), {},
                                               CapTransparency, FileSaveOptionsBase::UsedAlpha))
                               .chain.at(0);
    EXPECT_EQ(ifd0.Number(277), 4u);
    EXPECT_EQ(ifd0.Number(338), 2u);
    // The plane still has alpha and the feature is still on; only the used option is missing, and
    // that alone drops the channel.
    const Directory none =
        ReadLayout(SaveFlat(FlatPlane(ColorSpaceRGB, true, SizeT<int>(8, 8), 255), {}, CapTransparency, 0))
            .chain.at(0);
    EXPECT_EQ(none.Number(277), 3u);
    EXPECT_FALSE(none.Has(338));
}

// Three raster layers in child order A, B, C; B has a mask; C is opaque.
struct ThreeLayers
{
    ThreeLayers()
    {
        document = NewDocument(size);
        DocumentData& doc = *document.data();
        auto* c = new RasterLayer;
        c->SetName("C");
        c->SetPlane(RasterLayer::PlanePtr(new PixelPlane(FlatPlane(ColorSpaceRGB, true, size, 255))));
        auto* b = new RasterLayer;
        b->SetName("B");
        b->SetPlane(RasterLayer::PlanePtr(new PixelPlane(PatternPlane(ColorSpaceRGB, true, size, 1))));
        // The mask adds a page of its own, so three layers make four pages.
        b->SetMask(Layer::MaskPtr(new DataChannel(size, ChannelTypeUInt8)));
        auto* a = new RasterLayer;
        a->SetName("A");
        a->SetPlane(RasterLayer::PlanePtr(new PixelPlane(PatternPlane(ColorSpaceRGB, true, size, 2))));
        // Added last child first, because AddLayer puts each new layer in front of its siblings.
        // Adding A first would reverse the order of the pages the tests count on.
        AddLayer(doc, c, 0, 0);
        AddLayer(doc, b, 0, 0);
        AddLayer(doc, a, 0, 0);
        metadata = Metadata({{"/STD", "Author", "Me"}, {"IPTC", "ObjectName", QByteArray("x")}});
        doc.SetMetaData(metadata);
    }
    QByteArray Save(uint32_t used = AllUsed, quint16 order = 0x4949)
    {
        FileFormatTiff format;
        // The merged picture is a separate pattern, not a composite of the layers. It supplies the
        // space, sample type and size for the options.
        const PixelPlane merged = PatternPlane(ColorSpaceRGB, true, size, 3);
        SmartPtr<FileSaveOptionsBase> options =
            DocumentOptions(format, Snapshots(document, {}), merged, AllFeatures, used);
        static_cast<FileSaveOptionsTiff*>(options.get())->byteOrder = order;
        return SaveBytes(format, options);
    }
    // The initialiser runs before the constructor's body, which uses the size for the document,
    // the planes and the mask.
    SizeT<int> size{48, 40};
    shared_ptr<DocumentData> document;
    shared_ptr<MetaData> metadata;
};

// The pages run from the bottom layer up: C, B, the mask of B, then A, followed by the thumbnail.
TEST(TiffSave, LayeredSaveWritesOnePagePerRecordThenTheThumbnail)
{
    ThreeLayers doc;
    const TiffLayout layout = ReadLayout(doc.Save());
    ASSERT_EQ(layout.chain.size(), 5u);
    // Tag 254 is a set of bits: 1 is a reduced image, 2 a page and 4 a mask, so the mask page has
    // 2+4=6.
    const quint32 kinds[] = {2, 2, 6, 2, 1};
    for (int i = 0; i < 5; ++i) {
        const Directory& d = layout.chain[size_t(i)];
        EXPECT_EQ(d.Number(254), kinds[i]) << "directory " << i;
        EXPECT_TRUE(std::is_sorted(d.order.begin(), d.order.end())) << "directory " << i;
        if (i < 4) {
            // Tag 297 holds the page index from 0 and the total. The thumbnail is not a page, so
            // the total is 4 and directory 4 is left out.
            EXPECT_EQ(d.Number(297, 0), quint32(i));
            EXPECT_EQ(d.Number(297, 1), 4u);
        }
        const bool first = i == 0;
        // EXIF, IPTC, profile, software, date, author and the private pointer describe the file as
        // a whole, so they must stand in the first directory and in no later one.
        for (quint16 tag : {34665, 33723, 34675, 305, 306, 315, 51071})
            EXPECT_EQ(d.Has(tag), first) << "directory " << i << " tag " << tag;
    }
    EXPECT_EQ(layout.chain[2].Number(262), 1u) << "the mask page is gray";
    EXPECT_EQ(layout.chain[2].Number(277), 1u);
    // C is opaque: no alpha samples; B is not.
    EXPECT_EQ(layout.chain[0].Number(277), 3u);
    EXPECT_FALSE(layout.chain[0].Has(338));
    EXPECT_EQ(layout.chain[1].Number(277), 4u);
    EXPECT_EQ(layout.chain[1].Number(338), 2u);
    // The private directory: four record IFDs, chained.
    quint32 next = layout.chain[0].Number(51071);
    int records = 0;
    // The private records are linked by their next fields, outside the main chain, so ReadLayout
    // does not visit them. The limit of 10 keeps a looping chain from hanging the test, and the
    // count below then fails.
    while (next != 0 && records < 10) {
        const Directory record = layout.ReadAt(next);
        EXPECT_EQ(record.tags.at(61441).data, QByteArray("LayerStruct"));
        next = layout.U32(record.end - 4);
        ++records;
    }
    EXPECT_EQ(records, 4);
}

// Run in both byte orders, since the offsets compared here are read from the file itself.
TEST(TiffSave, ExifBlockFollowsTheRewrittenFirstDirectory)
{
    for (quint16 order : {quint16(0x4949), quint16(0x4D4D)}) {
        ThreeLayers doc;
        const TiffLayout layout = ReadLayout(doc.Save(AllUsed, order));
        const Directory& ifd0 = layout.chain.at(0);
        const quint32 exif = ifd0.Number(34665);
        // Number answers this value for a missing tag, so the check has to come before the result
        // is used as an offset.
        ASSERT_NE(exif, 0xFFFFFFFFu);
        EXPECT_EQ(exif % 2, 0u);
        // The directory and its values end inside the block's 12 zero bytes.
        quint32 end = ifd0.end;
        // The true end is the furthest of the directory and its outlying values. Values of up to 4
        // bytes are skipped because their field holds data and not an offset.
        for (const auto& tag : ifd0.tags)
            if (tag.second.data.size() > 4)
                end = std::max(end, tag.second.field + quint32(tag.second.data.size()));
        // Together these bound the gap: with the EXIF directory at 1000, the first directory and
        // its values must end between 988 and 1000. An earlier end would mean the block is
        // misplaced, a later one that it is overlapped.
        EXPECT_GE(end + 12, exif) << order;
        EXPECT_LE(end, exif) << order;
        const Directory exifIfd = layout.ReadAt(exif);
        EXPECT_TRUE(exifIfd.Has(36864)) << "ExifVersion";
        EXPECT_TRUE(exifIfd.Has(40961)) << "ColorSpace";
        EXPECT_TRUE(exifIfd.Has(40960)) << "FlashpixVersion";
        EXPECT_FALSE(exifIfd.Has(40962)) << "PixelXDimension";
        // Pages written twice (checkpoint, final write) keep their ExtraSamples.
        EXPECT_EQ(layout.chain[1].Number(338), 2u) << order;
    }
}

// Without layers a file has one picture, which a single record can describe. With two records the
// pointer is left out, and in both cases the chain stays at image and thumbnail.
TEST(TiffSave, FlatSavePointsToAPrivateDirectoryOnlyForOneRecord)
{
    FileFormatTiff format;
    const PixelPlane plane = FlatPlane(ColorSpaceRGB, false, SizeT<int>(8, 8), 4);
    for (size_t count : {size_t(1), size_t(2)}) {
        SmartPtr<FileSaveOptionsBase> options =
            FlatOptions(format, plane, {}, AllFeatures, AllUsed & ~FileSaveOptionsBase::UsedLayers);
        TIFFLayerStruct record;
        record.name = "only";
        // Replaces whatever records the options already had, so the count is exactly the one under
        // test.
        static_cast<FileSaveOptionsTiff*>(options.get())->layers.Records().assign(count, record);
        const TiffLayout layout = ReadLayout(SaveBytes(format, options));
        ASSERT_EQ(layout.chain.size(), 2u);
        EXPECT_EQ(layout.chain[0].Has(51071), count == 1) << count;
        if (count == 1) {
            EXPECT_EQ(layout.ReadAt(layout.chain[0].Number(51071)).tags.at(61442).data, "only");
        }
    }
}

// SaveBytes expects success, so the device is set up by hand here. Making and completing the
// options has to work even for these planes, as the refusal is expected from Save.
TEST(TiffSave, RefusalsLeaveTheReasonAsLastError)
{
    FileFormatTiff format;
    struct Case
    {
        const char* what;
        PixelPlane plane;
        const char* error;
    } cases[] = {
        {"double",
         PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeDouble, SizeT<int>(8, 8)),
         "Unsupported bit depth!"},
        {"no colour space",
         PixelPlane(ChannelSet(2, ChannelRed, ChannelGreen), ChannelTypeUInt8, SizeT<int>(8, 8)),
         "Unsupported color space!"},
    };
    for (const Case& c : cases) {
        SmartPtr<FileSaveOptionsBase> options = FlatOptions(format, c.plane, {}, {}, 0);
        QByteArray bytes;
        QBuffer device(&bytes);
        device.open(QIODevice::ReadWrite);
        options->SetTargetDevice(&device);
        EXPECT_FALSE(format.Save(options, nullptr)) << c.what;
        // One format object serves both cases, so the second save must replace the reason left by
        // the first.
        EXPECT_EQ(format.LastError(), QString::fromLatin1(c.error)) << c.what;
    }
}

} // namespace
