// The tags a save leaves out of the EXIF it writes, for the lost-data warning.
#include "formats/tags/UnwrittenTags.h"

#include "formats/tags/PageMetadata.h"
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

bool IsUnknownTagName(const QByteArray& name)
{
    quint32 id = 0;
    return UnknownTagNumber(name, id);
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
    return names.contains(name) || IsUnknownTagName(name);
}

void Collect(const MetaDataSection::Ptr& section, const std::function<bool(const QByteArray&)>& keeps,
             QByteArrayList& names)
{
    if (!section) return;
    for (const MetaDataSection::Entry& entry : section->values())
        if (entry.key != "MakerNote" && IsTagName(entry.key) && !keeps(entry.key) &&
            !DescribesStoredImage(entry.key))
            names << ShownTagName(entry.key);
}

// A directory's tag that says something of the picture: none of the stored
// image and none that every save writes of its own (orientation, program,
// time, resolution).
bool DescribesThePicture(const QByteArray& name)
{
    static const QSet<QByteArray> own = {"Orientation", "Software",    "DateTime",
                                         "XResolution", "YResolution", "ResolutionUnit"};
    return name != "MakerNote" && IsTagName(name) && !DescribesStoredImage(name) && !own.contains(name);
}

// Whether the section holds a value, or a section of values, that the
// document's section of its place lacks or holds otherwise.
bool HoldsOtherThan(const MetaDataSection& held, const MetaDataSection::Ptr& document)
{
    for (const MetaDataSection::Entry& entry : held.values())
        if (!document || !document->IsExistValue(entry.key.constData()) ||
            document->GetValue(entry.key.constData()) != entry.value)
            return true;
    for (const MetaDataSection::Ptr& inner : held.subsections())
        if (inner && HoldsOtherThan(*inner, document ? document->GetSection(inner->name().constData())
                                                     : MetaDataSection::EmptyPtr()))
            return true;
    return false;
}

// The texts an image directory gives of its own picture: what it shows,
// who made it, with what and when. A sub-directory of any kind (a reduced
// copy, a full-size image, a camera's raw data) holds them by these names
// alone; the other names a raw file's sub-directories reuse describe the
// camera's data by its maker's meaning (a maker's "WhiteBalance" or
// "CFAPattern"), as the DNG tags describe how to develop it.
bool DescribesSubImage(const QByteArray& name)
{
    static const QSet<QByteArray> names = {"DocumentName", "ImageDescription", "Make",     "Model",
                                           "PageName",     "Software",         "DateTime", "Artist",
                                           "HostComputer", "Copyright",        "XPTitle",  "XPComment",
                                           "XPAuthor",     "XPKeywords",       "XPSubject"};
    return names.contains(name);
}

// Whether the section, or a sub-directory within it, is a sub-directory
// that holds a describing text the first directory lacks or holds otherwise.
bool HoldsSubImageMetadata(const MetaDataSection& section, bool subImage, const MetaDataSection::Ptr& first)
{
    if (subImage)
        for (const MetaDataSection::Entry& entry : section.values()) {
            if (!DescribesSubImage(entry.key)) continue;
            if (!first || !first->IsExistValue(entry.key.constData()) ||
                first->GetValue(entry.key.constData()) != entry.value)
                return true;
        }
    for (const MetaDataSection::Ptr& inner : section.subsections())
        if (inner && inner->name().startsWith("SubIFD") && HoldsSubImageMetadata(*inner, true, first))
            return true;
    return false;
}

bool HoldsMakersDirectory(const MetaDataSection& section)
{
    for (const MetaDataSection::Ptr& inner : section.subsections()) {
        if (!inner) continue;
        const QByteArray& name = inner->name();
        if ((name == "KodakKDCPrivateIFD" || name == "KodakDCRPrivateIFD") &&
            (!inner->values().empty() || !inner->subsections().empty()))
            return true;
        if (name.startsWith("SubIFD") && HoldsMakersDirectory(*inner)) return true;
    }
    return false;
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
    for (const MetaDataSection::Entry& entry : ifd0->values())
        if (DescribesThePicture(entry.key)) return true;
    return false;
}

bool FirstDirectoryWritesThePicture(const MetaDataSection::Ptr& ifd0)
{
    if (!ifd0) return false;
    for (const MetaDataSection::Entry& entry : ifd0->values())
        if (DescribesThePicture(entry.key) && TagsFileStruct::HasWritableRow(entry.key, /*gps=*/false))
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
    const MetaDataSection::Ptr& first = metadata->GetSection("/TMP/IFD0");
    QByteArray packet;
    if (first && first->IsExistValue("XMLPacket"))
        packet = first->GetValue("XMLPacket").toByteArray();
    else if (metadata->IsExistSection("/XMP"))
        packet = metadata->GetSection("/XMP")->GetValue("XMP").toByteArray();
    for (const MetaDataSection::Ptr& directory : tmp->subsections()) {
        if (!directory) continue;
        const QByteArray& name = directory->name();
        if (!name.startsWith("IFD") || name == "IFD0") continue;
        bool numbered = false;
        name.mid(3).toUInt(&numbered);
        if (!numbered) continue;
        for (const MetaDataSection::Ptr& held : directory->subsections())
            if (held && IsPageOwnSection(held->name()) &&
                HoldsOtherThan(*held, metadata->GetSection(held->name().constData())))
                return true;
        for (const MetaDataSection::Entry& entry : directory->values()) {
            if (entry.key == "XMLPacket") {
                if (entry.value.toByteArray() != packet) return true;
                continue;
            }
            // The tags each save writes of its own, the page's number, which
            // the saved file's own pages give, and the numbers no table names
            // (a raw file's later directories hold its maker's data in them).
            if (!DescribesThePicture(entry.key) || entry.key == "PageNumber" || IsUnknownTagName(entry.key))
                continue;
            if (!first || !first->IsExistValue(entry.key.constData()) ||
                first->GetValue(entry.key.constData()) != entry.value)
                return true;
        }
    }
    return false;
}

bool SubImagesHoldMetadata(const shared_ptr<MetaData>& metadata)
{
    if (!metadata) return false;
    const MetaDataSection::Ptr& first = metadata->GetSection("/TMP/IFD0");
    // The directories of the file's chain (a later page's sub-directories as
    // well) and the EXIF directory.
    if (const MetaDataSection::Ptr& tmp = metadata->GetSection("/TMP"))
        for (const MetaDataSection::Ptr& directory : tmp->subsections())
            if (directory && directory->name().startsWith("IFD") &&
                HoldsSubImageMetadata(*directory, false, first))
                return true;
    const MetaDataSection::Ptr& exif = metadata->GetSection("/EXIF");
    return exif && HoldsSubImageMetadata(*exif, false, first);
}

bool MakersDirectoriesHoldData(const shared_ptr<MetaData>& metadata)
{
    const MetaDataSection::Ptr& tmp = metadata ? metadata->GetSection("/TMP") : MetaDataSection::EmptyPtr();
    if (!tmp) return false;
    for (const MetaDataSection::Ptr& directory : tmp->subsections())
        if (directory && directory->name().startsWith("IFD") && HoldsMakersDirectory(*directory)) return true;
    return false;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
