// The image-resources section of a PSD or PSB file: resolution, layer state
// and selection, IPTC, guides, the web address, the thumbnail, the ICC
// profile, alpha identifiers and EXIF.
#include "formats/psd/PsdFileStruct.h"

#include "document/metadata/MetaData.h"
#include "formats/jpeg/ExtendedXmp.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tags/TagsFileStruct.h"
#include "pixels/identity/Software.h"

#include <QBuffer>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {
// Walks and writes the tagged resource blocks of a PSD. WalkImageResources steps from block to
// block and hands the payloads to Read methods, which fill members of the file object or nodes of
// the metadata tree. ReadImageResources passes a tree; FindThumbnailResource passes none, which
// turns the metadata handlers off but still loads the thumbnail, the profile, the indexed-colour
// numbers and the alpha identifiers. WriteImageResources emits the section from the same members
// and the metadata, and sums the byte counts its helpers return to fill in the section length.
// Reader and writers share one padding rule: odd-sized data is followed by one zero byte.
constexpr quint32 Signature8BIM = 0x3842494D; // "8BIM"

enum ResourceId : quint16
{
    ResolutionInfo = 1005,
    AlphaNames = 1006,
    LayerState = 1024,
    LayerGroups = 1026,
    IPTC = 1028,
    GuideLines = 1032,
    URL = 1035,
    Thumbnail = 1036,
    ICCProfile = 1039,
    UnicodeAlphaNames = 1045,
    IndexedColorCount = 1046,
    TransparencyIndex = 1047,
    AlphaIdentifiers = 1053,
    EXIFData1 = 1058,
    EXIFData3 = 1059,
    XMPData = 1060,
    LayerSelectionIds = 1069,
};

// Six 32-bit fields and two 16-bit ones, 6 * 4 + 2 * 2 = 28, in the order in which
// ReadThumbnailInfo and WriteThumbnail go through them.
constexpr quint32 ThumbnailHeaderSize = 28;

// Integer and 16-bit fraction of a resolution, each kept to its low 16 bits.
void writeFixed(BaseReadWrite& out, double value)
{
    // 72.5 becomes 72 and 0.5 * 65536 = 32768; ReadResolutionInfo joins the two words again as 72
    // + 32768 / 65536.
    const double whole = std::trunc(value);
    out.WriteWord(quint16(qint64(whole)));
    out.WriteWord(quint16(qint64((value - whole) * 65536.0)));
}
} // namespace

bool PsdFileStruct::ReadImageResources(quint64 position, PContainerNode tree)
{
    return WalkImageResources(position, &tree);
}

void PsdFileStruct::FindThumbnailResource(quint64 position)
{
    WalkImageResources(position, nullptr);
}

namespace {

// The resources the PSD reader makes data of its own of (the resolution, the
// layers' state and selection, the channels' names, the guides), that stand
// in places of their own (IPTC, EXIF, XMP, the profile) or that every save
// makes anew (the thumbnails, the IPTC digest). The others are kept as read,
// as a JPEG's are, for the saves that hold them and the warning of those
// that do not.
bool UsedResource(quint16 id)
{
    // An id listed here is left out of the kept records, so adding one means that its data must be
    // read or rewritten elsewhere, or a save loses it.
    switch (id) {
    case ResolutionInfo:
    case AlphaNames:
    case LayerState:
    case IPTC:
    case GuideLines:
    case 1033: // the old thumbnail
    case Thumbnail:
    case ICCProfile:
    case UnicodeAlphaNames:
    case IndexedColorCount:
    case TransparencyIndex:
    case AlphaIdentifiers:
    case EXIFData1:
    case EXIFData3:
    case XMPData:
    case 1061: // the IPTC digest
    case LayerSelectionIds:
        return true;
    default:
        return false;
    }
}

} // namespace

// Returns true at the end of the section or at the first record without the 8BIM signature; false
// for an empty section, a block that does not fit, a short read of a kept record or of the
// profile, or an exception. What was read before the walk stopped stays in the members and the
// tree.
bool PsdFileStruct::WalkImageResources(quint64 position, PContainerNode* tree)
{
    PContainerNode kept("PhotoshopResources");
    QHash<quint16, int> seen;
    // Added once the walk ends, however it ends: an empty one would count as metadata.
    struct Keep
    {
        PContainerNode* tree;
        PContainerNode& kept;
        ~Keep()
        {
            if (tree && !kept->dataNodes.empty()) tree->AddNode(kept);
        }
    } keep{tree, kept};
    try {
        Seek(position);
        quint64 left = ReadLong();
        // Set before any block is looked at, so the layer section can be found even when the walk
        // stops early. The stored length leaves out its own four bytes, hence the + 4.
        m_layerAndMaskPosition = position + 4 + left;
        if (left == 0) return false;
        while (left != 0) {
            const qint64 recordStart = Position();
            if (ReadLong() != Signature8BIM) return true;
            const quint16 id = ReadWord();
            const quint8 nameLength = GetChar();
            // The name field (length byte and name) has an even length.
            const quint32 nameBytes = nameLength + ((nameLength & 1) ? 0 : 1);
            // A name of 3 characters gives 3 bytes and one of 4 gives 5, so with the length byte
            // the field takes 4 or 6. An empty name still has one pad byte.
            if (!Skip(nameBytes)) return false;
            // The stored size leaves out the pad byte, so 5 is rounded up to 6 here. From now on
            // size counts the pad, and a size other than 0 is at least 2.
            const quint32 size = (ReadLong() + 1) & ~1u;
            const quint64 blockEnd = quint64(Position()) + size;
            // A block that claims more than its section or the file holds ends
            // the walk before anything is sized from it.
            if (quint64(11) + nameBytes + size > left || blockEnd > quint64(Size())) return false;
            // A kept record is read whole, header included; then the position goes back to the
            // payload, so that the switch below can still handle the same block.
            if (tree && !UsedResource(id)) {
                const qint64 dataStart = Position();
                Seek(quint64(recordStart));
                const QByteArray record = Read(qint64(blockEnd) - recordStart);
                if (record.size() != qint64(blockEnd) - recordStart) return false;
                // The web address this program writes of its own is no other writer's data.
                QByteArray data = record.right(int(size));
                // Takes off the pad byte that WriteBlock adds after data of odd length, so the
                // comparison works for an address of either parity.
                if (data.endsWith('\0')) data.chop(1);
                const bool ownAddress = id == URL && data == QorvaSoftware;
                if (!ownAddress) TagsFileStruct::AddPhotoshopResource(kept, seen, id, record);
                Seek(quint64(dataStart));
            }
            if (size != 0) {
                // Without a tree the outer switch gets 0, matches none of its cases and falls
                // through to the inner one, which only fills members. A handler that dereferences
                // the tree therefore belongs in the outer switch.
                switch (tree ? id : 0) {
                case ResolutionInfo:
                    ReadResolutionInfo();
                    break;
                case LayerState:
                    m_targetLayer = qint16(ReadWord());
                    break;
                case LayerGroups:
                    // The words are read and dropped: UsedResource does not list this id, so the
                    // raw record has already been kept above.
                    for (quint32 i = 0; i < size / 2; ++i)
                        ReadWord();
                    break;
                case IPTC:
                    ReadIPTC(size, *tree);
                    break;
                case GuideLines:
                    ReadGuideLines(*tree, size);
                    break;
                case EXIFData1:
                case EXIFData3:
                    ReadEXIF(size, *tree);
                    break;
                case XMPData:
                    ReadXMP(size, *tree);
                    break;
                case LayerSelectionIds:
                    ReadActiveLayers(size);
                    break;
                default:
                    switch (id) {
                    case Thumbnail:
                        ReadThumbnailInfo(size);
                        break;
                    case ICCProfile:
                        m_iccData = Read(size);
                        if (m_iccData.size() != qint64(size)) return false;
                        break;
                    case IndexedColorCount:
                        m_indexedColorCount = qint16(ReadWord());
                        break;
                    case TransparencyIndex:
                        m_transparencyIndex = qint16(ReadWord());
                        break;
                    case AlphaIdentifiers:
                        ReadAlphaIdentifiers(size);
                        break;
                    case AlphaNames:
                    case UnicodeAlphaNames:
                        // Only the presence of names is noted; the names themselves are skipped.
                        m_extraChannelNames = true;
                        if (!Skip(size)) return false;
                        break;
                    default:
                        if (!Skip(size)) return false;
                        break;
                    }
                }
            }
            // Goes to the block's end whatever the handler consumed, so a handler may leave bytes
            // unread.
            Seek(blockEnd);
            // 11 is the signature's 4 bytes, the id's 2, the name length's 1 and the size's 4. The
            // fit test above keeps this unsigned subtraction from wrapping below zero.
            left -= 11 + nameBytes + size;
        }
        return true;
    } catch (...) {
        return false;
    }
}

void PsdFileStruct::ReadResolutionInfo()
{
    // The payload is eight words: whole part, fraction, unit and one ignored word for x, then the
    // same four for y.
    const quint16 xWhole = ReadWord();
    const quint16 xFraction = ReadWord();
    const quint16 xUnit = ReadWord();
    ReadWord();
    const quint16 yWhole = ReadWord();
    const quint16 yFraction = ReadWord();
    const quint16 yUnit = ReadWord();
    ReadWord();
    m_xResolution = xWhole + xFraction / 65536.0;
    m_yResolution = yWhole + yFraction / 65536.0;
    // Unit 1 in the block becomes 2 here, for per inch, and any other becomes 3, for per
    // centimetre. WriteResolutionInfo maps them back.
    m_resolutionUnit = xUnit == 1 ? 2 : 3;
    // One unit serves both axes, so y is brought to the unit of x: 300 per inch beside an x per
    // centimetre becomes 300 / 2.54, about 118.11.
    if (yUnit != xUnit) {
        // Per inch to per centimetre and the other way round.
        if (yUnit == 1)
            m_yResolution /= 2.54;
        else
            m_yResolution *= 2.54;
    }
}

void PsdFileStruct::ReadIPTC(quint32 size, PContainerNode tree)
{
    // The payload is parsed from a buffer of its own, so offsets count from 0 and the parser
    // cannot run on into the rest of the file.
    QByteArray data = Read(size);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&buffer, 0x4D4D);
    tags.ParseIPTC(tree, 0, unsigned(data.size()));
}

void PsdFileStruct::ReadXMP(quint32 size, PContainerNode tree)
{
    QByteArray packet = Read(size);
    // The block's pad byte is no part of the packet.
    while (packet.endsWith('\0'))
        packet.chop(1);
    // A payload of nothing but zeros leaves no packet, and then no XMP container is made for it.
    if (packet.isEmpty()) return;
    PContainerNode xmp = tree.GetSubContainer("XMP");
    if (!xmp) {
        xmp = PContainerNode(QByteArray("XMP"));
        tree.AddNode(xmp);
    }
    xmp.AddNode(PDataNode("XMP", packet));
}

qint64 PsdFileStruct::WriteXMP(const shared_ptr<MetaData>& metadata)
{
    if (!metadata || !metadata->IsExistSection("/XMP")) return 0;
    // The resource holds the whole packet: a note of an extension names
    // one that was not read (or was joined in), as the JPEG, PNG and TIFF
    // savers leave it out.
    const QByteArray packet =
        WithoutExtendedXmpNote(metadata->GetSection("/XMP")->GetValue("XMP").toByteArray());
    return packet.isEmpty() ? 0 : WriteBlock(XMPData, packet);
}

void PsdFileStruct::ReadGuideLines(PContainerNode tree, quint32 size)
{
    // 16 bytes stand before the first guide: 4 and 8 that are passed over, then the 4 of the
    // count.
    if (size < 16) {
        Skip(size);
        return;
    }
    ReadLong();
    Skip(8);
    const quint32 count = ReadLong();
    QString horizontal;
    QString vertical;
    quint32 left = size - 16;
    // Each guide takes 5 bytes, a 32-bit position and a direction byte. The loop also stops when
    // fewer than 5 are left, so too large a count cannot read past the block: a size of 28 leaves
    // 12 bytes, which are two guides and 2 bytes to skip.
    for (quint32 read = 0; left > 4 && read < count; ++read, left -= 5) {
        const qint32 position = qint32(ReadLong());
        const quint8 direction = GetChar();
        // Positions are stored in 1/32 pixel: 3200 * 0.03125 = 100.
        const float pixels = float(position) * 0.03125f;
        (direction ? horizontal : vertical) += QString("%1;").arg(double(pixels));
    }
    Skip(left);
    if (horizontal.isEmpty() && vertical.isEmpty()) return;
    PContainerNode qorva = tree.GetSubContainer("QORVA");
    if (!qorva) {
        qorva = PContainerNode("QORVA");
        tree.AddNode(qorva);
    }
    if (!horizontal.isEmpty()) qorva.AddNode(PDataNode("GuidelinesHorz", horizontal));
    if (!vertical.isEmpty()) qorva.AddNode(PDataNode("GuidelinesVert", vertical));
}

void PsdFileStruct::ReadThumbnailInfo(quint32 size)
{
    // A block too short for its own header holds no thumbnail.
    if (size < ThumbnailHeaderSize) {
        Skip(size);
        return;
    }
    m_thumbnailHeader.format = ReadLong();
    m_thumbnailHeader.width = ReadLong();
    m_thumbnailHeader.height = ReadLong();
    m_thumbnailHeader.widthBytes = ReadLong();
    m_thumbnailHeader.totalSize = ReadLong();
    m_thumbnailHeader.compressedSize = ReadLong();
    m_thumbnailHeader.bitsPerPixel = ReadWord();
    m_thumbnailHeader.planes = ReadWord();
    // A size of exactly 28 leaves this empty, and WriteThumbnail then writes no block.
    m_thumbnailData = Read(size - ThumbnailHeaderSize);
}

void PsdFileStruct::ReadAlphaIdentifiers(quint32 size)
{
    // The division drops a trailing partial entry, which the seek at the end of the walk's step
    // passes over.
    for (quint32 i = 0; i < size / 4; ++i)
        m_alphaIdentifiers.insert(ReadLong());
}

void PsdFileStruct::ReadEXIF(quint32 size, PContainerNode tree)
{
    QByteArray data = Read(size);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&buffer, 0x4D4D);
    tags.ReadMetaData(tree);
}

void PsdFileStruct::ReadActiveLayers(quint32 size)
{
    const quint16 count = ReadWord();
    // The walk calls this with an even size other than 0, so size - 2 cannot wrap. The smaller of
    // the stored count and what fits limits the loop: a size of 10 with a count of 5 reads 2 ids.
    const quint32 fits = (size - 2) / 4;
    // ReadLayerStruct takes the layers' ids from the file only when this set holds something, so
    // the resources have to be read before the layers.
    for (quint32 i = 0; i < std::min<quint32>(count, fits); ++i)
        m_activeLayers.insert(ReadLong());
}

void PsdFileStruct::WriteImageResources(const shared_ptr<MetaData>& metadata, const PContainerNode& exif,
                                        bool layers)
{
    const qint64 start = Position();
    WriteLong(0);
    // Each helper returns the bytes it put out, header and pad included, or 0 when it had nothing
    // to write. The sum becomes the section length, so a wrong return would misplace everything
    // after the section.
    qint64 length = WriteResolutionInfo();
    if (layers) length += WriteLayerState();
    length += WriteIPTC(metadata);
    length += WriteIptcDigest(metadata);
    length += WriteGuideLines(metadata);
    length += WriteURL();
    length += WriteThumbnail();
    length += WriteProfile();
    length += WriteAlphaIdentifiers();
    length += WriteEXIF(exif);
    // Kept with the EXIF block: both stand or fall with the metadata choice.
    if (exif) length += WriteXMP(metadata);
    if (layers) length += WriteActiveLayers();
    // Goes back to fill in the length, which leaves out its own four bytes, and then leaves the
    // position just behind the section.
    Seek(quint64(start));
    WriteLong(quint32(length));
    Seek(quint64(start + 4 + length));
}

qint64 PsdFileStruct::WriteBlockHeader(quint16 id, quint32 size)
{
    WriteLong(Signature8BIM);
    WriteWord(id);
    WriteWord(0); // empty name and its pad byte
    WriteLong(size);
    // Signature 4, id 2, empty name 2 and size 4.
    return 12;
}

qint64 PsdFileStruct::WriteBlock(quint16 id, const QByteArray& data)
{
    // The header gets the size without the pad: 5 bytes of data go out as 12 + 5 + 1 = 18, and the
    // walk counts the same block as 11 + 1 + 6 = 18.
    qint64 written = WriteBlockHeader(id, quint32(data.size()));
    written += WriteBuffer(reinterpret_cast<const quint8*>(data.constData()), data.size());
    if (data.size() & 1) written += PutChar(0);
    return written;
}

qint64 PsdFileStruct::WriteResolutionInfo()
{
    const quint16 unit = m_resolutionUnit == 2 ? 1 : 2;
    qint64 written = WriteBlockHeader(ResolutionInfo, 16);
    writeFixed(*this, m_xResolution);
    WriteWord(unit);
    WriteWord(3);
    writeFixed(*this, m_yResolution);
    WriteWord(unit);
    WriteWord(3);
    // Two axes of four words each make up the 16 bytes announced in the header.
    return written + 16;
}

qint64 PsdFileStruct::WriteLayerState()
{
    return WriteBlockHeader(LayerState, 2) + WriteWord(quint16(m_targetLayer));
}

qint64 PsdFileStruct::WriteIPTC(const shared_ptr<MetaData>& metadata)
{
    if (!metadata) return 0;
    QByteArray data;
    {
        // The scope destroys tags and the buffer before data is looked at.
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        TagsFileStruct tags(&buffer, 0x4D4D);
        tags.WriteIPTC(metadata);
    }
    return data.isEmpty() ? 0 : WriteBlock(IPTC, data);
}

qint64 PsdFileStruct::WriteIptcDigest(const shared_ptr<MetaData>& metadata)
{
    if (!metadata) return 0;
    QByteArray data;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        TagsFileStruct tags(&buffer, 0x4D4D);
        // Serialised again by the same call as in WriteIPTC, so that the digest is made from the
        // bytes that block holds. Without IPTC data there is no digest either.
        tags.WriteIPTC(metadata);
    }
    if (data.isEmpty()) return 0;
    const QByteArray digest = TagsFileStruct::IptcDigestResource(data);
    // Written as it comes, with neither header nor pad added, so the helper has to deliver a
    // complete resource record.
    return WriteBuffer(reinterpret_cast<const quint8*>(digest.constData()), digest.size());
}

qint64 PsdFileStruct::WriteGuideLines(const shared_ptr<MetaData>& metadata)
{
    // As with the digest, the record has to bring its own header and pad.
    const QByteArray record = TagsFileStruct::GuidesResource(metadata);
    return WriteBuffer(reinterpret_cast<const quint8*>(record.constData()), record.size());
}

qint64 PsdFileStruct::WriteURL()
{
    // Written whatever the metadata holds. WalkImageResources recognises the value and does not
    // keep it as foreign data.
    return WriteBlock(URL, QByteArray(QorvaSoftware));
}

qint64 PsdFileStruct::WriteThumbnail()
{
    if (m_thumbnailData.isEmpty()) return 0;
    const quint32 size = ThumbnailHeaderSize + quint32(m_thumbnailData.size());
    qint64 written = WriteBlockHeader(Thumbnail, size);
    written += WriteLong(m_thumbnailHeader.format);
    written += WriteLong(m_thumbnailHeader.width);
    written += WriteLong(m_thumbnailHeader.height);
    written += WriteLong(m_thumbnailHeader.widthBytes);
    written += WriteLong(m_thumbnailHeader.totalSize);
    written += WriteLong(m_thumbnailHeader.compressedSize);
    written += WriteWord(m_thumbnailHeader.bitsPerPixel);
    written += WriteWord(m_thumbnailHeader.planes);
    written +=
        WriteBuffer(reinterpret_cast<const quint8*>(m_thumbnailData.constData()), m_thumbnailData.size());
    // The 28 header bytes are even, so the pad is needed just when the thumbnail data has an odd
    // length.
    if (size & 1) written += PutChar(0);
    return written;
}

qint64 PsdFileStruct::WriteProfile()
{
    return m_iccData.isEmpty() ? 0 : WriteBlock(ICCProfile, m_iccData);
}

qint64 PsdFileStruct::WriteAlphaIdentifiers()
{
    if (m_alphaIdentifiers.empty()) return 0;
    // Entries of 4 bytes keep the size even, so no pad byte follows.
    qint64 written = WriteBlockHeader(AlphaIdentifiers, quint32(4 * m_alphaIdentifiers.size()));
    for (quint32 id : m_alphaIdentifiers)
        written += WriteLong(id);
    return written;
}

qint64 PsdFileStruct::WriteEXIF(const PContainerNode& exif)
{
    const QByteArray data = TagsFileStruct::SaveTiffBlock(exif);
    if (data.isEmpty()) return 0;
    // Goes out under EXIFData1 even when the data was read from an EXIFData3 block.
    return WriteBlock(EXIFData1, data);
}

qint64 PsdFileStruct::WriteActiveLayers()
{
    if (m_activeLayers.empty()) return 0;
    // A count word and 4 bytes for each id: three layers give 2 + 12 = 14, which is even and needs
    // no pad.
    qint64 written = WriteBlockHeader(LayerSelectionIds, quint32(2 + 4 * m_activeLayers.size()));
    written += WriteWord(quint16(m_activeLayers.size()));
    for (quint32 id : m_activeLayers)
        written += WriteLong(id);
    return written;
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
