// Versions and previews: snapshot and selection blocks, the JPEG thumbnail
// and the flattened image, and the top-level walks of the readers.
#include "formats/qorva/QorvaFileStruct.h"
#include "formats/qorva/QorvaLimits.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/NodeTreeBridge.h"
#include "formats/core/DeclaredSize.h"
#include "formats/core/FileFormatBase.h"
#include "formats/core/FileSaveOptionsBase.h"
#include "formats/jpeg/FileFormatJpeg.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/core/ProgressData.h"
#include "raster/qt/QImageBridge.h"
#include "raster/qt/QImageHelpers.h"

#include <QBuffer>
#include <QColor>
#include <QIODevice>
#include <QImage>

#include <limits>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// The plane of a JPEG record, decoded from the record's own bytes only.
void DecodeJpeg(const QByteArray& bytes, PixelPlane& plane)
{
    // QBuffer works on an array it does not own, so this one is declared first and outlives it.
    QByteArray data(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    try {
        JpegFileStruct jpeg(&buffer, true);
        jpeg.ReadHeader(true, false);
        // The header alone gives the size, so an oversized picture is refused before any pixels
        // are decoded.
        if (quint64(jpeg.Width()) * jpeg.Height() > MaxThumbnailPixels) ThrowError("Damaged file!");
        jpeg.ReadScaledImage(plane, 1, false, 1, nullptr);
    } catch (const FileFormatError&) {
        // libjpeg's texts describe the codec, not the document.
        ThrowError("Damaged file!");
    }
}

} // namespace

// ---- Previews

quint64 QorvaFileStruct::WriteThumbnail(const PixelPlane& plane)
{
    if (plane.channelCount() == 0 || plane.width() <= 0 || plane.height() <= 0) return 0;
    const qint64 start = Position();
    QImage image;
    // LoadThumbnail relies on this limit of 256: it takes the stored JPEG only for requests up to
    // that size.
    ThumbnailToQImage(image, plane, 256);
    if (image.isNull()) return 0;
    PixelPlane rgb;
    QImage2DataStorage(rgb, image.convertToFormat(QImage::Format_ARGB32), false, true);
    // JPEG has no alpha channel, so transparent parts are blended with white before the preview is
    // written.
    FileFormatBase::UniteWithWhite(rgb);
    if (rgb.width() <= 0 || rgb.height() <= 0) return 0;
    JpegFileStruct(m_device).WritePreview(rgb);
    // The JPEG is written by another object on the same device, so its length is taken from how
    // far the device position moved.
    return quint64(m_device->pos() - start);
}

// Runs the ordinary JPEG export into the middle of this file. The options are made from the
// plane's own features, pointed at this device, and finalized before Save. A return of 0 means no
// options could be made and nothing was saved.
quint64 QorvaFileStruct::WriteJpegImage(const PixelPlane& plane)
{
    const qint64 start = Position();
    FileFormatJpeg jpeg;
    // A fresh, empty object stands in for metadata, so none of the document's own is passed to the
    // JPEG export.
    shared_ptr<MetaData> metadata(new MetaData);
    BaseCapsFlags features;
    LostFeaturesFlags lost;
    jpeg.CollectFeatures(plane, plane.profile(), metadata, features, lost);
    FileFormatBase::OptionsPtr options =
        jpeg.CreateNativeSaveOptions(plane.channelSet(3).colorSpace(), ChannelType(plane.colorChannelType()),
                                     plane.size(), features, lost);
    if (!options) return 0;
    options->SetUsedProfile(false);
    options->SetTargetDevice(m_device);
    options->OptionsToLostFeatures();
    jpeg.FinalizeSaveOptions(options, plane, plane.profile(), metadata);
    jpeg.ConvertDataToCaps(options);
    // The error text comes from the JPEG format object, since that is where the failed save
    // recorded it.
    if (!jpeg.Save(options, nullptr)) throw FileFormatError(jpeg.LastError());
    return quint64(m_device->pos() - start);
}

void BlockFileStruct::ReadThumbnail(QImage* image, unsigned maxSide)
{
    Seek(0);
    PixelPlane plane;
    DecodeJpeg(ReadRaw(Size()), plane);
    // The cap keeps the cast to int positive: a request for the largest unsigned value becomes
    // 65536 instead of -1.
    if (!ThumbnailToQImage(*image, plane, int(std::min<unsigned>(maxSide, 1u << 16))))
        ThrowError("Damaged file!");
}

// Takes the whole record into memory but decodes only its header, which is enough for the size.
SizeT<int> BlockFileStruct::JpegSize()
{
    Seek(0);
    QByteArray data = ReadRaw(Size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    try {
        JpegFileStruct jpeg(&buffer, true);
        jpeg.ReadHeader(true, false);
        return SizeT<int>(int(jpeg.Width()), int(jpeg.Height()));
    } catch (const FileFormatError&) {
        ThrowError("Damaged file!");
    }
}

// Callers make this once per walk and hand the same object to each block they read, since rasters
// of different versions can refer to the same stored tiles. The entry's offset counts from the
// given base, like that of any other block.
std::unique_ptr<TilesDump> BlockFileStruct::MakeTiles(qint64 base, const Table& table)
{
    // Without a tiles block every raster of the file is uniform.
    const TableElement* entry = FindTag(table, TagTiles);
    if (!entry) return std::make_unique<TilesDump>();
    return std::make_unique<TilesDump>(this, quint64(base) + quint64(entry->offset), quint64(entry->length));
}

std::list<SizeT<int>> BlockFileStruct::GetSizesOfImages()
{
    const Table table = ReadTable();
    Seek(0);
    // The index of the current version is not needed here, but it must be passed over so that the
    // base lands on the first block.
    ReadWord();
    const qint64 base = Position();
    std::list<SizeT<int>> sizes;
    if (const TableElement* entry = FindTag(table, TagImage))
        sizes.push_back(Open(base, *entry)->GetPixelPlaneSize());
    if (const TableElement* entry = FindTag(table, TagThumbnail))
        sizes.push_back(Open(base, *entry)->JpegSize());
    return sizes;
}

// Small requests are served from the stored JPEG. Larger ones, or files without that JPEG, are
// scaled from the flattened image, which needs the tiles and the profile of the current version.
// False means that no version or no flattened image was found, or that scaling failed.
bool BlockFileStruct::LoadThumbnail(QImage* image, unsigned maxSide)
{
    const Table table = ReadTable();
    Seek(0);
    const quint16 current = ReadWord();
    const qint64 base = Position();
    if (maxSide <= 256) {
        if (const TableElement* entry = FindTag(table, TagThumbnail)) {
            Open(base, *entry)->ReadThumbnail(image, maxSide);
            return true;
        }
    }
    const int count = CountTag(table, TagSnapshot);
    if (count == 0) return false;
    // An index past the last version falls back to the first: with 3 versions, a stored 3 becomes
    // 0. FindTag below can then never return null for it.
    const int index = current < count ? current : 0;
    std::unique_ptr<TilesDump> tiles = MakeTiles(base, table);
    SmartPtr<CMM::cProfile> profile;
    shared_ptr<MetaData> metadata(new MetaData);
    // This overload reads just profile and metadata; only the profile is used, to give the plane
    // its colours.
    Open(base, *FindTag(table, TagSnapshot, index))->ReadSnapshot(*tiles, profile, metadata);
    const TableElement* entry = FindTag(table, TagImage);
    if (!entry) return false;
    PixelPlane plane;
    Open(base, *entry)->ReadPixelPlane(*tiles, plane, nullptr);
    if (profile) plane.setProfile(profile);
    return ThumbnailToQImage(*image, plane, int(std::min<unsigned>(maxSide, 1u << 16)));
}

// Loads the flattened image instead of the layers. Image and at least one version are required,
// while the thumbnail is filled only when the caller asks for it and the file has one. Profile and
// metadata come from the current version's block, not from the image.
void BlockFileStruct::ReadBlocks(PixelPlane& plane, SmartPtr<CMM::cProfile>& profile,
                                 shared_ptr<MetaData>& metadata, QImage* thumbnail, ProgressData* progress)
{
    const Table table = ReadTable();
    const int count = CountTag(table, TagSnapshot);
    if (count == 0) ThrowError("Damaged file!");
    Seek(0);
    const quint16 current = ReadWord();
    const int index = current < count ? current : 0;
    const qint64 base = Position();
    std::unique_ptr<TilesDump> tiles = MakeTiles(base, table);
    const TableElement* image = FindTag(table, TagImage);
    if (!image) ThrowError("Damaged file!");
    Open(base, *image)->ReadPixelPlane(*tiles, plane, progress);
    if (thumbnail) {
        if (const TableElement* entry = FindTag(table, TagThumbnail))
            Open(base, *entry)->ReadThumbnail(thumbnail, 160);
    }
    Open(base, *FindTag(table, TagSnapshot, index))->ReadSnapshot(*tiles, profile, metadata);
}

// Loads every version in table order, so a version's place in the list equals its stored index.
// That holds only when the caller passes an empty list.
void BlockFileStruct::ReadBlocks(snapshots_t& snapshots, ProgressData* progress)
{
    const Table table = ReadTable();
    Seek(0);
    const quint16 current = ReadWord();
    const qint64 base = Position();
    const int count = CountTag(table, TagSnapshot);
    if (count == 0) ThrowError("Damaged file!");
    if (progress) progress->startIsolation();
    // Ends the isolation on every way out, including an exception from a damaged block.
    struct Close
    {
        ProgressData* progress;
        ~Close()
        {
            if (progress) progress->endIsolation();
        }
    } close{progress};
    std::unique_ptr<TilesDump> tiles = MakeTiles(base, table);
    QImage thumbnail;
    bool haveThumbnail = false;
    if (const TableElement* entry = FindTag(table, TagThumbnail)) {
        Open(base, *entry)->ReadThumbnail(&thumbnail, 160);
        haveThumbnail = !thumbnail.isNull();
    }
    for (const TableElement& entry : table) {
        if (entry.id == TagSnapshot) {
            // Each version gets an equal share of the progress, 0.25 with four of them.
            if (progress) progress->setComplexity(1.0 / count);
            Open(base, entry)->ReadSnapshot(*tiles, snapshots, progress);
        } else if (entry.id == TagDocumentMeta) {
            shared_ptr<MetaData> metadata(new MetaData);
            Open(base, entry)->ReadMetaData(*tiles, metadata);
            // Set whatever ReadMetaData returns, so the document gets a metadata object even if
            // the read gave nothing.
            snapshots.metaData = metadata;
        }
    }
    // An index out of range gives -1 here, meaning no active version, where the readers of a
    // single plane fall back to the first.
    snapshots.activeIndex = current < snapshots.snapshots.size() ? int(current) : -1;
    if (haveThumbnail && !snapshots.snapshots.isEmpty()) {
        // The file holds one preview for the whole document. It goes to the active version, or to
        // the last one if none is active.
        const int shown = snapshots.activeIndex >= 0 ? snapshots.activeIndex : snapshots.snapshots.size() - 1;
        const shared_ptr<DocumentData>& document = snapshots.snapshots[shown].document;
        if (document) document->UpdateThumbnail(ThumbnailContent, 0, thumbnail, QString());
    }
}

// Reads size and metadata without touching any layer. The result is false only when the file has
// no version; if the version has no metadata entry, the caller's object stays as it was and the
// result is still true.
bool BlockFileStruct::ReadMetaInfo(shared_ptr<MetaData>& metadata, SizeT<int>& size)
{
    const Table table = ReadTable();
    const int count = CountTag(table, TagSnapshot);
    if (count == 0) return false;
    Seek(0);
    const quint16 current = ReadWord();
    const int index = current < count ? current : 0;
    const qint64 base = Position();
    std::unique_ptr<TilesDump> tiles = MakeTiles(base, table);
    std::unique_ptr<BlockFileStruct> snapshot = Open(base, *FindTag(table, TagSnapshot, index));
    const Table inner = snapshot->ReadTable();
    snapshot->Seek(0);
    // From here the header fields are read in the order WriteSnapshot puts them: name, width,
    // height, channel mask, sample type, active selection. A field added there must be added here
    // too, or the inner base is wrong.
    snapshot->ReadText();
    size.width = qint32(snapshot->ReadLong());
    size.height = qint32(snapshot->ReadLong());
    snapshot->ReadLong();
    snapshot->GetChar();
    snapshot->ReadLong();
    const qint64 innerBase = snapshot->Position();
    if (const TableElement* entry = FindTag(inner, TagProfile)) {
        SmartPtr<CMM::cProfile> dropped;
        snapshot->Open(innerBase, *entry)->ReadProfile(dropped);
    }
    if (const TableElement* entry = FindTag(inner, TagSnapshotMeta))
        snapshot->Open(innerBase, *entry)->ReadMetaData(*tiles, metadata);
    return true;
}

bool BlockFileStruct::ReadImageInfo(ImageInfoStruct& info)
{
    const Table table = ReadTable();
    Seek(0);
    const quint16 current = ReadWord();
    const qint64 base = Position();
    // There is no fallback to the first version here: with two versions and a stored index of 2,
    // nothing is found and the result is false.
    const TableElement* entry = FindTag(table, TagSnapshot, current);
    if (!entry) return false;
    return Open(base, *entry)->ReadSnapshotInfo(info);
}

// Needs only the fixed header at the start of the version, so the version's own table is not read.
bool BlockFileStruct::ReadSnapshotInfo(ImageInfoStruct& info)
{
    Seek(0);
    ReadText();
    info.width = qint32(ReadLong());
    info.height = qint32(ReadLong());
    const ChannelSet set = ReadChannelSet();
    int channels = 0;
    for (const Channel id : set) {
        (void)id;
        ++channels;
    }
    info.samplesPerPixel = channels;
    info.colorSpace = set.colorSpace();
    // The type is stored as a signed byte, and the cast brings negative codes back: 0xFE is read
    // as -2.
    const int type = qint8(GetChar());
    info.channelType = type;
    if (type < ChannelTypeDouble) return false;
    // elementSize counts bytes, so a two-byte sample gives 16 bits.
    info.bitsPerSample = 8 * elementSize(type);
    ReadLong();
    return true;
}

// ---- Versions

quint64 QorvaFileStruct::WriteSnapshot(const SnapshotStruct& snapshot, bool withExif, bool withProfile)
{
    quint64 written = WriteText(snapshot.name);
    written += WriteLong(quint32(snapshot.size.width));
    written += WriteLong(quint32(snapshot.size.height));
    written += WriteChannelSet(snapshot.channelSet);
    written += PutChar(quint8(qint8(snapshot.channelType)));
    written += WriteLong(snapshot.activeSelection);
    TagList tags;
    // Blocks are located by summing lengths, so each must be noted in the order it is written. An
    // empty block adds no bytes and gets no entry, which the reader sees as absent.
    auto note = [&](quint32 tag, quint64 length) {
        written += length;
        if (length) tags.emplace_back(tag, qint64(length));
    };
    note(TagSnapshotMeta, WriteMetaData(snapshot.metaData, withExif));
    // Without this block ReadSnapshot falls back to the standard profile of the colour space.
    if (withProfile && snapshot.profile) note(TagProfile, WriteProfile(snapshot.profile));
    note(TagGroupLayer, WriteLayer(snapshot.layers));
    // Selections share one tag, and their order in the table is the order in which they are added
    // again on loading.
    for (const shared_ptr<Selection>& selection : snapshot.selections)
        if (selection) note(TagSelection, WriteSelection(selection));
    written += WriteTagsTable(tags);
    return written;
}

quint64 QorvaFileStruct::WriteSelection(const shared_ptr<Selection>& selection)
{
    quint64 written = WriteText(selection->name());
    written += WriteLong(selection->flags());
    // Coordinates may be negative; they are stored as 32-bit two's complement, so -5 becomes
    // 0xFFFFFFFB and the reader's cast to qint32 restores it.
    written += WriteLong(quint32(selection->offset().x));
    written += WriteLong(quint32(selection->offset().y));
    const RectT<int> bounds = selection->OpacityBounds();
    written += WriteLong(quint32(bounds.left));
    written += WriteLong(quint32(bounds.top));
    written += WriteLong(quint32(bounds.right));
    written += WriteLong(quint32(bounds.bottom));
    TagList tags;
    if (selection->Raster()) {
        const quint64 length = WriteDataChannel(*selection->Raster().constData());
        written += length;
        if (length) tags.emplace_back(TagChannel, qint64(length));
    }
    // Written even without a raster, because ReadSelection always starts by reading a table.
    written += WriteTagsTable(tags);
    return written;
}

// Builds one complete version and appends it as the last step, so an exception on the way leaves
// no half-read version in the list.
void BlockFileStruct::ReadSnapshot(TilesDump& tiles, snapshots_t& snapshots, ProgressData* progress)
{
    const Table table = ReadTable();
    Seek(0);
    const QString name = ReadText();
    const qint32 width = qint32(ReadLong());
    const qint32 height = qint32(ReadLong());
    const ChannelSet set = ReadChannelSet();
    const int type = qint8(GetChar());
    const quint32 storedActive = ReadLong();
    const qint64 base = Position();
    // A version's size and sample type shape every plane made for its layers.
    if (width < 0 || height < 0 || type < ChannelTypeDouble || type > ChannelTypeUInt8)
        ThrowError("Damaged file!");
    // Every layer's visible plane is rendered at the version's size: a size
    // whose tiles the store cannot hold, or whose area a plane cannot take,
    // makes a document too large to open.
    if ((quint64(width) + 63) / 64 * ((quint64(height) + 63) / 64) > MaxChannelTiles ||
        quint64(width) * quint64(height) > MaxSamplesPerChannel)
        ThrowError(QT_TRANSLATE_NOOP("FileFormat", "The picture is too large to open!"));

    shared_ptr<DocumentData> documentPtr(new DocumentData);
    DocumentData* document = documentPtr.data();
    // Channels, type and size are set before the layers are read, because the document is handed
    // to ReadLayerGroup with them.
    document->SetChannelSet(set);
    document->SetChannelType(ChannelType(type));
    document->SetSize(SizeT<int>(width, height));

    shared_ptr<MetaData> metadata(new MetaData);
    if (const TableElement* entry = FindTag(table, TagSnapshotMeta)) {
        // Read into a separate object so that a failed read leaves the version with empty
        // metadata, not a partly filled one.
        shared_ptr<MetaData> read(new MetaData);
        if (Open(base, *entry)->ReadMetaData(tiles, read)) metadata = read;
    }
    document->SetMetaData(metadata);

    SmartPtr<CMM::cProfile> profile;
    const TableElement* profileEntry = FindTag(table, TagProfile);
    // A profile that is missing and one that cannot be read are treated alike; the version ends up
    // with the standard one for its channels.
    if (!profileEntry || !Open(base, *profileEntry)->ReadProfile(profile))
        profile = FileFormatBase::StandardProfile(set.colorSpace());
    document->SetProfile(profile);

    const TableElement* root = FindTag(table, TagGroupLayer);
    // The root group is the one block a version cannot do without; metadata, profile and
    // selections may all be absent.
    if (!root) ThrowError("Damaged file!");
    ActiveLayers active;
    Open(base, *root)->ReadLayerGroup(tiles, *document, active, 0, progress);

    unsigned previous = 0;
    for (const TableElement& entry : table) {
        if (entry.id != TagSelection) continue;
        shared_ptr<Selection> selection(new Selection);
        Open(base, entry)->ReadSelection(tiles, *selection.data());
        // Each call passes on the value returned for the selection before it, starting from 0.
        previous = document->AddSelection(selection, previous, 1);
    }
    bool matched = false;
    // The stored id is used only if a loaded selection really has it; otherwise 0 is set.
    for (const shared_ptr<Selection>& selection : document->selections())
        if (selection && selection->id() == storedActive) matched = true;
    document->SetActiveSelection(matched ? storedActive : 0);

    SnapshotInfo info(documentPtr, name);
    if (!active.layerIds.isEmpty()) info.SetActiveLayers(active);
    snapshots.snapshots.append(info);
}

// The light variant for callers that need no layers. The header is read only to get past it, since
// the name has no fixed length. A missing entry leaves the caller's profile or metadata untouched,
// so callers test the profile before using it.
void BlockFileStruct::ReadSnapshot(TilesDump& tiles, SmartPtr<CMM::cProfile>& profile,
                                   shared_ptr<MetaData>& metadata)
{
    const Table table = ReadTable();
    Seek(0);
    ReadText();
    ReadLong();
    ReadLong();
    ReadLong();
    GetChar();
    ReadLong();
    const qint64 base = Position();
    if (const TableElement* entry = FindTag(table, TagProfile)) Open(base, *entry)->ReadProfile(profile);
    if (const TableElement* entry = FindTag(table, TagSnapshotMeta))
        Open(base, *entry)->ReadMetaData(tiles, metadata);
}

void BlockFileStruct::ReadSelection(TilesDump& tiles, Selection& selection)
{
    const Table table = ReadTable();
    Seek(0);
    const QString name = ReadText();
    const quint32 flags = ReadLong();
    PointT<int> offset;
    offset.x = qint32(ReadLong());
    offset.y = qint32(ReadLong());
    RectT<int> bounds;
    bounds.left = qint32(ReadLong());
    bounds.top = qint32(ReadLong());
    bounds.right = qint32(ReadLong());
    bounds.bottom = qint32(ReadLong());
    const qint64 base = Position();
    selection.SetName(name);
    // Only the lowest flag bit is taken over; the others are ignored.
    selection.SetLocked((flags & 1) != 0);
    selection.SetOffset(offset);
    selection.SetOpacityBounds(bounds, true);
    // A selection without this entry keeps its name, offset and bounds but gets no raster and no
    // thumbnail.
    if (const TableElement* entry = FindTag(table, TagChannel)) {
        Selection::RasterPtr raster(new DataChannel);
        Open(base, *entry)->ReadDataChannel(tiles, *raster.data(), nullptr);
        selection.SetRaster(raster);
        QImage thumbnail;
        // The selection's thumbnail is not in the file, so it is rendered from the raster just
        // loaded and set only if that worked.
        if (selection.Raster() &&
            ThumbnailToQImage(thumbnail, selection.Raster().constData(), QColor(Qt::white), 256))
            selection.UpdateThumbnail(thumbnail, QString());
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
