// The layer records of a TIFF file: one per full-resolution page, named and
// set from the private layer directory when the file carries one, with the
// group records of that directory placed before the layers they hold.
#include "color/bridge/ColorExchange.h"
#include "color/bridge/cManagerCMM_Profile.h"
#include "formats/jpeg/EmbeddedImageList.h"
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/QorvaZipCodec.h"
#include "formats/tiff/TIFFLayerStruct.h"
#include "formats/tiff/TiffBlobs.h"
#include "formats/tiff/TiffFileStruct.h"
#include "pixels/core/PixelFormat.h"

#include <QBuffer>

#include <boost/make_shared.hpp>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// Builds the layer list from two sequences walked side by side: the pages of the file and the
// records of its private directory. GetLayerInfo gives each page default values, then ReadCommon
// and, for artistic layers, ReadArtistic overwrite them from the next matching record. Most reads
// test for the node first, so an absent one leaves the default standing. Neither walk goes back,
// so the records have to follow the order of the pages, and a page beyond the last record keeps
// its defaults.
bool Present(const PContainerNode& record, const char* name)
{
    return !record.GetDataNode(QByteArray(name)).isEmpty();
}

// The bytes of a BYTE, ASCII or UNDEFINED entry: the engine hands short
// values over as their padded 4-byte field, so the count cuts them.
QByteArray Bytes(const PContainerNode& record, const char* name)
{
    // A 2-byte entry arrives as 4 bytes with Length 2 and is cut to 2. The count only ever
    // shortens: without a Length, or with one larger than the data, the bytes stay as they are.
    const PDataNode node = record.GetDataNode(QByteArray(name));
    QByteArray bytes = node.GetValue(0).toByteArray();
    const QVariant length = node.GetAttribute("Length");
    if (length.isValid() && length.toUInt() < unsigned(bytes.size())) bytes.truncate(int(length.toUInt()));
    return bytes;
}

bool IsLayerRecord(const PContainerNode& record)
{
    // Other containers may sit in the same directory, so both the marker text and a type are
    // required. GetLayerInfo relies on this when it reads LayerType without testing for it.
    return Present(record, "Description") && Bytes(record, "Description") == "LayerStruct" &&
           Present(record, "LayerType");
}

void ReadRange(const PContainerNode& record, const char* name, std::array<quint8, 4>& range)
{
    // An absent node leaves the range alone, but a present one sets all four values: bytes 10, 20
    // give 10, 20, 0, 0, and bytes past the fourth are ignored. The order is the one the export
    // writes: black low, black high, white low, white high.
    if (!Present(record, name)) return;
    const QByteArray bytes = Bytes(record, name);
    for (int i = 0; i < 4; ++i)
        range[size_t(i)] = i < bytes.size() ? quint8(bytes[i]) : 0;
}

// Every node but "LayerType"; a missing node keeps the entry's value.
void ReadCommon(const PContainerNode& record, TIFFLayerStruct& entry)
{
    // The fields are signed while the file holds unsigned values, so 4294967295 is stored as -1.
    // The export casts the other way round, which keeps the bits the same through a save and a
    // load.
    auto u32 = [&](const char* name, qint32& field) {
        if (Present(record, name)) field = qint32(record.GetDataNode(QByteArray(name)).GetUIntValue(0));
    };
    if (Present(record, "LayerName")) entry.name = QString::fromUtf8(Bytes(record, "LayerName"));
    u32("LayerID", entry.layerId);
    u32("LayerOwnerId", entry.ownerId);
    u32("LayerState", entry.state);
    u32("LayerLocks", entry.locks);
    u32("LayerBlendModeKey", entry.blendModeKey);
    // Cleared first so that the record's channels replace the page's defaults instead of adding to
    // them. The cast to quint8 below matters where char is signed: byte 200 would otherwise read
    // as -56 and could pass the upper bound.
    entry.blendChannels.clear();
    // A channel set holds the ids 0 to 24; other bytes name no channel.
    for (char id : Bytes(record, "LayerBlendChannels"))
        if (quint8(id) < ChannelIdCount) entry.blendChannels |= ChannelSet(1, int(quint8(id)));
    if (Present(record, "LayerOpacity"))
        entry.opacity = float(record.GetDataNode("LayerOpacity").GetDoubleValue(0));
    ReadRange(record, "LayerBlendSourceRange", entry.blendSourceRange);
    ReadRange(record, "LayerBlendDestinationRange", entry.blendDestinationRange);
    if (Present(record, "LayerSelected"))
        entry.selected = record.GetDataNode("LayerSelected").GetUIntValue(0) != 0;
    // GetLayerInfo has already stored the page's own kind here; a value in the record takes
    // precedence over it.
    if (Present(record, "NewSubfileType"))
        entry.newSubfileType = record.GetDataNode("NewSubfileType").GetUIntValue(0);
}

ColorExchange ReadColor(const PDataNode& node)
{
    const unsigned length = node.GetAttribute("Length").toUInt();
    // The count is capped to fit the array: Length 3 reads three values and leaves the rest 0,
    // Length 9 reads five. A missing Length converts to 0, which gives an all-zero colour.
    const int count = length > 4 ? 5 : int(length);
    float lab[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < count; ++i)
        lab[i] = float(node.GetDoubleValue(i));
    // The profile stays null when there is no registry, and the colour is then built without one.
    CMM::cProfile::ptr_t profile;
    if (cManagerCMM_Profile* registry = ManagerCMM_Profile())
        profile = registry->Get(registry->ProfileName(ColorSpaceLab));
    return ColorExchange(PixelFormat(ChannelSet::standardChannels(ColorSpaceLab, true), ChannelTypeFloat),
                         profile, lab);
}

// A blob stream: little-endian, tile data through the zlib codec.
template <class Target, class Reader>
SharedPtr<Target> ReadBlob(const PContainerNode& record, const char* name, Reader read)
{
    // These locals depend on each other: the buffer reads from bytes, the stream from the buffer,
    // and the codec is given the stream. Keep the declaration order, since destruction runs in
    // reverse. The codec must be set before read runs, because the tile data is unpacked through
    // it.
    QByteArray bytes = Bytes(record, name);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&buffer, 0x4949);
    stream.SetCodec(boost::make_shared<Codecs::QorvaZipCodec>(&stream));
    SharedPtr<Target> target(new Target);
    read(&stream, *target.data());
    return target;
}

void ReadArtistic(const PContainerNode& record, TIFFLayerStruct& entry)
{
    // A new holder starts from its own defaults, and only nodes that are present change it. The
    // entry receives it at the end even if the record has no artistic nodes at all.
    SharedPtr<ArtisticLayer::sDataHolder> holder(new ArtisticLayer::sDataHolder);
    ArtisticLayer::sDataHolder& data = *holder.data();
    auto real = [&](const char* name, float& field) {
        if (Present(record, name)) field = float(record.GetDataNode(QByteArray(name)).GetDoubleValue(0));
    };
    if (Present(record, "ArtisticBackType"))
        data.backType = ArtisticLayer::sDataHolder::eBackType(ArtisticLayer::sDataHolder::eBackTypeFlag(
            record.GetDataNode("ArtisticBackType").GetUIntValue(0)));
    real("ArtisticTextureScale", data.textureScale);
    real("ArtisticTextureRough", data.textureRough);
    real("ArtisticColorOpacity", data.colorOpacity);
    real("ArtisticColorTrans", data.colorTrans);
    if (Present(record, "ArtisticBackColor1"))
        data.backColor1 = ReadColor(record.GetDataNode("ArtisticBackColor1"));
    if (Present(record, "ArtisticBackColor2"))
        data.backColor2 = ReadColor(record.GetDataNode("ArtisticBackColor2"));
    if (Present(record, "ArtisticPaintColor"))
        data.paintColor = ReadBlob<PixelPlane>(record, "ArtisticPaintColor", ReadPixelPlane);
    if (Present(record, "ArtisticPaintBump"))
        data.paintBump = ReadBlob<DataChannel>(record, "ArtisticPaintBump", ReadDataChannel);
    if (Present(record, "ArtisticPaintDamp"))
        data.paintDamp = ReadBlob<DataChannel>(record, "ArtisticPaintDamp", ReadDataChannel);
    if (Present(record, "ArtisticTextureBump"))
        data.textureBump = ReadBlob<DataChannel>(record, "ArtisticTextureBump", ReadDataChannel);
    entry.artisticData = holder;
}

} // namespace

// Looks the page up by its path in the metadata tree and takes the IFD attribute; if the container
// or the attribute is missing, the offset from the page list is used.
quint64 TiffFileStruct::PageDirectory(PContainerNode root, const QByteArray& path, quint64 listed)
{
    const PContainerNode directory = root.FindContainer(path);
    const QVariant offset = directory ? directory.GetAttribute("IFD") : QVariant();
    return offset.isValid() ? offset.toULongLong() : listed;
}

// Appends to records without clearing it. The output is in page order, with each group directly
// before the first page whose record follows it.
void TiffFileStruct::GetLayerInfo(std::vector<TIFFLayerStruct>& records, PContainerNode root)
{
    // A page blends its colours and its alpha, as a layer made in the
    // application does: without the alpha a merge of the pages would be
    // transparent.
    const ChannelSet defaultChannels = ChannelSet::standardChannels(GetColorSpace(), true);
    const std::list<EmbeddedImageList::ImageData_t> pages = EmbeddedImageList::GetImageDataList(*this, root);
    const PContainerNode directory = root.FindContainer("/TMP/IFD0/QORVA");
    const size_t n = directory ? directory->containers.size() : 0;
    int counter = 1;
    size_t r = 0;

    for (auto page = pages.begin(); page != pages.end(); ++page) {
        // Only reduced pages are skipped. A mask page still gets an entry and uses up a number.
        if (page->kind & EmbeddedImageList::KindReduced) continue;
        TIFFLayerStruct entry;
        entry.layerId = counter;
        // The number counts pages, not unnamed layers: if records name the first two pages, an
        // unnamed third is still "Layer 3".
        entry.name = QStringLiteral("Layer %1").arg(counter);
        ++counter;
        entry.blendChannels = defaultChannels;
        entry.newSubfileType = page->kind;
        // The directory's own offset: the list gives an old-style JPEG page
        // the offset of its JPEG data instead.
        entry.pageOffset = PageDirectory(root, page->path, page->offset);
        // Only the page directly after this one is tested, so a mask further along does not add
        // the channel.
        const auto next = std::next(page);
        if (next != pages.end() && (next->kind & EmbeddedImageList::KindMask))
            entry.blendChannels |= ChannelSet(1, ChannelMask);

        // The cursor r lives outside the page loop, so each page resumes where the last one
        // stopped. With records of type 0, 1, 1 and two pages, the first page takes the group and
        // the first layer record, the second page the last one.
        while (r < n) {
            const PContainerNode record = directory->containers[r++];
            if (!IsLayerRecord(record)) continue;
            const unsigned type = record.GetDataNode("LayerType").GetUIntValue(0);
            // A nonzero type belongs to the current page and ends the search; type 0 is a group,
            // which has no page, so it is pushed at once and the search goes on.
            if (type != 0) {
                entry.layerType = qint32(type);
                ReadCommon(record, entry);
                if (type == unsigned(LayerTypeArtistic)) ReadArtistic(record, entry);
                break;
            }
            TIFFLayerStruct group;
            group.layerType = LayerTypeGroup;
            ReadCommon(record, group);
            records.push_back(group);
        }
        records.push_back(entry);
    }
    // With an empty or absent directory nothing can mark a layer as selected, so the last page is.
    // The count covers all containers, not just layer records.
    if (n == 0 && !records.empty()) records.back().selected = true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
