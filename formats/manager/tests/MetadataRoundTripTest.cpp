// Metadata through open and save, judged by exiftool: each source is written
// by exiftool onto a small picture (or is a camera file as it stands), opened
// and saved through the manager as JPEG, TIFF, PNG and BMP, and read back by
// exiftool. For every tag of the source the saved file holds the same value,
// or the save dialog's lost-data warning names it (one of its entries names
// the tag's group, its list of the tags left out names the tag, or its list
// of the parts of the file left out names the part); no save fails; and exiftool's
// validation finds nothing on the saved file that it did not find on the
// source. Every saved file is opened and saved again as its own format: the
// second save equals the first tag for tag, and no packet grows. Text is
// compared as Unicode strings. A new case is a row of sources().
//
// Each source is one test and each of its targets a cell of it. Faults that
// are known and being mended are rows of knownFaults(): a source whose only
// faults are known ones is skipped with them named cell by cell, and any
// other fault fails it; a known fault is lifted by deleting its row once the
// mend is in.
#include "formats/jpeg/tests/JpegTestSupport.h"

#include "color/xform/cProfile.h"
#include "document/compositing/cSceneGraph.h"
#include "document/model/DocumentData.h"

#include "formats/core/FileFormatBase.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/core/LostDataList.h"
#include "formats/dng/tests/DngWriter.h"
#include "formats/manager/FileFormatManager.h"
#include "formats/manager/FormatRegistry.h"
#include "formats/options/FileSaveOptionsPNG.h"
#include "formats/tags/tests/TagTestSupport.h"
#include "pixels/identity/AppVars.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iostream>
#include <vector>

#include <gtest/gtest.h>
#include <tiffio.h>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

const int kWidth = 40;
const int kHeight = 30;

// What a tag belongs to, and so which lost-data flags may name its loss.
enum class Group
{
    None,
    Exif,
    Gps,
    MakerNote,
    Iptc,
    Xmp,
    Icc,
    Photoshop,
    Comment,
    PngText,
    Resolution,
    Validation,
    Save,
    // What points at data stored after the picture's (a motion photo's
    // video), which no save keeps.
    Trailer,
    // A web-export tool's APP12 segment.
    Ducky,
    // The MPF index of the images after the picture (an HDR gain map), and
    // what announces the map.
    GainMap,
    // A phone maker's trailer after the picture.
    PhoneTrailer,
    // A motion photo's video in a phone maker's trailer.
    PhoneVideo,
    // What a file holds after its picture's data (but for padding and a
    // reduced copy of the picture), which no save keeps.
    AfterPicture,
    // A part of the file the warning names that the source does not hold:
    // never allowed.
    Naming,
    // What a page after the first holds, which a save of the document (the
    // first page's) leaves out.
    OtherPages,
    // What a sub-directory (a reduced image's) holds, which no save writes.
    SubImages,
    // A second save that differs from the first: never allowed.
    Drift,
};

const char* groupName(Group group)
{
    switch (group) {
    case Group::Exif:
        return "EXIF";
    case Group::Gps:
        return "GPS";
    case Group::MakerNote:
        return "MakerNote";
    case Group::Iptc:
        return "IPTC";
    case Group::Xmp:
        return "XMP";
    case Group::Icc:
        return "ICC";
    case Group::Photoshop:
        return "Photoshop";
    case Group::Comment:
        return "Comment";
    case Group::PngText:
        return "PNGText";
    case Group::Resolution:
        return "Resolution";
    case Group::Validation:
        return "Validation";
    case Group::Save:
        return "Save";
    case Group::Trailer:
        return "Trailer";
    case Group::Ducky:
        return "Ducky";
    case Group::GainMap:
        return "GainMap";
    case Group::PhoneTrailer:
        return "PhoneTrailer";
    case Group::PhoneVideo:
        return "PhoneVideo";
    case Group::AfterPicture:
        return "AfterPicture";
    case Group::Naming:
        return "Naming";
    case Group::OtherPages:
        return "OtherPages";
    case Group::SubImages:
        return "SubImages";
    case Group::Drift:
        return "Drift";
    case Group::None:
        break;
    }
    return "";
}

// The entries of the save dialog's warning that tell the user this group's
// data does not come through; a resolution and a valid file are never
// allowed to go.
LostFeaturesFlags namingFlags(Group group)
{
    switch (group) {
    case Group::Exif:
    case Group::Gps:
        // A JPEG's Exif block fits one segment: what makes it longer is
        // left out and named as a value too long.
        return LostMetadata | LostExifTags | LostLongExifValues;
    case Group::MakerNote:
        return LostMakerNote | LostMetadata;
    case Group::Iptc:
    case Group::Photoshop:
    case Group::Ducky:
        return LostMetadata;
    case Group::Xmp:
        return LostXmp;
    // A picture turned into another colour space takes a profile of that space.
    case Group::Icc:
        return LostProfile | LostColorSpace;
    case Group::Comment:
        return LostComments;
    case Group::PngText:
        return LostComments | LostMetadata;
    // The video goes, or the whole packet that points at it.
    case Group::Trailer:
        return LostMetadata | LostXmp;
    default:
        return LostFeaturesFlags();
    }
}

// The parts of the file, in the warning's list of the parts left out, that
// this group's data belongs to; none where it belongs to none.
QByteArrayList namingParts(Group group)
{
    switch (group) {
    // A container directory lists a video, a gain map or a depth map.
    case Group::Trailer:
        return {"MotionPhotoVideo", "GainMap", "MpfImages"};
    case Group::Ducky:
        return {"Ducky"};
    case Group::GainMap:
        return {"GainMap", "MpfImages"};
    case Group::PhoneTrailer:
        return {"PhoneTrailer"};
    case Group::PhoneVideo:
        return {"MotionPhotoVideo"};
    case Group::AfterPicture:
        return {"TrailingData", "MotionPhotoVideo", "GainMap", "MpfImages", "PhoneTrailer"};
    case Group::OtherPages:
        return {"OtherPages"};
    case Group::SubImages:
        return {"SubImages"};
    default:
        return {};
    }
}

// The part of the file, in the warning's list of the parts left out, that
// a Photoshop resource's tag belongs to: what the resource is.
QByteArray resourcePart(const QString& key)
{
    const QString name = key.section(':', -1);
    static const QMap<QString, QByteArray> parts = {{"HasRealMergedData", "VersionInfo"},
                                                    {"WriterName", "VersionInfo"},
                                                    {"ReaderName", "VersionInfo"},
                                                    {"PhotoshopQuality", "JpegQuality"},
                                                    {"PhotoshopFormat", "JpegQuality"},
                                                    {"ProgressiveScans", "JpegQuality"},
                                                    {"IDsBaseValue", "LayerIdSeed"},
                                                    {"GridGuidesInfo", "Guides"},
                                                    {"GlobalAngle", "GlobalLight"},
                                                    {"GlobalAltitude", "GlobalLight"},
                                                    {"PixelAspectRatio", "PixelAspectRatio"},
                                                    {"SlicesGroupName", "Slices"},
                                                    {"NumSlices", "Slices"},
                                                    {"ClippingPathName", "Paths"},
                                                    {"WorkingPath", "Paths"},
                                                    {"CopyrightFlag", "CopyrightFlag"}};
    if (parts.contains(name)) return parts.value(name);
    if (name.startsWith("Print")) return "PrintSettings";
    // The paths exiftool knows by their number alone (0x07d0 to 0x0bb6).
    const QRegularExpressionMatch number = QRegularExpression("^Photoshop_0x([0-9a-f]{4})$").match(name);
    if (number.hasMatch()) {
        const int id = number.captured(1).toInt(nullptr, 16);
        if (id >= 2000 && id <= 2998) return "Paths";
    }
    return "ImageResources";
}

// The parts of the file that are another writer's image resources.
bool isResourcePart(const QByteArray& part)
{
    static const QByteArrayList parts = {"VersionInfo", "JpegQuality",   "LayerIdSeed",      "PrintSettings",
                                         "Guides",      "GlobalLight",   "PixelAspectRatio", "Slices",
                                         "Paths",       "CopyrightFlag", "ImageResources"};
    return parts.contains(part);
}

// The name of a tag that its users know otherwise than exiftool does (the
// georeference of a GeoTIFF by the standard's names, GDAL's by its own);
// empty for the others.
QString userTagName(const QString& exiftoolName)
{
    static const QMap<QString, QString> names = {
        {"PixelScale", "ModelPixelScale"},          {"ModelTiePoint", "ModelTiepoint"},
        {"ModelTransform", "ModelTransformation"},  {"GeoTiffDirectory", "GeoKeyDirectory"},
        {"GeoTiffDoubleParams", "GeoDoubleParams"}, {"GeoTiffAsciiParams", "GeoAsciiParams"},
        {"GDALMetadata", "GDAL_METADATA"},          {"GDALNoData", "GDAL_NODATA"}};
    return names.value(exiftoolName);
}

// What the save dialog's warning names: the bits of its entries, the tags
// of its "Unsupported EXIF tags" and the parts of its "Parts of the file".
struct Warning
{
    LostFeaturesFlags bits;
    QStringList tags;
    QByteArrayList parts;
    QString text;

    bool names(Group group, const QString& key) const
    {
        // Such a tag is named by that name, or with the whole of the metadata.
        const QString user = userTagName(key.section(':', -1));
        if (group == Group::Exif && !user.isEmpty())
            return bits.testFlag(LostMetadata) || tags.contains(user);
        if (namingFlags(group) & bits) return true;
        if (tags.contains(key)) return true;
        // An image resource is named by what it is.
        if (group == Group::Photoshop && parts.contains(resourcePart(key))) return true;
        const QByteArrayList named = namingParts(group);
        return std::any_of(named.begin(), named.end(),
                           [this](const QByteArray& part) { return parts.contains(part); });
    }
};

// The warning the save dialog shows for these options, made as the dialog
// makes it at each change of format: the options' arithmetic of the used
// options, then the list of the format's findings.
Warning dialogWarning(FileSaveOptionsBase& options, const FileFormatBase::MetaDataPtr& metadata)
{
    options.OptionsToLostFeatures();
    const QList<LostDataEntry> entries =
        LostDataList(options.LostFeatures(), options.Format()->UnwrittenTagNames(metadata),
                     options.Format()->LeftOutParts(metadata));
    Warning warning;
    for (const LostDataEntry& entry : entries) {
        warning.bits |= entry.bit;
        if (entry.bit == LostExifTags)
            for (const QByteArray& name : entry.names)
                warning.tags << QString::fromLatin1(name);
        if (entry.bit == LostFileParts) warning.parts = entry.names;
    }
    if (!entries.isEmpty()) warning.text = LostDataText(entries);
    return warning;
}

// ---------------------------------------------------------------- sources

enum class Base
{
    Jpeg,
    JpegGray,
    JpegCmyk,
    TiffMM,
    TiffII,
    // 16 bits a sample, as scanners and raw converters write them.
    Tiff16,
    // A georeferenced picture as GDAL writes it.
    GeoTiff,
    Png,
    // A JPEG with the row's metadata converted to PNG by ImageMagick, which
    // keeps the IPTC, XMP and image resources as "Raw profile type" texts.
    PngConverted,
    // A PSD file of one merged picture, its image resources before exiftool's.
    Psd,
    // The same of a CMYK and of a Lab picture.
    PsdCmyk,
    PsdLab,
    // A scan with a reduced copy of its picture in a sub-directory of the
    // first, with a description of the copy's own; in a JPEG, as its EXIF
    // block.
    TiffSubImage,
    // The same with the sub-directory's picture full size (NewSubfileType 0),
    // and with a reduced one told only by the old SubfileType.
    TiffFullSizeSubImage,
    TiffOldTypeSubImage,
    // A camera's DNG whose raw sub-directory carries texts of its own.
    DngRawTexts,
    Camera,
};

// How a row's source is opened and saved: as its first picture with the
// metadata the file gives it (as a batch does), or as a document whose
// pages are layers, saved as the workspace shows it merged (as the main
// window does).
enum class Opening
{
    Picture,
    Document,
};

struct Source
{
    using Arguments = std::function<QStringList(const QString& folder)>;
    using Patch = std::function<void(QByteArray& bytes)>;
    Source(const char* name_, Base base_, Arguments arguments_, QByteArray raw_ = {}, QString camera_ = {},
           Patch patch_ = {}, Opening opening_ = Opening::Picture)
        : name(name_), base(base_), arguments(std::move(arguments_)), raw(std::move(raw_)),
          camera(std::move(camera_)), patch(std::move(patch_)), opening(opening_)
    {
    }

    const char* name;
    Base base;
    // exiftool's arguments that add the metadata to the base picture; the
    // folder is where the test may put files the arguments name.
    Arguments arguments;
    // What exiftool cannot write, written straight into the base: for a
    // TIFF the Photoshop resources of tag 34377 (exiftool puts IPTC in tag
    // 33723), for a JPEG marker segments after SOI, for a PNG chunks after
    // IHDR.
    QByteArray raw;
    // For a camera file: where it is.
    QString camera;
    // Changes the bytes exiftool wrote where it cannot write a value as
    // other writers do.
    Patch patch;
    Opening opening;
};

QByteArray rationals(const std::vector<quint32>& numbers, bool bigEndian)
{
    QByteArray bytes;
    for (quint32 n : numbers)
        for (int i = 0; i < 4; ++i)
            bytes.append(char(n >> (bigEndian ? 24 - 8 * i : 8 * i)));
    return bytes;
}

// A geotagger's decimal degrees, 51477928/1000000 0/1 0/1, where exiftool
// writes the same latitude as 51/1 28/1 25338/625.
void exactLatitude(QByteArray& bytes)
{
    for (bool bigEndian : {true, false})
        bytes.replace(rationals({51, 1, 28, 1, 25338, 625}, bigEndian),
                      rationals({51477928, 1000000, 0, 1, 0, 1}, bigEndian));
}

QByteArray xmpPacket(const QString& description)
{
    return QString::fromUtf8("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                             "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                             "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                             "<rdf:Description rdf:about=\"\" %1</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>")
        .arg(description)
        .toUtf8();
}

QByteArray xmpSegment(const QByteArray& packet)
{
    return jpegtest::segment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/", 29) + packet);
}

// A packet with a placed document's facts in an ingredient, and a prefix
// that another description binds to a namespace of its own.
QByteArray nestedXmp()
{
    return xmpSegment(xmpPacket(
        "xmlns:xmpMM=\"http://ns.adobe.com/xap/1.0/mm/\" xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "dc:format=\"image/jpeg\"><xmpMM:Pantry><rdf:Bag><rdf:li><rdf:Description tiff:Orientation=\"6\" "
        "tiff:ImageWidth=\"800\" tiff:ImageLength=\"600\" xmp:ModifyDate=\"2001-02-03T04:05:06\"/>"
        "</rdf:li></rdf:Bag></xmpMM:Pantry></rdf:Description><rdf:Description rdf:about=\"\" "
        "xmlns:tiff=\"http://example.com/scan/\" tiff:ImageLength=\"7\"/>"));
}

// A phone's motion photo: the packet gives the offset from the file's end
// of the video stored after the picture's data.
const QByteArray kMotionVideo = QByteArray("\0\0\0\x18"
                                           "ftypmp42\0\0\0\0mp42isom\0\0\0\x08"
                                           "free",
                                           32);

QByteArray motionPhotoXmp()
{
    return xmpSegment(xmpPacket(QString("xmlns:GCamera=\"http://ns.google.com/photos/1.0/camera/\" "
                                        "GCamera:MicroVideo=\"1\" GCamera:MicroVideoVersion=\"1\" "
                                        "GCamera:MicroVideoOffset=\"%1\" "
                                        "GCamera:MicroVideoPresentationTimestampUs=\"500000\"/>")
                                    .arg(kMotionVideo.size())));
}

// A phone's HDR photograph: the picture with its packet and an MPF index
// after SOI, and after its data the gain map, a small grey JPEG with a
// packet of its own, as the index's second image. Offsets of the index
// count from its TIFF header; the picture's own entry has none.
QByteArray mpfSegment(quint32 pictureLength, quint32 mapLength, quint32 mapOffset, quint32 mapAttribute = 0)
{
    QByteArray index("MM\0\x2A\0\0\0\x08", 8);
    const auto add = [&index](quint32 n, int bytes) {
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
            index.append(char(n >> shift));
    };
    add(3, 2);
    // MPFVersion, NumberOfImages, MPEntry (two entries of 16 bytes after the directory).
    add(0xB000, 2), add(7, 2), add(4, 4), index.append("0100");
    add(0xB001, 2), add(4, 2), add(1, 4), add(2, 4);
    add(0xB002, 2), add(7, 2), add(32, 4), add(8 + 2 + 3 * 12 + 4, 4);
    add(0, 4);
    // The representative baseline picture, then the map, a dependent image of no type.
    add(0x20030000, 4), add(pictureLength, 4), add(0, 4), add(0, 4);
    add(mapAttribute, 4), add(mapLength, 4), add(mapOffset, 4), add(0, 4);
    return jpegtest::segment(0xE2, QByteArray("MPF", 4) + index);
}

// The picture with the segments given after SOI, and the second image of an
// MPF index of the given attribute after its data.
QByteArray withMpfImage(const QByteArray& bytes, const QByteArray& segments, const QByteArray& image,
                        quint32 attribute)
{
    const int pictureLength = bytes.size() + segments.size() + mpfSegment(0, 0, 0).size();
    // SOI, the segments, the index's marker, length and "MPF\0".
    const int header = 2 + segments.size() + 8;
    const QByteArray index =
        mpfSegment(quint32(pictureLength), quint32(image.size()), quint32(pictureLength - header), attribute);
    return bytes.left(2) + segments + index + bytes.mid(2) + image;
}

QByteArray gainMapImage(const QByteArray& segments)
{
    return jpegtest::withSegments(jpegtest::encode(10, 8, 1, JCS_GRAYSCALE, jpegtest::pattern(10, 8, 1)),
                                  segments);
}

Source::Patch hdrPhotograph(const QString& pictureXmp, const QString& mapXmp)
{
    return [pictureXmp, mapXmp](QByteArray& bytes) {
        bytes = withMpfImage(bytes, xmpSegment(xmpPacket(pictureXmp)),
                             gainMapImage(xmpSegment(xmpPacket(mapXmp))), 0);
    };
}

// The block of ISO 21496-1 gain-map metadata: in the picture its versions
// alone, in the map the map's parameters as well.
QByteArray isoGainMapSegment(bool parameters)
{
    QByteArray block("urn:iso:std:iso:ts:21496:-1", 28);
    block += QByteArray(4, '\0');
    if (parameters) block += QByteArray::fromHex("00000001000000010000000200000001000000000000000100000001");
    return jpegtest::segment(0xE2, block);
}

// A newer phone export: the gain map announced by the ISO block alone, no
// gain-map properties in any packet.
void isoGainMapPhotograph(QByteArray& bytes)
{
    bytes = withMpfImage(bytes, isoGainMapSegment(false), gainMapImage(isoGainMapSegment(true)), 0);
}

// A mirrorless camera's JPEG: its large preview (a reduced copy of the same
// picture, MP type "large thumbnail", class 2) as the index's second image.
void cameraPreview(QByteArray& bytes)
{
    const QByteArray preview = jpegtest::encode(20, 15, 3, JCS_RGB, jpegtest::pattern(20, 15, 3));
    bytes = withMpfImage(bytes, {}, preview, 0x00010002);
}

// The same picture through a lossless tool that copies every segment and
// nothing after the picture: the index and the packet still list the map.
void throughJpegtran(QByteArray& bytes)
{
    bytes = jpegtest::runTool("jpegtran", {"-copy", "all"}, bytes);
}

// A portrait: the depth map as a container directory's item after the
// picture, described by the depth properties.
const char kDepthXmp[] =
    "xmlns:Container=\"http://ns.google.com/photos/1.0/container/\" "
    "xmlns:Item=\"http://ns.google.com/photos/1.0/container/item/\" "
    "xmlns:GDepth=\"http://ns.google.com/photos/1.0/depthmap/\" GDepth:Format=\"RangeInverse\" "
    "GDepth:Near=\"0.25\" GDepth:Far=\"4.5\" GDepth:Mime=\"image/jpeg\" GDepth:Units=\"m\" "
    "GDepth:MeasureType=\"OpticalAxis\" GDepth:ConfidenceMime=\"image/jpeg\"><Container:Directory><rdf:Seq>"
    "<rdf:li rdf:parseType=\"Resource\"><Container:Item Item:Semantic=\"Primary\" Item:Mime=\"image/jpeg\"/>"
    "</rdf:li><rdf:li rdf:parseType=\"Resource\"><Container:Item Item:Semantic=\"Depth\" "
    "Item:Mime=\"image/jpeg\" "
    "Item:Length=\"%1\"/></rdf:li></rdf:Seq></Container:Directory></rdf:Description>";

QByteArray depthMap()
{
    return jpegtest::encode(10, 8, 1, JCS_GRAYSCALE, jpegtest::pattern(10, 8, 1));
}

void portraitDepth(QByteArray& bytes)
{
    const QByteArray map = depthMap();
    bytes = jpegtest::withSegments(bytes, xmpSegment(xmpPacket(QString(kDepthXmp).arg(map.size())))) + map;
}

// A phone's packet that uses the camera namespace for the kind of shot
// alone, and another program's 2 KiB after the picture.
void specialTypeAndData(QByteArray& bytes)
{
    QByteArray data;
    for (int i = 0; i < 2048; ++i)
        data.append(char(1 + i % 250));
    bytes = jpegtest::withSegments(
                bytes, xmpSegment(xmpPacket("xmlns:GCamera=\"http://ns.google.com/photos/1.0/camera/\" "
                                            "GCamera:SpecialTypeID=\"com.example.camera.PORTRAIT\"/>"))) +
            data;
}

// A progressive picture whose scans walk it more than the reader allows:
// its first AC scan given again three thousand times.
void scansPastTheLimit(QByteArray& bytes)
{
    const QByteArray progressive = jpegtest::runTool("jpegtran", {"-copy", "all", "-progressive"}, bytes);
    QByteArray out;
    int scans = 0;
    auto at = [&](int i) { return uchar(progressive[i]); };
    for (int i = 2; i + 3 < progressive.size() && at(i) == 0xFF;) {
        const int code = at(i + 1);
        if (code == 0xD9) break;
        int end = i + 2 + (at(i + 2) << 8 | at(i + 3));
        if (code == 0xDA)
            while (end + 1 < progressive.size() &&
                   !(at(end) == 0xFF && at(end + 1) != 0 && (at(end + 1) & 0xF8) != 0xD0))
                ++end;
        out += progressive.mid(i, end - i);
        // The first AC scan of the luminance, after the DC scan.
        if (code == 0xDA && ++scans == 2)
            for (int k = 0; k < 3000; ++k)
                out += progressive.mid(i, end - i);
        i = end;
    }
    bytes = progressive.left(2) + out + QByteArray("\xFF\xD9", 2);
}

// The packet's toolkit named in Latin-1, as an old catalogue program wrote
// it: one byte of the packet is no UTF-8. (exiftool shows such a byte as
// "?", so it stands where the table compares nothing.)
void latin1Packet(QByteArray& bytes)
{
    const QByteArray toolkit = "Image::ExifTool", latin1 = "Katalog Caf\xE9";
    const int at = bytes.indexOf(toolkit);
    const int segment = bytes.lastIndexOf(QByteArray("\xFF\xE1", 2), at);
    if (at < 0 || segment < 0) return;
    bytes.replace(at, toolkit.size(), latin1);
    const int length =
        (uchar(bytes[segment + 2]) << 8 | uchar(bytes[segment + 3])) + latin1.size() - toolkit.size();
    bytes[segment + 2] = char(length >> 8);
    bytes[segment + 3] = char(length & 0xFF);
}

QString appleGainMapXmp(bool map)
{
    return QString("xmlns:HDRGainMap=\"http://ns.apple.com/HDRGainMap/1.0/\" "
                   "HDRGainMap:HDRGainMapVersion=\"131072\"") +
           (map ? " xmlns:apdi=\"http://ns.apple.com/pixeldatainfo/1.0/\" "
                  "apdi:AuxiliaryImageType=\"urn:com:apple:photo:2020:aux:hdrgainmap\"/>"
                : "/>");
}

QString ultraHdrXmp()
{
    return "xmlns:Container=\"http://ns.google.com/photos/1.0/container/\" "
           "xmlns:Item=\"http://ns.google.com/photos/1.0/container/item/\" "
           "xmlns:hdrgm=\"http://ns.adobe.com/hdr-gain-map/1.0/\" hdrgm:Version=\"1.0\"><Container:Directory>"
           "<rdf:Seq><rdf:li rdf:parseType=\"Resource\"><Container:Item Item:Semantic=\"Primary\" "
           "Item:Mime=\"image/jpeg\"/></rdf:li><rdf:li rdf:parseType=\"Resource\"><Container:Item "
           "Item:Semantic=\"GainMap\" Item:Mime=\"image/jpeg\" Item:Length=\"470\"/></rdf:li></rdf:Seq>"
           "</Container:Directory></rdf:Description>";
}

// A Galaxy phone's trailer after the picture: blocks of a type, a name and
// the data (the capture time in UTC, the country code, the capture mode, a
// motion photo's video), then their directory, its length and "SEFT", all
// little-endian.
void galaxyTrailerOf(QByteArray& bytes, bool videoOnly)
{
    const auto le = [](quint32 n, int size) {
        QByteArray b;
        for (int i = 0; i < size; ++i)
            b.append(char(n >> (8 * i)));
        return b;
    };
    const struct
    {
        quint16 type;
        QByteArray name;
        QByteArray data;
    } blocks[] = {
        {0x0A01, "Image_UTC_Data", "1588752489123"},
        {0x0AA1, "MCC_Data", "234"},
        {0x0BD0, "Camera_Capture_Mode_Info", "1"},
        {0x0A30, "MotionPhoto_Data", kMotionVideo},
    };
    QByteArray data;
    QByteArray entries;
    std::vector<std::pair<int, int>> placed;
    std::vector<quint16> types;
    for (const auto& block : blocks) {
        if (videoOnly && block.type != 0x0A30) continue;
        types.push_back(block.type);
        const QByteArray bytesOfBlock =
            le(0, 2) + le(block.type, 2) + le(quint32(block.name.size()), 4) + block.name + block.data;
        placed.push_back({data.size(), bytesOfBlock.size()});
        data += bytesOfBlock;
    }
    for (size_t i = 0; i < placed.size(); ++i)
        entries += le(0, 2) + le(types[i], 2) + le(quint32(data.size() - placed[i].first), 4) +
                   le(quint32(placed[i].second), 4);
    const QByteArray directory = "SEFH" + le(107, 4) + le(quint32(placed.size()), 4) + entries;
    bytes += data + directory + le(quint32(directory.size()), 4) + "SEFT";
}

void galaxyTrailer(QByteArray& bytes)
{
    galaxyTrailerOf(bytes, false);
}

// A newer Galaxy motion photo: the trailer holds nothing but the video.
void galaxyMotionPhoto(QByteArray& bytes)
{
    galaxyTrailerOf(bytes, true);
}

// Two standard XMP segments, as some tools leave them, each with its own
// property.
QByteArray twoXmpSegments()
{
    return xmpSegment(xmpPacket("xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title><rdf:Alt>"
                                "<rdf:li xml:lang=\"x-default\">Harbour</rdf:li></rdf:Alt></dc:title>"
                                "</rdf:Description>")) +
           xmpSegment(xmpPacket("xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"4\"/>"));
}

// One value of a camera's EXIF block pointed past the block's end, as a
// damaged or badly edited file holds it: the entry `tag` of IFD0 (directory
// 0) or of the directory the IFD0 pointer `directory` names. The block is a
// JPEG's Exif segment or a TIFF file as a whole.
Source::Patch valuePastTheBlock(quint16 directory, quint16 tag)
{
    return [directory, tag](QByteArray& bytes) {
        exactLatitude(bytes);
        int start = 0;
        int length = bytes.size();
        if (bytes.startsWith("\xFF\xD8")) {
            const int exif = bytes.indexOf(QByteArray("Exif\0\0", 6));
            if (exif < 4) return;
            start = exif + 6;
            length = (uchar(bytes[exif - 2]) << 8 | uchar(bytes[exif - 1])) - 8;
        }
        const bool big = bytes[start] == 'M';
        const auto number = [&](int at, int size) {
            quint32 n = 0;
            for (int i = 0; i < size; ++i)
                n |= quint32(uchar(bytes[start + at + i])) << (big ? 8 * (size - 1 - i) : 8 * i);
            return n;
        };
        const auto entry = [&](quint32 ifd, quint16 id) {
            for (quint32 i = 0, count = number(int(ifd), 2); i < count; ++i)
                if (number(int(ifd + 2 + 12 * i), 2) == id) return int(ifd + 2 + 12 * i);
            return -1;
        };
        quint32 ifd = number(4, 4);
        if (directory != 0) {
            const int pointer = entry(ifd, directory);
            if (pointer < 0) return;
            ifd = number(pointer + 8, 4);
        }
        const int at = entry(ifd, tag);
        if (at < 0) return;
        const quint32 past = quint32(length) + 0x100;
        for (int i = 0; i < 4; ++i)
            bytes[start + at + 8 + i] = char(past >> (big ? 24 - 8 * i : 8 * i));
    };
}

// One segment of an extended packet: the GUID of its extension, the
// extension's whole length and where in it these bytes stand.
QByteArray extensionSegment(const QByteArray& guid, quint32 fullLength, quint32 offset,
                            const QByteArray& bytes)
{
    QByteArray part = QByteArray("http://ns.adobe.com/xmp/extension/", 35) + guid;
    for (quint32 n : {fullLength, offset})
        for (int shift = 24; shift >= 0; shift -= 8)
            part.append(char(n >> shift));
    return jpegtest::segment(0xE1, part + bytes);
}

// A standard packet that names its extension, and the first of the
// extension's two parts only.
QByteArray partialExtendedXmp()
{
    const QByteArray extension =
        xmpPacket("xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:description><rdf:Alt><rdf:li "
                  "xml:lang=\"x-default\">" +
                  QString(100000, 'x') + "</rdf:li></rdf:Alt></dc:description></rdf:Description>");
    const QByteArray guid = QCryptographicHash::hash(extension, QCryptographicHash::Md5).toHex().toUpper();
    const QByteArray standard = xmpPacket("xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" "
                                          "xmpNote:HasExtendedXMP=\"" +
                                          QString::fromLatin1(guid) +
                                          "\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                                          "dc:format=\"image/jpeg\"/>");
    return xmpSegment(standard) + extensionSegment(guid, quint32(extension.size()), 0, extension.left(60000));
}

// A standard packet that names one extension, and the whole of another: an
// editor that wrote the packet anew and left the segments of its earlier
// extension in place.
QByteArray staleExtendedXmp()
{
    const QByteArray extension =
        xmpPacket("xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:description><rdf:Alt><rdf:li "
                  "xml:lang=\"x-default\">An earlier description</rdf:li></rdf:Alt></dc:description>"
                  "</rdf:Description>");
    const QByteArray stale = QCryptographicHash::hash(extension, QCryptographicHash::Md5).toHex().toUpper();
    const QByteArray named =
        QCryptographicHash::hash("the extension written since", QCryptographicHash::Md5).toHex().toUpper();
    const QByteArray standard = xmpPacket("xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" "
                                          "xmpNote:HasExtendedXMP=\"" +
                                          QString::fromLatin1(named) +
                                          "\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                                          "dc:format=\"image/jpeg\"><dc:title><rdf:Alt><rdf:li "
                                          "xml:lang=\"x-default\">Harbour</rdf:li></rdf:Alt></dc:title>"
                                          "</rdf:Description>");
    return xmpSegment(standard) + extensionSegment(stale, quint32(extension.size()), 0, extension);
}

// A Photoshop packet past the 262,144 tokens a packet was once read with:
// 70,000 document ancestors (some 4 MB) beside the title, the rights, the
// keywords, the dates and the orientation of the document.
const char kPhotoshopProperties[] =
    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
    "xmlns:tiff=\"http://ns.adobe.com/tiff/1.0/\" xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\" "
    "xmp:ModifyDate=\"2020-05-06T07:08:09+02:00\" xmp:CreatorTool=\"Photo editor\" "
    "tiff:Orientation=\"6\">";

QByteArray photoshopAncestors()
{
    QByteArray list = "<photoshop:DocumentAncestors><rdf:Bag>\n";
    for (int i = 0; i < 70000; ++i)
        list += "<rdf:li>xmp.did:" + QByteArray::number(i, 16).rightJustified(32, '0') + "</rdf:li>\n";
    return list + "</rdf:Bag></photoshop:DocumentAncestors>";
}

QByteArray photoshopTitleRightsKeywords()
{
    return "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Harbour</rdf:li></rdf:Alt></dc:title>"
           "<dc:rights><rdf:Alt><rdf:li xml:lang=\"x-default\">A. Person 2020</rdf:li></rdf:Alt></dc:rights>"
           "<dc:subject><rdf:Bag><rdf:li>harbour</rdf:li><rdf:li>boats</rdf:li></rdf:Bag></dc:subject>";
}

// The whole packet in a file of the folder, for exiftool to write as it is;
// the EXIF block turns the picture as the packet's orientation says.
QStringList photoshopPacket(const QString& folder)
{
    QFile file(folder + "/photoshop.xmp");
    file.open(QIODevice::WriteOnly);
    file.write(xmpPacket(QString::fromLatin1(kPhotoshopProperties) +
                         QString::fromLatin1(photoshopTitleRightsKeywords() + photoshopAncestors()) +
                         "</rdf:Description>"));
    return {"-XMP<=" + file.fileName()};
}

QStringList photoshopPacketOfATurnedPicture(const QString& folder)
{
    return photoshopPacket(folder) + QStringList{"-EXIF:Orientation=6"};
}

// The same packet as Photoshop splits it in a JPEG: the title, rights,
// keywords and dates in the standard packet, the ancestors in the extension.
QByteArray photoshopExtendedXmp()
{
    const QByteArray extension = xmpPacket("xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\">" +
                                           QString::fromLatin1(photoshopAncestors()) + "</rdf:Description>");
    const QByteArray guid = QCryptographicHash::hash(extension, QCryptographicHash::Md5).toHex().toUpper();
    const QByteArray standard =
        xmpPacket("xmlns:xmpNote=\"http://ns.adobe.com/xmp/note/\" xmpNote:HasExtendedXMP=\"" +
                  QString::fromLatin1(guid) + "\" " + QString::fromLatin1(kPhotoshopProperties) +
                  QString::fromLatin1(photoshopTitleRightsKeywords()) + "</rdf:Description>");
    QByteArray segments = xmpSegment(standard);
    constexpr int kPart = 65000;
    for (int offset = 0; offset < extension.size(); offset += kPart)
        segments +=
            extensionSegment(guid, quint32(extension.size()), quint32(offset), extension.mid(offset, kPart));
    return segments;
}

// A catalogue photograph's clipping paths: image resources 2000 and up, each
// a path of one closed subpath of four knots (records of 26 bytes: the fill
// rule, the subpath's length, its knots), and the name of the clipping path.
QByteArray clippingPaths(int count)
{
    const auto record = [](int selector, const QByteArray& body) {
        QByteArray bytes;
        bytes.append(char(selector >> 8)).append(char(selector & 0xFF)).append(body);
        return bytes.leftJustified(26, '\0');
    };
    const auto fixed = [](double value) {
        const qint32 n = qint32(value * (1 << 24));
        QByteArray bytes;
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char(quint32(n) >> shift));
        return bytes;
    };
    QByteArray resources;
    for (int i = 0; i < count; ++i) {
        const double inset = 0.1 + 0.3 * i / count;
        QByteArray path = record(6, {}) + record(0, QByteArray("\0\4", 2));
        for (const auto& corner : {std::make_pair(inset, inset), std::make_pair(inset, 1 - inset),
                                   std::make_pair(1 - inset, 1 - inset), std::make_pair(1 - inset, inset)}) {
            const QByteArray point = fixed(corner.first) + fixed(corner.second);
            path += record(2, point + point + point);
        }
        resources += TagTest::ImageResourceBytes(quint16(2000 + i), path);
    }
    return resources + TagTest::ImageResourceBytes(0x0BB7, QByteArray("\x06Path 1\0\0\0\0\0\0", 13));
}

QByteArray photoshopSegment(const QByteArray& resources)
{
    return jpegtest::segment(0xED, QByteArray("Photoshop 3.0", 14) + resources);
}

QByteArray unicodeString(const QString& text)
{
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char(quint32(text.size()) >> shift));
    for (const QChar c : text)
        bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return bytes;
}

// What an image editor's JPEG export carries beside its IPTC: its version
// info, the JPEG quality it saved with and the seed of its layer ids.
QByteArray editorsResources()
{
    return TagTest::ImageResourceBytes(0x0421, QByteArray("\0\0\0\1\1", 5) + unicodeString("Image Editor") +
                                                   unicodeString("Image Editor 2020") +
                                                   QByteArray("\0\0\0\1", 4)) +
           TagTest::ImageResourceBytes(0x0406, QByteArray("\0\x0A\0\0\0\x01", 6)) +
           TagTest::ImageResourceBytes(0x0414, QByteArray("\0\0\0\x07", 4));
}

// A scanning program's resources: its print settings, a guide, the global
// light angle and the pixel aspect ratio.
QByteArray scanResources()
{
    QByteArray guides("\0\0\0\1\0\0\x02\x40\0\0\x02\x40\0\0\0\1", 16);
    guides += QByteArray("\0\0\x01\x40\x01", 5);
    QByteArray aspect("\0\0\0\x02", 4);
    aspect += QByteArray("\x3F\xF0\0\0\0\0\0\0", 8);
    return TagTest::ImageResourceBytes(0x03F3, QByteArray("\0\0\0\0\0\0\0\0\1", 9)) +
           TagTest::ImageResourceBytes(0x2710, QByteArray("\0\1\1\0\0\0\0\0\0\1", 10)) +
           TagTest::ImageResourceBytes(0x0408, guides) +
           TagTest::ImageResourceBytes(0x040D, QByteArray("\0\0\0\x1E", 4)) +
           TagTest::ImageResourceBytes(0x0428, aspect);
}

// What an image editor's PSD file carries beside its resolution, IPTC,
// EXIF, XMP and profile: slices, a caption, the copyright flag, a web
// address, print flags and scale, the global light, the pixel aspect ratio,
// a saved path, version info, the layer state and groups, and guides.
QByteArray psdEditorsResources()
{
    const auto be32 = [](quint32 n) {
        QByteArray b;
        for (int shift = 24; shift >= 0; shift -= 8)
            b.append(char(n >> shift));
        return b;
    };
    QByteArray slices = be32(6) + be32(0) + be32(0) + be32(kHeight) + be32(kWidth) + unicodeString("Harbour");
    slices += be32(0);
    QByteArray printScale("\0\0", 2);
    for (float f : {0.0f, 0.0f, 1.0f}) {
        quint32 bits;
        std::memcpy(&bits, &f, 4);
        printScale += be32(bits);
    }
    QByteArray guides("\0\0\0\1\0\0\2@\0\0\2@\0\0\0\1", 16);
    guides += QByteArray("\0\0\1@\1", 5);
    return TagTest::ImageResourceBytes(0x041A, slices) +
           TagTest::ImageResourceBytes(0x03F0, QByteArray("\7Harbour", 8)) +
           TagTest::ImageResourceBytes(0x040A, QByteArray("\1", 1)) +
           TagTest::ImageResourceBytes(0x040B, "https://example.com/harbour") +
           TagTest::ImageResourceBytes(0x03F3, QByteArray("\0\0\0\0\0\0\0\0\1", 9)) +
           TagTest::ImageResourceBytes(0x0426, printScale) + TagTest::ImageResourceBytes(0x040D, be32(30)) +
           TagTest::ImageResourceBytes(0x0419, be32(30)) +
           TagTest::ImageResourceBytes(0x0428, be32(2) + QByteArray("\x3F\xF0\0\0\0\0\0\0", 8)) +
           clippingPaths(1) +
           TagTest::ImageResourceBytes(0x0421, QByteArray("\0\0\0\1\1", 5) + unicodeString("Image Editor") +
                                                   unicodeString("Image Editor 2020") + be32(1)) +
           TagTest::ImageResourceBytes(0x0400, QByteArray("\0\0", 2)) +
           TagTest::ImageResourceBytes(0x0402, QByteArray("\0\0", 2)) +
           TagTest::ImageResourceBytes(0x0408, guides);
}

// GIMP's packet: the media type spelt "dc:Format", beside its own properties.
QByteArray gimpPacket(const char* format)
{
    return xmpPacket(
        QString("xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                "xmlns:GIMP=\"http://www.gimp.org/xmp/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                "dc:Format=\"%1\" GIMP:API=\"2.0\" GIMP:Platform=\"Linux\" "
                "GIMP:TimeStamp=\"1588752489123456\" GIMP:Version=\"2.10.34\" "
                "xmp:CreatorTool=\"GIMP 2.10\"/>")
            .arg(format));
}

// ------------------------------------------------------------ PNG chunks

QString longText(int size);

quint32 crc32Of(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray be32(quint32 n)
{
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char(n >> shift));
    return bytes;
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type) + data;
    return be32(quint32(data.size())) + body + be32(crc32Of(body));
}

// Every chunk of a PNG file through the function, which gives the bytes of
// the chunks that stand in its place.
QByteArray
rewriteChunks(const QByteArray& file,
              const std::function<QByteArray(const QByteArray& type, const QByteArray& data)>& rewrite)
{
    QByteArray out = file.left(8);
    for (int at = 8; at + 12 <= file.size();) {
        const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
        if (at + 12 + qint64(length) > file.size()) break;
        out += rewrite(file.mid(at + 4, 4), file.mid(at + 8, int(length)));
        at += 12 + int(length);
    }
    return out;
}

// An iTXt as a Python imaging library writes it: its language and
// translated keyword, uncompressed or compressed.
QByteArray iTxt(const QByteArray& keyword, const QByteArray& language, const QString& translated,
                const QString& text, bool compressed = false)
{
    const QByteArray utf8 = text.toUtf8();
    return pngChunk("iTXt", keyword + '\0' + char(compressed ? 1 : 0) + '\0' + language + '\0' +
                                translated.toUtf8() + '\0' + (compressed ? qCompress(utf8).mid(4) : utf8));
}

QByteArray pilTexts()
{
    return iTxt("Title", "de", QString::fromUtf8("Titel"), QString::fromUtf8("Hafen am Morgen")) +
           iTxt("Title", "fr", QString::fromUtf8("Titre"), QString::fromUtf8("Le port à l'aube")) +
           iTxt("Description", "", QString(), QString::fromUtf8("Köln café 港 — ") + longText(2000), true) +
           iTxt("Author", "", QString(), QString::fromUtf8("Zoë Æsir 日本")) +
           pngChunk("tEXt", QByteArray("Comment") + '\0' + "Scanned from a print") +
           pngChunk("tEXt", QByteArray("Comment") + '\0' + QByteArray("Second scan, 1958 \xA9"));
}

// ImageMagick's own writing of EXIF: a raw profile text of the segment's
// bytes in hex, where this version writes an eXIf chunk.
void exifAsRawProfile(QByteArray& bytes)
{
    bytes = rewriteChunks(bytes, [](const QByteArray& type, const QByteArray& data) {
        if (type != "eXIf") return pngChunk(type.constData(), data);
        const QByteArray block = QByteArray("Exif\0\0", 6) + data;
        QByteArray text = "\nexif\n" + QByteArray::number(block.size()).rightJustified(8, ' ');
        const QByteArray hex = block.toHex();
        for (int i = 0; i < hex.size(); i += 72)
            text += "\n" + hex.mid(i, 72);
        return pngChunk("zTXt",
                        QByteArray("Raw profile type exif") + '\0' + '\0' + qCompress(text + "\n").mid(4));
    });
}

// Some writers put the header of a JPEG's EXIF segment before an eXIf
// chunk's structure.
void exifHeaderInChunk(QByteArray& bytes)
{
    bytes = rewriteChunks(bytes, [](const QByteArray& type, const QByteArray& data) {
        return pngChunk(type.constData(), type == "eXIf" ? QByteArray("Exif\0\0", 6) + data : data);
    });
}

QString iccFolder()
{
    return QStringLiteral("/usr/share/color/icc/");
}

// Camera tags, dates with their zones and a location of exact rationals
// (51.477928 degrees is not 4633/90; 359.999 is not 360).
QStringList cameraAndPlace()
{
    return {"-EXIF:Make=Maker",
            "-EXIF:Model=Model 7",
            "-EXIF:Artist=A. Person",
            "-EXIF:Copyright=A. Person 2020",
            "-EXIF:ImageDescription=The harbour at dawn",
            "-EXIF:ModifyDate=2020:05:06 07:08:09",
            "-EXIF:DateTimeOriginal=2020:05:06 07:08:09",
            "-EXIF:CreateDate=2020:05:06 07:08:09",
            "-EXIF:OffsetTime=+05:00",
            "-EXIF:OffsetTimeOriginal=+05:00",
            "-EXIF:ExposureTime=0.004",
            "-EXIF:FNumber=5.6",
            "-EXIF:ISO=200",
            "-EXIF:FocalLength=35",
            "-EXIF:XResolution=300",
            "-EXIF:YResolution=300",
            "-EXIF:ResolutionUnit=2",
            "-GPS:GPSLatitude=51.477928",
            "-GPS:GPSLatitudeRef=N",
            "-GPS:GPSLongitude=0.001475",
            "-GPS:GPSLongitudeRef=W",
            "-GPS:GPSAltitude=45.5",
            "-GPS:GPSAltitudeRef=0",
            "-GPS:GPSImgDirection=359.999",
            "-GPS:GPSImgDirectionRef=T",
            "-GPS:GPSDateStamp=2020:05:06",
            "-GPS:GPSTimeStamp=02:08:09",
            "-GPS:GPSMapDatum=WGS-84",
            "-GPS:GPSSpeed=12.5",
            "-GPS:GPSSpeedRef=K",
            "-GPS:GPSProcessingMethod=GPS",
            "-GPS:GPSStatus=A",
            "-GPS:GPSMeasureMode=3",
            "-GPS:GPSDestBearing=270.5",
            "-GPS:GPSDestBearingRef=M",
            "-GPS:GPSAreaInformation=Harbour",
            "-EXIF:LensInfo=24 70 2.8 2.8",
            "-EXIF:SubjectArea=10 20 5 6",
            "-EXIF:LensModel=35mm F1.4",
            "-EXIF:BodySerialNumber=0042",
            "-EXIF:SubSecTimeOriginal=250",
            "-EXIF:ImageUniqueID=0123456789abcdef0123456789abcdef",
            "-EXIF:UserComment=Taken from the pier"};
}

QStringList portraitPhone(int orientation)
{
    return {"-EXIF:Make=Maker", "-EXIF:Model=Phone 12", QString("-EXIF:Orientation=%1").arg(orientation),
            QString("-EXIF:ExifImageWidth=%1").arg(kWidth), QString("-EXIF:ExifImageHeight=%1").arg(kHeight),
            "-EXIF:SubjectArea=31 7 10 6", "-EXIF:SubjectLocation=35 4", "-EXIF:FocalPlaneXResolution=5000",
            "-EXIF:FocalPlaneYResolution=2000", "-EXIF:FocalPlaneResolutionUnit=2",
            // A resolution not the same across as down.
            "-EXIF:XResolution=300", "-EXIF:YResolution=150", "-EXIF:ResolutionUnit=2",
            // The packet's copies of them, in the same frame.
            "-XMP-exif:SubjectArea=31", "-XMP-exif:SubjectArea=7", "-XMP-exif:SubjectArea=10",
            "-XMP-exif:SubjectArea=6", "-XMP-exif:SubjectLocation=35", "-XMP-exif:SubjectLocation=4",
            "-XMP-exif:FocalPlaneXResolution=5000", "-XMP-exif:FocalPlaneYResolution=2000",
            "-XMP-tiff:XResolution=300", "-XMP-tiff:YResolution=150", "-XMP-tiff:ResolutionUnit=2"};
}

QStringList placeOnly()
{
    return {"-GPS:GPSLatitude=48.858222", "-GPS:GPSLatitudeRef=N", "-GPS:GPSLongitude=2.2945",
            "-GPS:GPSLongitudeRef=E",     "-GPS:GPSAltitude=35",   "-GPS:GPSAltitudeRef=1"};
}

// A Windows photo browser's texts in a little-endian block: a UserComment in
// JIS X 0208 ("港の朝"), and the GPS method and area in UCS-2, which a save
// into a big-endian block has to turn as readers decode them.
QStringList windowsCodedTexts()
{
    return {"-ExifByteOrder=II", "-EXIF:Make=Maker", QString::fromUtf8("-EXIF:UserComment=港の朝"),
            QString::fromUtf8("-GPS:GPSProcessingMethod=ネットワーク"),
            QString::fromUtf8("-GPS:GPSAreaInformation=港区")};
}

// exiftool writes the comment in UCS-2; the same characters in JIS, in the
// block's order, take the same bytes.
void jisComment(QByteArray& bytes)
{
    bytes.replace(QByteArray("UNICODE\0\x2f\x6e\x6e\x30\x1d\x67", 14),
                  QByteArray("JIS\0\0\0\0\0\x41\x39\x4e\x24\x2b\x44", 14));
}

QStringList unicodeComment()
{
    return {"-EXIF:Make=Maker", QString::fromUtf8("-EXIF:UserComment=Гавань на світанку — 港")};
}

// 1,500 keywords (about 76 KB of IPTC: more than one JPEG segment holds) and
// times with their zones.
QStringList manyKeywords()
{
    QStringList keywords;
    for (int i = 0; i < 1500; ++i)
        keywords << QString("keyword%1-with-a-longer-text-to-fill-the-record").arg(i, 4, 10, QChar('0'));
    return {"-sep",
            "|",
            "-IPTC:Keywords=" + keywords.join('|'),
            "-IPTC:By-line=A. Person",
            "-IPTC:City=Port",
            "-IPTC:DateCreated=2020:05:06",
            "-IPTC:TimeCreated=14:30:00+02:00",
            "-IPTC:DigitalCreationDate=2020:05:07",
            "-IPTC:DigitalCreationTime=09:15:00-05:00"};
}

QStringList iptcAndResources()
{
    return {"-IPTC:By-line=A. Person",
            "-IPTC:Keywords=harbour",
            "-IPTC:Keywords=boats",
            "-IPTC:TimeCreated=14:30:00+02:00",
            "-IPTC:DateCreated=2020:05:06",
            "-Photoshop:CopyrightFlag=1",
            "-Photoshop:URL=http://example.org/photo"};
}

QString longText(int size)
{
    QString text;
    for (int i = 0; text.size() < size; ++i)
        text += QString("line %1 of a long caption; ").arg(i);
    return text.left(size);
}

// An L*-RGB profile whose description begins "sRGB": not sRGB's colours,
// and curves that share their tag data.
QStringList renamedProfile(const QString& folder)
{
    QByteArray profile = jpegtest::readFile(iccFolder() + "LStar-RGB.icc");
    // The description's ASCII and Unicode forms.
    profile.replace("Lstar-RGB.icc", "sRGB-Lstar.ic");
    const auto utf16 = [](const QByteArray& ascii) {
        QByteArray bytes;
        for (char c : ascii)
            bytes.append('\0').append(c);
        return bytes;
    };
    profile.replace(utf16("Lstar-RGB.icc"), utf16("sRGB-Lstar.ic"));
    const QString path = folder + "/renamed.icc";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(profile);
    return {"-ICC_Profile<=" + path};
}

// The sRGB profile an image editor builds in and names after itself: sRGB's
// colours under a description that does not begin "sRGB".
QStringList editorsSrgbProfile(const QString& folder)
{
    QByteArray profile = jpegtest::readFile(iccFolder() + "sRGB.icc");
    const auto be32 = [&profile](int at) { return qFromBigEndian<quint32>(profile.constData() + at); };
    for (quint32 i = 0; profile.size() >= 132 && i < be32(128); ++i) {
        const int entry = 132 + 12 * int(i);
        if (entry + 12 > profile.size() || be32(entry) != 0x64657363u) continue; // 'desc'
        const int at = int(be32(entry + 4)), size = int(be32(entry + 8));
        QByteArray description = profile.mid(at, size);
        description.replace("sRGB", "GIMP");
        description.replace(QByteArray("\0s\0R\0G\0B", 8), QByteArray("\0G\0I\0M\0P", 8));
        profile.replace(at, size, description);
    }
    const QString path = folder + "/editors-srgb.icc";
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(profile);
    // With an EXIF block, whose colour space a save states.
    return {"-ICC_Profile<=" + path, "-EXIF:Make=Maker", "-EXIF:Model=Model 7"};
}

QStringList frontPage();
// What the sub-directory of tiffWithSubImage says of its picture.
enum class SubImageKind
{
    Reduced,
    FullSize,
    OldTypeReduced,
};

QByteArray tiffWithSubImage(bool bigEndian, SubImageKind kind = SubImageKind::Reduced);
QByteArray dngWithRawTexts();
QByteArray kodakIfdExif();
Source::Patch withBackPage(int width, int height);
Source::Patch withPages(int width, int height, const std::vector<QStringList>& pages);
QStringList sheetPage(int page, bool exif);

const std::vector<Source>& sources()
{
    static const std::vector<Source> rows = [] {
        const auto args = [](QStringList list) { return [list](const QString&) { return list; }; };
        const auto withProfile = [](const QString& file) {
            return [file](const QString&) { return QStringList{"-ICC_Profile<=" + iccFolder() + file}; };
        };
        const QString backgrounds = QStringLiteral(LARKFEN_BACKGROUNDS);
        std::vector<Source> list = {
            {"JpegExifGps", Base::Jpeg, args(cameraAndPlace()), {}, {}, exactLatitude},
            {"TiffMMExifGps",
             Base::TiffMM,
             // A resolution held in pixels per centimetre (72.009 dpi).
             args(cameraAndPlace() + QStringList{"-EXIF:XResolution=28.35", "-EXIF:YResolution=28.35",
                                                 "-EXIF:ResolutionUnit=3"}),
             {},
             {},
             exactLatitude},
            {"TiffIIExifGps", Base::TiffII, args(cameraAndPlace()), {}, {}, exactLatitude},
            {"JpegGpsOnly", Base::Jpeg, args(placeOnly())},
            {"TiffIIGpsOnly", Base::TiffII, args(placeOnly())},
            {"JpegUnicodeComment", Base::Jpeg, args(unicodeComment())},
            {"TiffIIUnicodeComment", Base::TiffII, args(unicodeComment())},
            {"JpegWindowsCodedTexts", Base::Jpeg, args(windowsCodedTexts()), {}, {}, jisComment},
            {"TiffIIWindowsCodedTexts", Base::TiffII, args(windowsCodedTexts()), {}, {}, jisComment},
            // Two-page scans: a back page of another size (left out on
            // opening) and one of the same size (opened as a layer).
            {"TiffTwoPagesOfOtherSizes", Base::TiffII, args(frontPage()), {}, {}, withBackPage(20, 15)},
            {"TiffTwoPagesOfOneSize", Base::TiffII, args(frontPage()), {}, {}, withBackPage(kWidth, kHeight)},
            {"TiffMMLongDescription", Base::TiffMM,
             args({"-EXIF:Make=Maker", "-EXIF:Model=Model 7", "-EXIF:DateTimeOriginal=2020:05:06 07:08:09",
                   "-EXIF:ExposureTime=0.004", "-EXIF:ImageDescription=" + longText(70000)})},
            {"TiffIILongCommentMakerNote", Base::TiffII,
             [backgrounds](const QString&) {
                 return QStringList{"-tagsFromFile",      backgrounds + "/Dune.jpg",
                                    "-MakerNotes",        "-EXIF:Make",
                                    "-EXIF:Model",        "-EXIF:DateTimeOriginal",
                                    "-EXIF:ExposureTime", "-EXIF:UserComment=" + longText(70000)};
             }},
            {"TiffIIManyKeywords", Base::TiffII, args(manyKeywords())},
            {"JpegManyKeywords", Base::Jpeg, args(manyKeywords())},
            {"JpegIptcAndResources", Base::Jpeg, args(iptcAndResources())},
            {"TiffMMIptcInResources",
             Base::TiffMM,
             {},
             TagTest::ImageResourceBytes(0x040A, QByteArray(1, '\1')) +
                 TagTest::ImageResourceBytes(0x0404, TagTest::IptcDatasetBytes(2, 80, "A. Person") +
                                                         TagTest::IptcDatasetBytes(2, 25, "harbour") +
                                                         TagTest::IptcDatasetBytes(2, 25, "boats") +
                                                         TagTest::IptcDatasetBytes(2, 90, "Port"))},
            {"JpegXmpExtended", Base::Jpeg,
             args({"-XMP-dc:Title=Harbour", "-XMP-dc:Creator=A. Person", "-XMP-dc:Subject=harbour",
                   "-XMP-dc:Subject=boats", "-XMP-dc:Description=" + longText(100000)})},
            // A turned photograph whose XMP repeats its orientation, size and dates.
            {"JpegTurnedWithXmp", Base::Jpeg,
             args({"-EXIF:Make=Maker", "-EXIF:Orientation=6", "-XMP-tiff:Orientation=6",
                   QString("-XMP-tiff:ImageWidth=%1").arg(kWidth),
                   QString("-XMP-tiff:ImageHeight=%1").arg(kHeight),
                   QString("-XMP-exif:ExifImageWidth=%1").arg(kWidth),
                   QString("-XMP-exif:ExifImageHeight=%1").arg(kHeight), "-XMP-dc:Title=Harbour",
                   // What an XMP written anew has to keep: languages, bags,
                   // structures and a history.
                   "-XMP-dc:Title-de=Hafen", "-XMP-dc:Subject=harbour", "-XMP-dc:Subject=boats",
                   "-XMP-lr:HierarchicalSubject=Places|Harbour", "-XMP-xmpMM:HistoryAction=saved",
                   "-XMP-xmpMM:HistoryWhen=2020:05:06 07:08:09+05:00",
                   "-XMP-xmpMM:HistorySoftwareAgent=Editor 2", "-XMP-iptcCore:CreatorCity=Port",
                   "-XMP-iptcCore:CreatorWorkEmail=a@example.org", "-XMP-xmp:CreatorTool=Camera 1.0",
                   "-XMP-exif:GPSLatitude=51.477928", "-XMP-xmp:ModifyDate=2020:05:06 07:08:09+05:00",
                   "-XMP-xmp:MetadataDate=2020:05:06 07:08:09+05:00"})},
            {"PngExifXmpTexts", Base::Png,
             // The resolution of the eXIf agrees with the pHYs chunk (11811 pixels per metre).
             args({"-EXIF:Make=Maker", "-EXIF:Model=Model 7", "-EXIF:DateTimeOriginal=2020:05:06 07:08:09",
                   "-EXIF:XResolution=300", "-EXIF:YResolution=300", "-EXIF:ResolutionUnit=2",
                   "-PNG:PixelsPerUnitX=11811", "-PNG:PixelsPerUnitY=11811", "-PNG:PixelUnits=1",
                   "-XMP-dc:Title=Harbour", "-XMP-dc:Subject=harbour", "-PNG:Author=A. Person",
                   "-PNG:Description=The harbour at dawn", "-PNG:Copyright=A. Person 2020",
                   "-PNG:Comment=Scanned from a print"})},
            {"PngCompressedTexts", Base::Png,
             args({"-zip", "-PNG:Description=" + longText(3000),
                   QString::fromUtf8("-PNG:Title=Гавань на світанку")})},
            // A profile of many localised descriptions, 18.6 KB.
            {"JpegAdobeRgbProfile", Base::Jpeg, withProfile("colord/AdobeRGB1998.icc")},
            // The same profile in a JPEG and in a TIFF.
            {"JpegRenamedProfile", Base::Jpeg, renamedProfile},
            {"TiffIIRenamedProfile", Base::TiffII, renamedProfile},
            // A small profile whose curves share their tag data.
            {"PngSharedTagProfile", Base::Png, withProfile("compatibleWithAdobeRGB1998.icc")},
            // An image editor's PNG: its own sRGB, named after it.
            {"PngEditorsSrgbProfile", Base::Png, editorsSrgbProfile},
            {"JpegComment", Base::Jpeg, args({"-Comment=Scanned from a print, 1958"})},
            {"TiffMMXmp", Base::TiffMM,
             args({"-XMP-dc:Title=Harbour", "-XMP-dc:Rights=A. Person 2020", "-XMP-photoshop:City=Port",
                   "-XMP-dc:Subject=harbour", "-XMP-dc:Subject=boats",
                   // More than one JPEG segment holds: a JPEG save needs extended XMP.
                   "-XMP-dc:Description=" + longText(100000)})},
            // IPTC in UTF-8, as its character set record says.
            {"JpegUtf8Iptc", Base::Jpeg,
             args({"-IPTC:CodedCharacterSet=UTF8", QString::fromUtf8("-IPTC:City=Köln"),
                   QString::fromUtf8("-IPTC:By-line=Zoë Æsir"), QString::fromUtf8("-IPTC:Keywords=Straße"),
                   "-IPTC:Caption-Abstract=" + longText(1900), "-IPTC:Destination=Picture desk",
                   "-IPTC:EnvelopePriority=5", "-IPTC:Urgency=2", "-IPTC:ObjectName=Harbour",
                   "-IPTC:Province-State=Bavaria"})},
            // A resolution only in the JFIF header, in dots per centimetre.
            {"JpegJfifDensity", Base::Jpeg,
             args({"-JFIF:XResolution=118", "-JFIF:YResolution=118", "-JFIF:ResolutionUnit=2"})},
            {"JpegGrayProfile", Base::JpegGray, withProfile("Gray.icc")},
            // A profile of 187 KB whose intents share their tables.
            {"JpegCmykProfile", Base::JpegCmyk, withProfile("ghostscript/default_cmyk.icc")},
            // Turned and mirrored photographs.
            {"JpegTurned3", Base::Jpeg, args({"-EXIF:Make=Maker", "-EXIF:Orientation=3"})},
            // Phone photographs held upright: the subject's place and the
            // sensor's resolution per axis (not in the ratio of the sides,
            // so that a rescaling is no swap), in the frame stored.
            {"JpegPortrait6", Base::Jpeg, args(portraitPhone(6))},
            {"JpegPortrait8", Base::Jpeg, args(portraitPhone(8))},
            {"TiffIIPortrait6", Base::TiffII, args(portraitPhone(6))},
            {"TiffIITurned8", Base::TiffII, args({"-EXIF:Make=Maker", "-EXIF:Orientation=8"})},
            {"TiffMMMirrored5", Base::TiffMM, args({"-EXIF:Make=Maker", "-EXIF:Orientation=5"})},
            {"JpegTwoXmpSegments", Base::Jpeg, {}, twoXmpSegments()},
            {"JpegPartialExtendedXmp", Base::Jpeg, {}, partialExtendedXmp()},
            {"JpegStaleExtendedXmp", Base::Jpeg, {}, staleExtendedXmp()},
            {"JpegNestedXmp", Base::Jpeg, {}, nestedXmp()},
            {"JpegMotionPhoto",
             Base::Jpeg,
             args({"-XMP-dc:Title=Harbour"}),
             motionPhotoXmp(),
             {},
             [](QByteArray& bytes) { bytes += kMotionVideo; }},
            // An orientation only the XMP gives: the pixels stay as stored.
            // A packet that another program's conversion left saying what its
            // file was: a 16-bit TIFF.
            {"JpegXmpOfAnotherFile", Base::Jpeg,
             args({"-XMP-dc:Title=Harbour", "-XMP-dc:Format=image/tiff", "-XMP-tiff:BitsPerSample=16",
                   "-XMP-tiff:BitsPerSample=16", "-XMP-tiff:BitsPerSample=16"})},
            {"JpegXmpOnlyOrientation", Base::Jpeg,
             args({"-XMP-tiff:Orientation=6", "-XMP-dc:Title=Harbour"})},
            {"TiffIIXmpOnlyOrientation", Base::TiffII,
             args({"-XMP-tiff:Orientation=6", "-XMP-dc:Title=Harbour"})},
            {"PngXmpOnlyOrientation", Base::Png, args({"-XMP-tiff:Orientation=6", "-XMP-dc:Title=Harbour"})},
            // Another program's plain TIFF: its page, colorimetry and program
            // in the first directory, and no EXIF block.
            {"Tiff16Plain", Base::Tiff16,
             args({"-EXIF:PageNumber=0 1", "-EXIF:WhitePoint=0.3127 0.329",
                   "-EXIF:PrimaryChromaticities=0.64 0.33 0.3 0.6 0.15 0.06", "-EXIF:Software=Scanner 2"})},
            {"JpegDucky", Base::Jpeg,
             args({"-Ducky:Quality=80", QString::fromUtf8("-Ducky:Comment=Hafen — 港"),
                   "-Ducky:Copyright=A. Person 2020"})},
            {"JpegCmykExif", Base::JpegCmyk, args({"-EXIF:Make=Maker", "-EXIF:Model=Model 7"})},
            // The time of the source's last change with its fraction of a second.
            {"JpegModifyDateSubSec", Base::Jpeg,
             args({"-EXIF:Make=Maker", "-EXIF:ModifyDate=2020:05:06 07:08:09", "-EXIF:SubSecTime=123"})},
            // Scans and raw files often carry their author only in the first directory.
            {"TiffMMFirstDirectoryOnly", Base::TiffMM,
             args({"-EXIF:Artist=A. Person", "-EXIF:Copyright=A. Person 2020", "-EXIF:DocumentName=Album 3",
                   "-EXIF:PageName=Page 12", "-EXIF:HostComputer=Scanner station",
                   "-EXIF:ImageDescription=Wedding, 1958", "-EXIF:XResolution=600", "-EXIF:YResolution=600",
                   "-EXIF:ResolutionUnit=2"})},
            // Signed rationals and an EXIF block in the other byte order.
            {"JpegIntelSignedExif", Base::Jpeg,
             args({"-ExifByteOrder=II", "-EXIF:Make=Maker", "-EXIF:ExposureCompensation=-0.3333333",
                   "-EXIF:BrightnessValue=-1.25", "-EXIF:ShutterSpeedValue=0.0015625",
                   "-EXIF:SubjectDistance=3.75", "-EXIF:ExposureTime=0.0015625", "-GPS:GPSAltitude=12.25",
                   "-GPS:GPSAltitudeRef=1", "-GPS:GPSLatitude=33.8688", "-GPS:GPSLatitudeRef=S",
                   "-GPS:GPSLongitude=151.2093", "-GPS:GPSLongitudeRef=E"})},
            // Text beyond ASCII where EXIF has ASCII fields, and the UCS-2 fields of
            // another system's photo browser.
            {"JpegNonAsciiExif", Base::Jpeg,
             args({QString::fromUtf8("-EXIF:Artist=Zoë Æsir"),
                   QString::fromUtf8("-EXIF:ImageDescription=Köln, 1958"),
                   QString::fromUtf8("-EXIF:XPTitle=Hafen — 港"), "-EXIF:XPKeywords=harbour;boats",
                   QString::fromUtf8("-EXIF:XPComment=Straße")})},
            // ImageMagick's conversion of a photograph: IPTC, XMP, image
            // resources and EXIF in raw profile texts, and texts of its own.
            {"PngImageMagickRawProfiles",
             Base::PngConverted,
             args({"-EXIF:Make=Maker", QString::fromUtf8("-EXIF:Artist=Zoë Æsir"),
                   QString::fromUtf8("-EXIF:ImageDescription=Köln, 1958"), "-IPTC:CodedCharacterSet=UTF8",
                   QString::fromUtf8("-IPTC:By-line=Zoë Æsir"), "-IPTC:Keywords=harbour",
                   "-IPTC:Keywords=boats", QString::fromUtf8("-IPTC:City=Köln"),
                   QString::fromUtf8("-XMP-dc:Title=Köln — 港"), "-XMP-xmp:Rating=4",
                   "-Photoshop:URL=http://example.org/photo"}),
             {},
             {},
             exifAsRawProfile},
            // A Python imaging library's texts: iTXt with languages, one
            // compressed, and a repeated keyword.
            {"PngPilITxt", Base::Png, {}, pilTexts()},
            // An EXIF Artist and a PNG Author that say different things.
            {"PngExifArtistAndOtherAuthor", Base::Png,
             args({"-EXIF:Make=Maker", "-EXIF:Artist=Jane Doe", "-PNG:Author=Other Person",
                   QString::fromUtf8("-EXIF:Copyright=© 2024 日本"),
                   QString::fromUtf8("-PNG:Copyright=© 2024 日本")})},
            {"PngExifWithSegmentHeader",
             Base::Png,
             args({"-EXIF:Make=Maker", "-EXIF:Model=Model 7"}),
             {},
             {},
             exifHeaderInChunk},
            // Text beyond Latin-1 in every text field of a JPEG.
            {"JpegUnicodeTextFields", Base::Jpeg,
             args({QString::fromUtf8("-EXIF:Artist=© 2024 日本"),
                   QString::fromUtf8("-EXIF:Copyright=Zoë Æsir — 港"),
                   QString::fromUtf8("-EXIF:ImageDescription=Köln café 港"),
                   QString::fromUtf8("-Comment=Köln café 港"),
                   QString::fromUtf8("-XMP-dc:Description=Гавань"), "-IPTC:CodedCharacterSet=UTF8",
                   QString::fromUtf8("-IPTC:Caption-Abstract=港の朝")})},
            {"JpegTwoComments",
             Base::Jpeg,
             {},
             jpegtest::segment(0xFE, "Scanned from a print") +
                 jpegtest::segment(0xFE, QString::fromUtf8("Zweiter Scan – Straße").toUtf8())},
            {"JpegUnicodeXmp", Base::Jpeg,
             args({QString::fromUtf8("-XMP-dc:Title=Köln — 港"),
                   QString::fromUtf8("-XMP-dc:Creator=Zoë Æsir"), "-XMP-xmp:Rating=4",
                   "-XMP-photoshop:DateCreated=2020:05:06 07:08:09.25+05:00"})},
            // A Photoshop packet past the bound packets were once read with.
            {"JpegPhotoshopXmpPastTheBound", Base::Jpeg, {}, photoshopExtendedXmp()},
            {"TiffIIPhotoshopXmpPastTheBound", Base::TiffII, photoshopPacketOfATurnedPicture},
            {"PngPhotoshopXmpPastTheBound", Base::Png, photoshopPacket},
        };
        // Phones' HDR photographs: a photograph converted from the phone's
        // own format, whose packet gives the gain map's version, and one
        // whose packet lists the map in its container directory.
        list.push_back(
            {"JpegIphoneHdr",
             Base::Jpeg,
             args({"-EXIF:Make=Apple", "-EXIF:Model=iPhone 15 Pro", "-EXIF:Software=17.5.1",
                   "-EXIF:DateTimeOriginal=2024:05:06 07:08:09", "-EXIF:OffsetTimeOriginal=+02:00"}),
             {},
             {},
             hdrPhotograph(appleGainMapXmp(false), appleGainMapXmp(true))});
        list.push_back(
            {"JpegUltraHdr",
             Base::Jpeg,
             args({"-EXIF:Make=Google", "-EXIF:Model=Pixel 8", "-EXIF:DateTimeOriginal=2024:05:06 07:08:09"}),
             {},
             {},
             hdrPhotograph(ultraHdrXmp(), "xmlns:hdrgm=\"http://ns.adobe.com/hdr-gain-map/1.0/\" "
                                          "hdrgm:Version=\"1.0\" hdrgm:GainMapMax=\"2.0\" "
                                          "hdrgm:HDRCapacityMax=\"2.0\"/>")});
        list.push_back({"JpegGalaxyTrailer",
                        Base::Jpeg,
                        args({"-EXIF:Make=samsung", "-EXIF:Model=SM-S911B",
                              "-EXIF:DateTimeOriginal=2020:05:06 10:08:09"}),
                        {},
                        {},
                        galaxyTrailer});
        // A catalogue photograph with 300 clipping paths, more resources than
        // one block kept before.
        list.push_back({"JpegManyPaths", Base::Jpeg, args({"-EXIF:Make=Maker", "-IPTC:ObjectName=Chair 12"}),
                        photoshopSegment(clippingPaths(300))});
        // An export of a cataloguing program: IPTC records with their
        // digest beside an XMP packet that says the same.
        list.push_back({"JpegLightroomDigest", Base::Jpeg,
                        args({"-EXIF:Make=Maker", "-IPTC:By-line=A. Person", "-IPTC:Keywords=harbour",
                              "-IPTC:Keywords=boats", "-IPTC:City=Port", "-XMP-dc:Creator=A. Person",
                              "-XMP-dc:Subject=harbour", "-XMP-dc:Subject=boats", "-XMP-photoshop:City=Port",
                              "-XMP-xmp:CreatorTool=Cataloguer 13.1", "-Photoshop:IPTCDigest=new"})});
        // A sheet feeder's file, whose pages each say what they are: opened
        // as a document of its pages' layers (with an EXIF directory on each
        // page or none), and as a batch opens it, its first page.
        list.push_back({"TiffSheetFeederXmp",
                        Base::TiffII,
                        args(sheetPage(1, false)),
                        {},
                        {},
                        withPages(kWidth, kHeight, {sheetPage(2, false), sheetPage(3, false)}),
                        Opening::Document});
        list.push_back({"TiffSheetFeederExif",
                        Base::TiffII,
                        args(sheetPage(1, true)),
                        {},
                        {},
                        withPages(kWidth, kHeight, {sheetPage(2, true), sheetPage(3, true)}),
                        Opening::Document});
        list.push_back({"TiffSheetFeederFirstPage",
                        Base::TiffII,
                        args(sheetPage(1, false)),
                        {},
                        {},
                        withPages(kWidth, kHeight, {sheetPage(2, false), sheetPage(3, false)})});
        // A map sheet's georeference, in tags the reader knows only by number.
        list.push_back({"TiffGdalGeoreference", Base::GeoTiff, {}});
        // What a save names of what a file holds after its picture, of a
        // packet that is no UTF-8, and of keyed texts saved as comments.
        const auto phone =
            args({"-EXIF:Make=Google", "-EXIF:Model=Pixel 9", "-EXIF:DateTimeOriginal=2024:05:06 07:08:09"});
        list.push_back({"JpegCameraPreview",
                        Base::Jpeg,
                        args({"-EXIF:Make=Camera Maker", "-EXIF:Model=Z 9",
                              "-EXIF:DateTimeOriginal=2024:05:06 07:08:09"}),
                        {},
                        {},
                        cameraPreview});
        list.push_back({"JpegGainMapThroughJpegtran", Base::Jpeg, phone, {}, {}, [](QByteArray& bytes) {
                            hdrPhotograph(ultraHdrXmp(),
                                          "xmlns:hdrgm=\"http://ns.adobe.com/hdr-gain-map/1.0/\" "
                                          "hdrgm:Version=\"1.0\"/>")(bytes);
                            throughJpegtran(bytes);
                        }});
        list.push_back({"JpegIsoGainMap", Base::Jpeg, phone, {}, {}, isoGainMapPhotograph});
        list.push_back({"JpegPortraitDepth", Base::Jpeg, phone, {}, {}, portraitDepth});
        list.push_back({"PngHdrPacketWithoutItsMap",
                        Base::Png,
                        {},
                        pngChunk("iTXt", QByteArray("XML:com.adobe.xmp") + QByteArray(5, '\0') +
                                             xmpPacket(ultraHdrXmp()))});
        list.push_back(
            {"JpegCrLfAfterPicture", Base::Jpeg, args({"-EXIF:Make=Maker"}), {}, {}, [](QByteArray& bytes) {
                 bytes += "\r\n";
             }});
        list.push_back({"JpegScansPastTheLimit",
                        Base::Jpeg,
                        args({"-EXIF:Make=Maker", "-EXIF:Model=Model 7"}),
                        {},
                        {},
                        scansPastTheLimit});
        list.push_back({"JpegSpecialTypeAndData", Base::Jpeg, phone, {}, {}, specialTypeAndData});
        list.push_back(
            {"JpegTurnedLatin1Xmp",
             Base::Jpeg,
             args({"-EXIF:Make=Maker", "-EXIF:Orientation=6", "-XMP-tiff:Orientation=6",
                   QString::fromUtf8("-XMP-dc:Title=Café"), "-XMP-xmp:ModifyDate=2020:05:06 07:08:09+05:00",
                   "-XMP-xmp:MetadataDate=2020:05:06 07:08:09+05:00"}),
             {},
             {},
             latin1Packet});
        // ImageMagick's PNG of a camera JPEG: the EXIF values as keyed texts
        // of its own.
        list.push_back(
            {"PngImageMagickKeyedTexts", Base::PngConverted,
             args({"-EXIF:Make=Maker", "-EXIF:Model=Model 7", "-EXIF:DateTimeOriginal=2020:05:06 07:08:09",
                   "-EXIF:ExposureTime=0.004", "-EXIF:FNumber=5.6", "-EXIF:ISO=200", "-EXIF:FocalLength=35",
                   "-EXIF:Artist=A. Person", "-EXIF:Copyright=A. Person 2020", "-EXIF:LensModel=35mm F1.4",
                   "-EXIF:Flash=16", "-EXIF:MeteringMode=5", "-EXIF:ExposureProgram=3",
                   "-EXIF:WhiteBalance=0", "-EXIF:SceneCaptureType=0", "-EXIF:FocalLengthIn35mmFormat=52",
                   "-EXIF:ExposureCompensation=-0.3333333", "-EXIF:MaxApertureValue=1.4",
                   "-EXIF:Software=Camera 1.0"})});
        // A Galaxy motion photo whose trailer holds its video alone.
        list.push_back({"JpegGalaxyMotionPhoto",
                        Base::Jpeg,
                        args({"-EXIF:Make=samsung", "-EXIF:Model=SM-S928B",
                              "-EXIF:DateTimeOriginal=2024:05:06 10:08:09"}),
                        {},
                        {},
                        galaxyMotionPhoto});
        // GIMP's exports, whose packet spells the media type its own way.
        list.push_back(
            {"JpegGimpXmp", Base::Jpeg, args({"-EXIF:Make=Maker"}), xmpSegment(gimpPacket("image/jpeg"))});
        list.push_back({"PngGimpXmp",
                        Base::Png,
                        {},
                        pngChunk("iTXt", QByteArray("XML:com.adobe.xmp") + QByteArray(5, '\0') +
                                             gimpPacket("image/png"))});
        // An image editor's JPEG and a scan, with resources of their writers.
        list.push_back({"JpegEditorsResources", Base::Jpeg,
                        args({"-EXIF:Make=Maker", "-IPTC:ObjectName=Harbour"}),
                        photoshopSegment(editorsResources())});
        list.push_back(
            {"TiffScanResources", Base::TiffII, args({"-EXIF:Make=Scanner Maker"}), scanResources()});
        // A camera's block with one value past its end, in the first
        // directory and in the EXIF directory.
        list.push_back({"JpegArtistPastTheBlock",
                        Base::Jpeg,
                        args(cameraAndPlace()),
                        {},
                        {},
                        valuePastTheBlock(0, 0x013B)});
        list.push_back({"JpegDateTimeOriginalPastTheBlock",
                        Base::Jpeg,
                        args(cameraAndPlace()),
                        {},
                        {},
                        valuePastTheBlock(0x8769, 0x9003)});
        list.push_back({"TiffIIArtistPastTheFile",
                        Base::TiffII,
                        args(cameraAndPlace()),
                        {},
                        {},
                        valuePastTheBlock(0, 0x013B)});
        // An image editor's PSD file with its own resources, opened as a
        // picture and as a document of layers.
        const QStringList editor = {"-EXIF:Make=Maker", "-EXIF:Artist=A. Person", "-IPTC:ObjectName=Harbour",
                                    "-XMP-dc:Title=Harbour"};
        list.push_back({"PsdEditorsResources", Base::Psd, args(editor), psdEditorsResources()});
        list.push_back({"PsdEditorsResourcesAsDocument",
                        Base::Psd,
                        args(editor),
                        psdEditorsResources(),
                        {},
                        {},
                        Opening::Document});
        // A scan's reduced copy with a description of its own, in a TIFF and
        // as a JPEG's EXIF block: the saved file holds no such copy.
        list.push_back({"TiffSubImage", Base::TiffSubImage, {}});
        list.push_back({"JpegSubImage",
                        Base::Jpeg,
                        {},
                        jpegtest::segment(0xE1, QByteArray("Exif\0\0", 6) + tiffWithSubImage(true))});
        // A full-size image in the sub-directory (another rendering of the
        // scan) and a reduced one of the old kind say what they are otherwise.
        list.push_back({"TiffFullSizeSubImage", Base::TiffFullSizeSubImage, {}});
        list.push_back({"JpegFullSizeSubImage",
                        Base::Jpeg,
                        {},
                        jpegtest::segment(0xE1, QByteArray("Exif\0\0", 6) +
                                                    tiffWithSubImage(true, SubImageKind::FullSize))});
        list.push_back({"TiffOldTypeSubImage", Base::TiffOldTypeSubImage, {}});
        list.push_back({"DngRawTexts", Base::DngRawTexts, {}});
        list.push_back({"JpegKodakIfd", Base::Jpeg, {}, kodakIfdExif()});
        // What a CMYK photograph's packet says of its pixels, in a CMYK
        // JPEG, and in an RGB picture whose packet says the same of it (as
        // well one past a JPEG segment, which a JPEG save extends).
        const QStringList cmykFacts = {"-XMP-dc:Title=Harbour", "-XMP-tiff:PhotometricInterpretation=5",
                                       "-XMP-tiff:SamplesPerPixel=4", "-XMP-exif:ColorSpace=65535",
                                       "-XMP-photoshop:ColorMode=4"};
        list.push_back({"JpegCmykXmp", Base::JpegCmyk, args(cmykFacts)});
        // An editor's packet that tracks its document's instances.
        list.push_back(
            {"JpegXmpInstance", Base::Jpeg,
             args({"-XMP-dc:Title=Harbour",
                   "-XMP-xmpMM:DocumentID=xmp.did:5c1e7a52-0d43-4b8e-9a0f-3b2f6c1d7e01",
                   "-XMP-xmpMM:InstanceID=xmp.iid:8d2f4b61-7e15-4c3a-b9d8-0e6a5f4c3b02",
                   "-XMP-xmpMM:DerivedFromInstanceID=xmp.iid:1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c03",
                   "-XMP-xmpMM:DerivedFromDocumentID=xmp.did:1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c04"})});
        list.push_back({"PngXmpClaimingCmyk", Base::Png, args(cmykFacts)});
        list.push_back({"PngLongXmpClaimingCmyk", Base::Png,
                        args(cmykFacts + QStringList{"-XMP-dc:Description=" + longText(100000)})});
        // A CMYK and a Lab document whose packets say what they are, the
        // Lab one past one JPEG segment: a save that converts the picture
        // or gives it another profile says what the saved file is.
        list.push_back({"PsdCmykXmp", Base::PsdCmyk,
                        args({"-XMP-dc:Title=Harbour", "-XMP-photoshop:ColorMode=4",
                              "-XMP-photoshop:ICCProfileName=Japan Color 2001 Coated"})});
        list.push_back(
            {"PsdLabXmp", Base::PsdLab,
             args({"-XMP-dc:Title=Harbour", "-XMP-photoshop:ColorMode=9",
                   "-XMP-photoshop:ICCProfileName=Lab D50", "-XMP-dc:Description=" + longText(100000)})});
        // The camera photographs the other tests open.
        list.push_back({"CameraDune", Base::Camera, {}, {}, backgrounds + "/Dune.jpg"});
        list.push_back({"CameraWallpaper", Base::Camera, {}, {}, QStringLiteral(LARKFEN_WALLPAPER)});
        return list;
    }();
    return rows;
}

const char* const kTargets[] = {"jpg", "tif", "png", "bmp"};

// The rows saved as PSD as well, through the manager of all formats.
bool savedAsPsd(const char* row)
{
    static const QStringList rows = {"JpegGalaxyMotionPhoto",
                                     "JpegGalaxyTrailer",
                                     "JpegGimpXmp",
                                     "PngGimpXmp",
                                     "PngPilITxt",
                                     "JpegEditorsResources",
                                     "TiffScanResources",
                                     "JpegAdobeRgbProfile",
                                     "PngSharedTagProfile",
                                     "JpegArtistPastTheBlock",
                                     "JpegDateTimeOriginalPastTheBlock",
                                     "JpegPartialExtendedXmp",
                                     "JpegStaleExtendedXmp",
                                     "PsdEditorsResources",
                                     "PsdEditorsResourcesAsDocument",
                                     "TiffSubImage",
                                     "JpegSubImage",
                                     "TiffFullSizeSubImage",
                                     "JpegFullSizeSubImage",
                                     "TiffOldTypeSubImage",
                                     "DngRawTexts",
                                     "JpegKodakIfd",
                                     "JpegCmykXmp",
                                     "JpegXmpInstance",
                                     "PngXmpClaimingCmyk",
                                     "PngLongXmpClaimingCmyk",
                                     "PsdCmykXmp",
                                     "PsdLabXmp"};
    return rows.contains(QString::fromLatin1(row));
}

// ------------------------------------------------------------ known faults

// A fault of today's code that the table finds and whose mend is under way.
// Sources, targets and the key are regular expressions; the key is the tag
// ("EXIF:ExifIFD:UserComment"), the warning text or the check that failed.
struct KnownFault
{
    const char* source;
    const char* targets;
    Group group;
    const char* key;
    const char* fault;
};

const std::vector<KnownFault>& knownFaults()
{
    static const std::vector<KnownFault> rows = {
        {"CameraWallpaper", "jpg|tif|png", Group::Exif, "ApertureValue",
         "rationals are written anew from a double"},
    };
    return rows;
}

// ---------------------------------------------------------------- exiftool

struct Reading
{
    // "EXIF:IFD0:Make" to its values, in the order read; a tag that occurs
    // more than once has more than one.
    QMap<QString, QList<QJsonValue>> tags;
    QStringList warnings;
    // The embedded ICC profile as stored.
    QByteArray profile;
    // The XMP packet as stored (a JPEG's standard one).
    QByteArray xmp;
    // Of a TIFF file of several pages, what the pages other than the
    // picture's hold, keyed as the picture's directory is ("EXIF:IFD0:PageName"):
    // tags holds the picture's page's alone.
    QMap<QString, QList<QJsonValue>> otherPages;
    // The file itself.
    QByteArray file;
    QString path;
    QString error;
};

QString normalisedWarning(QString warning)
{
    warning.remove(QRegularExpression("^\\[minor\\] "));
    // A required tag missing in a source of one format is missing in the
    // saved file of another under that format's name.
    warning.replace(QRegularExpression("^Missing required (JPEG|TIFF|PNG) "), "Missing required ");
    return warning;
}

void parseTags(const QJsonObject& object, Reading& reading)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        QStringList parts = it.key().split(':');
        parts.erase(std::remove_if(parts.begin(), parts.end(),
                                   [](const QString& part) {
                                       return QRegularExpression("^Copy\\d+$").match(part).hasMatch();
                                   }),
                    parts.end());
        // IPTC read from a TIFF's image resources is "IPTC2" to exiftool.
        if (parts.first() == "IPTC" && parts.size() > 2) parts.removeAt(1);
        reading.tags[parts.join(':')].append(it.value());
    }
}

// The tags, the warnings, the profile's bytes and the bytes of one file,
// from one run of exiftool (it starts slowly); the profile goes into the
// folder, never beside the file. Of a TIFF file, the tags are those of the
// picture's page (from 0; -1 for the last page).
Reading readWithExiftool(const QString& path, const QString& folder, int picturePage = 0)
{
    Reading reading;
    reading.path = path;
    const QString profile = folder + "/" + QFileInfo(path).completeBaseName() + ".icc";
    const QString xmp = folder + "/" + QFileInfo(path).completeBaseName() + ".xmp";
    QFile::remove(profile);
    QFile::remove(xmp);
    QProcess exiftool;
    // clang-format off
    // The first run asks for the digest of the IPTC records the file holds.
    exiftool.start("exiftool", {"-j",
                                "-n",
                                "-a",
                                "-G0:1:4",
                                "-q",
                                "-api",
                                "RequestTags=CurrentIPTCDigest",
                                path,
                                "-execute",
                                "-echo1",
                                "@@warnings@@",
                                "-validate",
                                "-warning",
                                "-a",
                                "-s3",
                                "-q",
                                path,
                                "-execute",
                                "-q",
                                "-q",
                                "-b",
                                "-ICC_Profile",
                                "-w",
                                folder + "/%f.icc",
                                path,
                                "-execute",
                                "-q",
                                "-q",
                                "-b",
                                "-XMP",
                                "-w",
                                folder + "/%f.xmp",
                                path,
                                // The place of each tag (its metadata path),
                                // which tells a later page's directory from
                                // the first one's.
                                "-execute",
                                "-echo1",
                                "@@pages@@",
                                "-j",
                                "-n",
                                "-a",
                                "-G5",
                                "-q",
                                path,
                                // The image resources, with those exiftool
                                // has no name for (guides, print flags).
                                "-execute",
                                "-echo1",
                                "@@resources@@",
                                "-j",
                                "-n",
                                "-a",
                                "-u",
                                "-G0:1:4",
                                "-q",
                                "-Photoshop:all",
                                path});
    // clang-format on
    if (!exiftool.waitForFinished(120000)) {
        reading.error = "exiftool did not finish";
        return reading;
    }
    const QByteArray out = exiftool.readAllStandardOutput();
    const int split = out.indexOf("@@warnings@@");
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(out.left(split), &parseError);
    if (split < 0 || !document.isArray()) {
        reading.error = "exiftool's answer does not parse: " + parseError.errorString() + " " +
                        QString::fromUtf8(exiftool.readAllStandardError());
        return reading;
    }
    parseTags(document.array().at(0).toObject(), reading);
    const int pagesSplit = out.indexOf("@@pages@@");
    const int resourcesSplit = out.indexOf("@@resources@@");
    // The place of each tag (exiftool's metadata path) is its page's:
    // "TIFF-IFD2-ExifIFD:DateTimeOriginal" is the third page's. A value of
    // each page but the picture's moves from the tags read to the other
    // pages', under the key of the first directory's; the picture's own
    // directory stands under that key in the tags.
    const QJsonObject places =
        QJsonDocument::fromJson(
            out.mid(pagesSplit + 9, resourcesSplit < 0 ? -1 : resourcesSplit - pagesSplit - 9))
            .array()
            .at(0)
            .toObject();
    struct Place
    {
        int page;
        // The group of the tags read: "IFD2", "ExifIFD", "GPS", "XMP", "IPTC".
        QString group;
        QString name;
        QJsonValue value;
    };
    std::vector<Place> placed;
    int lastPage = 0;
    for (auto it = places.begin(); pagesSplit >= 0 && it != places.end(); ++it) {
        const QRegularExpressionMatch page =
            QRegularExpression("^TIFF-IFD(\\d+)(?:-([^:]+))?:").match(it.key());
        if (!page.hasMatch()) continue;
        const int number = page.captured(1).toInt();
        lastPage = std::max(lastPage, number);
        placed.push_back({number, page.captured(2).isEmpty() ? "IFD" + page.captured(1) : page.captured(2),
                          it.key().section(':', -1), it.value()});
    }
    const int picture = picturePage < 0 ? lastPage : picturePage;
    const auto take = [&reading](const Place& place) -> std::pair<QString, QJsonValue> {
        for (auto tag = reading.tags.begin(); tag != reading.tags.end(); ++tag) {
            const QStringList parts = tag.key().split(':');
            const QString group = place.group == "XMP" || place.group == "IPTC"
                                      ? parts.first()
                                      : parts.value(parts.size() > 2 ? 1 : 0);
            if (parts.last() != place.name || group != place.group) continue;
            const int at = tag.value().indexOf(place.value);
            if (at < 0) continue;
            QString key = tag.key();
            key.replace(QRegularExpression("^EXIF:IFD\\d+:"), "EXIF:IFD0:");
            return {key, tag.value().takeAt(at)};
        }
        return {};
    };
    std::vector<std::pair<QString, QJsonValue>> own;
    for (const Place& place : placed) {
        const bool directory = place.group.startsWith("IFD");
        // The picture's values stay where they are, but for its directory's
        // when that is not the first.
        if (place.page == picture && (!directory || place.page == 0)) continue;
        const std::pair<QString, QJsonValue> value = take(place);
        if (value.first.isEmpty()) continue;
        if (place.page == picture)
            own.push_back(value);
        else
            reading.otherPages[value.first].append(value.second);
    }
    for (const auto& value : own)
        reading.tags[value.first].append(value.second);
    for (auto tag = reading.tags.begin(); tag != reading.tags.end();)
        tag = tag.value().isEmpty() ? reading.tags.erase(tag) : std::next(tag);
    // The resources exiftool reads only when asked for unknown tags.
    const QJsonObject resources =
        QJsonDocument::fromJson(out.mid(resourcesSplit + 13)).array().at(0).toObject();
    for (auto it = resources.begin(); resourcesSplit >= 0 && it != resources.end(); ++it)
        if (it.key().startsWith("Photoshop:") && !reading.tags.contains(it.key()))
            reading.tags[it.key()].append(it.value());
    const QStringList lines =
        QString::fromUtf8(out.mid(split + 12, pagesSplit < 0 ? -1 : pagesSplit - split - 12))
            .split('\n', Qt::SkipEmptyParts);
    // The first line is the summary ("OK", "2 Warnings").
    for (int i = 1; i < lines.size(); ++i)
        reading.warnings << normalisedWarning(lines[i].trimmed());
    if (QFile::exists(profile)) reading.profile = jpegtest::readFile(profile);
    if (QFile::exists(xmp)) reading.xmp = jpegtest::readFile(xmp);
    reading.file = jpegtest::readFile(path);
    return reading;
}

// ------------------------------------------------------- the tags compared

// Facts of the picture and its file that a save writes anew (sizes, layout,
// the time and program of the save, the thumbnail) or that are checked on
// their own (resolution, the facts the XMP repeats, the offset of the new
// time).
bool rewrittenBySave(const QStringList& parts)
{
    const QString& name = parts.last();
    static const QStringList exif = {
        "ImageWidth", "ImageHeight", "BitsPerSample", "Compression", "PhotometricInterpretation", "FillOrder",
        "StripOffsets", "SamplesPerPixel", "RowsPerStrip", "StripByteCounts", "PlanarConfiguration",
        "TileWidth", "TileLength", "TileOffsets", "TileByteCounts", "SampleFormat", "ExtraSamples",
        "Predictor", "Orientation", "ModifyDate", "Software", "XResolution", "YResolution", "ResolutionUnit",
        "YCbCrPositioning", "YCbCrSubSampling", "ExifImageWidth", "ExifImageHeight",
        "ComponentsConfiguration",
        // The compression of a JPEG's data and the rule set of
        // JPEG files it keeps to: not true of (nor allowed in) a
        // TIFF, which leaves them out.
        "CompressedBitsPerPixel", "InteropIndex", "ExifVersion", "FlashpixVersion", "ColorSpace",
        "OffsetTime", "SubSecTime", "PageNumber", "SubfileType", "NewSubfileType", "ThumbnailOffset",
        "ThumbnailLength", "MinSampleValue", "MaxSampleValue"};
    // Each save's own instance, and the one it was derived from.
    static const QStringList xmp = {
        "XMPToolkit",   "HasExtendedXMP",        "Orientation",          "ImageWidth",
        "ImageHeight",  "ExifImageWidth",        "ExifImageHeight",      "ModifyDate",
        "MetadataDate", "XResolution",           "YResolution",          "ResolutionUnit",
        "InstanceID",   "DerivedFromInstanceID", "DerivedFromDocumentID"};
    static const QStringList png = {"ImageWidth",   "ImageHeight",    "BitDepth",       "ColorType",
                                    "Compression",  "Filter",         "Interlace",      "Palette",
                                    "Transparency", "PixelsPerUnitX", "PixelsPerUnitY", "PixelUnits",
                                    "Gamma",        "SRGBRendering",  "WhitePointX",    "WhitePointY",
                                    "RedX",         "RedY",           "GreenX",         "GreenY",
                                    "BlueX",        "BlueY",          "ProfileName",    "BackgroundColor",
                                    "ModifyDate",   "Software",       "SignificantBits"};
    // The digest is that of the IPTC records the save writes, checked on its own.
    // A PSD file's header states its picture's size, depth, channels and
    // coding, and its layer state names one of its layers.
    static const QStringList photoshop = {"XResolution", "YResolution", "DisplayedUnitsX", "DisplayedUnitsY",
                                          "IPTCDigest",  "ImageWidth",  "ImageHeight",     "BitDepth",
                                          "NumChannels", "ColorMode",   "Compression",     "TargetLayerID"};
    // A camera's raw data and how to develop it, which a save of the
    // developed picture holds no more: the DNG tags of a raw file's
    // directories and the layout of its sensor's colour filter.
    static const QStringList rawData = {"DNGVersion",
                                        "DNGBackwardVersion",
                                        "UniqueCameraModel",
                                        "ColorMatrix1",
                                        "ColorMatrix2",
                                        "AsShotNeutral",
                                        "CalibrationIlluminant1",
                                        "CalibrationIlluminant2",
                                        "BlackLevel",
                                        "WhiteLevel",
                                        "BlackLevelRepeatDim",
                                        "CFAPattern2",
                                        "CFARepeatPatternDim",
                                        "CFAPlaneColor",
                                        "CFALayout",
                                        "DefaultCropOrigin",
                                        "DefaultCropSize",
                                        "ThumbnailTIFF"};
    if (parts.first() == "EXIF") return exif.contains(name) || rawData.contains(name);
    if (parts.first() == "XMP") return xmp.contains(name);
    if (parts.first() == "PNG") return png.contains(name);
    if (parts.first() == "Photoshop") return photoshop.contains(name);
    // The quality the source was exported at is not the save's.
    if (parts.first() == "Ducky") return name == "Quality";
    return false;
}

// The program and the time of a sub-directory's picture, which are its own
// where those of the picture's directory are the save's.
bool subImageProgramOrTime(const QStringList& parts)
{
    return parts.size() == 3 && parts[0] == "EXIF" && parts[1].startsWith("SubIFD") &&
           (parts[2] == "Software" || parts[2] == "ModifyDate");
}

Group groupOf(const QString& key)
{
    const QStringList parts = key.split(':');
    if (subImageProgramOrTime(parts)) return Group::SubImages;
    if (parts.size() < 2 || rewrittenBySave(parts)) return Group::None;
    const QString& family = parts.first();
    if (family == "EXIF") {
        if (parts.size() < 3 || QRegularExpression("^IFD[1-9]").match(parts[1]).hasMatch())
            return Group::None;
        if (parts[1].startsWith("SubIFD")) return Group::SubImages;
        return parts[1] == "GPS" ? Group::Gps : Group::Exif;
    }
    // The tags of a Galaxy phone's trailer, which exiftool counts with the
    // maker's notes.
    static const QStringList phoneTrailer = {"TimeStamp", "MCCData", "EmbeddedAudioFile",
                                             "EmbeddedAudioFileName"};
    static const QStringList phoneVideo = {"EmbeddedVideoType", "EmbeddedVideoFile"};
    if (family == "MakerNotes" && parts[1] == "Samsung" && phoneTrailer.contains(parts.last()))
        return Group::PhoneTrailer;
    if (family == "MakerNotes" && parts[1] == "Samsung" && phoneVideo.contains(parts.last()))
        return Group::PhoneVideo;
    if (family == "MakerNotes") return Group::MakerNote;
    // The index of the images after the picture: what it lists is judged
    // by the bytes the file holds there (afterPicture).
    if (family == "MPF") return Group::None;
    if (family == "IPTC") return Group::Iptc;
    if (family == "XMP") {
        if (parts[1] == "XMP-GCamera" || parts[1] == "XMP-Container" || parts[1] == "XMP-GDepth")
            return Group::Trailer;
        if (parts[1] == "XMP-hdrgm" || parts[1] == "XMP-HDRGainMap") return Group::GainMap;
        return Group::Xmp;
    }
    if (family == "ICC_Profile") return Group::Icc;
    if (family == "Photoshop") return Group::Photoshop;
    if (family == "Ducky") return Group::Ducky;
    if (family == "File" && parts.last() == "Comment") return Group::Comment;
    // The text chunks; the others (pHYs, tIME, cHRM) are facts of the picture.
    if (family == "PNG" && parts.size() == 2) return Group::PngText;
    return Group::None;
}

// Where the same text may stand in a file of another format.
QStringList equivalentKeys(const QString& key)
{
    static const QList<QStringList> equivalents = {
        {"PNG:Author", "EXIF:IFD0:Artist", "XMP:XMP-dc:Creator"},
        {"PNG:Description", "EXIF:IFD0:ImageDescription", "XMP:XMP-dc:Description"},
        {"PNG:Copyright", "EXIF:IFD0:Copyright", "XMP:XMP-dc:Rights"},
        {"PNG:Title", "XMP:XMP-dc:Title"},
        {"PNG:Comment", "File:Comment", "EXIF:ExifIFD:UserComment"},
    };
    for (const QStringList& set : equivalents)
        if (set.contains(key)) return set + QStringList{"File:Comment"};
    // What a sub-directory says that the picture's directory says alike is kept.
    const QRegularExpressionMatch sub = QRegularExpression("^EXIF:SubIFD\\d*:(.+)$").match(key);
    if (sub.hasMatch()) return {key, "EXIF:IFD0:" + sub.captured(1)};
    // Any other text of a PNG may stand as a comment.
    if (groupOf(key) == Group::PngText) return {key, "File:Comment"};
    return {key};
}

// Numbers printed alike within 1e-9, text equal as Unicode strings (in one
// normal form: exiftool gives what it read), other values equal.
bool sameValue(const QJsonValue& a, const QJsonValue& b)
{
    if (a == b) return true;
    if (a.isString() && b.isString() &&
        a.toString().normalized(QString::NormalizationForm_C) ==
            b.toString().normalized(QString::NormalizationForm_C))
        return true;
    auto numbers = [](const QJsonValue& v, std::vector<double>& out) {
        if (v.isDouble()) {
            out.push_back(v.toDouble());
            return true;
        }
        if (!v.isString()) return false;
        for (const QString& token : v.toString().split(' ', Qt::SkipEmptyParts)) {
            bool ok = false;
            out.push_back(token.toDouble(&ok));
            if (!ok) return false;
        }
        return !out.empty();
    };
    std::vector<double> x, y;
    if (!numbers(a, x) || !numbers(b, y) || x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::abs(x[i] - y[i]) > 1e-9 * std::max(1.0, std::abs(x[i]))) return false;
    return true;
}

QString shown(const QList<QJsonValue>& values)
{
    QStringList texts;
    for (const QJsonValue& value : values) {
        QString text =
            value.isString()
                ? value.toString()
                : QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
                      .mid(1)
                      .chopped(1);
        if (text.size() > 60) text = text.left(40) + QString("... (%1 characters)").arg(text.size());
        texts << text;
    }
    return texts.isEmpty() ? QString("(absent)") : texts.join(" | ");
}

// --------------------------------------------------------- resolution

struct Statement
{
    QString where;
    double dpi;
    // How near the stored form of the statement can come to any value.
    std::function<double(double dpi)> precision;
};

double integerUnits(double dpi, double unitsPerInch)
{
    return std::abs(std::round(dpi * unitsPerInch) / unitsPerInch - dpi);
}

// Every resolution the file states across (axis 'X') or down ('Y'), in dots per inch.
std::vector<Statement> resolutions(const Reading& reading, char axis = 'X')
{
    auto number = [&](const char* given) {
        QString key = QString::fromLatin1(given);
        if (axis == 'Y')
            key.replace("XResolution", "YResolution").replace("MeterX", "MeterY").replace("UnitX", "UnitY");
        const QList<QJsonValue> values = reading.tags.value(key);
        return values.isEmpty() ? -1.0 : values.first().toDouble(-1);
    };
    std::vector<Statement> out;
    const double exifX = number("EXIF:IFD0:XResolution");
    const double exifUnit = number("EXIF:IFD0:ResolutionUnit");
    if (exifX > 0 && (exifUnit == 2 || exifUnit == 3 || exifUnit < 0))
        out.push_back(
            {"EXIF", exifUnit == 3 ? exifX * 2.54 : exifX, [](double dpi) { return 1e-6 * dpi + 1e-6; }});
    // The packet's copy of the first directory's.
    const double xmpX = number("XMP:XMP-tiff:XResolution");
    const double xmpUnit = number("XMP:XMP-tiff:ResolutionUnit");
    if (xmpX > 0 && (xmpUnit == 2 || xmpUnit == 3 || xmpUnit < 0))
        out.push_back(
            {"XMP", xmpUnit == 3 ? xmpX * 2.54 : xmpX, [](double dpi) { return 1e-6 * dpi + 1e-6; }});
    const double jfifX = number("JFIF:XResolution");
    const double jfifUnit = number("JFIF:ResolutionUnit");
    if (jfifX > 0 && (jfifUnit == 1 || jfifUnit == 2))
        out.push_back({"JFIF", jfifUnit == 2 ? jfifX * 2.54 : jfifX, [](double dpi) {
                           // Whole dots per inch or whole dots per centimetre,
                           // whichever is nearer.
                           return std::min(integerUnits(dpi, 1), integerUnits(dpi, 1 / 2.54)) + 1e-6;
                       }});
    const double pngX = number("PNG:PNG-pHYs:PixelsPerUnitX");
    if (pngX > 0 && number("PNG:PNG-pHYs:PixelUnits") == 1)
        out.push_back(
            {"PNG pHYs", pngX * 0.0254, [](double dpi) { return integerUnits(dpi, 1 / 0.0254) + 1e-6; }});
    // A PSD file's resolution resource, in 1/65536 steps of its unit, cut
    // to the step below.
    const double psdX = number("Photoshop:XResolution");
    const double psdUnit = number("Photoshop:DisplayedUnitsX");
    if (psdX > 0 && (psdUnit == 1 || psdUnit == 2)) {
        const double step = psdUnit == 2 ? 2.54 / 65536 : 1.0 / 65536;
        out.push_back(
            {"PSD resolution", psdUnit == 2 ? psdX * 2.54 : psdX, [step](double) { return step + 1e-6; }});
    }
    const double bmpX = number("File:PixelsPerMeterX");
    // The bitmap writer takes an inch for 1/39.375 m and cuts the fraction
    // off (300 dpi is 11812 pixels per metre), as the format asks of it.
    if (bmpX > 0)
        out.push_back(
            {"BMP", bmpX * 0.0254, [](double dpi) { return dpi * (39.375 * 0.0254 - 1) + 0.0254 + 1e-6; }});
    return out;
}

// The picture as a viewer shows it, turned and mirrored as its orientation
// says, through ImageMagick.
jpegtest::Image shownPicture(const QString& path)
{
    QProcess convert;
    convert.start("convert", {path + "[0]", "-auto-orient", "-depth", "8", "ppm:-"});
    convert.waitForFinished(60000);
    return jpegtest::parsePnm(convert.readAllStandardOutput());
}

// The moment an EXIF or XMP date names ("2020:05:06 07:08:09", with
// fractions and a zone or not); without a zone of its own it takes the one
// given, and without either it is local time.
QDateTime instant(const QString& text, QString zone)
{
    QDateTime at = QDateTime::fromString(text.left(19), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    QString rest = text.mid(19);
    rest.remove(QRegularExpression("^\\.\\d*"));
    if (!rest.isEmpty()) zone = rest;
    const QRegularExpressionMatch offset = QRegularExpression("^([+-])(\\d\\d):(\\d\\d)$").match(zone);
    if (zone == "Z")
        at.setTimeSpec(Qt::UTC);
    else if (offset.hasMatch())
        at.setOffsetFromUtc((offset.captured(1) == "-" ? -1 : 1) *
                            (offset.captured(2).toInt() * 3600 + offset.captured(3).toInt() * 60));
    return at;
}

// ------------------------------------------------------------------ a cell

struct Fault
{
    Group group;
    QString key;
    QString text;
};

// Sets the fields of the pattern as one strip of RGB samples of the given
// depth and writes them.
void writePattern(TIFF* tiff, int bits, int width, int height)
{
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
    QByteArray samples = jpegtest::pattern(width, height, 3);
    if (bits == 16) {
        std::vector<uint16_t> wide(std::size_t(samples.size()));
        for (int i = 0; i < samples.size(); ++i)
            wide[std::size_t(i)] = uint16_t(uchar(samples[i]) * 257);
        samples = QByteArray(reinterpret_cast<const char*>(wide.data()), int(wide.size() * 2));
    }
    const int row = width * 3 * bits / 8;
    for (int y = 0; y < height; ++y)
        TIFFWriteScanline(tiff, samples.data() + y * row, uint32_t(y), 0);
}

// The picture as TIFF; tags, where given, sets tags of the writer's own on
// its directory, and more writes what follows the picture's directory.
QByteArray tiffBase(bool bigEndian, const QByteArray& photoshop, int bits = 8, int width = kWidth,
                    int height = kHeight, const std::function<void(TIFF*)>& tags = {},
                    const std::function<void(TIFF*)>& more = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath("base.tif");
    TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), bigEndian ? "wb" : "wl");
    if (!tiff) return {};
    if (!photoshop.isEmpty())
        TIFFSetField(tiff, TIFFTAG_PHOTOSHOP, uint32_t(photoshop.size()), photoshop.constData());
    if (tags) tags(tiff);
    writePattern(tiff, bits, width, height);
    if (more) more(tiff);
    TIFFClose(tiff);
    return jpegtest::readFile(path);
}

// A map sheet as GDAL writes it through libtiff: the picture's place on the
// earth in the GeoTIFF tags (its scale, the tie point of its corner, the
// keys of its coordinate system with their numbers and texts) and GDAL's
// own metadata and no-data value, tags that libtiff does not know by itself.
QByteArray geoTiffBase()
{
    return tiffBase(false, {}, 8, kWidth, kHeight, [](TIFF* tiff) {
        // The library keeps the names, which live as long as the program.
        const auto name = [](const char* text) { return const_cast<char*>(text); };
        const TIFFFieldInfo fields[] = {
            {33550, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, name("ModelPixelScale")},
            {33922, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, name("ModelTiepoint")},
            {34735, -1, -1, TIFF_SHORT, FIELD_CUSTOM, 1, 1, name("GeoKeyDirectory")},
            {34736, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, name("GeoDoubleParams")},
            {34737, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0, name("GeoAsciiParams")},
            {42112, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0, name("GDAL_METADATA")},
            {42113, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0, name("GDAL_NODATA")},
        };
        TIFFMergeFieldInfo(tiff, fields, int(sizeof fields / sizeof *fields));
        const double pixelScale[] = {30, 30, 0};
        const double tiePoint[] = {0, 0, 0, 440720, 3751320, 0};
        // Projected, pixels as areas, the citation in the texts, the
        // ellipsoid's axis in the numbers, UTM zone 11 N.
        const quint16 geoKeys[] = {1,    1,     0,  5, 1024, 0,     1, 1, 1025, 0, 1, 1,
                                   1026, 34737, 22, 0, 2057, 34736, 1, 0, 3072, 0, 1, 32611};
        const double axis[] = {6378137};
        TIFFSetField(tiff, 33550, 3, pixelScale);
        TIFFSetField(tiff, 33922, 6, tiePoint);
        TIFFSetField(tiff, 34735, int(sizeof geoKeys / sizeof *geoKeys), geoKeys);
        TIFFSetField(tiff, 34736, 1, axis);
        TIFFSetField(tiff, 34737, "WGS 84 / UTM zone 11N|");
        TIFFSetField(
            tiff, 42112,
            "<GDALMetadata>\n  <Item name=\"STATISTICS_MAXIMUM\" sample=\"0\">255</Item>\n</GDALMetadata>\n");
        TIFFSetField(tiff, 42113, "0");
    });
}

// A scan as its scanning program writes it, with a copy of the picture in a
// SubIFD of the first directory, the copy's type and a description of its
// own: a reduced copy (half its size) or a full-size one.
QByteArray tiffWithSubImage(bool bigEndian, SubImageKind kind)
{
    return tiffBase(
        bigEndian, {}, 8, kWidth, kHeight,
        [](TIFF* tiff) {
            TIFFSetField(tiff, TIFFTAG_MAKE, "Scanner Maker");
            TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, "Wedding, 1958");
            // The directory written next is the SubIFD.
            toff_t subImage[] = {0};
            TIFFSetField(tiff, TIFFTAG_SUBIFD, 1, subImage);
        },
        [kind](TIFF* tiff) {
            TIFFWriteDirectory(tiff);
            if (kind == SubImageKind::Reduced) TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
            if (kind == SubImageKind::FullSize) TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, 0);
            if (kind == SubImageKind::OldTypeReduced)
                TIFFSetField(tiff, TIFFTAG_OSUBFILETYPE, OFILETYPE_REDUCEDIMAGE);
            // Another rendering of the scan, made later by another program.
            if (kind == SubImageKind::FullSize) {
                TIFFSetField(tiff, TIFFTAG_SOFTWARE, "Scan Studio 2.1");
                TIFFSetField(tiff, TIFFTAG_DATETIME, "2001:02:03 04:05:06");
            }
            TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, "Index copy of album page 3");
            TIFFSetField(tiff, TIFFTAG_ARTIST, "A. Person");
            TIFFSetField(tiff, TIFFTAG_COPYRIGHT, "A. Person 1958");
            const int scale = kind == SubImageKind::FullSize ? 1 : 2;
            writePattern(tiff, 8, kWidth / scale, kHeight / scale);
        });
}

// A camera's DNG as a converter writes it: the picture's preview in the
// first directory with the camera's name, the raw data in a SubIFD that
// holds a description and a copyright of its own.
QByteArray dngWithRawTexts()
{
    DngTestFiles::DngSpec spec;
    spec.width = 16;
    spec.height = 12;
    spec.ifd0Extra = {DngTestFiles::Tag::Ascii(271, "Camera Maker"), DngTestFiles::Tag::Ascii(272, "Z 9")};
    spec.rawExtra = {DngTestFiles::Tag::Ascii(270, "Harbour at dawn, raw frame"),
                     DngTestFiles::Tag::Ascii(33432, "A. Person 2024")};
    return DngTestFiles::MakeDng(spec);
}

// The EXIF block of an older Kodak camera's JPEG: the maker's data in a
// private directory of the first one (tag 33424) in place of a maker note.
QByteArray kodakIfdExif()
{
    const auto be = [](quint32 n, int size) {
        QByteArray b;
        for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
            b.append(char(n >> shift));
        return b;
    };
    const QByteArray make("EASTMAN KODAK COMPANY", 22);
    const QByteArray name("DCP_0042.JPG", 13);
    // The first directory at 8 (two entries), the make after it, then the
    // Kodak directory (one entry) and its file name.
    const quint32 makeAt = 8 + 2 + 2 * 12 + 4;
    const quint32 kodakAt = makeAt + quint32(make.size());
    const quint32 nameAt = kodakAt + 2 + 12 + 4;
    QByteArray block = QByteArray("MM\0\x2A", 4) + be(8, 4);
    block += be(2, 2) + be(271, 2) + be(2, 2) + be(quint32(make.size()), 4) + be(makeAt, 4);
    block += be(33424, 2) + be(4, 2) + be(1, 4) + be(kodakAt, 4) + be(0, 4) + make;
    block +=
        be(1, 2) + be(0x03E9, 2) + be(2, 2) + be(quint32(name.size()), 4) + be(nameAt, 4) + be(0, 4) + name;
    return jpegtest::segment(0xE1, QByteArray("Exif\0\0", 6) + block);
}

// The picture as PNG, with the chunks given after its header.
// A PSD file of the pattern as one merged picture of raw RGB channels, with
// these image resources and no layers.
QByteArray psdBase(const QByteArray& resources, quint16 mode = 3, int channels = 3)
{
    const auto be = [](quint32 n, int size) {
        QByteArray b;
        for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
            b.append(char(n >> shift));
        return b;
    };
    QByteArray file = "8BPS" + be(1, 2) + QByteArray(6, '\0') + be(quint32(channels), 2) + be(kHeight, 4) +
                      be(kWidth, 4) + be(8, 2) + be(mode, 2) + be(0, 4);
    file += be(quint32(resources.size()), 4) + resources + be(0, 4) + be(0, 2);
    const QByteArray samples = jpegtest::pattern(kWidth, kHeight, channels);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = channel; i < samples.size(); i += channels)
            file.append(samples[i]);
    return file;
}

QByteArray pngBase(const QByteArray& chunks)
{
    const QByteArray samples = jpegtest::pattern(kWidth, kHeight, 3);
    QImage image(reinterpret_cast<const uchar*>(samples.constData()), kWidth, kHeight, kWidth * 3,
                 QImage::Format_RGB888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.copy().save(&buffer, "PNG");
    // The signature and IHDR take 33 bytes.
    return bytes.left(33) + chunks + bytes.mid(33);
}

// Two little-endian TIFF files as one: the second one's bytes after the
// first's, each of its offsets moved by where they start, and the first's
// last directory chained to its first. Sub-directories (EXIF, GPS,
// interoperability) move with their page.
QByteArray joinedPages(const QByteArray& front, const QByteArray& back)
{
    if (!front.startsWith("II") || !back.startsWith("II")) return {};
    const quint32 shift = quint32(front.size() + (front.size() & 1));
    QByteArray out = front + QByteArray(int(shift) - front.size(), '\0') + back;
    auto u16 = [&out](quint32 at) { return qFromLittleEndian<quint16>(out.constData() + at); };
    auto u32 = [&out](quint32 at) { return qFromLittleEndian<quint32>(out.constData() + at); };
    auto put16 = [&out](quint32 at, quint16 v) { qToLittleEndian<quint16>(v, out.data() + at); };
    auto put32 = [&out](quint32 at, quint32 v) { qToLittleEndian<quint32>(v, out.data() + at); };
    const QMap<int, int> sizes = {{1, 1}, {2, 1}, {3, 2},  {4, 4},  {5, 8},  {6, 1}, {7, 1},
                                  {8, 2}, {9, 4}, {10, 8}, {11, 4}, {12, 8}, {13, 4}};
    // Tags whose values are offsets: strips, tiles, sub-directories.
    const QList<int> pointers = {273, 324, 330, 513, 34665, 34853, 40965};
    const QList<int> directories = {330, 34665, 34853, 40965};
    // Moves the directory of the old offset; the place of its next-directory field.
    std::function<quint32(quint32)> move = [&](quint32 offset) -> quint32 {
        const quint32 at = shift + offset;
        const quint16 count = u16(at);
        for (quint16 i = 0; i < count; ++i) {
            const quint32 entry = at + 2 + 12 * quint32(i);
            const quint16 tag = u16(entry), type = u16(entry + 2);
            const quint32 n = u32(entry + 4);
            quint32 values = entry + 8;
            if (quint64(sizes.value(type, 1)) * n > 4) {
                put32(entry + 8, u32(entry + 8) + shift);
                values = u32(entry + 8);
            }
            if (!pointers.contains(tag)) continue;
            for (quint32 k = 0; k < n; ++k) {
                if (type == 3) {
                    put16(values + 2 * k, quint16(u16(values + 2 * k) + shift));
                    continue;
                }
                const quint32 old = u32(values + 4 * k);
                put32(values + 4 * k, old + shift);
                if (directories.contains(tag)) move(old);
            }
        }
        return at + 2 + 12 * quint32(count);
    };
    const quint32 backFirst = qFromLittleEndian<quint32>(back.constData() + 4);
    put32(move(backFirst), 0);
    // The front's last directory is chained to the back's first.
    const auto next = [&](quint32 directory) { return directory + 2 + 12 * quint32(u16(directory)); };
    quint32 last = u32(4);
    for (int pages = 1; u32(next(last)) != 0 && pages < 16; ++pages)
        last = u32(next(last));
    put32(next(last), shift + backFirst);
    return out;
}

// Pages after the one the row wrote, in order, each written by exiftool
// with its arguments onto a picture of the given size.
Source::Patch withPages(int width, int height, const std::vector<QStringList>& pages)
{
    return [width, height, pages](QByteArray& bytes) {
        for (const QStringList& arguments : pages) {
            QTemporaryDir dir;
            const QString base = dir.filePath("page-base.tif"), path = dir.filePath("page.tif");
            QFile file(base);
            if (!file.open(QIODevice::WriteOnly)) return;
            file.write(tiffBase(false, {}, 8, width, height));
            file.close();
            QProcess exiftool;
            exiftool.start("exiftool",
                           QStringList{"-q", "-q", "-n", "-m"} + arguments + QStringList{"-o", path, base});
            exiftool.waitForFinished(120000);
            bytes = joinedPages(bytes, jpegtest::readFile(path));
        }
    };
}

// A scan's back page (of the front's size or another), with a date, a
// caption, a lens and a place of its own, added after the page the row wrote.
Source::Patch withBackPage(int width, int height)
{
    return withPages(
        width, height,
        {{"-EXIF:DateTimeOriginal=1958:07:01 10:00:00", "-EXIF:LensModel=Back lens",
          "-IPTC:Caption-Abstract=The back: a note", "-GPS:GPSLatitude=10", "-GPS:GPSLatitudeRef=S"}});
}

// A page of a sheet feeder's file, as its scanning program writes it: a page
// of three with its number and name, the description of the sheet and the
// title and description of its packet, and the time of the scan where the
// program writes an EXIF directory.
QStringList sheetPage(int page, bool exif)
{
    QStringList arguments = {"-EXIF:SubfileType=2",
                             QString("-EXIF:PageNumber=%1 3").arg(page - 1),
                             QString("-EXIF:ImageDescription=Sheet %1 of the letter").arg(page),
                             QString("-EXIF:PageName=Page %1").arg(page),
                             QString("-XMP-dc:Title=Letter, page %1").arg(page),
                             QString("-XMP-dc:Description=Page %1 as fed").arg(page)};
    if (exif) arguments << QString("-EXIF:DateTimeOriginal=2021:03:0%1 09:00:00").arg(page);
    return arguments;
}

QStringList frontPage()
{
    return {"-EXIF:Make=Scanner Maker", "-EXIF:DateTimeOriginal=2020:05:06 07:08:09",
            "-EXIF:LensModel=Front lens", "-IPTC:Caption-Abstract=The front"};
}

// Writes the source of the row into the folder; its path, or empty with the
// reason in error.
QString writeSource(const Source& source, const QString& folder, QString& error)
{
    if (source.base == Base::Camera) {
        if (!QFile::exists(source.camera)) error = source.camera + " is absent";
        return source.camera;
    }
    QByteArray base;
    QString extension;
    switch (source.base) {
    case Base::Jpeg:
        base = jpegtest::withSegments(
            jpegtest::encode(kWidth, kHeight, 3, JCS_RGB, jpegtest::pattern(kWidth, kHeight, 3)), source.raw);
        extension = "jpg";
        break;
    case Base::PngConverted:
        base = jpegtest::encode(kWidth, kHeight, 3, JCS_RGB, jpegtest::pattern(kWidth, kHeight, 3));
        extension = "jpg";
        break;
    case Base::JpegCmyk:
        base = jpegtest::encode(kWidth, kHeight, 4, JCS_CMYK, jpegtest::pattern(kWidth, kHeight, 4));
        extension = "jpg";
        break;
    case Base::JpegGray:
        base = jpegtest::encode(kWidth, kHeight, 1, JCS_GRAYSCALE, jpegtest::pattern(kWidth, kHeight, 1));
        extension = "jpg";
        break;
    case Base::TiffMM:
    case Base::TiffII:
        base = tiffBase(source.base == Base::TiffMM, source.raw);
        extension = "tif";
        break;
    case Base::Tiff16:
        base = tiffBase(false, source.raw, 16);
        extension = "tif";
        break;
    case Base::GeoTiff:
        base = geoTiffBase();
        extension = "tif";
        break;
    case Base::Psd:
        base = psdBase(source.raw);
        extension = "psd";
        break;
    case Base::PsdCmyk:
        base = psdBase(source.raw, 4, 4);
        extension = "psd";
        break;
    case Base::PsdLab:
        base = psdBase(source.raw, 9, 3);
        extension = "psd";
        break;
    case Base::TiffSubImage:
        base = tiffWithSubImage(false);
        extension = "tif";
        break;
    case Base::TiffFullSizeSubImage:
        base = tiffWithSubImage(false, SubImageKind::FullSize);
        extension = "tif";
        break;
    case Base::TiffOldTypeSubImage:
        base = tiffWithSubImage(false, SubImageKind::OldTypeReduced);
        extension = "tif";
        break;
    case Base::DngRawTexts:
        base = dngWithRawTexts();
        extension = "dng";
        break;
    default:
        base = pngBase(source.raw);
        extension = "png";
        break;
    }
    const QString basePath = folder + "/base." + extension;
    QString path = folder + "/source." + extension;
    QFile file(basePath);
    if (base.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(base) != base.size()) {
        error = "the base picture could not be written";
        return {};
    }
    file.close();
    if (!source.arguments) return QFile::rename(basePath, path) ? path : QString();
    // Long values go through an argument file: one argument may not exceed
    // 128 KB on the command line.
    const QString converted = path;
    if (source.base == Base::PngConverted) path = folder + "/source.png";
    QFile argfile(folder + "/arguments.txt");
    argfile.open(QIODevice::WriteOnly);
    for (const QString& argument : source.arguments(folder) + QStringList{"-o", converted, basePath})
        argfile.write(argument.toUtf8() + '\n');
    argfile.close();
    QProcess exiftool;
    exiftool.start("exiftool", {"-q", "-q", "-n", "-m", "-@", argfile.fileName()});
    exiftool.waitForFinished(120000);
    if (!QFile::exists(converted)) {
        error = "exiftool wrote no source: " + QString::fromUtf8(exiftool.readAllStandardError());
        return {};
    }
    if (source.base == Base::PngConverted) {
        QProcess convert;
        convert.start("convert", {converted, path});
        convert.waitForFinished(60000);
        if (!QFile::exists(path)) {
            error = "ImageMagick wrote no source: " + QString::fromUtf8(convert.readAllStandardError());
            return {};
        }
    }
    if (source.patch) {
        QFile written(path);
        written.open(QIODevice::ReadWrite);
        QByteArray bytes = written.readAll();
        source.patch(bytes);
        written.seek(0);
        written.write(bytes);
        // A patch may leave the file shorter.
        written.resize(bytes.size());
    }
    return path;
}

// Whether a saved file's colours are those of the source's profile: its
// profile maps them alike, or it has none and the source's is sRGB, which
// readers take a file without a profile for.
bool sameColorimetry(const QByteArray& source, const QByteArray& saved)
{
    if (source.isEmpty()) return false;
    CMM::cProfile first;
    if (!first.Load(reinterpret_cast<const unsigned char*>(source.constData()),
                    static_cast<unsigned long>(source.size())))
        return false;
    if (saved.isEmpty()) return FileFormatBase::IsSrgbProfile(first);
    CMM::cProfile second;
    if (!second.Load(reinterpret_cast<const unsigned char*>(saved.constData()),
                     static_cast<unsigned long>(saved.size())))
        return false;
    return first.HasColorimetryOf(second) && second.HasColorimetryOf(first);
}

class MetadataRoundTrip : public ::testing::TestWithParam<int>
{
};

// Where a JPEG's picture ends: after the end marker that follows its last
// scan, walking its segments and entropy-coded data; -1 for another file.
int pictureEnd(const QByteArray& file)
{
    if (!file.startsWith("\xFF\xD8")) return -1;
    auto at = [&](int i) { return uchar(file[i]); };
    for (int i = 2; i + 1 < file.size();) {
        if (at(i) != 0xFF) return -1;
        const int code = at(i + 1);
        if (code == 0xFF) {
            ++i;
            continue;
        }
        if (code == 0xD9) return i + 2;
        if (i + 3 >= file.size()) return -1;
        i += 2 + (at(i + 2) << 8 | at(i + 3));
        if (code != 0xDA) continue;
        while (i + 1 < file.size() && !(at(i) == 0xFF && at(i + 1) != 0 && (at(i + 1) & 0xF8) != 0xD0))
            ++i;
    }
    return -1;
}

// What a JPEG holds after its picture: bytes other than padding (zeros,
// 0xFF, a line end) outside the reduced copies of the picture its MPF index
// lists, which go as the EXIF thumbnail goes; among them a video, images,
// a phone maker's trailer; and whether the file announces a gain map.
struct AfterPicture
{
    int bytes = 0;
    bool video = false;
    int images = 0;
    bool phoneTrailer = false;
    bool gainMap = false;
};

AfterPicture afterPicture(const Reading& reading)
{
    AfterPicture after;
    const QByteArray& file = reading.file;
    const int end = pictureEnd(file);
    if (end < 0) return after;
    std::vector<bool> reduced(std::size_t(file.size()), false);
    for (int i = 2;; ++i) {
        const QString image = QString("MPF:MPImage%1:").arg(i);
        if (!reading.tags.contains(image + "MPImageType")) break;
        const qint64 type = qint64(reading.tags.value(image + "MPImageType").value(0).toDouble());
        const int start = reading.tags.value(image + "MPImageStart").value(0).toInt();
        const int length = reading.tags.value(image + "MPImageLength").value(0).toInt();
        if (start < end || length <= 0 || qint64(start) + length > file.size() ||
            file.mid(start, 2) != "\xFF\xD8")
            continue;
        if (type == 0x010001 || type == 0x010002)
            std::fill(reduced.begin() + start, reduced.begin() + start + length, true);
        else
            ++after.images;
    }
    QByteArray data;
    for (int i = end; i < file.size(); ++i)
        if (!reduced[std::size_t(i)]) data.append(file[i]);
    after.bytes = int(std::count_if(
        data.begin(), data.end(), [](char c) { return c != '\0' && c != '\xFF' && c != '\r' && c != '\n'; }));
    after.video = data.contains("ftyp");
    // A container directory's image stands after the picture alone.
    if (after.images == 0 && data.startsWith("\xFF\xD8")) after.images = 1;
    // The trailer is named as such where it holds more than a motion
    // photo's video (which is named by what it is).
    if (file.endsWith("SEFT")) {
        const quint32 length = qFromLittleEndian<quint32>(file.constData() + file.size() - 8);
        const QByteArray directory = file.mid(file.size() - 8 - int(length), int(length));
        const quint32 count =
            directory.size() >= 12 ? qFromLittleEndian<quint32>(directory.constData() + 8) : 0;
        after.phoneTrailer = !directory.startsWith("SEFH") || count == 0;
        for (quint32 i = 0; i < count && 12 + int(i + 1) * 12 <= directory.size(); ++i)
            if (qFromLittleEndian<quint16>(directory.constData() + 12 + i * 12 + 2) != 0x0A30)
                after.phoneTrailer = true;
    }
    for (auto it = reading.tags.begin(); it != reading.tags.end(); ++it)
        if (it.key().startsWith("XMP:XMP-hdrgm:") || it.key().startsWith("XMP:XMP-HDRGainMap:") ||
            (it.key() == "XMP:XMP-Container:DirectoryItemSemantic" &&
             std::any_of(it.value().begin(), it.value().end(),
                         [](const QJsonValue& v) { return v.toString() == "GainMap"; })))
            after.gainMap = true;
    const int iso = file.indexOf(QByteArray("urn:iso:std:iso:ts:21496:-1", 28));
    if (iso >= 0 && iso < end) after.gainMap = true;
    return after;
}

// The keyed texts of a PNG file, as its chunks hold them: keyword and text,
// the keyword with an iTXt's language and translated keyword in brackets
// ("Title (de, Titel)").
QList<QPair<QByteArray, QString>> pngTexts(const QByteArray& file)
{
    QList<QPair<QByteArray, QString>> texts;
    if (!file.startsWith("\x89PNG")) return texts;
    auto inflated = [](const QByteArray& compressed) {
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(quint32(compressed.size() * 4 + 64), sized.data());
        return qUncompress(sized + compressed);
    };
    for (int at = 8; at + 12 <= file.size();) {
        const quint32 length = qFromBigEndian<quint32>(file.constData() + at);
        if (at + 12 + qint64(length) > file.size()) break;
        const QByteArray type = file.mid(at + 4, 4), data = file.mid(at + 8, int(length));
        at += 12 + int(length);
        const int zero = data.indexOf('\0');
        if (zero <= 0) continue;
        const QByteArray keyword = data.left(zero);
        if (type == "tEXt") texts.append({keyword, QString::fromLatin1(data.mid(zero + 1))});
        if (type == "zTXt") texts.append({keyword, QString::fromLatin1(inflated(data.mid(zero + 2)))});
        if (type != "iTXt" || zero + 3 > data.size()) continue;
        const bool compressed = data[zero + 1] != 0;
        const int language = data.indexOf('\0', zero + 3);
        const int translated = language < 0 ? -1 : data.indexOf('\0', language + 1);
        if (translated < 0) continue;
        const QByteArray text = data.mid(translated + 1);
        // A text's language and translated keyword say what it is as much
        // as its keyword: a comment keeps them beside it.
        QStringList about;
        if (language > zero + 3) about << QString::fromLatin1(data.mid(zero + 3, language - zero - 3));
        if (translated > language + 1)
            about << QString::fromUtf8(data.mid(language + 1, translated - language - 1));
        const QByteArray named = about.isEmpty() ? keyword : keyword + " (" + about.join(", ").toUtf8() + ")";
        texts.append({named, QString::fromUtf8(compressed ? inflated(text) : text)});
    }
    return texts;
}

// A saved JPEG's comments as the PNG texts they stand for: a text of a
// keyword other than "Comment" kept with its keyword ("keyword: text"), a
// comment's text as it stands. A comment of another text without its
// keyword says less than the source: it stays apart from every text.
QList<QJsonValue> commentsAsTexts(const QList<QJsonValue>& comments,
                                  const QList<QPair<QByteArray, QString>>& texts)
{
    QList<QJsonValue> out;
    for (const QJsonValue& comment : comments) {
        const QString c = comment.toString();
        QJsonValue as = QString("%1 (without its keyword)").arg(c);
        for (const auto& [keyword, text] : texts) {
            if (keyword == "Comment" ? c == text : c == QString::fromUtf8(keyword) + ": " + text) {
                as = text;
                break;
            }
        }
        out << as;
    }
    return out;
}

// Compares the saved file with its source, group by group; the faults found.
// The colour mode of a file as photoshop:ColorMode numbers it (1 grey, 2
// indexed, 3 RGB, 4 CMYK, 9 Lab), from what exiftool reads of its picture's
// coding; -1 where it reads none.
int colorModeOf(const Reading& reading)
{
    const auto value = [&reading](const char* key) {
        const QList<QJsonValue> values = reading.tags.value(key);
        return values.isEmpty() ? -1 : values.first().toInt();
    };
    const QString type = reading.tags.value("File:FileType").value(0).toString();
    if (type == "PSD") return value("Photoshop:ColorMode");
    if (type == "JPEG") {
        const int components = value("File:ColorComponents");
        return components == 1 || components == 3 || components == 4 ? components : -1;
    }
    if (type == "PNG") {
        const int colorType = value("PNG:ColorType");
        return colorType == 0 || colorType == 4   ? 1
               : colorType == 2 || colorType == 6 ? 3
               : colorType == 3                   ? 2
                                                  : -1;
    }
    if (type == "TIFF") {
        switch (value("EXIF:IFD0:PhotometricInterpretation")) {
        case 0:
        case 1:
            return 1;
        case 2:
        case 6:
            return 3;
        case 3:
            return 2;
        case 5:
            return 4;
        case 8:
        case 9:
        case 10:
            return 9;
        default:
            break;
        }
    }
    return -1;
}

std::vector<Fault> compare(const Reading& source, const Reading& saved, const Warning& warning)
{
    std::vector<Fault> faults;
    // A loss the dialog's warning names is allowed; a wrong value is not,
    // whatever it says, but for a profile that another of the new colour
    // space replaces.
    // A profile that gave way to another of the same colours (an editor's
    // own sRGB to the standard one, as every reader takes it) is no loss.
    const bool sameColours = sameColorimetry(source.profile, saved.profile);
    auto fault = [&](Group group, const QString& key, const QString& text) {
        if (group == Group::Icc && sameColours) return;
        if (!warning.names(group, key)) faults.push_back({group, key, text});
    };
    auto wrong = [&](Group group, const QString& key, const QString& text) {
        if (group == Group::Icc)
            fault(group, key, text);
        else
            faults.push_back({group, key, text});
    };

    // A photograph the loading turned upright: the places and the per-axis
    // values of its EXIF block are checked in the saved pixels' frame below.
    const int turn = source.tags.value("EXIF:IFD0:Orientation").value(0).toInt();
    const bool turnedSource = turn >= 2 && turn <= 8;
    static const QStringList turnedKeys = {
        "EXIF:ExifIFD:SubjectArea",           "EXIF:ExifIFD:SubjectLocation",
        "EXIF:ExifIFD:FocalPlaneXResolution", "EXIF:ExifIFD:FocalPlaneYResolution",
        "XMP:XMP-exif:SubjectArea",           "XMP:XMP-exif:SubjectLocation",
        "XMP:XMP-exif:FocalPlaneXResolution", "XMP:XMP-exif:FocalPlaneYResolution"};

    // What the source holds after its picture is lost in every save, and
    // named so; what announces such data in a file that holds none says
    // nothing a save can keep, and must not be written (checked below).
    const AfterPicture after = afterPicture(source);
    const QList<QPair<QByteArray, QString>> sourceTexts = pngTexts(source.file);
    // The image resources of the source the saved file lacks, by what they are.
    QByteArrayList lostResources;
    bool subImagesLost = false;

    for (auto it = source.tags.begin(); it != source.tags.end(); ++it) {
        const Group group = groupOf(it.key());
        if (group == Group::None) continue;
        if (turnedSource && turnedKeys.contains(it.key())) continue;
        if ((group == Group::Trailer || group == Group::GainMap) && after.bytes == 0) continue;
        // The facts of the file the XMP repeats are checked below where they
        // come through.
        static const QStringList fileFacts = {"XMP:XMP-dc:Format",
                                              "XMP:XMP-tiff:BitsPerSample",
                                              "XMP:XMP-tiff:SamplesPerPixel",
                                              "XMP:XMP-tiff:PhotometricInterpretation",
                                              "XMP:XMP-exif:ColorSpace",
                                              "XMP:XMP-photoshop:ColorMode",
                                              "XMP:XMP-photoshop:ICCProfileName"};
        if (fileFacts.contains(it.key()) && saved.tags.contains(it.key())) continue;
        // A sub-directory's program or time alike the picture's directory's
        // goes with it: each save writes its own.
        if (subImageProgramOrTime(it.key().split(':')) &&
            it.value() == source.tags.value("EXIF:IFD0:" + it.key().section(':', -1)))
            continue;
        bool kept = false;
        QList<QJsonValue> found;
        for (const QString& key : equivalentKeys(it.key())) {
            QList<QJsonValue> values = saved.tags.value(key);
            if (values.isEmpty()) continue;
            if (group == Group::PngText && key == "File:Comment")
                values = commentsAsTexts(values, sourceTexts);
            found += values;
            // Each value of the source has its equal among the saved ones.
            kept = std::all_of(it.value().begin(), it.value().end(), [&](const QJsonValue& value) {
                return std::any_of(values.begin(), values.end(),
                                   [&](const QJsonValue& other) { return sameValue(value, other); });
            });
            if (kept) break;
        }
        if (kept) continue;
        if (group == Group::Photoshop) lostResources << resourcePart(it.key());
        if (group == Group::SubImages) subImagesLost = true;
        const QString text = it.key() + ": " + shown(it.value()) + " became " + shown(found);
        // Where the source says two things in places that are one in the
        // target (an EXIF Artist and a PNG Author), the target holds one of
        // them and keeps or names the other.
        const bool another =
            !found.isEmpty() && std::all_of(found.begin(), found.end(), [&](const QJsonValue& v) {
                for (const QString& key : equivalentKeys(it.key()))
                    for (const QJsonValue& was : source.tags.value(key))
                        if (key != it.key() && sameValue(was, v)) return true;
                return false;
            });
        // The baseline texts of a TIFF's picture, which every TIFF writer can
        // write: a TIFF save that leaves one out loses it for nothing, whatever
        // it names.
        static const QStringList baselineTexts = {"EXIF:IFD0:DocumentName", "EXIF:IFD0:ImageDescription",
                                                  "EXIF:IFD0:Make",         "EXIF:IFD0:Model",
                                                  "EXIF:IFD0:PageName",     "EXIF:IFD0:Artist",
                                                  "EXIF:IFD0:HostComputer", "EXIF:IFD0:Copyright"};
        const auto fileType = [](const Reading& reading) {
            return reading.tags.value("File:FileType").value(0).toString();
        };
        // A PSD save writes its own web address in place of the source's.
        const bool ownAddress = it.key() == "Photoshop:URL" && fileType(saved) == "PSD";
        if (baselineTexts.contains(it.key()) && fileType(source) == "TIFF" && fileType(saved) == "TIFF")
            wrong(group, it.key(), text + ", which a TIFF save can always write");
        // A sub-directory's value has no place in the saved file: what stands
        // in the picture's directory is the picture's own.
        else if (found.isEmpty() || another || ownAddress || group == Group::SubImages)
            fault(group, it.key(), text);
        else
            wrong(group, it.key(), text);
    }

    if (after.bytes > 0)
        fault(Group::AfterPicture, "bytes",
              QString("%1 bytes after the picture went without a word").arg(after.bytes));
    // Each part of the file the warning names is one the source holds.
    const struct
    {
        const char* part;
        bool held;
    } heldParts[] = {
        {"TrailingData", after.bytes > 0},
        {"MotionPhotoVideo", after.video},
        {"GainMap", after.images > 0 && after.gainMap},
        {"MpfImages", after.images > (after.gainMap ? 1 : 0)},
        {"PhoneTrailer", after.phoneTrailer},
    };
    // The sources are other writers' files, which hold none of the
    // application's own data.
    if (warning.bits.testFlag(LostQorvaSpecific))
        faults.push_back({Group::Naming, "Qorva Info",
                          "the warning names the application's own data, which the source does not hold"});
    for (const QByteArray& part : warning.parts)
        if (isResourcePart(part) && !lostResources.contains(part))
            faults.push_back({Group::Naming, part,
                              QString("the warning names \"%1\", of which the saved file lacks nothing")
                                  .arg(LeftOutPartName(part))});
    // A value the source's reader could not read is named by its tag, and
    // only such a value: one exiftool finds at an offset outside the block.
    QStringList unreadable;
    for (const QString& w : source.warnings) {
        const QRegularExpressionMatch offset =
            QRegularExpression("^(Invalid offset for \\S+ tag 0x[0-9a-f]{4}|Bad offset for \\S+) (\\w+)$")
                .match(w);
        if (!offset.hasMatch()) continue;
        unreadable << offset.captured(2);
        if (!warning.parts.contains(kUnreadablePartPrefix + offset.captured(2).toLatin1()))
            faults.push_back(
                {Group::Exif, offset.captured(2), "the value the source cannot read goes unnamed: " + w});
    }
    for (const QByteArray& part : warning.parts)
        if (part.startsWith(kUnreadablePartPrefix) &&
            !unreadable.contains(QString::fromLatin1(part.mid(int(sizeof kUnreadablePartPrefix) - 1))))
            faults.push_back(
                {Group::Naming, part,
                 QString("the warning names \"%1\", which the source reads").arg(LeftOutPartName(part))});
    for (const auto& part : heldParts)
        if (warning.parts.contains(part.part) && !part.held)
            faults.push_back({Group::Naming, part.part,
                              QString("the warning names \"%1\", which the source does not hold")
                                  .arg(LeftOutPartName(part.part))});

    // What the other pages hold is left out, and named so: the saved file
    // holds the picture's page's values. A value the saved file holds alike
    // is no loss, and the warning names none where nothing is lost.
    bool otherPagesLost = false;
    for (auto it = source.otherPages.begin(); it != source.otherPages.end(); ++it) {
        if (groupOf(it.key()) == Group::None) continue;
        const QList<QJsonValue> held = saved.tags.value(it.key());
        QList<QJsonValue> lost;
        for (const QJsonValue& value : it.value())
            if (std::none_of(held.begin(), held.end(),
                             [&](const QJsonValue& other) { return sameValue(value, other); }))
                lost << value;
        if (lost.isEmpty()) continue;
        otherPagesLost = true;
        fault(Group::OtherPages, it.key(), "another page's " + it.key() + ": " + shown(lost) + " left out");
    }
    if (warning.parts.contains("SubImages") && !subImagesLost)
        faults.push_back({Group::SubImages, "named",
                          "the warning names the metadata of the sub-images, of which nothing is lost"});
    if (warning.parts.contains("OtherPages") && !otherPagesLost)
        faults.push_back({Group::OtherPages, "named",
                          "the warning names the metadata of the other pages, of which nothing is lost"});

    // A tag is named by the name its users know, never by its number.
    for (const QString& tag : warning.tags)
        if (QRegularExpression("^Unknown \\(\\d+\\)$").match(tag).hasMatch())
            faults.push_back({Group::Exif, tag, "the warning names a tag by its number: " + tag});

    // A profile that comes through is the one read, byte for byte.
    if (!source.profile.isEmpty() && !saved.profile.isEmpty() && source.profile != saved.profile)
        fault(Group::Icc, "bytes",
              QString("the profile of %1 bytes became other bytes, %2 of them")
                  .arg(source.profile.size())
                  .arg(saved.profile.size()));

    // The resolution: every statement of the saved file as near to one of
    // the source's as its stored form allows.
    // Each axis of the saved pixels has the resolution of the source's axis
    // that became it: a quarter turn makes the stored columns the rows.
    for (const char axis : {'X', 'Y'}) {
        const bool across = turn >= 5 && turn <= 8 ? axis == 'Y' : axis == 'X';
        const std::vector<Statement> before = resolutions(source, across ? 'X' : 'Y');
        if (before.empty()) continue;
        const std::vector<Statement> after = resolutions(saved, axis);
        if (after.empty())
            fault(Group::Resolution, "absent", QString("%1 dpi became none").arg(before[0].dpi));
        for (const Statement& statement : after)
            if (std::none_of(before.begin(), before.end(), [&](const Statement& was) {
                    return std::abs(statement.dpi - was.dpi) <= statement.precision(was.dpi);
                }))
                fault(Group::Resolution, statement.where,
                      QString("%1 dpi became %2 dpi %3 in %4")
                          .arg(before[0].dpi, 0, 'f', 4)
                          .arg(statement.dpi, 0, 'f', 4)
                          .arg(axis == 'X' ? "across" : "down")
                          .arg(statement.where));
    }

    if (turnedSource) {
        auto numbers = [](const QList<QJsonValue>& given) {
            std::vector<qint64> out;
            // A packet's sequence is one array of its items.
            QList<QJsonValue> values;
            for (const QJsonValue& value : given)
                if (value.isArray())
                    for (const QJsonValue& item : value.toArray())
                        values << item;
                else
                    values << value;
            for (const QJsonValue& value : values)
                for (const QString& token : value.isDouble()
                                                ? QStringList{QString::number(value.toDouble())}
                                                : value.toString().split(' ', Qt::SkipEmptyParts))
                    out.push_back(qint64(std::llround(token.toDouble())));
            return out;
        };
        auto side = [&](const char* jpeg, const char* tiff) {
            const QList<QJsonValue> values = source.tags.value(source.tags.contains(jpeg) ? jpeg : tiff);
            return values.isEmpty() ? qint64(0) : qint64(values.first().toDouble());
        };
        // The stored picture's sides, and where a stored pixel stands upright.
        const qint64 w = side("File:ImageWidth", "EXIF:IFD0:ImageWidth");
        const qint64 h = side("File:ImageHeight", "EXIF:IFD0:ImageHeight");
        const bool quarter = turn >= 5;
        auto upright = [&](qint64 x, qint64 y) -> std::pair<qint64, qint64> {
            switch (turn) {
            case 2:
                return {w - 1 - x, y};
            case 3:
                return {w - 1 - x, h - 1 - y};
            case 4:
                return {x, h - 1 - y};
            case 5:
                return {y, x};
            case 6:
                return {h - 1 - y, x};
            case 7:
                return {h - 1 - y, w - 1 - x};
            default:
                return {y, w - 1 - x};
            }
        };
        auto expectTurned = [&](const QString& key, std::vector<qint64> expected) {
            const Group group = key.startsWith("XMP:") ? Group::Xmp : Group::Exif;
            const QList<QJsonValue> was = source.tags.value(key);
            const QList<QJsonValue> is = saved.tags.value(key);
            QStringList texts;
            for (qint64 n : expected)
                texts << QString::number(n);
            if (is.isEmpty())
                fault(group, key, key + ": " + shown(was) + " became (absent)");
            else if (numbers(is) != expected)
                wrong(group, key,
                      QString("%1: %2 of the stored picture turned by orientation %3 became %4, not %5")
                          .arg(key, shown(was))
                          .arg(turn)
                          .arg(shown(is), texts.join(' ')));
        };
        for (const char* name : {"EXIF:ExifIFD:SubjectArea", "EXIF:ExifIFD:SubjectLocation",
                                 "XMP:XMP-exif:SubjectArea", "XMP:XMP-exif:SubjectLocation"}) {
            std::vector<qint64> place = numbers(source.tags.value(name));
            if (place.size() < 2) continue;
            const auto [x, y] = upright(place[0], place[1]);
            place[0] = x;
            place[1] = y;
            if (place.size() == 4 && quarter) std::swap(place[2], place[3]);
            expectTurned(name, place);
        }
        // A quarter turn swaps what is given for each axis.
        for (const char* family : {"EXIF:ExifIFD:", "XMP:XMP-exif:"}) {
            const QString axes[] = {QString(family) + "FocalPlaneXResolution",
                                    QString(family) + "FocalPlaneYResolution"};
            for (int i = 0; i < 2; ++i) {
                const std::vector<qint64> value = numbers(source.tags.value(axes[quarter ? 1 - i : i]));
                if (!value.empty() && source.tags.contains(axes[i])) expectTurned(axes[i], value);
            }
        }
    }

    // A turned photograph is shown as its source was, whatever the save did
    // with its pixels and its orientation tag.
    const QList<QJsonValue> turned = source.tags.value("EXIF:IFD0:Orientation");
    if (!turned.isEmpty() && turned.first().toInt() > 1) {
        const jpegtest::Image was = shownPicture(source.path), is = shownPicture(saved.path);
        double difference = 255;
        if (was.width == is.width && was.height == is.height && was.samples.size() == is.samples.size() &&
            !was.samples.isEmpty()) {
            double sum = 0;
            for (int i = 0; i < was.samples.size(); ++i)
                sum += std::abs(int(uchar(was.samples[i])) - int(uchar(is.samples[i])));
            difference = sum / was.samples.size();
        }
        if (difference > 8)
            wrong(
                Group::Exif, "Orientation",
                QString(
                    "shown %1 x %2 with orientation %3, the saved file is shown %4 x %5 (mean difference %6)")
                    .arg(was.width)
                    .arg(was.height)
                    .arg(turned.first().toInt())
                    .arg(is.width)
                    .arg(is.height)
                    .arg(difference, 0, 'f', 1));
    }

    // The facts the save changes, where the XMP repeats them.
    auto first = [](const Reading& reading, const char* key) {
        const QList<QJsonValue> values = reading.tags.value(key);
        return values.isEmpty() ? QJsonValue(QJsonValue::Undefined) : values.first();
    };
    const QStringList size = first(saved, "Composite:ImageSize").toString().split(' ');
    // Pixels the loading turned upright are upright for every reader; those
    // left as stored keep the orientation the source's packet gave them.
    const QJsonValue orientation = first(saved, "EXIF:IFD0:Orientation");
    const QJsonValue sourceTurn = first(source, "EXIF:IFD0:Orientation");
    const QJsonValue packetTurn = first(source, "XMP:XMP-tiff:Orientation");
    const bool turnedOnLoading = sourceTurn.toInt() >= 2 && sourceTurn.toInt() <= 8;
    const QString expectedTurn = !turnedOnLoading && !packetTurn.isUndefined()
                                     ? QString::number(packetTurn.toInt())
                                 : orientation.isUndefined() ? "1"
                                                             : QString::number(orientation.toInt());
    const struct
    {
        const char* key;
        QString expected;
    } repeated[] = {
        {"XMP:XMP-tiff:Orientation", expectedTurn},      {"XMP:XMP-tiff:ImageWidth", size.value(0)},
        {"XMP:XMP-tiff:ImageHeight", size.value(1)},     {"XMP:XMP-exif:ExifImageWidth", size.value(0)},
        {"XMP:XMP-exif:ExifImageHeight", size.value(1)},
    };
    for (const auto& fact : repeated) {
        const QJsonValue value = first(saved, fact.key);
        if (!value.isUndefined() && QString::number(value.toDouble()) != fact.expected)
            wrong(Group::Xmp, fact.key,
                  QString("%1 says %2 of a saved file of %3").arg(fact.key, shown({value}), fact.expected));
    }
    // The media type and sample depth the XMP gives are the saved file's.
    const QJsonValue format = first(saved, "XMP:XMP-dc:Format");
    const QString mimeType = first(saved, "File:MIMEType").toString();
    // The registered type of a Photoshop document, and the one exiftool gives.
    const bool photoshop =
        mimeType == "application/vnd.adobe.photoshop" && format.toString() == "image/vnd.adobe.photoshop";
    if (!format.isUndefined() && format.toString() != mimeType && !photoshop)
        wrong(Group::Xmp, "XMP:XMP-dc:Format",
              QString("dc:format says %1 of a saved %2 file").arg(shown({format}), mimeType));
    // So are the colour mode and the profile's name it gives.
    const QJsonValue packetMode = first(saved, "XMP:XMP-photoshop:ColorMode");
    if (!packetMode.isUndefined() && packetMode.toInt() != colorModeOf(saved))
        wrong(Group::Xmp, "XMP:XMP-photoshop:ColorMode",
              QString("photoshop:ColorMode says %1 of a file of colour mode %2")
                  .arg(shown({packetMode}))
                  .arg(colorModeOf(saved)));
    // How the samples stand for the colours, their number and the colour
    // space: those of the saved file's colour mode.
    const int mode = colorModeOf(saved);
    const QJsonValue packetPhotometric = first(saved, "XMP:XMP-tiff:PhotometricInterpretation");
    static const QMap<int, QList<int>> photometrics = {
        {1, {0, 1}}, {2, {3}}, {3, {2, 6}}, {4, {5}}, {9, {8}}};
    if (!packetPhotometric.isUndefined() && !photometrics.value(mode).contains(packetPhotometric.toInt()))
        wrong(Group::Xmp, "XMP:XMP-tiff:PhotometricInterpretation",
              QString("tiff:PhotometricInterpretation says %1 of a file of colour mode %2")
                  .arg(shown({packetPhotometric}))
                  .arg(mode));
    const QJsonValue packetSamples = first(saved, "XMP:XMP-tiff:SamplesPerPixel");
    const QString savedType = first(saved, "File:FileType").toString();
    const int pngColorType = first(saved, "PNG:ColorType").toInt(-1);
    const QJsonValue fileSamples = savedType == "TIFF"   ? first(saved, "EXIF:IFD0:SamplesPerPixel")
                                   : savedType == "JPEG" ? first(saved, "File:ColorComponents")
                                   : savedType == "PSD"  ? first(saved, "Photoshop:NumChannels")
                                   : savedType == "PNG"
                                       ? QJsonValue(QList<int>{1, -1, 3, 1, 2, -1, 4}.value(pngColorType, -1))
                                       : QJsonValue(QJsonValue::Undefined);
    if (!packetSamples.isUndefined() && packetSamples.toInt() != fileSamples.toInt(-2))
        wrong(Group::Xmp, "XMP:XMP-tiff:SamplesPerPixel",
              QString("tiff:SamplesPerPixel says %1 of a file of %2 samples")
                  .arg(shown({packetSamples}), shown({fileSamples})));
    const QJsonValue packetSpace = first(saved, "XMP:XMP-exif:ColorSpace");
    const QJsonValue exifSpace = first(saved, "EXIF:ExifIFD:ColorSpace");
    const bool srgb = first(saved, "ICC_Profile:ProfileDescription").toString().contains("sRGB") ||
                      (saved.profile.isEmpty() && mode == 3);
    const int fileSpace = exifSpace.isUndefined() ? (srgb ? 1 : 65535) : exifSpace.toInt();
    if (!packetSpace.isUndefined() && packetSpace.toInt() != fileSpace)
        wrong(Group::Xmp, "XMP:XMP-exif:ColorSpace",
              QString("exif:ColorSpace says %1 of a file of colour space %2")
                  .arg(shown({packetSpace}))
                  .arg(fileSpace));
    const QJsonValue packetProfile = first(saved, "XMP:XMP-photoshop:ICCProfileName");
    const QJsonValue fileProfile = first(saved, "ICC_Profile:ProfileDescription");
    if (!packetProfile.isUndefined() && packetProfile.toString() != fileProfile.toString())
        wrong(Group::Xmp, "XMP:XMP-photoshop:ICCProfileName",
              QString("photoshop:ICCProfileName says %1 of a file whose profile is %2")
                  .arg(shown({packetProfile}), shown({fileProfile})));
    const QJsonValue packetBits = first(saved, "XMP:XMP-tiff:BitsPerSample");
    if (!packetBits.isUndefined()) {
        auto numbers = [](const QJsonValue& value) {
            QStringList list;
            if (value.isArray())
                for (const QJsonValue& item : value.toArray())
                    list << QString::number(item.toVariant().toDouble());
            else if (value.isDouble())
                list << QString::number(value.toDouble());
            else
                for (const QString& token :
                     value.toString().split(QRegularExpression("[ ,]+"), Qt::SkipEmptyParts))
                    list << QString::number(token.toDouble());
            return list;
        };
        // A TIFF gives each sample's depth, a JPEG and a PNG one for all.
        QJsonValue fileBits = first(saved, "EXIF:IFD0:BitsPerSample");
        if (fileBits.isUndefined()) fileBits = first(saved, "File:BitsPerSample");
        if (fileBits.isUndefined()) fileBits = first(saved, "PNG:BitDepth");
        const QStringList said = numbers(packetBits), stored = numbers(fileBits);
        const bool agrees = !stored.isEmpty() &&
                            (stored.size() == 1 ? said.count(stored.first()) == said.size() : said == stored);
        if (!agrees)
            wrong(Group::Xmp, "XMP:XMP-tiff:BitsPerSample",
                  QString("tiff:BitsPerSample says %1 of a file of %2 bits")
                      .arg(said.join(' '), stored.join(' ')));
    }

    const QString modified = first(saved, "EXIF:IFD0:ModifyDate").toString().left(19);
    const QDateTime savedAt = instant(first(saved, "EXIF:IFD0:ModifyDate").toString(),
                                      first(saved, "EXIF:ExifIFD:OffsetTime").toString());
    for (const char* key : {"XMP:XMP-xmp:ModifyDate", "XMP:XMP-xmp:MetadataDate"}) {
        const QString date = first(saved, key).toString();
        const QDateTime at = instant(date, QString());
        // Whole seconds either side.
        if (savedAt.isValid() && at.isValid() && at.secsTo(savedAt) > 1)
            wrong(Group::Xmp, key, QString("%1 says %2 of a file saved %3").arg(key, date, modified));
    }
    // Each save is an instance of its own of the source's document: a new
    // InstanceID and the same DocumentID; one that converts the source to
    // another format was derived from the source's instance, and one that
    // does not keeps what the source was derived from.
    const QJsonValue sourceInstance = first(source, "XMP:XMP-xmpMM:InstanceID");
    if (!sourceInstance.isUndefined() && !saved.xmp.isEmpty()) {
        const QJsonValue instance = first(saved, "XMP:XMP-xmpMM:InstanceID");
        if (instance.isUndefined() || sameValue(instance, sourceInstance))
            wrong(Group::Xmp, "XMP:XMP-xmpMM:InstanceID",
                  QString("xmpMM:InstanceID says %1 of a save of the instance %2")
                      .arg(shown({instance}), shown({sourceInstance})));
        const bool converted = first(source, "File:FileType") != first(saved, "File:FileType");
        const struct
        {
            const char* key;
            QJsonValue expected;
        } derived[] = {
            {"XMP:XMP-xmpMM:DerivedFromInstanceID",
             converted ? sourceInstance : first(source, "XMP:XMP-xmpMM:DerivedFromInstanceID")},
            {"XMP:XMP-xmpMM:DerivedFromDocumentID",
             first(source, converted ? "XMP:XMP-xmpMM:DocumentID" : "XMP:XMP-xmpMM:DerivedFromDocumentID")},
        };
        for (const auto& reference : derived) {
            const QJsonValue value = first(saved, reference.key);
            if (!(value.isUndefined() && reference.expected.isUndefined()) &&
                !sameValue(value, reference.expected))
                wrong(Group::Xmp, reference.key,
                      QString("%1 says %2 of a %3 of a source whose instance is %4")
                          .arg(reference.key, shown({value}), converted ? "conversion" : "save",
                               shown({sourceInstance})));
        }
    }
    // An extension the saved XMP names is in the saved file (a JPEG's
    // extended XMP; other formats hold the whole packet and name none).
    const QJsonValue guid = first(saved, "XMP:XMP-xmpNote:HasExtendedXMP");
    if (!guid.isUndefined() && !saved.file.contains(QByteArray("http://ns.adobe.com/xmp/extension/", 35) +
                                                    guid.toString().toLatin1()))
        wrong(Group::Xmp, "XMP:XMP-xmpNote:HasExtendedXMP",
              "HasExtendedXMP names the extension " + guid.toString() + ", which the saved file lacks");
    // Extension segments the source's reader could not join (parts of an
    // extension missing, or those of another than the one the packet names)
    // are no part of what it read: every save leaves them out and names them.
    const QRegularExpression unjoined("^(Incomplete|Ignored non-standard) extended XMP");
    for (const QString& w : source.warnings)
        if (unjoined.match(w).hasMatch() && !warning.bits.testFlag(LostXmp))
            faults.push_back(
                {Group::Xmp, "extended", "the extension the save leaves out goes unnamed: " + w});
    for (const QString& w : saved.warnings)
        if (unjoined.match(w).hasMatch())
            wrong(Group::Xmp, "extended", "the saved file holds extension segments it cannot join: " + w);

    // A video offset the saved XMP gives points at a video in the saved file.
    const QJsonValue videoOffset = first(saved, "XMP:XMP-GCamera:MicroVideoOffset");
    if (!videoOffset.isUndefined() &&
        saved.file.mid(saved.file.size() - videoOffset.toInt() + 4, 4) != QByteArray("ftyp"))
        wrong(Group::Trailer, "XMP:XMP-GCamera:MicroVideoOffset",
              QString("MicroVideoOffset %1 points at no video of the saved file").arg(videoOffset.toInt()));

    // A gain map the saved XMP announces is the second image of the saved
    // file's MPF index.
    for (const char* key : {"XMP:XMP-hdrgm:Version", "XMP:XMP-HDRGainMap:HDRGainMapVersion",
                            "XMP:XMP-Container:DirectoryItemSemantic"})
        if (!first(saved, key).isUndefined() && first(saved, "MPF:MPF0:NumberOfImages").toInt() < 2)
            wrong(Group::GainMap, key, QString("%1 announces a gain map the saved file lacks").arg(key));

    // A depth map the saved XMP describes is in the saved packet.
    const bool depthProperties =
        std::any_of(saved.tags.keyBegin(), saved.tags.keyEnd(),
                    [](const QString& key) { return key.startsWith("XMP:XMP-GDepth:"); });
    if (depthProperties && !saved.tags.contains("XMP:XMP-GDepth:Data"))
        wrong(Group::Trailer, "XMP:XMP-GDepth", "the depth properties describe a map the saved file lacks");

    // The save's own ModifyDate is local time: an offset beside it is the
    // machine's one.
    // Nor is the fraction of a second of the source's one.
    const QJsonValue subSec = first(saved, "EXIF:ExifIFD:SubSecTime");
    if (!subSec.isUndefined() && modified != first(source, "EXIF:IFD0:ModifyDate").toString().left(19) &&
        subSec == first(source, "EXIF:ExifIFD:SubSecTime"))
        wrong(Group::Exif, "EXIF:ExifIFD:SubSecTime",
              QString("SubSecTime %1 of the source's time beside the save's ModifyDate %2")
                  .arg(shown({subSec}), modified));
    const QJsonValue offset = first(saved, "EXIF:ExifIFD:OffsetTime");
    if (!offset.isUndefined() && modified != first(source, "EXIF:IFD0:ModifyDate").toString().left(19)) {
        const int seconds = QDateTime::currentDateTime().offsetFromUtc();
        const QString local = QString("%1%2:%3")
                                  .arg(seconds < 0 ? '-' : '+')
                                  .arg(std::abs(seconds) / 3600, 2, 10, QChar('0'))
                                  .arg(std::abs(seconds) / 60 % 60, 2, 10, QChar('0'));
        if (offset.toString() != local)
            wrong(Group::Exif, "EXIF:ExifIFD:OffsetTime",
                  QString("OffsetTime %1 beside the save's ModifyDate %2 (local offset %3)")
                      .arg(offset.toString(), modified, local));
    }

    // A saved file that holds IPTC records holds their digest, so that
    // readers that prefer the XMP take the records as written with it.
    const QJsonValue iptcDigest = first(saved, "File:CurrentIPTCDigest");
    if (!iptcDigest.isUndefined() && first(saved, "Photoshop:IPTCDigest") != iptcDigest)
        fault(Group::Photoshop, "Photoshop:IPTCDigest",
              QString("the IPTC digest is %1 beside IPTC records whose digest is %2")
                  .arg(shown({first(saved, "Photoshop:IPTCDigest")}), iptcDigest.toString()));

    // Every path of the source's image resources (ids 2000 to 2998) is in
    // the saved file; exiftool does not list them.
    const auto paths = [](const QByteArray& file) {
        int count = 0;
        for (int at = file.indexOf("8BIM"); at >= 0 && at + 6 <= file.size();
             at = file.indexOf("8BIM", at + 4)) {
            const int id = (int(uchar(file[at + 4])) << 8) | int(uchar(file[at + 5]));
            if (id >= 0x07D0 && id <= 0x0BB6) ++count;
        }
        return count;
    };
    const int sourcePaths = paths(source.file);
    if (sourcePaths > 0 && paths(saved.file) < sourcePaths)
        fault(Group::Photoshop, "Photoshop:Paths",
              QString("%1 of the source's %2 paths came through").arg(paths(saved.file)).arg(sourcePaths));

    for (const QString& warning : saved.warnings) {
        // A TIFF's GPS directory wants the name of the positioning method,
        // which only the one who took the position knows.
        if (warning.startsWith("Missing required") && warning.endsWith(" GPSProcessingMethod")) continue;
        // The program's own layer directory, which a document's layers take
        // in a TIFF, is a tag exiftool does not know.
        if (warning.contains("IFD0 tag 0xc77f")) continue;
        // exiftool holds a TIFF to the baseline, which has no CMYK (5) nor
        // CIELab (8).
        if (warning == "Invalid value for IFD0 tag 0x0106 PhotometricInterpretation" &&
            (first(saved, "EXIF:IFD0:PhotometricInterpretation").toInt() == 5 ||
             first(saved, "EXIF:IFD0:PhotometricInterpretation").toInt() == 8))
            continue;
        if (!source.warnings.contains(warning)) fault(Group::Validation, warning, "new warning: " + warning);
    }
    return faults;
}

// Tags that a second save writes anew: the time of the save and what hangs
// on it, the program's own tags, the file's facts and what the compressed
// data's size moves (offsets, a thumbnail of pixels coded again).
bool differsBetweenSaves(const QStringList& parts)
{
    static const QStringList families = {"System", "ExifTool", "Composite"};
    // "SourceFile": the file's path.
    if (parts.size() < 2 || families.contains(parts.first())) return true;
    if (parts.first() == "File") return parts.last() != "Comment";
    static const QStringList names = {
        "ModifyDate",      "MetadataDate",    "OffsetTime",      "SubSecTime",     "SubSecModifyDate",
        "InstanceID",      "ThumbnailOffset", "ThumbnailLength", "ThumbnailImage", "StripOffsets",
        "StripByteCounts", "TileOffsets",     "TileByteCounts",  "PreviewImage"};
    return names.contains(parts.last());
}

// A save of the saved file against the first save: the same tags with the
// same values, the same warnings, and a packet no longer than before.
std::vector<Fault> compareGenerations(const Reading& first, const Reading& second)
{
    std::vector<Fault> faults;
    QStringList keys = first.tags.keys() + second.tags.keys();
    keys.removeDuplicates();
    const bool psd = first.tags.value("File:FileType").value(0).toString() == "PSD";
    static const QRegularExpression resolutionKey("^(EXIF:IFD0|XMP:XMP-tiff):[XY]Resolution$");
    for (const QString& key : keys) {
        if (differsBetweenSaves(key.split(':'))) continue;
        const QList<QJsonValue> was = first.tags.value(key), is = second.tags.value(key);
        // A PSD file is read again with the resolution of its resource,
        // which holds 1/65536 steps of an inch or centimetre: a finer value
        // the first save wrote beside it comes back to the step below.
        const bool psdResolution = psd && resolutionKey.match(key).hasMatch();
        const auto equal = [psdResolution](const QJsonValue& a, const QJsonValue& b) {
            if (psdResolution && a.isDouble() && b.isDouble())
                return std::abs(a.toDouble() - b.toDouble()) <= 2.54 / 65536 + 1e-9;
            return sameValue(a, b);
        };
        const bool same =
            was.size() == is.size() && std::all_of(was.begin(), was.end(), [&](const QJsonValue& v) {
                return std::any_of(is.begin(), is.end(),
                                   [&](const QJsonValue& other) { return equal(v, other); });
            });
        if (!same)
            faults.push_back(
                {Group::Drift, key,
                 QString("%1: the first save gave %2, its save %3").arg(key, shown(was), shown(is))});
    }
    for (const QString& warning : second.warnings)
        if (!first.warnings.contains(warning))
            faults.push_back({Group::Drift, warning, "new warning on the second save: " + warning});
    if (second.xmp.size() > first.xmp.size())
        faults.push_back({Group::Drift, "XMP packet",
                          QString("the XMP packet grew from %1 to %2 bytes")
                              .arg(first.xmp.size())
                              .arg(second.xmp.size())});
    return faults;
}

const KnownFault* knownFault(const QString& source, const QString& target, const Fault& fault)
{
    for (const KnownFault& known : knownFaults()) {
        if (known.group != fault.group) continue;
        if (!QRegularExpression(QString("^(%1)$").arg(known.source)).match(source).hasMatch()) continue;
        if (!QRegularExpression(QString("^(%1)$").arg(known.targets)).match(target).hasMatch()) continue;
        if (QRegularExpression(known.key).match(fault.key).hasMatch()) return &known;
    }
    return nullptr;
}

// A file as the row opens it: its picture and the metadata the save dialog
// judges, and for a document the versions the save is made from.
struct Opened
{
    DataStorage::PixelPlane plane;
    FileFormatBase::MetaDataPtr metadata{new MetaData};
    snapshots_t snapshots;
    bool document = false;
};

bool open(const FileFormatManager& manager, const QString& path, Opening opening, Opened& out)
{
    if (opening == Opening::Picture)
        return manager.LoadPlane(path, out.plane, out.metadata, nullptr, nullptr);
    if (!manager.LoadData(path, out.snapshots, nullptr) || out.snapshots.snapshots.isEmpty()) return false;
    const shared_ptr<DocumentData>& document = out.snapshots.snapshots.back().document;
    // The layers merged as the workspace shows them, the picture its save holds.
    Document::Detail::cSceneGraph graph;
    graph.BuildTree(document, 0, document->activeLayers());
    graph.UpdateInitLayerPtr();
    graph.Validate();
    out.plane = graph.result;
    if (!out.plane.profile()) out.plane.setProfile(document->profile());
    out.metadata = document->metaData();
    out.document = true;
    return true;
}

FileFormatManager::OptionsPtr saveOptions(const FileFormatManager& manager, const QString& path,
                                          Opened& opened)
{
    const FileFormatManager::OptionsPtr options =
        opened.document ? manager.GetNativeSaveOptions(path, opened.snapshots, opened.plane)
                        : manager.GetNativeSaveOptions(path, opened.plane, opened.metadata);
    // A PNG keeps its resolution where the user asks for it; the table asks.
    if (auto* png = dynamic_cast<FileSaveOptionsPNG*>(options.get())) png->resolution = true;
    return options;
}

// One source saved as each target: a cell of the table per target.
TEST_P(MetadataRoundTrip, EachTargetKeepsOrNamesEveryTag)
{
    const Source& source = sources()[size_t(GetParam())];
    QTemporaryDir dir;
    // The save options read and write the user's settings: here the
    // defaults of a new user, and nothing changed for the real one.
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
    // The colour conversions keep scratch buffers per thread, which the
    // application object frees for the main thread.
    int argc = 1;
    char program[] = "formats_manager_roundtrip_tests";
    char* argv[] = {program, nullptr};
    QCoreApplication application(argc, argv);
    QString error;
    const QString sourcePath = writeSource(source, dir.path(), error);
    if (source.base == Base::Camera && !error.isEmpty()) GTEST_SKIP() << error.toStdString();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // A document's save holds its merged picture: its top layer's, the last
    // page's, whose tags the saved file is to hold.
    const Reading before =
        readWithExiftool(sourcePath, dir.path(), source.opening == Opening::Document ? -1 : 0);
    ASSERT_TRUE(before.error.isEmpty()) << before.error.toStdString();
    // A row whose source holds nothing the table checks tests nothing.
    ASSERT_TRUE(std::any_of(before.tags.keyBegin(), before.tags.keyEnd(),
                            [](const QString& key) { return groupOf(key) != Group::None; }) ||
                !resolutions(before).empty())
        << "exiftool wrote none of the row's metadata";

    // The manager of all formats, PSD among them.
    FileFormatManager manager(enabledQorva(), /*psd=*/true, enabledRAW(), enabledImages(), enabledHDR());
    manager.SetSilentMode(true);
    QStringList known;
    QStringList targets;
    for (const char* target : kTargets)
        targets << target;
    if (savedAsPsd(source.name)) targets << "psd";
    for (const QString& targetName : targets) {
        const QByteArray targetBytes = targetName.toLatin1();
        const char* target = targetBytes.constData();
        const QString cell = QString("%1 as %2").arg(source.name, target);
        // Opened anew for each save, as a user would: a save may change
        // what it is given.
        Opened opened;
        ASSERT_TRUE(open(manager, sourcePath, source.opening, opened)) << manager.LastError().toStdString();
        const QString savedPath = dir.filePath(QString("saved.") + target);
        const FileFormatManager::OptionsPtr options = saveOptions(manager, savedPath, opened);
        ASSERT_TRUE(options) << cell.toStdString() << ": " << manager.LastError().toStdString();
        const Warning warning = dialogWarning(*options, opened.metadata);
        std::vector<Fault> faults;
        if (manager.Save(options, nullptr)) {
            const Reading after = readWithExiftool(savedPath, dir.path());
            ASSERT_TRUE(after.error.isEmpty()) << after.error.toStdString();
            faults = compare(before, after, warning);
            // The saved file opened and saved as its own format again.
            Opened again;
            ASSERT_TRUE(open(manager, savedPath, source.opening, again))
                << cell.toStdString() << ": " << manager.LastError().toStdString();
            const QString againPath = dir.filePath(QString("again.") + target);
            const FileFormatManager::OptionsPtr againOptions = saveOptions(manager, againPath, again);
            ASSERT_TRUE(againOptions) << cell.toStdString() << ": " << manager.LastError().toStdString();
            if (manager.Save(againOptions, nullptr)) {
                const Reading second = readWithExiftool(againPath, dir.path());
                ASSERT_TRUE(second.error.isEmpty()) << second.error.toStdString();
                std::vector<Fault> drift = compareGenerations(after, second);
                faults.insert(faults.end(), drift.begin(), drift.end());
                // And the second save once more: a third generation, which
                // the reading of what the writer itself wrote decides.
                Opened third;
                ASSERT_TRUE(open(manager, againPath, source.opening, third))
                    << cell.toStdString() << ": " << manager.LastError().toStdString();
                const QString thirdPath = dir.filePath(QString("third.") + target);
                const FileFormatManager::OptionsPtr thirdOptions = saveOptions(manager, thirdPath, third);
                ASSERT_TRUE(thirdOptions) << cell.toStdString() << ": " << manager.LastError().toStdString();
                if (manager.Save(thirdOptions, nullptr)) {
                    const Reading last = readWithExiftool(thirdPath, dir.path());
                    ASSERT_TRUE(last.error.isEmpty()) << last.error.toStdString();
                    drift = compareGenerations(second, last);
                    faults.insert(faults.end(), drift.begin(), drift.end());
                } else {
                    faults.push_back(
                        {Group::Drift, "failed", "the third save failed: " + manager.LastError()});
                }
            } else {
                faults.push_back({Group::Drift, "failed", "the second save failed: " + manager.LastError()});
            }
        } else {
            faults.push_back({Group::Save, "failed", "the save failed: " + manager.LastError()});
        }
        // The cell's verdict for the table's counts: wrong where a fault is
        // not a known one, else known, named where the warning names a
        // loss, kept where it names none.
        const bool allKnown = std::all_of(faults.begin(), faults.end(), [&](const Fault& fault) {
            return knownFault(source.name, target, fault) != nullptr;
        });
        std::cout << "cell " << cell.toStdString() << ": "
                  << (!allKnown                 ? "wrong"
                      : !faults.empty()         ? "known"
                      : !warning.text.isEmpty() ? "named (" + warning.text.toStdString() + ")"
                                                : std::string("kept"))
                  << std::endl;
        for (const Fault& fault : faults) {
            if (const KnownFault* k = knownFault(source.name, target, fault)) {
                known << QString("%1: [%2] %3 (known: %4)")
                             .arg(cell, groupName(fault.group), fault.text, k->fault);
                continue;
            }
            ADD_FAILURE() << cell.toStdString() << ": [" << groupName(fault.group) << "] "
                          << fault.text.toStdString() << " (the dialog shows: \""
                          << (warning.text.isEmpty() ? QString("nothing lost") : warning.text).toStdString()
                          << "\")";
        }
    }
    if (!known.isEmpty()) {
        if (HasFailure()) {
            std::cout << "known faults as well:\n  " << known.join("\n  ").toStdString() << std::endl;
            return;
        }
        GTEST_SKIP() << "known faults:\n  " << known.join("\n  ").toStdString();
    }
}

std::string rowName(const ::testing::TestParamInfo<int>& info)
{
    return sources()[size_t(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(Sources, MetadataRoundTrip, ::testing::Range(0, int(sources().size())), rowName);

} // namespace
