// The tags a save leaves out of the EXIF it writes, for the lost-data warning.
#include "formats/tags/UnwrittenTags.h"

#include "formats/tags/TagNames.h"
#include "formats/tags/TagsFileStruct.h"

#include <QSet>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// The DNG tags describe the camera's raw data and how to develop it: a saved
// file holds the developed image instead.
constexpr quint32 kFirstDngTag = 50706;
constexpr quint32 kLastDngTag = 51125;

QSet<QByteArray> StoredImageTags()
{
    QSet<QByteArray> names = {
        // The layout of the pixel data.
        "NewSubfileType", "SubfileType", "ImageWidth", "ImageLength", "BitsPerSample", "Compression",
        "PhotometricInterpretation", "StripOffsets", "SamplesPerPixel", "RowsPerStrip", "StripByteCounts",
        "MinSampleValue", "MaxSampleValue", "PlanarConfiguration", "FreeOffsets", "FreeByteCounts",
        "GrayResponseCurve", "T4Options", "T6Options", "Predictor", "ColorMap", "TileWidth", "TileLength",
        "TileOffsets", "TileByteCounts", "BadFaxLines", "CleanFaxData", "ConsecutiveBadFaxLines", "SubIFDs",
        "ExtraSamples", "SampleFormat", "SMinSampleValue", "SMaxSampleValue", "TransferRange", "Indexed",
        "JPEGTables", "JPEGProc", "JPEGInterchangeFormat", "JPEGInterchangeFormatLength",
        "JPEGInterchangeFormatArray", "JPEGRestartInterval", "JPEGLosslessPredictors", "JPEGPointTransforms",
        "JPEGQTables", "JPEGDCTables", "JPEGACTables", "YCbCrCoefficients", "YCbCrSubSampling",
        "YCbCrPositioning", "ReferenceBlackWhite", "StripRowCounts", "ImageLayer", "CFARepeatPatternDIM",
        // Pointers to other directories.
        "Exif IFD Pointer", "GPSIFD", "InteroperabilityIFD", "GlobalParametersIFD", "KodakDCRPrivateIFD",
        "KodakKDCPrivateIFD",
        // Kept through parts of their own: the profile, XMP, IPTC and the layers.
        "InterColorProfile", "XMLPacket", "IPTCNAA", "ImageSourceData",
        // The room some editors leave for later edits, no data.
        UnknownTagName(59932)};
    for (const TagName& row : MainTagNames())
        if (row.id >= kFirstDngTag && row.id <= kLastDngTag) names.insert(row.name);
    return names;
}

// The names the readers give the entries of a directory: those of the name
// tables, and "Unknown (" + number + ")" for the numbers they lack. Other
// keys of a section were never read from a directory.
bool IsTagName(const QByteArray& name)
{
    static const QSet<QByteArray> names = [] {
        QSet<QByteArray> all;
        for (const TagName& row : MainTagNames())
            all.insert(row.name);
        for (const TagName& row : GpsTagNames())
            all.insert(row.name);
        return all;
    }();
    if (names.contains(name)) return true;
    static const QByteArray unknown = UnknownTagName(0).chopped(2);
    if (!name.startsWith(unknown) || !name.endsWith(')')) return false;
    bool number = false;
    name.mid(unknown.size(), name.size() - unknown.size() - 1).toUInt(&number);
    return number;
}

void Collect(const MetaDataSection::Ptr& section, const std::function<bool(const QByteArray&)>& keeps,
             QByteArrayList& names)
{
    if (!section) return;
    for (const MetaDataSection::Entry& entry : section->values())
        if (entry.key != "MakerNote" && IsTagName(entry.key) && !keeps(entry.key) &&
            !DescribesStoredImage(entry.key))
            names << entry.key;
}

} // namespace

bool DescribesStoredImage(const QByteArray& name)
{
    static const QSet<QByteArray> names = StoredImageTags();
    return names.contains(name);
}

bool FirstDirectoryDescribesThePicture(const MetaDataSection::Ptr& ifd0)
{
    if (!ifd0) return false;
    static const QSet<QByteArray> own = {"Orientation", "Software",    "DateTime",
                                         "XResolution", "YResolution", "ResolutionUnit"};
    for (const MetaDataSection::Entry& entry : ifd0->values())
        if (entry.key != "MakerNote" && IsTagName(entry.key) && !DescribesStoredImage(entry.key) &&
            !own.contains(entry.key))
            return true;
    return false;
}

QByteArrayList UnwrittenTags(const shared_ptr<MetaData>& metadata,
                             const std::function<bool(const QByteArray&)>& keepsFirstDirectoryTag)
{
    QByteArrayList names;
    if (!metadata) return names;
    auto writable = [](const QByteArray& name) { return TagsFileStruct::HasWritableRow(name, false); };
    Collect(metadata->GetSection("/TMP/IFD0"), keepsFirstDirectoryTag, names);
    Collect(metadata->GetSection("/EXIF"), writable, names);
    Collect(metadata->GetSection("/EXIF/Interoperability"), writable, names);
    Collect(
        metadata->GetSection("/GPS"),
        [](const QByteArray& name) { return TagsFileStruct::HasWritableRow(name, true); }, names);
    return names;
}

bool OtherPagesHoldMetadata(const shared_ptr<MetaData>& metadata)
{
    if (!metadata) return false;
    const MetaDataSection::Ptr& tmp = metadata->GetSection("/TMP");
    if (!tmp) return false;
    for (const MetaDataSection::Ptr& directory : tmp->subsections()) {
        if (!directory) continue;
        const QByteArray& name = directory->name();
        if (!name.startsWith("IFD") || name == "IFD0") continue;
        bool numbered = false;
        name.mid(3).toUInt(&numbered);
        if (!numbered) continue;
        for (const MetaDataSection::Ptr& held : directory->subsections()) {
            if (!held || held->values().empty()) continue;
            const QByteArray& kind = held->name();
            if (kind == "EXIF" || kind == "GPS" || kind == "IPTC" || kind == "PhotoshopResources")
                return true;
        }
    }
    return false;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
