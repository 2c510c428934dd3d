// The MOS structure's Leaf readers: the maker note's packet lists (text,
// numbers, located planes, raw bytes and nested lists) and the EXIF values
// of the XMP packet.
#include "formats/rawfronts/MosFileStruct.h"

#include "formats/rawfronts/RawStructHelpers.h"

#include <QBuffer>
#include <QDateTime>
#include <QIODevice>
#include <QXmlStreamReader>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace RawStruct;

namespace {

constexpr int kNameSize = 40;
constexpr qint64 kHeaderSize = 52;

int integerOf(const QByteArray& piece)
{
    bool ok = false;
    const int v = piece.toInt(&ok, 10);
    return ok ? v : 0;
}

} // namespace

MosFileStruct::MosFileStruct(QIODevice* device) : TagsFileStruct(device, 0x4949)
{
    const auto fail = [] {
        return FileFormatError::Translated(QT_TRANSLATE_NOOP("FileFormat", "Can not create MosFileStruct!"));
    };
    if (!device) throw fail();
    quint16 order = 0;
    try {
        order = ReadFormat();
    } catch (const FileFormatError&) {
        throw fail();
    }
    if (order != 0x4949 && order != 0x4D4D) throw fail();
    Seek(0);
}

MosFileStruct::~MosFileStruct() = default;

bool MosFileStruct::IsTextValue(const QByteArray& data)
{
    for (char c : data)
        if (c != 'e' && QChar::fromLatin1(c).isLetter()) return true;
    return false;
}

qint64 MosFileStruct::BytesLeft()
{
    return std::max<qint64>(Size() - Position(), 0);
}

bool MosFileStruct::PeekWord(quint32& word)
{
    if (BytesLeft() < 4) return false;
    const qint64 at = Position();
    word = ReadLong();
    Seek(quint64(at));
    return true;
}

bool MosFileStruct::ReadPacketHeader(QByteArray& name, quint32& size)
{
    if (ReadLong() != PacketMagic) return false;
    ReadLong();
    name = Read(kNameSize);
    if (name.size() != kNameSize) return false;
    const int end = name.indexOf('\0');
    if (end >= 0) name.truncate(end);
    size = ReadLong();
    // A size beyond the file ends the list before anything is allocated.
    return qint64(size) <= BytesLeft();
}

void MosFileStruct::ReadMakerNote(PContainerNode root, unsigned offset, unsigned length)
{
    const qint64 kept = Position();
    try {
        if (Seek(offset)) {
            PContainerNode makerNote = TakeContainer(TakeContainer(root, "TMP"), "MakerNote");
            qint64 remaining = qint32(length);
            while (remaining > 0) {
                QByteArray name;
                quint32 size = 0;
                if (!ReadPacketHeader(name, size)) break;
                const qint64 data = Position();
                PDataNode node(name);
                bool made = true;
                if (name.contains("info") || name.contains("Info")) {
                    for (const QByteArray& piece : Read(size).split('\n'))
                        node.AddValue(integerOf(piece));
                } else if (name.contains("_plane")) {
                    node.SetAttribute("Offset", uint(data));
                    node.SetAttribute("Length", uint(size));
                    Seek(quint64(data + size));
                } else if (name == "Rows_data") {
                    node.AddValue(uint(ReadLong()));
                    Seek(quint64(data + size));
                } else {
                    quint32 word = 0;
                    if (PeekWord(word) && word == PacketMagic) {
                        ReadLeafList(TakeContainer(makerNote, name), size, 1);
                        Seek(quint64(data + size));
                        made = false;
                    } else {
                        node.AddValue(Read(size));
                    }
                }
                if (made) makerNote.AddNode(node);
                remaining -= qint64(size) + kHeaderSize;
            }
        }
    } catch (...) {
        // A record cut short ends the list; what it gave stays.
    }
    Seek(quint64(kept));
}

void MosFileStruct::ReadLeafIFD(PContainerNode container, unsigned length)
{
    ReadLeafList(container, length, 1);
}

void MosFileStruct::ReadLeafList(PContainerNode container, unsigned length, int depth)
{
    const qint64 end = Position() + qint64(length);
    try {
        qint64 remaining = qint32(length);
        while (remaining > 0 && depth <= MaxPacketNesting) {
            QByteArray name;
            quint32 size = 0;
            if (!ReadPacketHeader(name, size)) break;
            const int cut = name.indexOf('_');
            if (cut >= 0) name = name.mid(cut + 1);
            const qint64 data = Position();
            quint32 word = 0;
            if (PeekWord(word) && word == PacketMagic) {
                ReadLeafList(TakeContainer(container, name), size, depth + 1);
                Seek(quint64(data + size));
            } else {
                PDataNode node(name);
                const QByteArray bytes = Read(size);
                const QList<QByteArray> pieces = bytes.split('\n');
                if (IsTextValue(bytes)) {
                    for (const QByteArray& piece : pieces)
                        node.AddValue(piece);
                } else if (bytes.contains('.')) {
                    for (const QByteArray& piece : pieces)
                        node.AddValue(piece.toFloat());
                } else {
                    for (const QByteArray& piece : pieces)
                        node.AddValue(integerOf(piece));
                }
                container.AddNode(node);
            }
            remaining -= qint64(size) + kHeaderSize;
        }
    } catch (...) {
        // A record cut short ends the list at its declared end.
    }
    Seek(quint64(std::max<qint64>(end, 0)));
}

void MosFileStruct::ReadExif(PContainerNode root)
{
    PContainerNode exif = TakeContainer(root, "EXIF");
    const PContainerNode ifd0 = root.FindContainer("TMP/IFD0");
    if (!ifd0) return;
    const PDataNode packet = ifd0.GetDataNode("XMLPacket");
    if (packet.isEmpty() || !packet.GetValue(0).isValid()) return;
    QByteArray bytes = packet.GetValue(0).toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&buffer);
    bool open = false;
    QByteArray current;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::Invalid) break;
        if (token == QXmlStreamReader::StartElement) {
            if (!open && xml.prefix() == QLatin1String("exif")) {
                current = xml.name().toLatin1();
                open = true;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (open && xml.qualifiedName().startsWith(QLatin1String("exif"))) {
                current.clear();
                open = false;
            }
        } else if (token == QXmlStreamReader::Characters && open) {
            const QString text = xml.text().toString().trimmed();
            if (text.isEmpty()) continue;
            const QByteArray b = text.toLatin1();
            PDataNode node(current);
            if (current == "DateTimeOriginal" || current == "DateTimeDigitized") {
                node.AddValue(QDateTime::fromString(text, Qt::ISODate));
            } else if (IsTextValue(b)) {
                node.AddValue(text);
            } else if (b.contains('/')) {
                for (const QByteArray& piece : b.split(' ')) {
                    const QList<QByteArray> parts = piece.split('/');
                    node.AddValue(parts.size() == 1 ? parts[0].toFloat() : parts[0].toFloat() / parts[1].toFloat());
                }
            } else {
                for (const QByteArray& piece : b.split(' '))
                    node.AddValue(integerOf(piece));
            }
            exif.AddNode(node);
        }
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
