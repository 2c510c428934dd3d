// The private layer directory writer: one IFD per layer record, chained, with
// the artistic layers' parameters and rasters, built in memory and appended
// to the file as one block that the first page's tag 51071 points to.
#include "color/bridge/ColorExchange.h"
#include "color/bridge/cManagerCMM_Profile.h"
#include "formats/options/FileSaveOptionsTiff.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/QorvaZipCodec.h"
#include "formats/tiff/TIFFLayerStruct.h"
#include "formats/tiff/TiffBlobs.h"
#include "formats/tiff/TiffFileStruct.h"
#include "pixels/core/PixelFormat.h"

#include <QBuffer>

#include <boost/make_shared.hpp>
#include <tiffio.h>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace DataStorage;

namespace {

// Turns each layer record into a list of tag nodes, serialises the list as one TIFF directory, and
// chains the directories in a memory block that reaches the device in a single write.
// WriteQorvaInfo drives this: RecordNodes chooses the entries, WriteTag splits them between an
// entry table and a value area, and AddToLong turns offsets within the value area into file
// offsets. Those file offsets count from the device position read at the start, so the block must
// land exactly there. The first page's directory has to be written afterwards, or the pointer set
// at the end is not stored.
enum : quint16
{
    TypeByte = 1,
    TypeAscii = 2,
    TypeLong = 4,
    TypeRational = 5,
    TypeUndefined = 7,
    TypeSRational = 10,
};

// The node's own value is the first element and the whole list goes into values. The count is
// passed separately because it need not equal the list's length: a byte array is one element but
// counts its bytes.
PDataNode Node(const char* name, quint16 id, quint16 type, quint32 count, const QList<QVariant>& values)
{
    PDataNode node(QByteArray(name), values.isEmpty() ? QVariant() : values.front());
    node->values = values;
    node.SetAttribute("Id", uint(id));
    node.SetAttribute("Type", uint(type));
    node.SetAttribute("Length", uint(count));
    return node;
}

PDataNode Bytes(const char* name, quint16 id, quint16 type, const QByteArray& bytes)
{
    return Node(name, id, type, quint32(bytes.size()), {QVariant(bytes)});
}

// Signed fields arrive here cast to quint32, so a -1 would be stored as 4294967295.
PDataNode Long(const char* name, quint16 id, quint32 value)
{
    return Node(name, id, TypeLong, 1, {QVariant(uint(value))});
}

PDataNode Real(const char* name, quint16 id, float value)
{
    return Node(name, id, TypeRational, 1, {QVariant(double(value))});
}

PDataNode Range(const char* name, quint16 id, const std::array<quint8, 4>& range)
{
    QList<QVariant> values;
    for (quint8 v : range)
        values.append(uint(v));
    return Node(name, id, TypeByte, 4, values);
}

// Colours travel as Lab with alpha in float, whatever they were made in.
PDataNode Color(const char* name, quint16 id, const ColorExchange& color)
{
    CMM::cProfile::ptr_t profile;
    // Without a registry the profile stays null and the conversion is still called with it.
    if (cManagerCMM_Profile* registry = ManagerCMM_Profile())
        profile = registry->Get(registry->ProfileName(ColorSpaceLab));
    float lab[5] = {0, 0, 0, 0, 0};
    color.ConvertTo(PixelFormat(ChannelSet::standardChannels(ColorSpaceLab, true), ChannelTypeFloat), profile,
                    lab);
    QList<QVariant> values;
    for (int i = 0; i < 4; ++i)
        values.append(double(lab[i]));
    // Signed rationals, because a* and b* can be below zero.
    return Node(name, id, TypeSRational, 4, values);
}

template <class Target, class Writer> QByteArray Blob(const Target& target, Writer write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    // 0x4949 is TIFF's little-endian mark. It is fixed here, so a raster blob does not follow
    // ByteOrder() as the directories around it do.
    BaseReadWrite stream(&buffer, 0x4949);
    stream.SetCodec(boost::make_shared<Codecs::QorvaZipCodec>(&stream));
    // Every tile is one complete zlib stream: nothing is left to finish.
    write(&stream, target);
    buffer.close();
    return bytes;
}

// The entries of one record IFD in the order they stand in it.
std::vector<PDataNode> RecordNodes(const TIFFLayerStruct& record)
{
    // Each node must yield exactly one directory entry, since WriteQorvaInfo stores the size of
    // this list as the entry count.
    std::vector<PDataNode> nodes;
    nodes.push_back(Bytes("Description", 61441, TypeAscii, QByteArray("LayerStruct")));
    nodes.push_back(Bytes("LayerName", 61442, TypeUndefined, record.name.toUtf8()));
    nodes.push_back(Long("NewSubfileType", 254, record.newSubfileType));
    nodes.push_back(Long("LayerID", 61443, quint32(record.layerId)));
    nodes.push_back(Long("LayerOwnerId", 61444, quint32(record.ownerId)));
    nodes.push_back(Long("LayerType", 61445, quint32(record.layerType)));
    nodes.push_back(Long("LayerState", 61446, quint32(record.state)));
    nodes.push_back(Long("LayerLocks", 61447, quint32(record.locks)));
    nodes.push_back(Long("LayerBlendModeKey", 61448, quint32(record.blendModeKey)));
    // With no blend channels the tag is left out, as an entry with a count of 0 would have no
    // value to carry.
    if (record.blendChannels.count > 0) {
        QList<QVariant> ids;
        for (Channel id : record.blendChannels)
            ids.append(uint(id));
        nodes.push_back(Node("LayerBlendChannels", 61449, TypeByte, quint32(ids.size()), ids));
    }
    // A fraction cannot hold a negative opacity; it is written as 0/1.
    nodes.push_back(Real("LayerOpacity", 61450, record.opacity > 0 ? record.opacity : 0.0f));
    nodes.push_back(Range("LayerBlendSourceRange", 61451, record.blendSourceRange));
    nodes.push_back(Range("LayerBlendDestinationRange", 61452, record.blendDestinationRange));
    nodes.push_back(Long("LayerSelected", 61453, record.selected ? 1 : 0));

    if (record.layerType != 6) return nodes;
    SharedPtr<ArtisticLayer::sDataHolder> holder = record.artisticData;
    // A type 6 record without data gets a default holder, so its scalar and colour tags are
    // written all the same. The record itself is not changed.
    if (!holder) holder = SharedPtr<ArtisticLayer::sDataHolder>(new ArtisticLayer::sDataHolder);
    const ArtisticLayer::sDataHolder& data = *holder.constData();
    nodes.push_back(Long("ArtisticBackType", 61472, quint32(int(data.backType))));
    nodes.push_back(Real("ArtisticTextureScale", 61473, data.textureScale));
    nodes.push_back(Real("ArtisticTextureRough", 61474, data.textureRough));
    nodes.push_back(Real("ArtisticColorOpacity", 61475, data.colorOpacity));
    nodes.push_back(Real("ArtisticColorTrans", 61476, data.colorTrans));
    nodes.push_back(Color("ArtisticBackColor1", 61477, data.backColor1));
    nodes.push_back(Color("ArtisticBackColor2", 61478, data.backColor2));
    // The four rasters are optional: a null pointer leaves out the tag.
    if (const PixelPlane* paint = data.paintColor.constData())
        nodes.push_back(Bytes("ArtisticPaintColor", 61479, TypeByte, Blob(*paint, WritePixelPlane)));
    if (const DataChannel* bump = data.paintBump.constData())
        nodes.push_back(Bytes("ArtisticPaintBump", 61480, TypeByte, Blob(*bump, WriteDataChannel)));
    if (const DataChannel* damp = data.paintDamp.constData())
        nodes.push_back(Bytes("ArtisticPaintDamp", 61481, TypeByte, Blob(*damp, WriteDataChannel)));
    if (const DataChannel* texture = data.textureBump.constData())
        nodes.push_back(Bytes("ArtisticTextureBump", 61482, TypeByte, Blob(*texture, WriteDataChannel)));
    return nodes;
}

// The read advances its cursor, so the original position is kept for the write. A stored 16 with a
// delta of 1174 becomes 1190.
void AddToLong(BaseReadWrite& stream, quint64 position, quint32 delta)
{
    quint64 cursor = position;
    const quint32 value = stream.ReadLong(cursor);
    stream.Seek(position);
    stream.WriteLong(value + delta);
}

} // namespace

// Returns the bytes appended, or 0 with nothing written when the options are not TIFF ones or hold
// no layers. The callers set tag 51071 to 0 before the checkpoint, so giving it its real value
// here does not lengthen the directory.
int TiffFileStruct::WriteQorvaInfo(const OptionsPtr& options)
{
    const auto* tiffOptions = dynamic_cast<const FileSaveOptionsTiff*>(options.get());
    if (!tiffOptions || tiffOptions->layers.IsEmpty()) return 0;
    const std::vector<TIFFLayerStruct>& records =
        const_cast<FileSaveOptionsTiff*>(tiffOptions)->layers.Records();

    const quint32 base = quint32(Position());
    QByteArray block;
    QBuffer mainBuffer(&block);
    mainBuffer.open(QIODevice::ReadWrite);
    BaseReadWrite main(&mainBuffer, ByteOrder());
    // Block offset of the previous directory's next pointer, or -1 before the first record. The
    // pointer is filled in one turn later, when the next directory's start is known; the last one
    // keeps its 0, which ends the chain.
    qint64 previousNext = -1;

    for (const TIFFLayerStruct& record : records) {
        if (previousNext >= 0) {
            main.Seek(quint64(previousNext));
            main.WriteLong(base + quint32(block.size()));
            main.Seek(quint64(block.size()));
        }
        QByteArray entryBytes, valueBytes;
        QBuffer entryBuffer(&entryBytes), valueBuffer(&valueBytes);
        entryBuffer.open(QIODevice::ReadWrite);
        valueBuffer.open(QIODevice::ReadWrite);
        TagsFileStruct entries(&entryBuffer, ByteOrder());
        TagsFileStruct values(&valueBuffer, ByteOrder());
        // Holds the place of the entry count. It also keeps every entry off position 0, so a 0
        // from WriteTag can mean that there is no offset to correct.
        entries.WriteWord(0);
        std::vector<unsigned> fixes;
        const std::vector<PDataNode> nodes = RecordNodes(record);
        for (const PDataNode& node : nodes)
            if (const unsigned at = TagsFileStruct::WriteTag(node, entries, values)) fixes.push_back(at);

        // Taken before the four bytes of the next pointer are appended, so it is that pointer's
        // own position. With 14 entries in an empty block it is 2 + 14 * 12 = 170.
        previousNext = qint64(block.size()) + entryBytes.size();
        entries.Seek(quint64(entryBytes.size()));
        entries.WriteLong(0);
        entries.Seek(0);
        entries.WriteWord(quint16(nodes.size()));
        // Computed after the next pointer is in, because the values follow it. With a base of 1000
        // and those 14 entries, the table is 174 bytes and the values start at 1174.
        const quint32 valuesAt = base + quint32(block.size()) + quint32(entryBytes.size());
        for (unsigned at : fixes)
            AddToLong(entries, at, valuesAt);

        // The table goes first and the values directly behind it, the order valuesAt assumes.
        main.Seek(quint64(block.size()));
        main.WriteBuffer(reinterpret_cast<const quint8*>(entryBytes.constData()), entryBytes.size());
        main.WriteBuffer(reinterpret_cast<const quint8*>(valueBytes.constData()), valueBytes.size());
    }

    mainBuffer.close();
    // The block must start at base, since every offset in it was computed from there.
    Seek(base);
    WriteBuffer(reinterpret_cast<const quint8*>(block.constData()), block.size());
    // A 64-bit argument reads right whether the library takes the IFD
    // field as 32 or 64 bits wide.
    TIFFSetField(m_tiff, 51071, quint64(base));
    return block.size();
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
