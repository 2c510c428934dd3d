// The shared defaults by which a format finds what the data to save holds and
// what it would lose, and puts the data into its save options.
#include "formats/core/DocumentLoading.h"
#include "formats/core/FileFormatBase.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/core/LayersCountVisitor.h"
#include "formats/core/LostDataList.h"

#include "color/bridge/cManagerCMM_Profile.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "formats/tags/MakerNoteLayout.h"
#include "formats/tags/TagsFileStruct.h"
#include "formats/tags/UnwrittenTags.h"
#include "pixels/store/DataChannel.h"

#include <QByteArrayList>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

using DataStorage::ChannelType;
using DataStorage::ColorSpace;

// The current snapshot: the one at the active index, the last one for -1.
const SnapshotInfo* currentSnapshot(const snapshots_t& snapshots)
{
    if (snapshots.snapshots.isEmpty()) return nullptr;
    const int index = snapshots.activeIndex < 0 ? snapshots.snapshots.size() - 1 : snapshots.activeIndex;
    if (index >= snapshots.snapshots.size()) return nullptr;
    return &snapshots.snapshots.at(index);
}

void addFeature(BaseCapsFlags& features, LostFeaturesFlags& lost, BaseCapsFlags caps, eBaseCaps feature,
                eLostFeatures loss)
{
    features |= feature;
    if (!caps.testFlag(feature)) lost |= loss;
}

bool HoldsAPosition(const MetaDataSection::Ptr& gps)
{
    if (!gps) return false;
    for (const MetaDataSection::Entry& entry : gps->values())
        if (TagsFileStruct::HasWritableRow(entry.key, /*gps=*/true)) return true;
    return false;
}

} // namespace

void FileFormatBase::CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile,
                                     const MetaDataPtr& metadata, BaseCapsFlags& features,
                                     LostFeaturesFlags& lost) const
{
    features = BaseCapsFlags();
    lost = LostFeaturesFlags();
    const BaseCapsFlags caps = BaseCaps();
    const ColorSpace space = plane.channelSet(DataStorage::ChannelFilter(3)).colorSpace();
    const ChannelType type = static_cast<ChannelType>(plane.colorChannelType());

    if (TrueColorSpace(space) != space) lost |= LostColorSpace;
    if (TrueChannelType(type) != type) lost |= LostBitDepth;

    if (profile && !lost.testFlag(LostColorSpace)) {
        bool own = true;
        if (space != DataStorage::ColorSpaceCMYK) {
            if (DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile()) {
                const QString name = registry->ProfileName(space);
                own = name.isEmpty() || registry->Get(name).get() != profile.get();
            }
        }
        if (own) addFeature(features, lost, caps, CapProfile, LostProfile);
    }

    if (const DataStorage::DataChannel* alpha = plane.channelReadOnly(DataStorage::ChannelAlpha)) {
        if (!UniformlyOpaque(*alpha)) addFeature(features, lost, caps, CapTransparency, LostTransparency);
    }

    if (!metadata) return;
    const MetaDataSection::Ptr& root = metadata->GetSection("/");
    if (!root || (root->values().empty() && root->subsections().empty())) return;
    QByteArrayList names;
    for (const MetaDataSection::Ptr& section : root->subsections())
        names << section->name();
    bool hasMetadata = false;
    // Photoshop's resources (copyright flag, URL) are IPTC's companions.
    for (const char* standard : {"EXIF", "IPTC", "XMP", "PhotoshopResources"}) {
        if (names.removeAll(standard) > 0) hasMetadata = true;
    }
    // Where the picture was taken is metadata of its own, also without any
    // other: a geotagger may write nothing else. A section without a GPS tag
    // is no position.
    if (names.removeAll("GPS") > 0 && !hasMetadata)
        hasMetadata = HoldsAPosition(metadata->GetSection("/GPS"));
    if (names.removeAll("STD") > 0 && !hasMetadata) {
        const MetaDataSection::Ptr& stdSection = metadata->GetSection("/STD");
        hasMetadata =
            stdSection && (stdSection->IsExistValue("Author") || stdSection->IsExistValue("Copyright"));
    }
    if (!hasMetadata) hasMetadata = FirstDirectoryDescribesThePicture(metadata->GetSection("/TMP/IFD0"));
    // The records of a JPEG's web-export segment: only a JPEG (and the
    // layered format, which stores the tree whole) holds them.
    const MetaDataSection::Ptr& tmp = metadata->GetSection("/TMP");
    if (tmp && tmp->IsExistValue("Ducky")) hasMetadata = true;
    // The other pages of a multi-page file keep their own metadata under
    // their directories; a save writes the document's, that of the page
    // whose picture it holds, and names theirs as left out (LeftOutParts).
    if (FileFormatType() != FileTypeQorva && OtherPagesHoldMetadata(metadata)) hasMetadata = true;
    // So do the sub-images' directories (a reduced image's description):
    // no save writes them (LeftOutParts).
    if (FileFormatType() != FileTypeQorva && SubImagesHoldMetadata(metadata)) hasMetadata = true;
    names.removeOne("TMP");
    // A PSD file's guides are an image resource of it: they go with the
    // resources where a format writes them, and are named as guides where
    // it does not (LeftOutParts).
    if (names.contains("QORVA") && HoldsOnlyGuides(metadata->GetSection("/QORVA"))) {
        names.removeAll("QORVA");
        if (WritesImageResources()) hasMetadata = true;
    }
    // A file's comments are no data of the program's own: they are lost only
    // where the format cannot write them.
    if (names.removeAll("TEXT") > 0) {
        const MetaDataSection::Ptr& comments = metadata->GetSection("/TEXT");
        if (comments && !comments->values().empty())
            addFeature(features, lost, caps, CapComments, LostComments);
    }
    if (!names.isEmpty()) addFeature(features, lost, caps, CapQorvaSpecific, LostQorvaSpecific);
    if (hasMetadata) addFeature(features, lost, caps, CapMetadata, LostMetadata);
    // Most maker notes point into the EXIF block they came from, at places
    // only their makers know; the directory writers rebuild that block and
    // keep only the notes that point within themselves. The layered format
    // stores the tree whole.
    const MetaDataSection::Ptr& exif = metadata->GetSection("/EXIF");
    if (exif && exif->IsExistValue("MakerNote") && FileFormatType() != FileTypeQorva) {
        const QVariant note = exif->GetValue("MakerNote");
        const bool written = caps.testFlag(CapMetadata) && note.userType() == QMetaType::QByteArray &&
                             MakerNoteKeepsItsOffsets(note.toByteArray());
        if (!written) lost |= LostMakerNote;
    }
    // Older cameras keep their maker's data in a private directory of the
    // first one rather than in a note; no directory writer writes it.
    if (FileFormatType() != FileTypeQorva && MakersDirectoriesHoldData(metadata)) lost |= LostMakerNote;
    // Tags the format has no way to write are named as well, and so are the
    // parts of the file no save keeps: the options' arithmetic keeps their
    // bit whatever the user ticks.
    if (!UnwrittenTagNames(metadata).isEmpty()) lost |= LostExifTags;
    if (!LeftOutParts(metadata).isEmpty()) lost |= LostFileParts;
}

bool FileFormatBase::HoldsOnlyGuides(const MetaDataSection::Ptr& section)
{
    if (!section || !section->subsections().empty()) return false;
    for (const MetaDataSection::Entry& entry : section->values()) {
        if (entry.key != "GuidelinesHorz" && entry.key != "GuidelinesVert") return false;
    }
    return true;
}

void FileFormatBase::AddLeftOutParts(const MetaDataPtr&, QByteArrayList&) const {}

QByteArrayList FileFormatBase::LeftOutParts(const MetaDataPtr& metadata) const
{
    QByteArrayList parts;
    const auto add = [&parts](const QByteArray& part) {
        if (!part.isEmpty() && !parts.contains(part)) parts << part;
    };
    if (!metadata) return parts;
    const MetaDataSection::Ptr& tmp = metadata->GetSection("/TMP");
    // What the reader found in its file and did not read: no save writes it.
    if (tmp && tmp->IsExistValue(kLeftOutPartsValue)) {
        for (const QByteArray& part : tmp->GetValue(kLeftOutPartsValue).toByteArray().split(','))
            add(part);
    }
    // Values the reader could not read, though the rest of their directory
    // was: no save has them to write.
    if (tmp && tmp->IsExistValue(kUnreadableTagsValue)) {
        for (const QByteArray& name : tmp->GetValue(kUnreadableTagsValue).toByteArray().split(','))
            if (!name.isEmpty()) add(kUnreadablePartPrefix + name);
    }
    // The records of a JPEG's web-export segment: only a JPEG (and the
    // layered format, which stores the tree whole) holds them.
    if (tmp && tmp->IsExistValue("Ducky") && FileFormatType() != FileTypeJPEG &&
        FileFormatType() != FileTypeQorva)
        add("Ducky");
    if (!WritesImageResources() && FileFormatType() != FileTypePSD && FileFormatType() != FileTypePSB &&
        FileFormatType() != FileTypeQorva && HoldsOnlyGuides(metadata->GetSection("/QORVA")))
        add("Guides");
    // Whatever the options keep, the document's metadata is one page's:
    // what the other pages hold is not written.
    if (FileFormatType() != FileTypeQorva && OtherPagesHoldMetadata(metadata)) add("OtherPages");
    // A sub-directory points at image data of the source's, which the saved
    // file lacks: kept, it would describe a picture that is not there.
    if (FileFormatType() != FileTypeQorva && SubImagesHoldMetadata(metadata)) add("SubImages");
    QByteArrayList announced;
    AddLeftOutParts(metadata, announced);
    for (const QByteArray& part : announced)
        add(part);
    return parts;
}

QByteArrayList FileFormatBase::LeftOutParts(const snapshots_t& snapshots) const
{
    const SnapshotInfo* current = currentSnapshot(snapshots);
    const DocumentData* document = current ? current->document.get() : nullptr;
    return LeftOutParts(document ? document->metaData() : MetaDataPtr());
}

bool FileFormatBase::KeepsFirstDirectoryTag(const QByteArray& name) const
{
    return TagsFileStruct::HasWritableRow(name, /*gps=*/false);
}

QByteArrayList FileFormatBase::UnwrittenTagNames(const MetaDataPtr& metadata) const
{
    // Where the format keeps no metadata at all the whole of it is named
    // already, and the layered format stores the tree whole.
    if (!BaseCaps().testFlag(CapMetadata) || FileFormatType() == FileTypeQorva) return QByteArrayList();
    QByteArrayList names =
        UnwrittenTags(metadata, [this](const QByteArray& name) { return KeepsFirstDirectoryTag(name); });
    if (WritesIptc()) names << UnwrittenIptcDatasets(metadata);
    return names;
}

QByteArrayList FileFormatBase::UnwrittenTagNames(const snapshots_t& snapshots) const
{
    const SnapshotInfo* current = currentSnapshot(snapshots);
    const DocumentData* document = current ? current->document.get() : nullptr;
    return UnwrittenTagNames(document ? document->metaData() : MetaDataPtr());
}

void FileFormatBase::CollectFeatures(const snapshots_t& snapshots, const PixelPlane& plane,
                                     BaseCapsFlags& features, LostFeaturesFlags& lost) const
{
    const SnapshotInfo* current = currentSnapshot(snapshots);
    const DocumentData* document = current ? current->document.get() : nullptr;
    CollectFeatures(plane, document ? document->profile() : ProfilePtr(),
                    document ? document->metaData() : MetaDataPtr(), features, lost);
    const BaseCapsFlags caps = BaseCaps();
    if (snapshots.activeIndex >= 0) addFeature(features, lost, caps, CapSnapshots, LostSnapshots);
    if (LoadingCapabilities().testFlag(LoadCapSkipLayerCount) || !document || !document->root()) return;
    LayersCountVisitor visitor;
    document->root()->Accept(&visitor);
    if (visitor.layers > 1) addFeature(features, lost, caps, CapLayers, LostLayers);
    if (visitor.artisticLayers > 0) addFeature(features, lost, caps, CapQorvaSpecific, LostQorvaSpecific);
}

void FileFormatBase::FinalizeSaveOptions(OptionsPtr& options, const PixelPlane& plane, const ProfilePtr&,
                                         const MetaDataPtr& metadata) const
{
    // The plane carries its own profile; the copy shares the tiles.
    options->SetPlane(plane);
    options->SetMetadata(metadata);
}

void FileFormatBase::FinalizeSaveOptions(OptionsPtr& options, const snapshots_t& snapshots,
                                         const PixelPlane& plane) const
{
    const SnapshotInfo* current = currentSnapshot(snapshots);
    const DocumentData* document = current ? current->document.get() : nullptr;
    FinalizeSaveOptions(options, plane, document ? document->profile() : ProfilePtr(),
                        document ? document->metaData() : MetaDataPtr());
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
