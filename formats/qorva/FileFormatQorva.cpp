// The format object: probing, the loaders of documents, planes, metadata,
// image facts and thumbnails, and the save of a document's versions.
#include "formats/qorva/FileFormatQorva.h"

#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaDataSection.h"
#include "document/model/DocumentData.h"
#include "document/model/LayerGroup.h"
#include "document/model/RasterLayer.h"
#include "formats/core/DocumentLoading.h"
#include "formats/options/FileSaveOptionsQorva.h"
#include "formats/qorva/QorvaFileStruct.h"
#include "formats/stream/FileFormatError.h"

#include <QIODevice>
#include <QImage>

#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// All eight bytes count, the closing zero included, so comparisons must pass the length 8 and
// never treat the array as a C string. The carriage return and line feed pair also makes the match
// fail for a file whose line endings were converted in transfer.
const char kSignature[8] = {'Q', 'o', 'r', 'v', 'a', '\r', '\n', '\0'};

// What every loader states about a loaded version: the file keeps no
// resolution, so 72 dpi, the size read and where it came from.
void SetLoaderKeys(shared_ptr<MetaData>& metadata, const SizeT<int>& size)
{
    // The pointer is taken by reference so that a null one can be replaced here. A caller that
    // passed a local copy must store it back afterwards, or the new object is lost.
    if (!metadata) metadata = shared_ptr<MetaData>(new MetaData);
    MetaData* md = metadata.data();
    MetaDataSection* std = md->rwGetSection("/STD").data();
    std->SetValue("XResolution", QVariant(72.0));
    std->SetValue("YResolution", QVariant(72.0));
    std->SetValue("ResolutionUnit", QVariant(int(2)));
    std->SetValue("Width", QVariant(uint(size.width)));
    std->SetValue("Height", QVariant(uint(size.height)));
    md->rwGetSection("/TMP/FileHints").data()->SetValue("FileFormat", QVariant(QStringLiteral("Qorva")));
}

// The record of one version as the writer takes it; it shares the
// version's layers, selections, metadata and profile.
SnapshotStruct SnapshotRecord(const SnapshotInfo& info)
{
    const DocumentData& document = *info.document;
    QorvaLayerVisitor visitor(info.ActiveLayers());
    // The visitor collects the layers while it walks the tree, so Root() is read only after this
    // call. A document without a root layer skips the walk and records whatever an unused visitor
    // returns.
    if (document.root()) document.root()->Accept(&visitor);
    SnapshotStruct record;
    record.name = info.name;
    record.size = document.size();
    record.channelSet = document.channelSet();
    record.channelType = document.channelType();
    record.metaData = document.metaData();
    record.profile = document.profile();
    record.layers = visitor.Root();
    record.activeSelection = document.activeSelection();
    record.selections = document.selections();
    return record;
}

// A plane saved without any document version becomes a version of its own,
// holding the plane as its one layer the way a flat image opens as a
// document: every loader needs a version, and the layer shares the
// flattened image's tiles, so the file grows by little more than records.
SnapshotStruct LoneVersion(const PixelPlane& plane, const shared_ptr<MetaData>& metadata)
{
    shared_ptr<DocumentData> document(new DocumentData);
    DocumentData* d = document.data();
    d->SetChannelSet(plane.channelSet(ChannelFilter(7)));
    d->SetChannelType(ChannelType(plane.colorChannelType()));
    d->SetSize(plane.size());
    d->SetProfile(plane.profile());
    d->SetMetaData(metadata);

    auto* raster = new RasterLayer;
    // The shared pointer owns the layer from here on. The raw pointer is kept only to reach the
    // setters of RasterLayer and stays valid as long as the layer does.
    shared_ptr<Layer> layer(raster);
    // "Background" names a layer without transparency.
    bool opaque = false;
    // The layer counts as opaque only when its alpha holds one value throughout and that value is
    // the maximum of its type. An 8-bit alpha of 0xFF everywhere gives "Background", while a
    // uniform 0x80 or a varying alpha gives "Layer 0".
    if (const DataChannel* alpha = plane.channelReadOnly(ChannelAlpha)) {
        unsigned char value[16] = {};
        if (alpha->isMonotone(value)) {
            switch (alpha->type()) {
            case ChannelTypeUInt8:
                opaque = value[0] == 0xFF;
                break;
            case ChannelTypeUInt16: {
                quint16 v;
                // The value arrives as raw bytes, so it is copied into a variable of the channel's
                // type; reading it through a cast pointer would break the aliasing rules.
                std::memcpy(&v, value, 2);
                opaque = v == 0xFFFF;
                break;
            }
            case ChannelTypeFloat: {
                float v;
                std::memcpy(&v, value, 4);
                opaque = v == 1.0f;
                break;
            }
            default:
                break;
            }
        }
    }
    raster->SetName(opaque ? QStringLiteral("Background") : QStringLiteral("Layer 0"));
    raster->SetPlane(SharedPtr<PixelPlane>(new PixelPlane(plane)));
    // This reads the channel set back from the document, so it has to come after SetChannelSet
    // above.
    raster->SetBlendChannels(d->channelSet());
    raster->SetCombiner(shared_ptr<LayerCombiner>(new LayerCombiner));
    // The id returned here is what marks the layer as active below, so the layer must be added
    // before the active layers are set.
    const unsigned id = d->internalAddLayer(layer, /*parentId=*/0, /*siblingId=*/0, /*mode=*/0);

    SnapshotInfo info(document, QString());
    ActiveLayers active;
    active.SetSingleActiveLayer(id);
    info.SetActiveLayers(active);
    return SnapshotRecord(info);
}

} // namespace

FileFormatQorva::FileFormatQorva() = default;
FileFormatQorva::~FileFormatQorva() = default;

bool FileFormatQorva::CanLoadFile(QIODevice* device) const
{
    if (!OpenForReading(device, /*needsSeek=*/false)) return false;
    // Peeking leaves the position at 0, so a loader can read the signature again through
    // ReadSignature. A file shorter than eight bytes yields a shorter array and fails the
    // comparison like a wrong signature does.
    if (!device->seek(0) || device->peek(8) != QByteArray(kSignature, 8)) {
        SetLastError(BadFileFormatText());
        return false;
    }
    return true;
}

bool FileFormatQorva::LoadData(QIODevice* device, snapshots_t& out, ProgressData* progress) const
{
    if (!CanLoadFile(device)) return false;
    return Guarded("FileFormatQorva::LoadData", [&] {
        QorvaFileStruct root(device);
        root.ReadSignature();
        // The block spans everything after the signature: a size of 100 gives offset 8 and length
        // 92. CanLoadFile has already seen eight bytes, which keeps the unsigned subtraction from
        // wrapping.
        BlockFileStruct top(&root, 8, quint64(root.Size()) - 8);
        top.ReadBlocks(out, progress);
        // A negative active index selects the last version: with three versions, -1 becomes 2.
        // With no versions the result is -1, the range check below fails, and the load still
        // succeeds with an empty list.
        const int current = out.activeIndex >= 0 ? out.activeIndex : out.snapshots.size() - 1;
        if (current >= 0 && current < out.snapshots.size()) {
            shared_ptr<DocumentData>& document = out.snapshots[current].document;
            // SetLoaderKeys may put a new object into this local pointer when the document has no
            // metadata, which is why it is set on the document again afterwards.
            shared_ptr<MetaData> metadata = document->metaData();
            SetLoaderKeys(metadata, document->size());
            document.data()->SetMetaData(metadata);
        }
        return true;
    });
}

bool FileFormatQorva::LoadPlane(QIODevice* device, PixelPlane& out, ProfilePtr& profile,
                                MetaDataPtr& metadata, QImage* thumbnail, ProgressData*) const
{
    if (!CanLoadFile(device)) return false;
    return Guarded("FileFormatQorva::LoadPlane", [&] {
        QorvaFileStruct root(device);
        root.ReadSignature();
        BlockFileStruct top(&root, 8, quint64(root.Size()) - 8);
        // The profile is read into a local, so the caller's one is replaced only once the blocks
        // have been read.
        ProfilePtr read;
        top.ReadBlocks(out, read, metadata, thumbnail, nullptr);
        // The fallback depends on the colour space of the plane just read, so it cannot be chosen
        // before ReadBlocks has filled the plane.
        profile = read ? read : StandardProfile(out.channelSet(3).colorSpace());
        // Metadata that is still null stays null here; without the check SetLoaderKeys would
        // create one holding nothing but the loader's keys.
        if (metadata) SetLoaderKeys(metadata, out.size());
        CheckMonotone(out);
        return true;
    });
}

bool FileFormatQorva::LoadMetaInfo(QIODevice* device, MetaDataPtr& out) const
{
    if (!CanLoadFile(device) || !out) return false;
    return Guarded(nullptr, [&] {
        QorvaFileStruct root(device);
        root.ReadSignature();
        BlockFileStruct top(&root, 8, quint64(root.Size()) - 8);
        // Read into a copy, so that a failure leaves the caller's metadata
        // as it was.
        MetaDataPtr metadata(out);
        SizeT<int> size;
        // The size is filled by ReadMetaInfo, so the keys are set only when it reports success. A
        // false result is not an error: the method still hands back the metadata and returns true.
        if (top.ReadMetaInfo(metadata, size)) SetLoaderKeys(metadata, size);
        out = metadata;
        return true;
    });
}

bool FileFormatQorva::GetImageInfo(QIODevice* device, ImageInfoStruct& out) const
{
    if (!CanLoadFile(device)) return false;
    return Guarded(nullptr, [&] {
        QorvaFileStruct root(device);
        root.ReadSignature();
        BlockFileStruct top(&root, 8, quint64(root.Size()) - 8);
        return top.ReadImageInfo(out);
    });
}

std::list<SizeT<int>> FileFormatQorva::GetThumbnailSizes(QIODevice* device) const
{
    std::list<SizeT<int>> sizes;
    if (!CanLoadFile(device)) return sizes;
    // The result of Guarded is not needed: the list is assigned in a single step, so a read that
    // fails leaves it empty, the same answer as for a file of another format.
    Guarded(nullptr, [&] {
        QorvaFileStruct root(device);
        root.ReadSignature();
        BlockFileStruct top(&root, 8, quint64(root.Size()) - 8);
        sizes = top.GetSizesOfImages();
        return true;
    });
    return sizes;
}

bool FileFormatQorva::LoadThumbnail(QIODevice* device, QImage& out, unsigned size, ProgressData*) const
{
    if (!CanLoadFile(device)) return false;
    return Guarded(nullptr, [&] {
        QorvaFileStruct root(device);
        root.ReadSignature();
        BlockFileStruct top(&root, 8, quint64(root.Size()) - 8);
        return top.LoadThumbnail(&out, size);
    });
}

void FileFormatQorva::FinalizeSaveOptions(OptionsPtr& options, const snapshots_t& snapshots,
                                          const PixelPlane& plane) const
{
    auto* qorva = dynamic_cast<FileSaveOptionsQorva*>(options.get());
    // Without versions the options' records are left untouched, and Save then falls back to
    // building one version from the plane.
    if (!qorva || snapshots.snapshots.isEmpty()) return;
    for (const SnapshotInfo& info : snapshots.snapshots) {
        if (!info.document) continue;
        const DocumentData& document = *info.document;
        FileFormatBase::FinalizeSaveOptions(options, plane, document.profile(), document.metaData());
        qorva->snapshots.Records().push_back(SnapshotRecord(info));
    }
    // This is the same fallback as in LoadData, so a negative index means the last version on both
    // sides.
    qorva->activeSnapshot =
        snapshots.activeIndex >= 0 ? snapshots.activeIndex : snapshots.snapshots.size() - 1;
    qorva->sharedMetaData = snapshots.metaData;
}

bool FileFormatQorva::Save(const OptionsPtr& options, ProgressData* progress) const
{
    return Guarded("FileFormatQorva::Save", [&] {
        auto* qorva = dynamic_cast<FileSaveOptionsQorva*>(options.get());
        if (!qorva || !qorva->TargetDevice()) ThrowError("Write error!");
        // An option takes effect only if its bit is set in both masks, the format's features and
        // the options in use.
        const quint32 used = quint32(qorva->Features()) & qorva->UsedOptions();
        const bool withProfile = used & FileSaveOptionsBase::UsedProfile;
        const bool withExif = used & FileSaveOptionsBase::UsedExif;

        QorvaFileStruct file(qorva->TargetDevice());
        file.WriteSignature();
        // Records take precedence over a lone plane, and a plane without channels produces no
        // version at all. The one version made from a lone plane is the first, hence index 0
        // below.
        const bool lone = qorva->snapshots.IsEmpty() && qorva->Plane().channelCount() > 0;
        file.WriteWord(quint16(lone ? 0 : qorva->activeSnapshot));
        QorvaFileStruct::TagList tags;
        // Each part is written while the argument of this call is evaluated, and its length is
        // noted afterwards. The tags therefore follow the order of writing, and a part of length 0
        // gets no entry.
        auto note = [&](quint32 tag, quint64 length) {
            if (length) tags.emplace_back(tag, qint64(length));
        };
        note(TagThumbnail, file.WriteThumbnail(qorva->Plane()));
        note(TagImage, file.WriteImage(qorva->Plane()));
        note(TagDocumentMeta, file.WriteMetaData(qorva->sharedMetaData, false));
        if (!qorva->snapshots.IsEmpty()) {
            for (const SnapshotStruct& snapshot : qorva->snapshots.Records())
                note(TagSnapshot, file.WriteSnapshot(snapshot, withExif, withProfile));
        } else if (lone) {
            note(TagSnapshot,
                 file.WriteSnapshot(LoneVersion(qorva->Plane(), qorva->Metadata()), withExif, withProfile));
        }
        // The tiles are asked for only after the image and the versions have been written, so that
        // those of every layer are known by then.
        if (file.HasTiles()) note(TagTiles, file.WriteTiles(progress));
        // The table needs the length of every part, so it can only be written last.
        file.WriteTagsTable(tags);
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
