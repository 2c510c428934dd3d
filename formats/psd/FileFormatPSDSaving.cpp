// Writing PSD and PSB files through the format interface: what a save
// keeps and loses, the save options with the layer records of the document,
// and the file itself with its resources, layers and merged image.
#include "formats/psd/FileFormatPSB.h"
#include "formats/psd/FileFormatPSD.h"

#include "color/planes/PixelPlane.h"
#include "color/xform/cProfile.h"
#include "document/metadata/NodeTreeBridge.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/jpeg/SaveFacts.h"
#include "formats/jpeg/XmpSaveFacts.h"
#include "formats/options/FileSaveOptionsPSD.h"
#include "formats/psd/PsdFileStruct.h"
#include "formats/psd/PsdLayerVisitor.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tags/TagsFileStruct.h"

#include <QBuffer>
#include <QByteArrayList>
#include <QCoreApplication>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

const SnapshotInfo* CurrentSnapshot(const snapshots_t& snapshots)
{
    if (snapshots.snapshots.isEmpty()) return nullptr;
    const int index = snapshots.activeIndex < 0 ? snapshots.snapshots.size() - 1 : snapshots.activeIndex;
    if (index >= snapshots.snapshots.size()) return nullptr;
    return &snapshots.snapshots.at(index);
}

// Features the data holds that the options keep.
uint32_t KeptFlags(const FileSaveOptionsBase& options)
{
    return uint32_t(options.Features()) & options.UsedOptions();
}

quint16 ColorMode(ColorSpace space)
{
    switch (space) {
    case ColorSpaceGray:
        return 1;
    case ColorSpaceRGB:
        return 3;
    case ColorSpaceCMYK:
        return 4;
    case ColorSpaceLab:
        return 9;
    default:
        return 0;
    }
}

// The profile as it was read, byte for byte, as the other formats embed it:
// written again from what was parsed, it would lose its translated
// descriptions and copyright and change its ID.
QByteArray ProfileBytes(const SmartPtr<CMM::cProfile>& profile)
{
    return profile ? profile->EmbeddedBytes() : QByteArray();
}

// What another writer's image resource is, as the list of the parts a save
// leaves out names it; empty for those a PSD save writes of its own
// (resolution) or that the readers keep elsewhere (IPTC, EXIF, XMP, the
// profile, thumbnails).
QByteArray ResourcePart(quint16 id)
{
    if (id >= 2000 && id <= 2998) return "Paths";
    switch (id) {
    case 1005: // resolution
    case 1028: // IPTC
    case 1033: // thumbnails
    case 1036:
    case 1039: // ICC profile
    case 1058: // EXIF
    case 1059:
    case 1060: // XMP
    case 1061: // the IPTC digest
        return QByteArray();
    case 1057:
        return "VersionInfo";
    case 1030:
        return "JpegQuality";
    case 1044:
        return "LayerIdSeed";
    // The print manager's record, border, print flags, halftone screens and
    // transfer functions, print scale and the later print settings.
    case 1001:
    case 1009:
    case 1011:
    case 1012:
    case 1013:
    case 1014:
    case 1015:
    case 1016:
    case 1017:
    case 1062:
    case 1071:
    case 1082:
    case 1083:
    case 1084:
    case 1085:
    case 10000:
        return "PrintSettings";
    case 1032:
        return "Guides";
    case 1037: // the global light's angle and altitude
    case 1049:
        return "GlobalLight";
    case 1064:
        return "PixelAspectRatio";
    case 1050:
        return "Slices";
    case 1025: // the working path, the clipping path's name, the path selection
    case 2999:
    case 1088:
        return "Paths";
    case 1034:
        return "CopyrightFlag";
    default:
        return "ImageResources";
    }
}

template <class S, class SInv>
void WriteMerged(PsdFileStruct& psd, const PixelPlane& plane, bool withAlpha, bool ink,
                 ePSDCompression compression, ProgressData* progress)
{
    if (ink)
        psd.WriteImage<SInv>(plane, withAlpha, compression, progress);
    else
        psd.WriteImage<S>(plane, withAlpha, compression, progress);
}

} // namespace

void FileFormatPSD::CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile,
                                    const MetaDataPtr& metadata, BaseCapsFlags& features,
                                    LostFeaturesFlags& lost) const
{
    FileFormatBase::CollectFeatures(plane, profile, metadata, features, lost);
    if (!metadata) return;
    // A packet that still names its extension was read without all of it:
    // the parts that came could not be joined and are not written.
    if (JpegFileStruct::XmpLacksItsExtension(metadata)) lost |= LostXmp;
    // A packet the save cannot read whole keeps only its standard part.
    if (XmpCutBySaving(metadata)) lost |= LostXmp;
    const MetaDataSection::Ptr& root = metadata->GetSection("/");
    if (!root || (root->values().empty() && root->subsections().empty())) return;
    QByteArrayList names;
    for (const MetaDataSection::Ptr& section : root->subsections())
        names << section->name();
    // The comments are weighed by the base, as comments; another writer's
    // image resources are its data, not the application's, and named by
    // what they are (AddLeftOutParts).
    for (const char* kept : {"EXIF", "IPTC", "XMP", "GPS", "STD", "TMP", "TEXT", "PhotoshopResources"})
        names.removeAll(kept);
    if (names.contains("QORVA") && HoldsOnlyGuides(metadata->GetSection("/QORVA"))) names.removeAll("QORVA");
    features &= ~BaseCapsFlags(CapQorvaSpecific);
    lost &= ~LostFeaturesFlags(LostQorvaSpecific);
    if (!names.isEmpty()) {
        features |= CapQorvaSpecific;
        lost |= LostQorvaSpecific;
    }
}

void FileFormatPSD::AddLeftOutParts(const MetaDataPtr& metadata, QByteArrayList& parts) const
{
    // The resources another writer's file held (those of a JPEG or TIFF
    // file, kept as read for their own saves): a PSD save writes the
    // resources of its own list alone.
    if (!metadata) return;
    const MetaDataSection::Ptr& section = metadata->GetSection("/PhotoshopResources");
    if (!section) return;
    for (const MetaDataSection::Entry& entry : section->values()) {
        const QByteArray record = entry.value.toByteArray();
        if (record.size() < 12 || !record.startsWith("8BIM")) continue;
        const QByteArray part = ResourcePart(quint16((quint8(record[4]) << 8) | quint8(record[5])));
        if (!part.isEmpty() && !parts.contains(part)) parts << part;
    }
}

FileFormatBase::OptionsPtr FileFormatPSD::CreateNativeSaveOptions(ColorSpace space, ChannelType type,
                                                                  const SizeT<int>&, BaseCapsFlags features,
                                                                  LostFeaturesFlags lost) const
{
    return OptionsPtr(new FileSaveOptionsPSD(this, space, type, features, lost, Version(), false));
}

FileFormatBase::OptionsPtr FileFormatPSD::CreateSaveOptions(ColorSpace space, ChannelType type,
                                                            const SizeT<int>&, BaseCapsFlags features,
                                                            LostFeaturesFlags lost) const
{
    return OptionsPtr(new FileSaveOptionsPSD(this, space, type, features, lost, Version(), true));
}

void FileFormatPSD::FinalizeSaveOptions(OptionsPtr& options, const snapshots_t& snapshots,
                                        const PixelPlane& plane) const
{
    FileFormatBase::FinalizeSaveOptions(options, snapshots, plane);
    auto* psdOptions = dynamic_cast<FileSaveOptionsPSD*>(options.get());
    const SnapshotInfo* current = CurrentSnapshot(snapshots);
    if (!psdOptions || !current || !current->document) return;
    if (!(KeptFlags(*psdOptions) & uint32_t(CapLayers | CapTransparency))) return;
    const DocumentData& document = *current->document;
    PsdLayerVisitor visitor(document.size(), document.channelSet(), &current->ActiveLayers(),
                            document.channelType(), document.profile(),
                            LoadingCapabilities().testFlag(LoadCapTextLayers));
    document.root()->Accept(&visitor);
    psdOptions->layers.Records().swap(visitor.records);
    psdOptions->layerIds.swap(visitor.activeRecords);
}

void FileFormatPSD::FinalizeSaveOptions(OptionsPtr& options, const PixelPlane& plane,
                                        const ProfilePtr& profile, const MetaDataPtr& metadata) const
{
    FileFormatBase::FinalizeSaveOptions(options, plane, profile, metadata);
    auto* psdOptions = dynamic_cast<FileSaveOptionsPSD*>(options.get());
    if (!psdOptions || !(KeptFlags(*psdOptions) & CapTransparency)) return;
    PSDLayerStruct record;
    PsdLayerVisitor::VisitPixelPlane(record, plane);
    psdOptions->layers.Records().push_back(record);
    psdOptions->layerIds.insert(1);
}

bool FileFormatPSD::Save(const OptionsPtr& options, ProgressData* progress) const
{
    auto* psdOptions = dynamic_cast<FileSaveOptionsPSD*>(options.get());
    if (!psdOptions || !psdOptions->TargetDevice()) {
        SetLastError(BadFileFormatText());
        return false;
    }
    const PixelPlane& plane = psdOptions->Plane();
    const uint32_t flags = KeptFlags(*psdOptions);
    ChannelSet written = plane.channelSet(ChannelFilterColor);
    const ColorSpace space = written.colorSpace();
    const quint16 mode = ColorMode(space);
    if (mode == 0) {
        SetLastError(QCoreApplication::translate("FileFormat", "Unsupported color space!"));
        return false;
    }
    const bool withAlpha = (flags & CapTransparency) && plane.hasChannel(ChannelAlpha);
    if (withAlpha) written |= ChannelSet(1, ChannelAlpha);
    // The depth follows the plane as converted for this format; the options
    // were sized from the data before the conversion.
    const ChannelType type = ChannelType(plane.colorChannelType());
    const quint16 depth = type == ChannelTypeUInt8    ? 8
                          : type == ChannelTypeUInt16 ? 16
                          : type == ChannelTypeFloat  ? 32
                                                      : 0;
    if (depth == 0) {
        SetLastError(QCoreApplication::translate("FileFormat", "Unsupported bit depth!"));
        return false;
    }

    return Guarded("FileFormatPSD::Save", [&] {
        PsdFileStruct psd(psdOptions->TargetDevice(), psdOptions->version);
        psd.m_channels = quint16(written.count);
        psd.m_height = quint32(plane.height());
        psd.m_width = quint32(plane.width());
        psd.m_depth = depth;
        psd.m_colorMode = mode;
        psd.m_colorSpace = space;
        psd.m_channelType = type;
        psd.WriteHeader();
        psd.WriteColorModeData();

        // Places and axes of the EXIF block given in the frame of the pixels written.
        const shared_ptr<MetaData> metadata =
            WithExifUpright(psdOptions->Metadata(), plane.width(), plane.height());
        const SaveFacts facts = ReadSaveFacts(metadata);
        psd.m_xResolution = facts.x;
        psd.m_yResolution = facts.y;
        psd.m_resolutionUnit = qint32(facts.unit);

        // The profile the file holds, which its packet names.
        ProfilePtr profile;
        if (flags & CapProfile) {
            profile = plane.profile();
            psd.m_iccData = ProfileBytes(profile);
        }
        if (psd.m_iccData.isEmpty()) {
            profile = StandardProfile(space);
            psd.m_iccData = ProfileBytes(profile);
        }
        if (psd.m_iccData.isEmpty()) profile = ProfilePtr();

        PContainerNode exifTree;
        shared_ptr<MetaData> withPacket = metadata;
        if (metadata && (flags & CapMetadata)) {
            PContainerNode ifd0 = SavedIfd0(metadata, facts);
            PContainerNode exif = SectionTree(metadata, "/EXIF", "EXIF");
            exif.AddNode(PDataNode("ExifVersion", QString::fromLatin1(TagsFileStruct::ExifVersionFor(exif))));
            exif.AddNode(PDataNode("PixelXDimension", plane.width()));
            exif.AddNode(PDataNode("PixelYDimension", plane.height()));
            exif.AddNode(
                PDataNode("ColorSpace", ExifColorSpace(plane.profile(), /*rgb=*/space == ColorSpaceRGB)));
            KeepTimesOfTheSave(ifd0, exif);
            if (facts.created.isValid()) exif.AddNode(PDataNode("DateTimeOriginal", facts.created));
            ifd0.AddNode(exif);
            const PContainerNode gps = SectionTree(metadata, "/GPS", "GPS");
            if (gps) ifd0.AddNode(gps);
            exifTree = ifd0;
            // The packet says what the directory says of this save: a
            // source's orientation, size and dates are not the file's.
            XmpSaveFacts xmpFacts;
            xmpFacts.width = plane.width();
            xmpFacts.height = plane.height();
            const PDataNode modified = ifd0.GetDataNode("DateTime");
            if (!modified.isEmpty()) xmpFacts.modified = modified.GetValue(0).toDateTime();
            xmpFacts.format = "image/vnd.adobe.photoshop";
            xmpFacts.bitsPerSample = SampleBits(int(written.count), depth);
            TakeColour(xmpFacts, space, profile);
            TakeInstance(xmpFacts, metadata, "PSD");
            TakeExifCopies(xmpFacts, exif, facts.x, facts.y, facts.unit);
            withPacket = WithXmpMatchingSave(metadata, xmpFacts);
        }

        psd.MakeThumbnail(plane);

        const bool layered = (flags & uint32_t(CapLayers | CapTransparency)) != 0;
        if (layered) {
            psd.m_layers = psdOptions->layers.Records();
            psd.m_activeLayers = psdOptions->layerIds;
        }
        if (withAlpha) {
            psd.m_alphaIdentifiers.insert(0);
            psd.m_mergedTransparency = true;
        }
        psd.WriteImageResources(withPacket, exifTree, layered);
        psd.WriteLayerAndMaskInfo();

        const bool ink = space == ColorSpaceCMYK;
        switch (depth) {
        case 8:
            WriteMerged<SaveArray8, SaveArray8Inv>(psd, plane, withAlpha, ink, PSDCompressionPackBits,
                                                   progress);
            break;
        case 16:
            WriteMerged<SaveArray16, SaveArray16Inv>(psd, plane, withAlpha, ink, PSDCompressionPackBits,
                                                     progress);
            break;
        default:
            psd.WriteImage<SaveArrayFloat>(plane, withAlpha, PSDCompressionRaw, progress);
            break;
        }
        return true;
    });
}

FileFormatPSB::FileFormatPSB() = default;
FileFormatPSB::~FileFormatPSB() = default;

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
