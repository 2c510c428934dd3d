#include "formats/png/FileFormatPNG.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "document/metadata/NodeTreeBridge.h"
#include "formats/core/DocumentLoading.h"
#include "formats/core/PreviewReading.h"
#include "formats/jpeg/ExtendedXmp.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/jpeg/SaveFacts.h"
#include "formats/jpeg/XmpSaveFacts.h"
#include "formats/options/FileSaveOptionsPNG.h"
#include "formats/options/OptionsSettings.h"
#include "formats/png/PngFileStruct.h"
#include "formats/png/PngOrientation.h"
#include "formats/samples/SampleConverters.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tags/TagsFileStruct.h"
#include "formats/tags/UnwrittenTags.h"
#include "raster/qt/QImageHelpers.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};

// The keys of the first directory that stand for the PNG texts of the same
// meaning; the other texts are kept as the file's comments under their
// keywords. "Software" is the writing program's, and every save writes its own.
const struct
{
    const char* keyword;
    const char* tag;
} kTextTags[] = {{"Author", "Artist"}, {"Description", "ImageDescription"}, {"Copyright", "Copyright"}};

// The keys taken so far, in lower case as the keys of a section match, and
// for each key that came again the number its next repeat tries first.
struct CommentKeys
{
    QSet<QByteArray> taken;
    QHash<QByteArray, int> next;
};

// The key of a text among the comments: its keyword, then its language and
// translated keyword after tabs where it has them (no keyword holds a tab),
// then a number where the same key came before. Every text of a file is
// kept, and a PNG save writes each back as it was. The numbers below a
// key's next one are all taken, so the k-th repeat of a keyword costs no
// walk over the k - 1 before it.
QByteArray CommentKey(const PngText& text, CommentKeys& keys)
{
    QByteArray key = text.keyword;
    if (!text.language.isEmpty() || !text.translated.isEmpty())
        key += '\t' + text.language + '\t' + text.translated.toUtf8();
    // Keys of a section match without regard to case.
    if (!keys.taken.contains(key.toLower())) {
        keys.taken.insert(key.toLower());
        return key;
    }
    while (key.count('\t') < 3)
        key += '\t';
    int& next = keys.next[key.toLower()];
    for (int n = std::max(next, 2);; ++n) {
        const QByteArray numbered = key + QByteArray::number(n);
        if (!keys.taken.contains(numbered.toLower())) {
            keys.taken.insert(numbered.toLower());
            next = n + 1;
            return numbered;
        }
    }
}

// The keyword, language, translated keyword and number of a comment's key.
struct CommentParts
{
    QByteArray keyword;
    QByteArray language;
    QString translated;
    QByteArray ordinal;
};

CommentParts PartsOfKey(const QByteArray& key)
{
    const QList<QByteArray> parts = key.split('\t');
    return {parts.value(0), parts.value(1), QString::fromUtf8(parts.value(2)), parts.value(3)};
}

// Whether the comments hold the first text of the keyword: the source's
// own, which a save writes in place of the text made from the EXIF value.
bool HoldsFirstText(const MetaDataSection::Ptr& comments, const char* keyword)
{
    if (!comments) return false;
    for (const MetaDataSection::Entry& entry : comments->values()) {
        const CommentParts parts = PartsOfKey(entry.key);
        if (parts.keyword == keyword && parts.ordinal.isEmpty()) return true;
    }
    return false;
}

// The text of a first-directory value as the tag engine reads it: bytes up
// to the first zero, in UTF-8.
QString TagText(const PDataNode& node)
{
    QByteArray bytes = node.GetValue(0).toByteArray();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    return node.GetValue(0).userType() == QMetaType::QString ? node.GetValue(0).toString()
                                                             : QString::fromUtf8(bytes);
}

void StoreTexts(PngFileStruct& file, PContainerNode root)
{
    file.ReadTexts();
    if (!file.xmpPacket.isEmpty()) TakeContainer(root, "XMP").AddNode(PDataNode("XMP", file.xmpPacket));
    // A packet too long to inflate is no part of the document, which a save names.
    if (file.xmpPacket.isEmpty() && file.xmpLeftOut)
        TakeContainer(root, "XMP").AddNode(PDataNode(QByteArray(kXmpLeftOut), true));
    // The IPTC and image resources of raw profile texts, read as a JPEG's.
    if (!file.rawPhotoshop.isEmpty()) {
        QBuffer buffer(&file.rawPhotoshop);
        buffer.open(QIODevice::ReadOnly);
        TagsFileStruct tags(&buffer, 0x4D4D);
        tags.ReadIPTC(root);
        tags.Seek(0);
        tags.ReadPhotoshopResources(root);
    } else if (!file.rawIptc.isEmpty()) {
        QBuffer buffer(&file.rawIptc);
        buffer.open(QIODevice::ReadOnly);
        TagsFileStruct tags(&buffer, 0x4D4D);
        tags.ParseIPTC(root, 0, unsigned(file.rawIptc.size()));
    }
    CommentKeys keys;
    for (const PngText& text : file.texts) {
        if (text.keyword == "Software" || text.text.isEmpty()) continue;
        const char* tag = nullptr;
        for (const auto& pair : kTextTags)
            if (text.keyword == pair.keyword) tag = pair.tag;
        const QByteArray key = CommentKey(text, keys);
        if (tag && PartsOfKey(key).ordinal.isEmpty()) {
            // The first text of the keyword stands for the first directory's
            // tag where the EXIF block has none. Where the block has another
            // value, the block's stays and the text is kept beside it as the
            // file's own, which a PNG save writes back; a text with a
            // language is kept so in any case.
            PContainerNode ifd0 = TakeContainer(TakeContainer(root, "TMP"), "IFD0");
            const PDataNode exif = ifd0.GetDataNode(tag);
            const bool plain = key == text.keyword;
            if (exif.isEmpty()) {
                ifd0.AddNode(PDataNode(tag, text.text));
                if (plain) continue;
            } else if (plain && TagText(exif) == text.text) {
                continue;
            }
        }
        TakeContainer(root, "TEXT").AddNode(PDataNode(key, text.text));
    }
}

// The texts left out for the file's budget, named for the user.
QString TextsLeftOutText(const QStringList& keywords)
{
    return QCoreApplication::translate("FileFormat", "Texts too long to read were left out: %1")
        .arg(keywords.join(QStringLiteral(", ")));
}

// The tree of the EXIF block; empty without one.
PContainerNode ExifTree(PngFileStruct& file)
{
    PContainerNode root;
    QByteArray exif = file.ExifBlock();
    if (exif.isEmpty()) return root;
    QBuffer buffer(&exif);
    buffer.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&buffer, 0x4D4D);
    tags.ReadMetaData(root);
    return root;
}

// The orientation that the eXIf block gives the picture, 1 without one: the
// pixels are turned on reading as a JPEG's are, and every save writes them
// upright.
unsigned short OrientationOf(const PContainerNode& exif)
{
    const PContainerNode ifd0 = exif.FindContainer("/TMP/IFD0");
    if (!ifd0) return 1;
    const PDataNode node = ifd0.GetDataNode("Orientation");
    const unsigned value = node.isEmpty() ? 1 : node.GetUIntValue(0);
    return value >= 2 && value <= 8 ? static_cast<unsigned short>(value) : 1;
}

unsigned short ExifOrientation(PngFileStruct& file)
{
    return OrientationOf(ExifTree(file));
}

unsigned RoundHalfAway(double value)
{
    const double rounded = std::round(value);
    if (!(rounded > 0)) return 0;
    return rounded >= 4294967295.0 ? 4294967295u : unsigned(rounded);
}

void StoreMetadata(PngFileStruct& file, FileFormatBase::MetaDataPtr& metadata)
{
    PContainerNode root = ExifTree(file);
    const bool turned = OrientationOf(root) > 4;
    StoreTexts(file, root);
    // Without a pHYs chunk the EXIF block's resolution is the file's; with
    // one, where the block's is the chunk's in finer form (300 dpi beside
    // 11811 pixels per metre), as every save writes the two: else each save
    // would take the chunk's rounding for the picture's resolution.
    double x = file.xResolution, y = file.yResolution;
    int unit = int(file.resolutionUnit);
    if (const PContainerNode ifd0 = root.FindContainer("/TMP/IFD0")) {
        const PDataNode xNode = ifd0.GetDataNode("XResolution");
        const PDataNode yNode = ifd0.GetDataNode("YResolution");
        const PDataNode unitNode = ifd0.GetDataNode("ResolutionUnit");
        const int exifUnit = unitNode.isEmpty() ? 2 : int(unitNode.GetUIntValue(0));
        if (!xNode.isEmpty() && !yNode.isEmpty() && (exifUnit == 2 || exifUnit == 3) &&
            xNode.GetDoubleValue(0) > 0 && yNode.GetDoubleValue(0) > 0) {
            const double exifX = xNode.GetDoubleValue(0), exifY = yNode.GetDoubleValue(0);
            const auto perMetre = [exifUnit](double value) {
                return RoundHalfAway(exifUnit == 2 ? value / 0.0254 : value * 100.0);
            };
            const bool agrees =
                perMetre(exifX) == RoundHalfAway(x / 0.0254) && perMetre(exifY) == RoundHalfAway(y / 0.0254);
            if (!file.resolutionRead || agrees) {
                x = exifX;
                y = exifY;
                unit = exifUnit;
            }
        }
    }
    NodeContainerToMetaData(metadata, root);
    MetaData* data = metadata.data();
    MetaDataSection* std = data->rwGetSection("/STD").data();
    // Per axis of the pixels as read, upright.
    std->SetValue("XResolution", turned ? y : x);
    std->SetValue("YResolution", turned ? x : y);
    std->SetValue("ResolutionUnit", unit);
    std->SetValue("Width", uint(turned ? file.height : file.width));
    std->SetValue("Height", uint(turned ? file.width : file.height));
    data->rwGetSection("/TMP/FileHints").data()->SetValue("FileFormat", QString("PNG"));
    if (file.ReadtIME()) data->rwGetSection("/TMP/IFD0").data()->SetValue("DateTime", file.modificationTime);
}

// A keyword of the PNG rules: 1 to 79 printable Latin-1 characters without
// leading, trailing or double spaces. The numbered keys of comments read from
// other formats are no keywords.
bool IsKeyword(const QByteArray& key)
{
    if (key.isEmpty() || key.size() > 79 || key.startsWith(' ') || key.endsWith(' ') || key.contains("  "))
        return false;
    bool digits = true;
    for (char c : key) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || (u > 126 && u < 161)) return false;
        digits = digits && u >= '0' && u <= '9';
    }
    return !digits;
}

QString SectionText(const shared_ptr<MetaData>& metadata, const char* path, const char* key)
{
    const MetaDataSection::Ptr& section = metadata->GetSection(path);
    return section && section->IsExistValue(key) ? section->GetValue(key).toString() : QString();
}

// The eXIf block: the first directory as the save states it (upright, at the
// resolution of "/STD", written at `written`) with the document's EXIF and
// GPS directories; empty where the document has none of them and no tag of
// its first directory that the block holds.
QByteArray ExifBlock(const shared_ptr<MetaData>& metadata, const PixelPlane& plane, const QDateTime& written)
{
    if (!metadata->IsExistSection("/EXIF") && !metadata->IsExistSection("/GPS") &&
        !FirstDirectoryWritesThePicture(metadata->GetSection("/TMP/IFD0")))
        return QByteArray();
    PContainerNode ifd0 = SavedIfd0(metadata, ReadSaveFacts(metadata));
    ifd0.AddNode(PDataNode("DateTime", written));
    if (metadata->IsExistSection("/EXIF")) {
        PContainerNode exif = SectionTree(metadata, "/EXIF", "EXIF");
        exif.AddNode(PDataNode("ExifVersion", QString::fromLatin1(TagsFileStruct::ExifVersionFor(exif))));
        exif.AddNode(PDataNode("PixelXDimension", plane.width()));
        exif.AddNode(PDataNode("PixelYDimension", plane.height()));
        KeepTimesOfTheSave(ifd0, exif);
        ifd0.AddNode(exif);
    }
    const PContainerNode gps = SectionTree(metadata, "/GPS", "GPS");
    if (gps) ifd0.AddNode(gps);
    return TagsFileStruct::SaveTiffBlock(ifd0);
}

// The metadata chunks of a save: the texts of the first directory (with the
// author and copyright of "/STD" first) and the EXIF block and XMP packet
// when the metadata is kept; the comments always, as the other formats that
// hold them do. The profile is the one the file holds (null: none).
void WriteMetadata(PngFileStruct& file, const shared_ptr<MetaData>& metadata, bool keep,
                   const PixelPlane& plane, const FileFormatBase::ProfilePtr& profile)
{
    if (!metadata) return;
    if (keep) {
        QString author = SectionText(metadata, "/STD", "Author");
        if (author.isEmpty()) author = SectionText(metadata, "/TMP/IFD0", "Artist");
        QString copyright = SectionText(metadata, "/STD", "Copyright");
        if (copyright.isEmpty()) copyright = SectionText(metadata, "/TMP/IFD0", "Copyright");
        const QString description = SectionText(metadata, "/TMP/IFD0", "ImageDescription");
        const MetaDataSection::Ptr& comments = metadata->GetSection("/TEXT");
        for (const auto& [keyword, text] :
             {std::make_pair("Author", author), std::make_pair("Description", description),
              std::make_pair("Copyright", copyright)}) {
            // A text of the source that differed from its EXIF value is
            // written among the comments in its place.
            if (HoldsFirstText(comments, keyword)) continue;
            if (!text.isEmpty()) file.WriteText(QByteArray(keyword), text);
        }
    }
    if (const MetaDataSection::Ptr& comments = metadata->GetSection("/TEXT")) {
        for (const MetaDataSection::Entry& entry : comments->values()) {
            const QString text = entry.value.toString();
            if (text.isEmpty()) continue;
            const CommentParts parts = PartsOfKey(entry.key);
            file.WriteText(IsKeyword(parts.keyword) ? parts.keyword : QByteArray("Comment"), text,
                           parts.language, parts.translated);
        }
    }
    if (!keep) return;
    file.WriteeXIf(ExifBlock(metadata, plane, file.modificationTime));
    QByteArray packet;
    if (metadata->IsExistSection("/XMP"))
        packet = metadata->GetSection("/XMP")->GetValue("XMP").toByteArray();
    if (packet.isEmpty() && metadata->IsExistSection("/TMP/IFD0"))
        packet = metadata->GetSection("/TMP/IFD0")->GetValue("XMLPacket").toByteArray();
    // The chunk holds the whole packet: a note of an extension can only be
    // that of parts the reader could not join, which this file lacks.
    XmpSaveFacts facts{plane.width(), plane.height(), file.modificationTime, TurnedOnLoading(metadata)};
    facts.format = "image/png";
    facts.bitsPerSample = SampleBits(file.samplesPerPixel, file.bitDepth);
    TakeColour(facts, (file.colorType & 2) ? ColorSpaceRGB : ColorSpaceGray, profile);
    TakeInstance(facts, metadata, "PNG");
    const SaveFacts written = ReadSaveFacts(metadata);
    TakeExifCopies(facts, SectionTree(metadata, "/EXIF", "EXIF"), written.x, written.y, written.unit);
    file.WriteXmp(XmpMatchingSave(WithoutExtendedXmpNote(XmpAsUtf8(packet)), facts));
}

int ScreenResolution()
{
    const OptionsSettings settings;
    return int(settings.Read().Integer("Units/ScreenResolution", 72));
}

} // namespace

FileFormatPNG::FileFormatPNG()
    : FlatFileFormat({"png", "Portable Network Graphics (*.png)",
                      CapSave | CapTransparency | CapProfile | CapMetadata | CapComments, FileTypePNG,
                      /*maxImageDimension=*/std::numeric_limits<uint32_t>::max(), kSignature, 8,
                      /*needsSeek=*/false})
{
}

ColorSpace FileFormatPNG::TrueColorSpace(ColorSpace space) const
{
    return space == ColorSpaceGray ? ColorSpaceGray : ColorSpaceRGB;
}

ChannelType FileFormatPNG::TrueChannelType(ChannelType type) const
{
    return type == ChannelTypeUInt16 ? ChannelTypeUInt16 : ChannelTypeUInt8;
}

ChannelSet FileFormatPNG::TrueChannelSet(const ChannelSet& set) const
{
    return ChannelSet::standardChannels(set.colorSpace() == ColorSpaceGray ? ColorSpaceGray : ColorSpaceRGB,
                                        true);
}

bool FileFormatPNG::ImageDataHoldsDeclaredSize(QIODevice* device)
{
    if (!device || !device->isOpen() || device->isSequential()) return false;
    const qint64 at = device->pos();
    bool held = false;
    try {
        char head[8];
        if (device->seek(0) && device->read(head, 8) == 8 && std::memcmp(head, kSignature, 8) == 0) {
            PngFileStruct file(device);
            file.ReadChunkTable();
            std::vector<unsigned long long> offsets;
            held = file.chunks.count(ChunkIDAT) != 0 &&
                   file.WeighDeclaredSize(offsets) == PngFileStruct::DeclaredSize::Opens;
        }
    } catch (...) {
        held = false;
    }
    device->seek(at);
    return held;
}

bool FileFormatPNG::LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile, MetaDataPtr& metadata,
                              QImage* preview, ProgressData* progress) const
{
    return Guarded("FileFormatPNG::LoadPlane", [&] {
        if (!CanLoadFile(device)) return false;
        PngFileStruct file(device);
        file.ReadHeader();
        file.ReadProfile(profile);
        if (file.chromaticitiesIgnored) AddLoadWarning(ChromaticitiesIgnoredText());
        if (!profile) profile = FileFormatBase::StandardProfile(file.colorSpace);
        const unsigned short orientation = ExifOrientation(file);
        if (orientation == 1) {
            ReadImageWithPreview(file, out, profile, preview, progress);
        } else if (!preview) {
            file.ReadImage(out, progress);
            TurnByOrientation(out, orientation);
        } else {
            PixelPlane reduced;
            file.ReadImage(out, reduced, TwoMaxThumbnailSize, progress);
            TurnByOrientation(out, orientation);
            TurnByOrientation(reduced, orientation);
            reduced.setProfile(profile);
            ThumbnailToQImage(*preview, reduced, 256);
        }
        if (file.imageDataEnded) AddLoadWarning(IncompleteImageText());
        if (metadata) StoreMetadata(file, metadata);
        if (!file.textsLeftOut.isEmpty()) AddLoadWarning(TextsLeftOutText(file.textsLeftOut));
        CheckMonotone(out);
        return true;
    });
}

bool FileFormatPNG::LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const
{
    return Guarded(nullptr, [&] {
        if (!CanLoadFile(device) || !out) return false;
        PngFileStruct file(device);
        file.ReadHeader();
        StoreMetadata(file, out);
        if (!file.textsLeftOut.isEmpty()) AddLoadWarning(TextsLeftOutText(file.textsLeftOut));
        return true;
    });
}

bool FileFormatPNG::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    return Guarded(nullptr, [&] {
        if (!CanLoadFile(device)) return false;
        PngFileStruct file(device);
        file.ReadHeader();
        const bool turned = ExifOrientation(file) > 4;
        info.width = int32_t(turned ? file.height : file.width);
        info.height = int32_t(turned ? file.width : file.height);
        info.bitsPerSample = file.bitDepth;
        info.samplesPerPixel = file.samplesPerPixel;
        info.colorSpace = file.colorSpace;
        return true;
    });
}

bool FileFormatPNG::LoadThumbnail(QIODevice* device, QImage& image, unsigned size,
                                  ProgressData* progress) const
{
    return Guarded(nullptr, [&] {
        if (!CanLoadFile(device)) return false;
        PngFileStruct file(device);
        file.ReadHeader();
        ProfilePtr profile;
        file.ReadProfile(profile);
        PixelPlane plane;
        const unsigned short orientation = ExifOrientation(file);
        file.ReadScaledImage(plane, PngFileStruct::PreviewFactor(file.width, file.height, size), progress);
        TurnByOrientation(plane, orientation);
        return ProfiledThumbnail(image, plane, profile, size);
    });
}

void FileFormatPNG::CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile,
                                    const MetaDataPtr& metadata, BaseCapsFlags& features,
                                    LostFeaturesFlags& lost) const
{
    FileFormatBase::CollectFeatures(plane, profile, metadata, features, lost);
    if (!metadata) return;
    // The parts of an extension that came incomplete are not written.
    if (JpegFileStruct::XmpLacksItsExtension(metadata)) lost |= LostXmp;
    // A packet the save cannot read whole keeps only its standard part.
    if (XmpCutBySaving(metadata)) lost |= LostXmp;
    for (const char* path : {"/IPTC", "/PhotoshopResources"}) {
        const MetaDataSection::Ptr& section = metadata->GetSection(path);
        if (section && (!section->values().empty() || !section->subsections().empty())) lost |= LostMetadata;
    }
}

bool FileFormatPNG::Save(const OptionsPtr& options, ProgressData* progress) const
{
    return Guarded("FileFormatPNG::Save", [&] {
        const FileSaveOptionsPNG* png = dynamic_cast<const FileSaveOptionsPNG*>(options.get());
        if (!png) return false;
        const PixelPlane& plane = png->Plane();
        const bool alpha = png->Features().testFlag(CapTransparency) &&
                           (png->UsedOptions() & FileSaveOptionsBase::UsedAlpha) &&
                           plane.hasChannel(ChannelAlpha);
        const ColorSpace space = plane.channelSet(alpha ? 3 : 1).colorSpace();
        if (space != ColorSpaceGray && space != ColorSpaceRGB) return false;
        const bool sixteen = png->bitDepth == 16;
        if (plane.colorChannelType() != (sixteen ? ChannelTypeUInt16 : ChannelTypeUInt8))
            throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Unsupported bit depth!"));

        PngFileStruct file(png->TargetDevice());
        file.width = quint32(plane.width());
        file.height = quint32(plane.height());
        file.bitDepth = quint8(sixteen ? 16 : 8);
        file.colorType = quint8((space == ColorSpaceGray ? 0 : 2) | (alpha ? 4 : 0));
        file.interlaceMethod = png->interlaced ? 1 : 0;
        file.samplesPerPixel = quint8((space == ColorSpaceGray ? 1 : 3) + (alpha ? 1 : 0));
        file.WriteHeader();
        file.modificationTime = QDateTime::currentDateTime();
        file.WritetIME();
        file.WritetEXt();
        const bool withProfile =
            png->Features().testFlag(CapProfile) && (png->UsedOptions() & FileSaveOptionsBase::UsedProfile);
        FileFormatBase::ProfilePtr profile =
            withProfile && plane.profile() ? plane.profile() : FileFormatBase::StandardProfile(space);
        // The chunk holds the profile's bytes, and none without them.
        if (profile && profile->EmbeddedBytes().isEmpty()) profile = FileFormatBase::ProfilePtr();
        WriteMetadata(file, WithExifUpright(png->Metadata(), plane.width(), plane.height()),
                      png->Features().testFlag(CapMetadata) &&
                          (png->UsedOptions() & FileSaveOptionsBase::UsedExif),
                      plane, profile);
        if (png->resolution) {
            const int screen = ScreenResolution();
            double x = screen / 0.0254, y = screen / 0.0254;
            const MetaDataSection::Ptr section =
                png->Metadata() ? png->Metadata()->GetSection("/STD") : MetaDataSection::Ptr();
            if (section && section->IsExistValue("XResolution") && section->IsExistValue("YResolution") &&
                section->IsExistValue("ResolutionUnit")) {
                const double xr = section->GetValue("XResolution").toDouble();
                const double yr = section->GetValue("YResolution").toDouble();
                if (section->GetValue("ResolutionUnit").toInt() != 2) {
                    x = xr * 100.0;
                    y = yr * 100.0;
                } else {
                    x = xr / 0.0254;
                    y = yr / 0.0254;
                }
            }
            file.WritepHYs(RoundHalfAway(x), RoundHalfAway(y));
        }
        file.WriteProfile(profile);
        if (sixteen)
            file.WriteImage<SaveArray16>(plane, alpha, png->compression, progress);
        else
            file.WriteImage<SaveArray8>(plane, alpha, png->compression, progress);
        file.WriteEnd();
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
