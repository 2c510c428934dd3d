// The writing half of the JPEG stream object: the guarded compressor calls
// and the Exif, IPTC and ICC markers.
#include "formats/jpeg/JpegFileStruct.h"

#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "formats/jpeg/DuckySegment.h"
#include "formats/jpeg/ExtendedXmp.h"
#include "formats/jpeg/JpegSourceMgr.h"
#include "formats/stream/FileFormatError.h"
#include "formats/tags/TAG.h"
#include "formats/tags/TagsFileStruct.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"

#include <QBuffer>
#include <QStringList>

#include <algorithm>
#include <vector>

#define JPEG_GUARDED(call)                                                                                   \
    do {                                                                                                     \
        if (setjmp(errorJump)) throwError();                                                                 \
        call;                                                                                                \
    } while (0)

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

// The profile bytes one APP2 chunk carries: a marker payload holds at most
// 65,533 bytes, 14 of them the chunk header.
constexpr unsigned kIccChunkBytes = 65519;
// The largest Exif payload written; a longer block loses its largest values.
constexpr int kMaxExifPayload = 65530;
// The order of the Exif blocks written, that of TagsFileStruct::SaveTiffBlock.
constexpr quint16 kExifByteOrder = 0x4D4D;
// What one marker segment holds after its length field.
constexpr int kMaxSegmentPayload = 65533;
// The identifier of the image-resource segments, with its terminating zero.
constexpr char kPhotoshopIdentifier[] = "Photoshop 3.0";
// The signatures of the XMP segments, each with its terminating zero.
constexpr char kXmpStandardSignature[] = "http://ns.adobe.com/xap/1.0/";
constexpr char kXmpExtensionSignature[] = "http://ns.adobe.com/xmp/extension/";

} // namespace

void JpegFileStruct::SetDefaults()
{
    JPEG_GUARDED(jpeg_set_defaults(compressInfo));
}

void JpegFileStruct::WritePreview(const DataStorage::PixelPlane& rgb)
{
    using namespace DataStorage;
    const int W = rgb.width();
    const int H = rgb.height();
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8);
    jpeg_compress_struct* info = compressInfo;
    info->image_width = JDIMENSION(W);
    info->image_height = JDIMENSION(H);
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    SetDefaults();
    info->write_Adobe_marker = TRUE;
    info->write_JFIF_header = TRUE;
    info->density_unit = 1;
    info->X_density = 72;
    info->Y_density = 72;
    info->optimize_coding = TRUE;
    SetQuality(100);
    StartCompress(TRUE);
    std::vector<unsigned char> row(size_t(W) * 3 + 1, 0);
    for (int y = 0; y < H; ++y) {
        getData(rgb, RectT<int>(0, y, W, y + 1), row.data(), unsigned(W * 3), format);
        unsigned char* rows[] = {row.data()};
        WriteScanlines(rows, 1);
    }
    FinishCompress();
}

void JpegFileStruct::SetQuality(int quality)
{
    JPEG_GUARDED(jpeg_set_quality(compressInfo, quality, TRUE));
    compressInfo->comp_info[0].h_samp_factor = 1;
    compressInfo->comp_info[0].v_samp_factor = 1;
}

void JpegFileStruct::StartCompress(int writeAllTables)
{
    JPEG_GUARDED(jpeg_start_compress(compressInfo, writeAllTables));
}

unsigned JpegFileStruct::WriteScanlines(unsigned char** rows, unsigned count)
{
    JDIMENSION result = 0;
    JPEG_GUARDED(result = jpeg_write_scanlines(compressInfo, rows, count));
    return result;
}

void JpegFileStruct::FinishCompress()
{
    JPEG_GUARDED(jpeg_finish_compress(compressInfo));
}

void JpegFileStruct::WriteMarker(int marker, const unsigned char* data, unsigned length)
{
    JPEG_GUARDED(jpeg_write_marker(compressInfo, marker, data, length));
}

void JpegFileStruct::WriteProfile(const unsigned char* data, unsigned length)
{
    if (length == 0) return;
    const unsigned chunks = (length + kIccChunkBytes - 1) / kIccChunkBytes;
    // The sequence number and the count are single bytes.
    if (chunks > 255)
        throw FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Profile is too large!"));
    if (setjmp(errorJump)) throwError();
    unsigned sequence = 1;
    for (unsigned done = 0; done < length; done += kIccChunkBytes, ++sequence) {
        const unsigned k = std::min(kIccChunkBytes, length - done);
        jpeg_write_m_header(compressInfo, JPEG_APP0 + 2, k + 14);
        for (const char* c = "ICC_PROFILE"; *c; ++c)
            jpeg_write_m_byte(compressInfo, *c);
        jpeg_write_m_byte(compressInfo, 0);
        jpeg_write_m_byte(compressInfo, int(sequence));
        jpeg_write_m_byte(compressInfo, int(chunks));
        for (unsigned i = 0; i < k; ++i)
            jpeg_write_m_byte(compressInfo, data[done + i]);
    }
}

QByteArray JpegFileStruct::ExifPayload(const PContainerNode& ifd0)
{
    const QByteArray tiff = TagsFileStruct::SaveTiffBlock(ifd0);
    if (tiff.isEmpty()) return QByteArray();
    return QByteArray("Exif\0\0", 6) + tiff;
}

bool JpegFileStruct::ExifFits(const QByteArray& payload)
{
    return payload.size() <= kMaxExifPayload;
}

namespace {

// A value of the Exif tree and the bytes it takes in the block: its entry
// and the data it points to.
struct ExifValue
{
    PContainerNode directory;
    QByteArray name;
    int bytes = 0;
};

// The values of the directory and of those below it that the directory
// writer writes, as it writes them: a GPS directory takes only its own tags.
void CollectExifValues(const PContainerNode& directory, bool gps, std::vector<ExifValue>& values)
{
    for (const PDataNode& node : directory->dataNodes) {
        PDataNode tag;
        const bool written = gps ? TagsFileStruct::ValueToTag(node, tag, GpsTagTable, GpsTagRows)
                                 : TagsFileStruct::ValueToDirectoryTag(node, tag, kExifByteOrder);
        if (!written) continue;
        QByteArray entry;
        QByteArray data;
        QBuffer entryBuffer(&entry);
        QBuffer dataBuffer(&data);
        entryBuffer.open(QIODevice::ReadWrite);
        dataBuffer.open(QIODevice::ReadWrite);
        TagsFileStruct entries(&entryBuffer, kExifByteOrder);
        TagsFileStruct bytes(&dataBuffer, kExifByteOrder);
        TagsFileStruct::WriteTag(tag, entries, bytes);
        values.push_back(ExifValue{directory, node->name, entry.size() + data.size()});
    }
    for (const PContainerNode& child : directory->containers)
        CollectExifValues(child, child->name == "GPS", values);
}

} // namespace

QByteArrayList JpegFileStruct::FitExif(const PContainerNode& ifd0, QByteArray& payload)
{
    payload = ExifPayload(ifd0);
    QByteArrayList left;
    if (ExifFits(payload)) return left;
    // The largest values go first, so that the fewest are lost: a long
    // description, comment or maker note is mostly what makes a block too
    // long, and the camera, the dates and the exposure stay.
    std::vector<ExifValue> values;
    CollectExifValues(ifd0, /*gps=*/false, values);
    std::stable_sort(values.begin(), values.end(),
                     [](const ExifValue& a, const ExifValue& b) { return a.bytes > b.bytes; });
    qint64 size = payload.size();
    for (const ExifValue& value : values) {
        if (!value.directory->dataNodes.remove(value.name)) continue;
        left << value.name;
        // The word alignment of the data makes the sum an estimate: the
        // block is measured again once it should fit.
        size -= value.bytes;
        if (size > kMaxExifPayload) continue;
        payload = ExifPayload(ifd0);
        if (ExifFits(payload)) return left;
        size = payload.size();
    }
    payload.clear();
    return left;
}

void JpegFileStruct::WriteExif(const PContainerNode& ifd0)
{
    QByteArray payload;
    FitExif(ifd0, payload);
    if (payload.isEmpty()) return;
    WriteMarker(JPEG_APP0 + 1, reinterpret_cast<const unsigned char*>(payload.constData()),
                unsigned(payload.size()));
}

void JpegFileStruct::WriteIPTC(const shared_ptr<MetaData>& metadata)
{
    QByteArray iptc;
    QBuffer iptcBuffer(&iptc);
    iptcBuffer.open(QIODevice::ReadWrite);
    TagsFileStruct tags(&iptcBuffer, 0x4D4D);
    tags.WriteIPTC(metadata);
    // The source's other resources go first, where editors put them.
    const QByteArray kept = TagsFileStruct::PhotoshopResources(metadata);
    if (iptc.isEmpty() && kept.isEmpty()) return;
    QByteArray payload;
    QBuffer payloadBuffer(&payload);
    payloadBuffer.open(QIODevice::ReadWrite);
    BaseReadWrite out(&payloadBuffer, 0x4D4D);
    if (!kept.isEmpty()) out.WriteBuffer(reinterpret_cast<const quint8*>(kept.constData()), kept.size());
    if (!iptc.isEmpty()) {
        out.WriteBuffer(reinterpret_cast<const quint8*>("8BIM"), 4);
        out.WriteWord(0x0404);
        out.WriteWord(0);
        out.WriteLong(quint32(iptc.size()));
        out.WriteBuffer(reinterpret_cast<const quint8*>(iptc.constData()), iptc.size());
        if (iptc.size() % 2) out.PutChar(0);
        const QByteArray digest = TagsFileStruct::IptcDigestResource(iptc);
        out.WriteBuffer(reinterpret_cast<const quint8*>(digest.constData()), digest.size());
    }
    WritePhotoshopSegments(payload);
}

void JpegFileStruct::WritePhotoshopSegments(const QByteArray& resources)
{
    // A block longer than one segment goes on in the segments that follow,
    // each with the identifier again; readers join them before they read the
    // resources, so a cut may fall anywhere in a resource.
    const QByteArray identifier(kPhotoshopIdentifier, sizeof kPhotoshopIdentifier);
    const int chunk = kMaxSegmentPayload - identifier.size();
    for (int offset = 0; offset < resources.size(); offset += chunk) {
        const QByteArray segment = identifier + resources.mid(offset, chunk);
        WriteMarker(JPEG_APP0 + 13, reinterpret_cast<const unsigned char*>(segment.constData()),
                    unsigned(segment.size()));
    }
}

namespace {

QByteArray XmpPacket(const shared_ptr<MetaData>& metadata)
{
    if (!metadata || !metadata->IsExistSection("/XMP")) return QByteArray();
    return metadata->GetSection("/XMP")->GetValue("XMP").toByteArray();
}

// The segments of a packet: one standard segment, and for a packet too long
// for it the extension segments. A packet that cannot be split gives its
// standard part alone, and whole becomes false; nothing where it has none.
std::vector<QByteArray> XmpSegments(const QByteArray& packet, bool* whole = nullptr)
{
    if (whole) *whole = true;
    std::vector<QByteArray> segments;
    if (packet.isEmpty()) return segments;
    const QByteArray standardHeader(kXmpStandardSignature, sizeof kXmpStandardSignature);
    // A note of an extension that was not read names properties this save
    // has not got: it goes, as a note of an earlier split does.
    const QByteArray standard = WithoutExtendedXmpNote(packet);
    if (standardHeader.size() + standard.size() <= kMaxExifPayload) {
        segments.push_back(standardHeader + standard);
        return segments;
    }
    SplitXmpPacket split;
    if (!SplitXmp(packet, kMaxExifPayload - standardHeader.size(), split)) {
        // Neither one segment nor an extension takes it: the properties
        // that fit beside the frame stay, and the rest is named as lost.
        if (whole) *whole = false;
        const QByteArray part = StandardXmpPart(packet, kMaxExifPayload - standardHeader.size());
        if (!part.isEmpty()) segments.push_back(standardHeader + part);
        return segments;
    }
    segments.push_back(standardHeader + split.standard);
    const QByteArray extensionHeader =
        QByteArray(kXmpExtensionSignature, sizeof kXmpExtensionSignature) + split.guid;
    const int chunk = kMaxSegmentPayload - extensionHeader.size() - 8;
    const quint32 full = quint32(split.extended.size());
    for (int offset = 0; offset < split.extended.size(); offset += chunk) {
        QByteArray segment = extensionHeader;
        for (quint32 value : {full, quint32(offset)})
            for (int shift = 24; shift >= 0; shift -= 8)
                segment.append(char((value >> shift) & 0xFF));
        segments.push_back(segment + split.extended.mid(offset, chunk));
    }
    return segments;
}

} // namespace

bool JpegFileStruct::XmpFits(const shared_ptr<MetaData>& metadata)
{
    bool whole = true;
    XmpSegments(XmpPacket(metadata), &whole);
    return whole;
}

bool JpegFileStruct::XmpLacksItsExtension(const shared_ptr<MetaData>& metadata)
{
    // The reader takes the note out of a packet whose extension it joined.
    return !ExtendedXmpGuid(XmpPacket(metadata)).isEmpty();
}

void JpegFileStruct::WriteXMP(const shared_ptr<MetaData>& metadata)
{
    for (const QByteArray& segment : XmpSegments(XmpPacket(metadata)))
        WriteMarker(JPEG_APP0 + 1, reinterpret_cast<const unsigned char*>(segment.constData()),
                    unsigned(segment.size()));
}

namespace {

// The bytes of a comment segment: the text in UTF-8, as the reader and
// other readers take them; empty where that is longer than a segment holds.
QByteArray CommentBytes(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return bytes.size() > kMaxSegmentPayload ? QByteArray() : bytes;
}

// The text of a comment segment for a value of "/TEXT": a keyed text of
// another format (a PNG's "date:create", say) keeps its keyword before it,
// which says what the value is; a comment, keyed by its number or as
// "Comment", stands as it is.
QString CommentWritten(const QByteArray& key, const QString& text)
{
    // A PNG text's key adds its language, translated keyword and number
    // after tabs: the language and the translated keyword say what the text
    // is as much as the keyword does, and go with it in brackets
    // ("Title (de, Titel): Hafen").
    const QList<QByteArray> parts = key.split('\t');
    const QByteArray& keyword = parts.first();
    const bool number =
        std::all_of(keyword.begin(), keyword.end(), [](char c) { return c >= '0' && c <= '9'; });
    QStringList about;
    if (!parts.value(1).isEmpty()) about << QString::fromLatin1(parts.value(1));
    if (!parts.value(2).isEmpty()) about << QString::fromUtf8(parts.value(2));
    const QString aboutText =
        about.isEmpty() ? QString() : QStringLiteral(" (") + about.join(QStringLiteral(", ")) + ')';
    if (keyword.isEmpty() || number) return text;
    if (keyword.compare("Comment", Qt::CaseInsensitive) == 0)
        return aboutText.isEmpty() ? text
                                   : QString::fromLatin1(keyword) + aboutText + QStringLiteral(": ") + text;
    return QString::fromLatin1(keyword) + aboutText + QStringLiteral(": ") + text;
}

} // namespace

bool JpegFileStruct::CommentsLeftOut(const shared_ptr<MetaData>& metadata)
{
    if (!metadata || !metadata->IsExistSection("/TEXT")) return false;
    const MetaDataSection::Ptr& comments = metadata->GetSection("/TEXT");
    if (!comments) return false;
    for (const MetaDataSection::Entry& entry : comments->values()) {
        const QString text = entry.value.toString();
        if (!text.isEmpty() && CommentBytes(CommentWritten(entry.key, text)).isEmpty()) return true;
    }
    return false;
}

void JpegFileStruct::WriteDucky(const shared_ptr<MetaData>& metadata)
{
    const QByteArray records = DuckyRecordsToWrite(DuckyRecords(metadata));
    // One segment holds what one segment held.
    if (records.isEmpty() || records.size() > 65533 - 5) return;
    const QByteArray segment = kDuckyIdentifier + records;
    WriteMarker(JPEG_APP0 + 12, reinterpret_cast<const unsigned char*>(segment.constData()),
                unsigned(segment.size()));
}

void JpegFileStruct::WriteComments(const shared_ptr<MetaData>& metadata)
{
    if (!metadata || !metadata->IsExistSection("/TEXT")) return;
    const MetaDataSection::Ptr& comments = metadata->GetSection("/TEXT");
    if (!comments) return;
    for (const MetaDataSection::Entry& entry : comments->values()) {
        const QString text = entry.value.toString();
        if (text.isEmpty()) continue;
        const QByteArray bytes = CommentBytes(CommentWritten(entry.key, text));
        if (bytes.isEmpty()) continue;
        WriteMarker(JPEG_COM, reinterpret_cast<const unsigned char*>(bytes.constData()),
                    unsigned(bytes.size()));
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
