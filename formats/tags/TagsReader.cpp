// The directory readers: the IFD0 chain with its sub-directories, the EXIF,
// GPS and private layer directories. Each catches the stream's exceptions,
// restores the stream position and keeps what it stored before a failure.
#include "formats/tags/TagsFileStruct.h"

#include "formats/tags/TagsPrivate.h"

#include <QBuffer>
#include <QSet>

#include <algorithm>

namespace Qorva {
namespace Document {
namespace FileFormat {

using namespace TagsPrivate;

// One reader call's place in the nesting of directories. The per-chain
// visited sets stop a chain that loops, but a directory pointing to one of
// its ancestors would be read again at every level, and shared pointers
// multiply that; so a directory open in an enclosing call is not entered
// again, nesting stops at MaxNesting levels and a top-level read visits at
// most MaxDirectories directories.
class TagsFileStruct::DirectoryScope
{
public:
    explicit DirectoryScope(TagsFileStruct& tags) : m_tags(tags), m_mark(tags.m_openDirectories.size())
    {
        if (m_tags.m_nesting == 0) m_tags.m_directoriesLeft = MaxDirectories;
        ++m_tags.m_nesting;
    }
    ~DirectoryScope()
    {
        m_tags.m_openDirectories.resize(m_mark);
        --m_tags.m_nesting;
    }
    DirectoryScope(const DirectoryScope&) = delete;
    DirectoryScope& operator=(const DirectoryScope&) = delete;

    bool TooDeep() const { return m_tags.m_nesting > MaxNesting; }

    // Makes the directory at this stream position the call's current one;
    // false when it may not be read.
    bool Enter(qint64 position)
    {
        std::vector<quint64>& open = m_tags.m_openDirectories;
        open.resize(m_mark);
        if (m_tags.m_directoriesLeft <= 0) return false;
        if (std::find(open.begin(), open.end(), quint64(position)) != open.end()) return false;
        --m_tags.m_directoriesLeft;
        open.push_back(quint64(position));
        return true;
    }

private:
    TagsFileStruct& m_tags;
    std::size_t m_mark;
};

namespace {

unsigned FirstValue(const PDataNode& node)
{
    return node.GetValue(0).toUInt();
}

} // namespace

template <class Entries>
bool TagsFileStruct::ReadDirectoryChain(unsigned offset, qint64 base, Entries&& entries)
{
    const qint64 kept = Position();
    DirectoryScope scope(*this);
    if (scope.TooDeep()) return false;
    QSet<unsigned> visited;
    try {
        for (;;) {
            const qint64 position = base + qint64(offset);
            if (visited.contains(offset) || offset < 8 || !scope.Enter(position)) break;
            visited.insert(offset);
            SeekOrThrow(*this, position);
            const quint16 count = ReadWord();
            if (count != 0) entries(count, offset);
            offset = ReadLong();
        }
    } catch (...) {
        Seek(quint64(kept));
        return false;
    }
    Seek(quint64(kept));
    return true;
}

bool TagsFileStruct::ReadMetaData(PContainerNode root)
{
    const qint64 kept = Position();
    try {
        ReadFormat();
        ReadWord(); // the version word: 42 in TIFF files, not checked
        PContainerNode tmp = TakeContainer(root, "TMP");
        const quint32 ifd0 = ReadLong();
        ReadIFD(root, tmp, ifd0, "IFD", 0);
    } catch (...) {
        Seek(quint64(kept));
        return false;
    }
    Seek(quint64(kept));
    return true;
}

bool TagsFileStruct::ReadIFD(PContainerNode root, PContainerNode parent, unsigned offset,
                             const QByteArray& prefix, int base)
{
    int directoryCounter = 0;
    int subCounter = int(parent->containers.size());
    return ReadDirectoryChain(offset, base, [&](quint16 count, unsigned at) {
        PContainerNode container = parent.GetSubContainer(prefix);
        if (!container) {
            QByteArray name = prefix;
            if (prefix == "IFD") {
                name = "IFD" + QByteArray::number(directoryCounter++);
                container = parent.GetSubContainer(name);
            }
            if (!container) {
                container = PContainerNode(name);
                container.SetAttribute("IFD", uint(at));
                parent.AddNode(container);
            }
        }

        qint64 jpegOffset = 0;
        quint32 jpegLength = 0;
        for (quint16 i = 0; i < count; ++i) {
            PDataNode node;
            GetTiffTag(node, base);
            SetDescription(node);
            switch (node.GetAttribute("Id").toUInt()) {
            case 34310:
                ReadMakerNote(root, node.GetAttribute("Offset").toUInt(),
                              node.GetAttribute("Length").toUInt());
                break;
            case 34665:
                ReadEXIF(root, FirstValue(node));
                break;
            case 34853:
                ReadGPS(root, FirstValue(node));
                break;
            case 50740:
                ReadDNGPrivateData(container, FirstValue(node));
                break;
            case 51071:
                ReadQorvaIFD(container, FirstValue(node));
                break;
            case 65024:
                ReadIFD(root, container, FirstValue(node), "KodakKDCPrivateIFD", base);
                break;
            case 33424:
                ReadIFD(root, container, FirstValue(node), "KodakDCRPrivateIFD", base);
                break;
            case 33723:
                ParseIPTC(root, node.GetAttribute("Offset").toUInt(), node.GetAttribute("Length").toUInt());
                break;
            case 34377: {
                // Photoshop's resources, as a JPEG holds them: the IPTC
                // records where tag 33723 gave none, and the resources a
                // save writes back.
                QByteArray block = node.GetValue(0).toByteArray();
                QBuffer buffer(&block);
                buffer.open(QIODevice::ReadOnly);
                TagsFileStruct resources(&buffer, 0x4D4D);
                const PContainerNode iptc = root.GetSubContainer("IPTC");
                if (!iptc || iptc->dataNodes.empty()) resources.ReadIPTC(root);
                resources.Seek(0);
                resources.ReadPhotoshopResources(root);
                break;
            }
            case 330: {
                const QList<QVariant> values = node->values;
                for (const QVariant& v : values)
                    ReadIFD(root, container, v.toUInt(), "SubIFD" + QByteArray::number(subCounter++), base);
                break;
            }
            case 513:
                jpegOffset = qint64(FirstValue(node)) + base;
                node.SetAttribute("Offset", uint(quint32(jpegOffset)));
                container.AddNode(node);
                break;
            case 514:
                jpegLength = FirstValue(node);
                container.AddNode(node);
                break;
            default:
                if (node.GetAttribute("Type").toInt() == 13)
                    ReadIFD(root, container, FirstValue(node), "SubIFD" + QByteArray::number(subCounter++),
                            base);
                else
                    container.AddNode(node);
                break;
            }
        }

        if (jpegOffset != 0 && jpegLength != 0) {
            // Cut to the bytes present: a declared length is no reason to
            // allocate memory the stream cannot fill.
            PDataNode thumbnail("JPEGInterchangeFormatArray", ReadPresentAt(*this, jpegOffset, jpegLength));
            thumbnail.SetAttribute("Type", 0);
            container.AddNode(thumbnail);
        }
    });
}

bool TagsFileStruct::ReadEXIF(PContainerNode root, unsigned offset)
{
    const qint64 kept = Position();
    DirectoryScope scope(*this);
    if (scope.TooDeep()) return false;
    int subCounter = 0;
    try {
        // One EXIF directory is read, never a chain: its next-directory field is not looked at.
        if (offset < 8 || !scope.Enter(offset)) {
            Seek(quint64(kept));
            return true;
        }
        SeekOrThrow(*this, offset);
        const quint16 count = ReadWord();
        if (count != 0) {
            PContainerNode exif = TakeContainer(root, "EXIF");
            for (quint16 i = 0; i < count; ++i) {
                PDataNode node;
                GetTiffTag(node, 0);
                SetDescription(node);
                switch (node.GetAttribute("Id").toUInt()) {
                case 37500: {
                    const unsigned at = node.GetAttribute("Offset").toUInt();
                    const unsigned length = node.GetAttribute("Length").toUInt();
                    ReadMakerNote(root, at, length);
                    // The note's bytes are kept as read: a save writes them
                    // back where their layout allows and names them as lost
                    // where it does not. They are cut to what the stream
                    // holds, never allocated from the declared count.
                    const QByteArray bytes = ReadPresentAt(*this, qint64(at), length);
                    if (bytes.isEmpty()) break;
                    PDataNode note("MakerNote", bytes);
                    note.SetAttribute("Id", 37500);
                    note.SetAttribute("Type", 7);
                    note.SetAttribute("Length", uint(bytes.size()));
                    note.SetAttribute("Offset", at);
                    exif.AddNode(note);
                    break;
                }
                case 40965:
                    ReadIFD(root, exif, FirstValue(node), "Interoperability", 0);
                    break;
                case 330: {
                    const QList<QVariant> values = node->values;
                    for (const QVariant& v : values)
                        ReadIFD(root, exif, v.toUInt(), "SubIFD" + QByteArray::number(subCounter++), 0);
                    break;
                }
                default:
                    if (node.GetAttribute("Type").toInt() == 13)
                        ReadIFD(root, exif, FirstValue(node), "SubIFD" + QByteArray::number(subCounter++), 0);
                    else
                        exif.AddNode(node);
                    break;
                }
            }
        }
    } catch (...) {
        Seek(quint64(kept));
        return false;
    }
    Seek(quint64(kept));
    return true;
}

bool TagsFileStruct::ReadGPS(PContainerNode root, unsigned offset)
{
    return ReadDirectoryChain(offset, 0, [&](quint16 count, unsigned) {
        ReadEntries(TakeContainer(root, "GPS"), count, [this](PDataNode node) { SetGPSDescription(node); });
    });
}

bool TagsFileStruct::ReadQorvaIFD(PContainerNode container, unsigned offset)
{
    // Made before anything is read: the pointer always leaves the container.
    PContainerNode qorva = TakeContainer(container, "QORVA");
    int directoryCounter = 0;
    return ReadDirectoryChain(offset, 0, [&](quint16 count, unsigned) {
        ReadEntries(TakeContainer(qorva, "SubIFD" + QByteArray::number(directoryCounter++)), count,
                    [this](PDataNode node) { SetQorvaDescription(node); });
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
