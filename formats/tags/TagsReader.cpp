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
// visited sets stop a chain that loops, but pointers to a directory from
// elsewhere (an ancestor, a SubIFDs list naming one directory thousands of
// times) would read it again for each; so a top-level read reads each
// directory once, nesting stops at MaxNesting levels and a top-level read
// visits at most MaxDirectories directories. The outermost scope also
// starts the read's budget of entries and values.
class TagsFileStruct::DirectoryScope
{
public:
    explicit DirectoryScope(TagsFileStruct& tags) : m_tags(tags)
    {
        if (m_tags.m_nesting == 0) {
            m_tags.m_directoriesLeft = MaxDirectories;
            m_tags.m_readDirectories.clear();
            m_tags.m_budget.Start(2 * std::max<qint64>(m_tags.Size(), 0) + BlockSlack, MaxBlockNumbers);
            m_tags.m_warned = 0;
            m_tags.m_unreadable.clear();
        }
        ++m_tags.m_nesting;
    }
    ~DirectoryScope()
    {
        if (--m_tags.m_nesting == 0) {
            m_tags.m_readDirectories.clear();
            m_tags.m_budget.Stop();
        }
    }
    DirectoryScope(const DirectoryScope&) = delete;
    DirectoryScope& operator=(const DirectoryScope&) = delete;

    bool TooDeep() const { return m_tags.m_nesting > MaxNesting; }

    // Marks the directory at this stream position as read; false when it
    // may not be read.
    bool Enter(qint64 position)
    {
        if (m_tags.m_directoriesLeft <= 0) {
            m_tags.WarnOnce(1, "TIFF: more directories than one block may hold; the rest are left out");
            return false;
        }
        if (m_tags.m_readDirectories.contains(quint64(position))) {
            m_tags.WarnOnce(2, "TIFF: a directory named by more than one pointer is read once");
            return false;
        }
        --m_tags.m_directoriesLeft;
        m_tags.m_readDirectories.insert(quint64(position));
        return true;
    }

private:
    TagsFileStruct& m_tags;
};

void TagsFileStruct::WarnOnce(unsigned kind, const char* message)
{
    if (m_warned & (1u << kind)) return;
    m_warned |= 1u << kind;
    qWarning("%s", message);
}

bool TagsFileStruct::TakesEntries(const PContainerNode& container, quint16 count)
{
    if (int(count) + int(container->dataNodes.size()) <= MaxDirectoryEntries) return true;
    WarnOnce(3, "TIFF: a directory of more entries than a directory may hold is left out");
    return false;
}

void TagsFileStruct::NoteUnreadable(const QByteArray& name)
{
    if (!m_unreadable.contains(name)) m_unreadable << name;
}

void TagsFileStruct::RecordUnreadable(PContainerNode root)
{
    // Only the outermost reader: a nested one may have been handed a page's
    // container as its root.
    if (m_nesting != 0 || m_unreadable.isEmpty()) return;
    PContainerNode tmp = TakeContainer(root, "TMP");
    QByteArrayList names;
    for (const QByteArray& name : tmp.GetDataNode(kUnreadableTagsValue).GetValue(0).toByteArray().split(','))
        if (!name.isEmpty()) names << name;
    for (const QByteArray& name : qAsConst(m_unreadable))
        if (!names.contains(name)) names << name;
    m_unreadable.clear();
    tmp.AddNode(PDataNode(kUnreadableTagsValue, names.join(',')));
}

bool TagsFileStruct::ChargeBlock(quint64 bytes, quint64 numbers)
{
    // Direct calls outside a directory read (the raw formats' own loops) have
    // no budget: it is stopped there.
    if (m_budget.Charge(bytes, numbers)) return true;
    WarnOnce(4, "TIFF: the directories declare more values than their block holds; the rest are left out");
    return false;
}

void TagsFileStruct::ChargeEntry(quint64 bytes, quint64 numbers)
{
    if (!ChargeBlock(12 + bytes, numbers)) ThrowBadTag();
}

namespace {

unsigned FirstValue(const PDataNode& node)
{
    return node.GetValue(0).toUInt();
}

// How many of length bytes from position on the stream holds.
quint64 PresentBytes(BaseReadWrite& stream, qint64 position, quint64 length)
{
    const qint64 size = stream.Size();
    if (position < 0 || position >= size) return 0;
    return std::min(length, quint64(size - position));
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
            if (count > MaxDirectoryEntries) {
                WarnOnce(3, "TIFF: a directory of more entries than a directory may hold is left out");
                break;
            }
            if (count != 0) entries(count, offset);
            // The entries may have been left out: the link is found from the count.
            SeekOrThrow(*this, position + 2 + 12 * qint64(count));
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

bool TagsFileStruct::ReadIFD(PContainerNode given, PContainerNode parent, unsigned offset,
                             const QByteArray& prefix, int base)
{
    int directoryCounter = 0;
    int subCounter = int(parent->containers.size());
    const bool read = ReadDirectoryChain(offset, base, [&](quint16 count, unsigned at) {
        PContainerNode container = parent.GetSubContainer(prefix);
        // The pages after the first of a file's own chain keep their EXIF,
        // GPS, IPTC and Photoshop directories in their own container: the
        // document's are those of its first page.
        bool laterPage = false;
        if (!container) {
            QByteArray name = prefix;
            if (prefix == "IFD") {
                const int number = directoryCounter++;
                name = "IFD" + QByteArray::number(number);
                container = parent.GetSubContainer(name);
                laterPage = number > 0;
            }
            if (!container) {
                container = PContainerNode(name);
                container.SetAttribute("IFD", uint(at));
                parent.AddNode(container);
            }
        }
        const PContainerNode root = laterPage ? container : given;
        if (!TakesEntries(container, count)) return;
        // What a save writes of the first directory and the EXIF's
        // interoperability directory: an entry of them that cannot be read
        // is named. The other directories hold the stored images' own tags.
        const bool named = (prefix == "IFD" && container->name == "IFD0" && parent->name == "TMP") ||
                           prefix == "Interoperability";

        qint64 jpegOffset = 0;
        quint32 jpegLength = 0;
        for (quint16 i = 0; i < count; ++i) {
            PDataNode node;
            if (!TakeTiffTag(
                    node, base, [this](PDataNode n) { SetDescription(n); }, named))
                continue;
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
            case 33723: {
                // Any number of entries may name the same records.
                const unsigned length = node.GetAttribute("Length").toUInt();
                if (ChargeBlock(length)) ParseIPTC(root, node.GetAttribute("Offset").toUInt(), length);
                break;
            }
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

        if (jpegOffset != 0 && jpegLength != 0 && ChargeBlock(PresentBytes(*this, jpegOffset, jpegLength))) {
            // Cut to the bytes present: a declared length is no reason to
            // allocate memory the stream cannot fill.
            PDataNode thumbnail("JPEGInterchangeFormatArray", ReadPresentAt(*this, jpegOffset, jpegLength));
            thumbnail.SetAttribute("Type", 0);
            container.AddNode(thumbnail);
        }
    });
    RecordUnreadable(given);
    return read;
}

bool TagsFileStruct::ReadEXIF(PContainerNode root, unsigned offset)
{
    const bool read = ReadExifDirectory(root, offset);
    RecordUnreadable(root);
    return read;
}

bool TagsFileStruct::ReadExifDirectory(PContainerNode root, unsigned offset)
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
        if (count > MaxDirectoryEntries)
            WarnOnce(3, "TIFF: a directory of more entries than a directory may hold is left out");
        if (count != 0 && count <= MaxDirectoryEntries && TakesEntries(root.GetSubContainer("EXIF"), count)) {
            PContainerNode exif = TakeContainer(root, "EXIF");
            for (quint16 i = 0; i < count; ++i) {
                PDataNode node;
                if (!TakeTiffTag(
                        node, 0, [this](PDataNode n) { SetDescription(n); }, true))
                    continue;
                switch (node.GetAttribute("Id").toUInt()) {
                case 37500: {
                    const unsigned at = node.GetAttribute("Offset").toUInt();
                    const unsigned length = node.GetAttribute("Length").toUInt();
                    // Any number of entries may name the same note.
                    if (!ChargeBlock(PresentBytes(*this, at, length))) break;
                    ReadMakerNote(root, at, length);
                    // The note's bytes are kept as read: a save writes them
                    // back where their layout allows and names them as lost
                    // where it does not. They are cut to what the stream
                    // holds, never allocated from the declared count.
                    const QByteArray bytes = ReadPresentAt(*this, qint64(at), length);
                    if (bytes.isEmpty()) {
                        // A note that lies outside the block cannot be read.
                        NoteUnreadable(node->name);
                        break;
                    }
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
    const bool read = ReadDirectoryChain(offset, 0, [&](quint16 count, unsigned) {
        if (TakesEntries(root.GetSubContainer("GPS"), count))
            ReadEntries(
                TakeContainer(root, "GPS"), count, [this](PDataNode node) { SetGPSDescription(node); }, true);
    });
    RecordUnreadable(root);
    return read;
}

bool TagsFileStruct::ReadQorvaIFD(PContainerNode container, unsigned offset)
{
    // Made before anything is read: the pointer always leaves the container.
    PContainerNode qorva = TakeContainer(container, "QORVA");
    int directoryCounter = 0;
    return ReadDirectoryChain(offset, 0, [&](quint16 count, unsigned) {
        // Each directory of the chain has a container of its own.
        ReadEntries(TakeContainer(qorva, "SubIFD" + QByteArray::number(directoryCounter++)), count,
                    [this](PDataNode node) { SetQorvaDescription(node); });
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
