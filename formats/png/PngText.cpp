// The metadata chunks of a PNG file: the eXIf block, the XMP packet of its
// iTXt chunk and the other text chunks (tEXt, zTXt, iTXt), read and written.
#include "formats/png/PngCrc.h"
#include "formats/png/PngFileStruct.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

const char kXmpKeyword[] = "XML:com.adobe.xmp";

// Metadata text is small beside the image: a compressed chunk that would
// inflate past this is taken for damage (or a bomb) and left out. The texts
// of one file share a budget of the same size, as its pixels share theirs:
// any number of chunks would otherwise each take as much.
constexpr qint64 kMaxInflatedText = 16 << 20;
constexpr qint64 kMaxTextPerFile = 16 << 20;
// And the inflating done for them, texts left out included: chunks that each
// inflate to just past what is left would otherwise cost that much each.
constexpr qint64 kMaxInflatingPerFile = 2 * kMaxTextPerFile;

// The keyword prefix of the text chunks in which other programs keep the
// EXIF, IPTC, XMP and image-resource blocks of a PNG, as hex dumps.
const char kRawProfile[] = "Raw profile type ";

enum class Inflated
{
    Whole,
    Damaged,
    TooLong,
};

// The inflated text, at most `limit` bytes of it.
Inflated InflateText(const QByteArray& compressed, QByteArray& out, qint64 limit)
{
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit(&stream) != Z_OK) return Inflated::Damaged;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    char piece[4096];
    int result = Z_OK;
    out.clear();
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        result = inflate(&stream, Z_NO_FLUSH);
        const int produced = int(sizeof piece - stream.avail_out);
        if (out.size() + produced > limit) result = Z_MEM_ERROR;
        if (result == Z_OK || result == Z_STREAM_END) out.append(piece, produced);
        // Input used up without the end of the stream: a truncated chunk.
        if (result == Z_OK && stream.avail_in == 0 && produced == 0) result = Z_DATA_ERROR;
    }
    inflateEnd(&stream);
    if (result == Z_STREAM_END) return Inflated::Whole;
    return result == Z_MEM_ERROR ? Inflated::TooLong : Inflated::Damaged;
}

// The text up to the next zero byte from `at`, which moves past the zero;
// false when there is none.
bool TakeField(const QByteArray& data, int& at, QByteArray& field)
{
    const int end = data.indexOf('\0', at);
    if (end < 0) return false;
    field = data.mid(at, end - at);
    at = end + 1;
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The block of a raw-profile text: a line with the profile's name, a line
// with its length in bytes, then that many bytes as hex digits over any
// number of lines. False for text of another form or with fewer digits
// than its length says.
bool RawProfileBytes(const QByteArray& text, QByteArray& block)
{
    int at = 0;
    auto skipSpace = [&] {
        while (at < text.size() &&
               (text[at] == '\n' || text[at] == '\r' || text[at] == ' ' || text[at] == '\t'))
            ++at;
    };
    skipSpace();
    while (at < text.size() && text[at] != '\n')
        ++at;
    skipSpace();
    qint64 length = 0;
    const int digits = at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        length = length * 10 + (text[at] - '0');
        if (length > text.size()) return false;
    }
    if (at == digits || length == 0 || length > (text.size() - at) / 2) return false;
    block.clear();
    block.reserve(int(length));
    int high = -1;
    for (; at < text.size() && block.size() < length; ++at) {
        const int digit = HexDigit(text[at]);
        if (digit < 0) {
            if (text[at] == '\n' || text[at] == '\r' || text[at] == ' ' || text[at] == '\t') continue;
            return false;
        }
        if (high < 0) {
            high = digit;
        } else {
            block.append(char(high << 4 | digit));
            high = -1;
        }
    }
    return block.size() == length;
}

} // namespace

QByteArray WithoutExifHeader(const QByteArray& block)
{
    static const QByteArray header("Exif\0\0", 6);
    return block.startsWith(header) ? block.mid(header.size()) : block;
}

bool PngFileStruct::ReadChunkAt(unsigned long long position, QByteArray& data)
{
    if (!Seek(qint64(position))) return false;
    const quint32 length = ReadLong();
    const quint32 type = ReadLong();
    // The length is checked against the file before anything is allocated.
    if (qint64(position) + 12 + qint64(length) > Size()) return false;
    data.resize(int(length));
    if (length && ReadBuffer(reinterpret_cast<quint8*>(data.data()), qint64(length)) != qint64(length))
        return false;
    const quint32 crc =
        Crc32UpdateBytes(Crc32UpdateLong(0, type), reinterpret_cast<const quint8*>(data.constData()), length);
    return ReadLong() == crc;
}

QByteArray PngFileStruct::ReadeXIf()
{
    const auto it = chunks.find(ChunkeXIf);
    QByteArray data;
    if (it == chunks.end() || !ReadChunkAt(it->second, data)) return QByteArray();
    // Some writers put the header of a JPEG's EXIF segment before the
    // structure, as other readers allow.
    return WithoutExifHeader(data);
}

QByteArray PngFileStruct::ExifBlock()
{
    if (chunks.count(ChunkeXIf)) return ReadeXIf();
    ReadTexts();
    return WithoutExifHeader(rawExif);
}

void PngFileStruct::ReadTexts()
{
    if (textsRead) return;
    textsRead = true;
    texts.clear();
    textsLeftOut.clear();
    xmpLeftOut = false;
    xmpPacket.clear();
    rawExif.clear();
    rawIptc.clear();
    rawPhotoshop.clear();
    qint64 budget = kMaxTextPerFile;
    qint64 inflating = kMaxInflatingPerFile;
    // Inflates a compressed text within both budgets.
    auto inflateWithin = [&](const QByteArray& compressed, QByteArray& out) {
        const Inflated result = InflateText(compressed, out, std::min({kMaxInflatedText, budget, inflating}));
        inflating -= std::min(inflating, qint64(out.size()));
        return result;
    };
    // Chunks in file order, as the table keeps them per type.
    std::multimap<unsigned long long, quint32> ordered;
    for (quint32 type : {ChunktEXt, ChunkzTXt, ChunkiTXt}) {
        const auto range = chunks.equal_range(type);
        for (auto it = range.first; it != range.second; ++it)
            ordered.emplace(it->second, type);
    }
    QByteArray rawXmp;
    // Plain names rather than a structured binding: the lambda below
    // captures the type, which C++17 allows only of a variable.
    for (const auto& entry : ordered) {
        const unsigned long long position = entry.first;
        const quint32 type = entry.second;
        QByteArray data;
        if (!ReadChunkAt(position, data)) continue;
        int at = 0;
        QByteArray keyword;
        if (!TakeField(data, at, keyword) || keyword.isEmpty() || keyword.size() > 79) continue;
        // A text that would pass the file's budget is left out and named.
        auto leftOut = [&] {
            textsLeftOut.append(QString::fromLatin1(keyword));
            if (type == ChunkiTXt && keyword == kXmpKeyword && xmpPacket.isEmpty()) xmpLeftOut = true;
        };
        PngText text{keyword, QString(), QByteArray(), QString()};
        QByteArray bytes;
        // Text stored as it stands costs the file's own bytes, whatever its
        // length: only what inflating makes is held to the budget, so that a
        // packet or text of any length the file holds is read whole.
        bool stored = true;
        if (type == ChunktEXt) {
            bytes = data.mid(at);
        } else if (type == ChunkzTXt) {
            stored = false;
            if (at >= data.size() || data.at(at) != 0) continue;
            const Inflated inflated = inflateWithin(data.mid(at + 1), bytes);
            if (inflated == Inflated::TooLong) leftOut();
            if (inflated != Inflated::Whole) continue;
        } else {
            if (at + 2 > data.size()) continue;
            const bool compressed = data.at(at) != 0;
            const char method = data.at(at + 1);
            at += 2;
            QByteArray translated;
            if (!TakeField(data, at, text.language) || !TakeField(data, at, translated)) continue;
            text.translated = QString::fromUtf8(translated);
            bytes = data.mid(at);
            if (compressed) {
                stored = false;
                QByteArray whole;
                if (method != 0) continue;
                const Inflated inflated = inflateWithin(bytes, whole);
                if (inflated == Inflated::TooLong) leftOut();
                if (inflated != Inflated::Whole) continue;
                bytes = whole;
            }
        }
        if (!stored) {
            if (bytes.size() > budget) {
                leftOut();
                continue;
            }
            budget -= bytes.size();
        }
        if (type == ChunkiTXt && keyword == kXmpKeyword) {
            // The first packet is the file's, as for every other chunk
            // that a file holds once.
            if (xmpPacket.isEmpty()) xmpPacket = bytes;
            continue;
        }
        if (keyword.startsWith(kRawProfile)) {
            const QByteArray kind = keyword.mid(int(sizeof kRawProfile) - 1).toLower();
            QByteArray block;
            if (RawProfileBytes(bytes, block)) {
                // "APP1" holds either segment of that marker.
                const bool exif = kind == "exif" || (kind == "app1" && block.startsWith("Exif\0"));
                const bool xmp = kind == "xmp" || (kind == "app1" && !exif);
                QByteArray* target = exif  ? &rawExif
                                     : xmp ? &rawXmp
                                     : kind == "iptc" || kind == "8bim"
                                         ? (block.startsWith("8BIM") ? &rawPhotoshop : &rawIptc)
                                         : nullptr;
                if (target) {
                    if (target->isEmpty()) *target = block;
                    continue;
                }
            }
        }
        text.text = type == ChunkiTXt ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
        texts.push_back(text);
    }
    if (xmpPacket.isEmpty()) {
        // An "APP1" XMP block keeps the segment's namespace before its packet.
        static const QByteArray kXmpSegment("http://ns.adobe.com/xap/1.0/", 29);
        xmpPacket = rawXmp.startsWith(kXmpSegment) ? rawXmp.mid(kXmpSegment.size()) : rawXmp;
    }
}

void PngFileStruct::WriteText(const QByteArray& keyword, const QString& text, const QByteArray& language,
                              const QString& translated)
{
    QByteArray data = keyword;
    data.append('\0');
    // Latin-1 where it holds the text, as every reader takes; else UTF-8.
    const QByteArray latin1 = text.toLatin1();
    if (language.isEmpty() && translated.isEmpty() && QString::fromLatin1(latin1) == text) {
        WriteChunk(ChunktEXt, data + latin1);
        return;
    }
    data.append('\0').append('\0').append(language).append('\0').append(translated.toUtf8()).append('\0');
    WriteChunk(ChunkiTXt, data + text.toUtf8());
}

void PngFileStruct::WriteeXIf(const QByteArray& tiff)
{
    if (!tiff.isEmpty()) WriteChunk(ChunkeXIf, tiff);
}

void PngFileStruct::WriteXmp(const QByteArray& packet)
{
    if (packet.isEmpty()) return;
    QByteArray data(kXmpKeyword);
    // Not compressed, no language, no translated keyword: readers that look
    // for the packet's text in the file find it.
    data.append('\0').append('\0').append('\0').append('\0').append('\0');
    WriteChunk(ChunkiTXt, data + packet);
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
