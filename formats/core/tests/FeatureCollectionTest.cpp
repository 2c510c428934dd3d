// What a save would lose: transparency, profile, metadata sections,
// snapshots and layers against a format's capabilities, and the options
// filled from the data without copying it.
#include "formats/core/FileFormatBase.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/core/tests/TestFormat.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "pixels/store/DataChannel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace {

using namespace DataStorage;
using test::ScriptedFormat;

// 65 x 65 crosses a tile edge, so one changed pixel leaves other tiles uniform.
PixelPlane rgbaPlane(int type, const void* alphaValue)
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), type, SizeT<int>(65, 65));
    plane.channelReadWrite(ChannelAlpha)->fillRect(plane.bounds(), alphaValue);
    return plane;
}

struct Result
{
    int features;
    int lost;
};

Result collect(const FileFormatBase& format, const PixelPlane& plane,
               const FileFormatBase::ProfilePtr& profile, const FileFormatBase::MetaDataPtr& metadata)
{
    BaseCapsFlags features(0x7f);
    LostFeaturesFlags lost(0x1fe);
    format.CollectFeatures(plane, profile, metadata, features, lost);
    return {int(features), int(lost)};
}

TEST(FeatureCollectionTest, TransparencyOnlyWhenTheAlphaIsNotUniformlyOpaque)
{
    const uint8_t opaque8 = 255, almost8 = 254;
    const uint16_t opaque16 = 65535, almost16 = 65534;
    const float opaqueF = 1.0f, halfF = 0.5f;
    const double opaqueD = 1.0;
    struct Case
    {
        const char* name;
        int type;
        const void* fill;
        const void* onePixel; // written at (64, 64), in the last tile, or null
        bool transparent;
    };
    const Case cases[] = {
        {"8-bit 255 everywhere", ChannelTypeUInt8, &opaque8, nullptr, false},
        {"8-bit one pixel at 254", ChannelTypeUInt8, &opaque8, &almost8, true},
        {"8-bit 254 everywhere", ChannelTypeUInt8, &almost8, nullptr, true},
        {"16-bit 65535 everywhere", ChannelTypeUInt16, &opaque16, nullptr, false},
        {"16-bit one pixel at 65534", ChannelTypeUInt16, &opaque16, &almost16, true},
        {"float 1.0 everywhere", ChannelTypeFloat, &opaqueF, nullptr, false},
        {"float 0.5 everywhere", ChannelTypeFloat, &halfF, nullptr, true},
        {"double 1.0 everywhere", ChannelTypeDouble, &opaqueD, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelPlane plane = rgbaPlane(c.type, c.fill);
        if (c.onePixel)
            plane.channelReadWrite(ChannelAlpha)->fillRect(RectT<int>(64, 64, 65, 65), c.onePixel);
        ScriptedFormat jpegLike; // saves, keeps no transparency
        const Result noAlpha = collect(jpegLike, plane, {}, {});
        EXPECT_EQ(noAlpha.features, c.transparent ? 0x2 : 0);
        EXPECT_EQ(noAlpha.lost, c.transparent ? 0x2 : 0);
        ScriptedFormat pngLike;
        pngLike.caps = CapSave | CapTransparency;
        const Result withAlpha = collect(pngLike, plane, {}, {});
        EXPECT_EQ(withAlpha.features, c.transparent ? 0x2 : 0);
        EXPECT_EQ(withAlpha.lost, 0);
    }
    // No alpha channel at all is no transparency.
    ScriptedFormat format;
    const PixelPlane rgb(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                         SizeT<int>(4, 4));
    EXPECT_EQ(collect(format, rgb, {}, {}).features, 0);
}

TEST(FeatureCollectionTest, BitDepthAndProfile)
{
    const uint16_t opaque = 65535;
    const PixelPlane plane = rgbaPlane(ChannelTypeUInt16, &opaque);
    ScriptedFormat bmpLike;
    bmpLike.trueType = ChannelTypeUInt8;
    EXPECT_EQ(collect(bmpLike, plane, {}, {}).lost, 0x100);

    // The registry's standard RGB profile is no profile of the data's own.
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    ASSERT_NE(registry, nullptr);
    const FileFormatBase::ProfilePtr standard = registry->Get(registry->ProfileName(ColorSpaceRGB));
    ASSERT_TRUE(standard);
    ScriptedFormat format;
    EXPECT_EQ(collect(format, plane, standard, {}).features, 0);
    const FileFormatBase::ProfilePtr other = registry->Get(registry->ProfileName(ColorSpaceGray));
    ASSERT_TRUE(other);
    const Result own = collect(format, plane, other, {});
    EXPECT_EQ(own.features, 0x4);
    EXPECT_EQ(own.lost, 0x4);
    format.caps = CapSave | CapProfile;
    EXPECT_EQ(collect(format, plane, other, {}).lost, 0);

    // CMYK data counts any profile, the standard one included.
    const PixelPlane cmyk(ChannelSet::standardChannels(ColorSpaceCMYK, false), ChannelTypeUInt8,
                          SizeT<int>(4, 4));
    const FileFormatBase::ProfilePtr cmykStandard = registry->Get(registry->ProfileName(ColorSpaceCMYK));
    ASSERT_TRUE(cmykStandard);
    EXPECT_EQ(collect(format, cmyk, cmykStandard, {}).features, 0x4);
}

TEST(FeatureCollectionTest, MetadataSections)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> sections;
        bool author;
        int features;
        int lost; // for a format that keeps neither metadata nor private data
    };
    const Case cases[] = {
        {"GPS and TMP only", {"/GPS", "/TMP"}, false, 0, 0},
        {"private section", {"/QORVA"}, false, 0x40, 0x10},
        {"STD with Author", {"/STD"}, true, 0x8, 0x8},
        {"STD without Author or Copyright", {"/STD"}, false, 0, 0},
        {"EXIF and a private section", {"/EXIF", "/QORVA", "/TMP"}, false, 0x48, 0x18},
        {"IPTC", {"/IPTC"}, false, 0x8, 0x8},
        {"XMP", {"/XMP"}, false, 0x8, 0x8},
    };
    const PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                           SizeT<int>(4, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        for (const char* path : c.sections)
            metadata.data()->rwGetSection(path).data()->SetValue("Key", 1);
        if (c.author) metadata.data()->rwGetSection("/STD").data()->SetValue("Author", QStringLiteral("Ada"));
        ScriptedFormat format;
        const Result r = collect(format, plane, {}, metadata);
        EXPECT_EQ(r.features, c.features);
        EXPECT_EQ(r.lost, c.lost);
        format.caps = CapSave | CapMetadata | CapQorvaSpecific;
        EXPECT_EQ(collect(format, plane, {}, metadata).lost, 0);
    }
    // Empty metadata gives nothing.
    ScriptedFormat format;
    EXPECT_EQ(collect(format, plane, {}, FileFormatBase::MetaDataPtr(new MetaData)).features, 0);
}

// A value at a place of the metadata, and where the document holds the
// same value if it does.
struct PartCase
{
    const char* path;
    const char* key;
    const char* document;
    bool lost;
    // The NewSubfileType of the value's directory, where it has one.
    int subfileType = -1;
};

// Whether a format that keeps metadata names the part of the file each
// case's value stands in.
void expectLeftOutPart(const QByteArray& part, const std::vector<PartCase>& cases)
{
    const PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                           SizeT<int>(4, 4));
    for (const PartCase& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3").arg(c.path, c.key, c.document).toStdString());
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        metadata.data()->rwGetSection(c.path).data()->SetValue(c.key, QStringLiteral("x"));
        if (c.subfileType >= 0)
            metadata.data()->rwGetSection(c.path).data()->SetValue("NewSubfileType", uint(c.subfileType));
        if (c.document)
            metadata.data()->rwGetSection(c.document).data()->SetValue(c.key, QStringLiteral("x"));
        ScriptedFormat format;
        format.caps = CapSave | CapMetadata;
        // The part is named outside the options' bits, so that ticking
        // "keep metadata" does not hide it.
        EXPECT_EQ(collect(format, plane, {}, metadata).lost & LostFileParts, c.lost ? int(LostFileParts) : 0);
        EXPECT_EQ(format.LeftOutParts(metadata).contains(part), c.lost);
    }
}

// "A two-page scan": what another page holds of its own, which the readers
// keep under its directory, no save writes: its EXIF, GPS, IPTC, its XMP
// packet and its directory's texts are named even by a format that keeps
// metadata. A directory's own tags (a reduced image's size, a page's
// number), the first page's, and values the document holds alike are no
// such loss.
TEST(FeatureCollectionTest, OtherPagesMetadataIsNamedWhateverTheOptionsKeep)
{
    const std::vector<PartCase> cases = {
        {"/TMP/IFD1/EXIF", "DateTimeOriginal", nullptr, true},
        {"/TMP/IFD2/IPTC", "City", nullptr, true},
        {"/TMP/IFD1/GPS", "GPSLatitudeRef", nullptr, true},
        {"/TMP/IFD1", "ImageDescription", nullptr, true},
        {"/TMP/IFD1", "PageName", nullptr, true},
        {"/TMP/IFD1", "XMLPacket", nullptr, true},
        {"/TMP/IFD1/EXIF", "DateTimeOriginal", "/EXIF", false},
        {"/TMP/IFD1", "ImageDescription", "/TMP/IFD0", false},
        {"/TMP/IFD1", "XMLPacket", "/TMP/IFD0", false},
        {"/TMP/IFD1", "ImageWidth", nullptr, false},
        {"/TMP/IFD1", "PageNumber", nullptr, false},
        {"/TMP/IFD1", "Orientation", nullptr, false},
        // A raw file's later directory holds its maker's data under numbers.
        {"/TMP/IFD3", "Unknown (50648)", nullptr, false},
        {"/TMP/IFD0/EXIF", "DateTimeOriginal", nullptr, false},
        {"/TMP/IFDX/EXIF", "DateTimeOriginal", nullptr, false},
    };
    expectLeftOutPart("OtherPages", cases);
}

// "A scan with a reduced image that has its own description": a directory
// read under a SubIFDs entry (or one of the EXIF directory's) points at image
// data the saved file lacks, so no save writes it and its describing texts
// are named, whatever image it stores: a reduced copy, a full-size one, a
// camera's raw data, one of no declared kind. Its layout, the names a raw
// file's data and its maker's directory reuse for the camera's data, numbers
// no table names, values the document holds alike and the program's own
// layer directories are no such loss.
TEST(FeatureCollectionTest, SubImagesMetadataIsNamedWhateverTheOptionsKeep)
{
    const std::vector<PartCase> cases = {
        {"/TMP/IFD0/SubIFD0", "ImageDescription", nullptr, true, 1},
        {"/TMP/IFD0/SubIFD0/SubIFD1", "Make", nullptr, true, 1},
        {"/TMP/IFD1/SubIFD2", "Artist", nullptr, true, 1},
        {"/EXIF/SubIFD0", "ImageDescription", nullptr, true, 1},
        {"/TMP/IFD0/SubIFD0", "ImageDescription", nullptr, true, 0},
        {"/TMP/IFD0/SubIFD1", "Copyright", nullptr, true, 0},
        {"/EXIF/SubIFD0", "Artist", nullptr, true, 0},
        {"/TMP/IFD0/SubIFD0", "Artist", nullptr, true},
        {"/TMP/IFD0/SubIFD0", "DateTime", nullptr, true, 0},
        {"/TMP/IFD0/SubIFD0", "Software", "/TMP/IFD0", false, 1},
        {"/TMP/IFD0/SubIFD0", "ImageDescription", "/TMP/IFD0", false, 1},
        {"/TMP/IFD0/SubIFD0", "ImageWidth", nullptr, false, 1},
        {"/TMP/IFD0/SubIFD0", "Orientation", nullptr, false, 1},
        {"/TMP/IFD0/SubIFD0", "Unknown (40976)", nullptr, false, 1},
        // A raw file's data and a maker's directory of standard names.
        {"/TMP/IFD0/SubIFD1", "CFAPattern", nullptr, false, 0},
        {"/TMP/IFD0/SubIFD0", "WhiteBalance", nullptr, false},
        {"/TMP/IFD0/QORVA/SubIFD0", "ImageDescription", nullptr, false, 1},
        {"/TMP/IFD0/KodakKDCPrivateIFD", "ImageDescription", nullptr, false, 1},
    };
    expectLeftOutPart("SubImages", cases);
}

// A geotagger may write where a picture was taken and nothing else.
TEST(FeatureCollectionTest, APositionAloneIsMetadata)
{
    const PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                           SizeT<int>(4, 4));
    FileFormatBase::MetaDataPtr metadata(new MetaData);
    metadata.data()->rwGetSection("/GPS").data()->SetValue("GPSLatitude", QVariantList{51, 28, 40.54});
    metadata.data()->rwGetSection("/TMP/IFD0").data()->SetValue("GPSIFD", 26);
    ScriptedFormat format;
    const Result r = collect(format, plane, {}, metadata);
    EXPECT_EQ(r.features, 0x8);
    EXPECT_EQ(r.lost, 0x8);
    format.caps = CapSave | CapMetadata;
    EXPECT_EQ(collect(format, plane, {}, metadata).lost, 0);
}

TEST(FeatureCollectionTest, MakerNoteIsLostWhereTheFormatCannotWriteItAsRead)
{
    // EXIF with a maker note counting from the block's header (as a Canon
    // note does) or from a header of its own (a Nikon note of the third kind).
    const PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                           SizeT<int>(4, 4));
    auto withNote = [](const QByteArray& note) {
        FileFormatBase::MetaDataPtr metadata(new MetaData);
        MetaDataSection* exif = metadata.data()->rwGetSection("/EXIF").data();
        exif->SetValue("ExposureProgram", 2);
        if (!note.isEmpty()) exif->SetValue("MakerNote", note);
        return metadata;
    };
    const QByteArray canon("\0\x01\0\x01\0\x03\0\0\0\x01\0\x07\0\0\0\0\0\0", 18);
    const QByteArray nikon = QByteArray("Nikon\0\x02\x10\0\0", 10) + QByteArray("MM\0\x2a\0\0\0\x08\0\0", 10);
    struct Case
    {
        const char* name;
        eFileType type;
        BaseCapsFlags caps;
        QByteArray note;
        int lost;
    };
    const BaseCapsFlags keeps = CapSave | CapMetadata | CapQorvaSpecific;
    const Case cases[] = {
        {"JPEG, counted from the block", FileTypeJPEG, keeps, canon, LostMakerNote},
        {"TIFF, counted from the block", FileTypeTIFF, keeps, canon, LostMakerNote},
        {"PSD, counted from the block", FileTypePSD, keeps, canon, LostMakerNote},
        {"layered, counted from the block", FileTypeQorva, keeps, canon, 0},
        {"JPEG, own header", FileTypeJPEG, keeps, nikon, 0},
        {"no metadata kept, own header", FileTypePNG, CapSave, nikon, LostMetadata | LostMakerNote},
        {"no note", FileTypeJPEG, keeps, QByteArray(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFormat format;
        format.caps = c.caps;
        format.fileType = c.type;
        EXPECT_EQ(collect(format, plane, {}, withNote(c.note)).lost, c.lost);
    }
    // An older Kodak camera's private directory, beside the first one or a
    // sub-image's, in place of a note: no save writes it.
    for (const char* path : {"/TMP/IFD0/KodakDCRPrivateIFD", "/TMP/IFD0/SubIFD0/KodakKDCPrivateIFD"})
        for (const eFileType type : {FileTypeJPEG, FileTypeTIFF, FileTypeQorva}) {
            SCOPED_TRACE(QString("%1 %2").arg(path).arg(int(type)).toStdString());
            FileFormatBase::MetaDataPtr metadata = withNote(QByteArray());
            metadata.data()->rwGetSection(path).data()->SetValue("Unknown (1001)", 3);
            ScriptedFormat format;
            format.caps = keeps;
            format.fileType = type;
            EXPECT_EQ(collect(format, plane, {}, metadata).lost,
                      type == FileTypeQorva ? 0 : int(LostMakerNote));
        }
}

snapshots_t threeLayerDocument(int activeIndex)
{
    shared_ptr<DocumentData> doc(new DocumentData);
    for (int k = 0; k < 3; ++k) {
        shared_ptr<Layer> layer(new RasterLayer);
        doc.data()->internalAddLayer(layer, 0, 0, InsertBefore);
    }
    snapshots_t snapshots;
    snapshots.snapshots << SnapshotInfo(shared_ptr<DocumentData>(new DocumentData), "old")
                        << SnapshotInfo(doc, "");
    snapshots.activeIndex = activeIndex;
    return snapshots;
}

TEST(FeatureCollectionTest, SnapshotsAndLayers)
{
    const PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                           SizeT<int>(4, 4));
    ScriptedFormat format;
    BaseCapsFlags features;
    LostFeaturesFlags lost;

    format.CollectFeatures(threeLayerDocument(-1), plane, features, lost);
    EXPECT_EQ(int(features), 0x20);
    EXPECT_EQ(int(lost), 0x40);

    // Index 0 is the empty first version: a chosen index means snapshots.
    format.CollectFeatures(threeLayerDocument(0), plane, features, lost);
    EXPECT_EQ(int(features), 0x10);
    EXPECT_EQ(int(lost), 0x20);

    format.SetLoadingCapabilities(LoadCapSkipLayerCount);
    format.CollectFeatures(threeLayerDocument(-1), plane, features, lost);
    EXPECT_EQ(int(features), 0);
    EXPECT_EQ(int(lost), 0);
}

TEST(FeatureCollectionTest, FinalizeSharesTheDataWithoutCopying)
{
    const uint8_t opaque = 255;
    const PixelPlane plane = rgbaPlane(ChannelTypeUInt8, &opaque);
    ScriptedFormat format;
    FileFormatBase::MetaDataPtr metadata(new MetaData);
    FileFormatBase::OptionsPtr options(
        new FileSaveOptionsBase(&format, BaseCapsFlags(), LostFeaturesFlags()));
    format.FinalizeSaveOptions(options, plane, {}, metadata);
    EXPECT_TRUE(options->Plane().fastIsClone(plane));
    EXPECT_EQ(options->Metadata().get(), metadata.get());

    snapshots_t snapshots = threeLayerDocument(-1);
    snapshots.snapshots.last().document.data()->SetMetaData(metadata);
    FileFormatBase::OptionsPtr fromDocument(
        new FileSaveOptionsBase(&format, BaseCapsFlags(), LostFeaturesFlags()));
    format.FinalizeSaveOptions(fromDocument, snapshots, plane);
    EXPECT_TRUE(fromDocument->Plane().fastIsClone(plane));
    EXPECT_EQ(fromDocument->Metadata().get(), metadata.get());
}

} // namespace
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
