// The metadata chunks of a PNG file: the eXIf block, the XMP packet of its
// iTXt chunk and the other text chunks (tEXt, zTXt, iTXt), read and written.
#include "formats/png/PngCrc.h"
#include "formats/png/PngFileStruct.h"

#include <zlib.h>

#include <cstring>

namespace Qorva {
namespace Document {
namespace FileFormat {

namespace {

const char kXmpKeyword[] = "XML:com.adobe.xmp";

// Metadata text is small beside the image: a compressed chunk that would
// inflate past this is taken for damage (or a bomb) and left out.
constexpr qint64 kMaxInflatedText = 16 << 20;

bool InflateText(const QByteArray& compressed, QByteArray& out)
{
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit(&stream) != Z_OK) return false;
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
        if (out.size() + produced > kMaxInflatedText) result = Z_MEM_ERROR;
        if (result == Z_OK || result == Z_STREAM_END) out.append(piece, produced);
        // Input used up without the end of the stream: a truncated chunk.
        if (result == Z_OK && stream.avail_in == 0 && produced == 0) result = Z_DATA_ERROR;
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END;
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

} // namespace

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
    return data;
}

void PngFileStruct::ReadTexts()
{
    texts.clear();
    xmpPacket.clear();
    // Chunks in file order, as the table keeps them per type.
    std::multimap<unsigned long long, quint32> ordered;
    for (quint32 type : {ChunktEXt, ChunkzTXt, ChunkiTXt}) {
        const auto range = chunks.equal_range(type);
        for (auto it = range.first; it != range.second; ++it)
            ordered.emplace(it->second, type);
    }
    for (const auto& [position, type] : ordered) {
        QByteArray data;
        if (!ReadChunkAt(position, data)) continue;
        int at = 0;
        QByteArray keyword;
        if (!TakeField(data, at, keyword) || keyword.isEmpty() || keyword.size() > 79) continue;
        QString text;
        if (type == ChunktEXt) {
            text = QString::fromLatin1(data.mid(at));
        } else if (type == ChunkzTXt) {
            QByteArray inflated;
            if (at >= data.size() || data.at(at) != 0 || !InflateText(data.mid(at + 1), inflated)) continue;
            text = QString::fromLatin1(inflated);
        } else {
            if (at + 2 > data.size()) continue;
            const bool compressed = data.at(at) != 0;
            const char method = data.at(at + 1);
            at += 2;
            QByteArray language, translated;
            if (!TakeField(data, at, language) || !TakeField(data, at, translated)) continue;
            QByteArray utf8 = data.mid(at);
            if (compressed) {
                QByteArray inflated;
                if (method != 0 || !InflateText(utf8, inflated)) continue;
                utf8 = inflated;
            }
            if (keyword == kXmpKeyword) {
                // The first packet is the file's, as for every other chunk
                // that a file holds once.
                if (xmpPacket.isEmpty()) xmpPacket = utf8;
                continue;
            }
            text = QString::fromUtf8(utf8);
        }
        texts.push_back(PngText{keyword, text});
    }
}

void PngFileStruct::WriteText(const QByteArray& keyword, const QString& text)
{
    QByteArray data = keyword;
    data.append('\0');
    // Latin-1 where it holds the text, as every reader takes; else UTF-8.
    const QByteArray latin1 = text.toLatin1();
    if (QString::fromLatin1(latin1) == text) {
        WriteChunk(ChunktEXt, data + latin1);
        return;
    }
    data.append('\0').append('\0').append('\0').append('\0');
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
