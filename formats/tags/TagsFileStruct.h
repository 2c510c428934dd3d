// The TIFF tag engine: reads a TIFF structure (header, directory chains and
// the EXIF, GPS, interoperability and private directories they point to) and
// IPTC records into the metadata node tree, and writes directories and IPTC
// records back from the document's metadata.
#pragma once

#include "document/metadata/MetaData.h"
#include "document/metadata/MetaDataSection.h"
#include "document/metadata/NodeTree.h"
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/FileFormatError.h"
#include "formats/stream/ReadBudget.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QSet>

#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

struct TAG;

// The TIFF field type code the engine gives a node whose value is a date and time.
constexpr int TIFF_DATETIME = 14;

// What GetTiffTag throws for an entry whose values do not lie in the stream
// (their offset, or their count, runs past its end). The entry itself was
// read: its attributes are set and the stream stands at the next entry, so a
// directory walk leaves that one entry out and reads on; callers that know
// nothing of it stop as at any other error.
class UnreadableTagValue : public FileFormatError
{
public:
    using FileFormatError::FileFormatError;
};

// The value of "TMP" in which a read lists, by the names the readers give
// them and joined by commas, the entries of the first directory, the EXIF,
// interoperability and GPS directories whose values could not be read: a
// save has nothing of them to write, and names them.
constexpr char kUnreadableTagsValue[] = "UnreadableTags";

// A stream over one TIFF structure or IPTC block. The readers catch the
// stream's exceptions themselves and return with the stream position they
// were called with; what they read before a failure stays in the tree.
// Besides the byte-order stream it keeps only the bookkeeping of one read
// that bounds the directories it visits and the values it decodes; not
// thread-safe, like its stream.
class TagsFileStruct : public BaseReadWrite
{
public:
    TagsFileStruct(QIODevice* device, quint16 byteOrder);
    ~TagsFileStruct() override;

    // Reads the header and the IFD0 chain into "TMP" of root. The EXIF, GPS,
    // IPTC and Photoshop directories of the first directory go to root; those
    // of a later one (another page) into that directory's own container
    // ("TMP/IFD1/EXIF"), so that the document's are its first page's. False
    // only when the header or the IFD0 offset cannot be read.
    virtual bool ReadMetaData(PContainerNode root);
    // Hooks for the camera-raw structures; the engine's own do nothing.
    virtual void ReadMakerNote(PContainerNode root, unsigned offset, unsigned length);
    virtual void SetMakerNoteDescription(PDataNode node);
    virtual void ReadDNGPrivateData(PContainerNode container, unsigned offset);
    // Names an entry from the main tag table; the date-time and IPTC-NAA rows
    // also rewrite the node.
    virtual void SetDescription(PDataNode node);

    // Positions at 0, reads the byte-order word and makes it the stream's.
    quint16 ReadFormat();
    // Decodes the 12-byte entry at the stream position into node and leaves
    // the stream at the next entry. Throws FileFormatError, UnreadableTagValue
    // where only the entry's values could not be read.
    void GetTiffTag(PDataNode node, int base);
    // GetTiffTag, then describe(node); false, with the stream at the next
    // entry, for an entry whose values could not be read, which is listed
    // for the save's warning when `named`. Throws what else GetTiffTag throws.
    template <class Describe> bool TakeTiffTag(PDataNode node, int base, Describe&& describe, bool named)
    {
        try {
            GetTiffTag(node, base);
        } catch (const UnreadableTagValue&) {
            describe(node);
            if (named) NoteUnreadable(node->name);
            return false;
        }
        describe(node);
        return true;
    }
    // The count entries at the stream position (offsets from 0) into
    // container, each named by describe(node) before it is added; an entry
    // whose values cannot be read is left out alone (listed when `named`).
    template <class Describe>
    void ReadEntries(PContainerNode container, quint16 count, Describe&& describe, bool named = false)
    {
        for (quint16 i = 0; i < count; ++i) {
            PDataNode node;
            if (TakeTiffTag(node, 0, describe, named)) container.AddNode(node);
        }
    }

    bool ReadIFD(PContainerNode root, PContainerNode parent, unsigned offset, const QByteArray& prefix,
                 int base);
    bool ReadEXIF(PContainerNode root, unsigned offset);
    bool ReadGPS(PContainerNode root, unsigned offset);
    bool ReadQorvaIFD(PContainerNode container, unsigned offset);

    void SetGPSDescription(PDataNode node);
    void SetQorvaDescription(PDataNode node);
    void SetDNGDescription(PDataNode node);

    // IPTC-IIM records; every call runs big-endian and restores the stream's
    // byte order and position.
    bool ReadIPTC(PContainerNode root);
    bool Find8BIMSegment(QByteArray& data, quint16 id);
    bool ParseIPTC(PContainerNode parent, unsigned start, unsigned length);
    void SetIPTCDescription(PDataNode node);
    // The Photoshop resources of the block at the stream's position that a
    // save writes as read, into "PhotoshopResources" of the root (one value
    // per resource, the whole record, keyed by its id); false when there are
    // none. A save makes the IPTC resource and its digest anew, the
    // thumbnails show the old pixels, and the profile, EXIF and XMP copies
    // stand in places of their own: those are not kept.
    bool ReadPhotoshopResources(PContainerNode root);
    // Adds one resource record (from its signature to its pad byte) to such
    // a "PhotoshopResources" container, keyed by its id, the n-th of an id
    // as "id-n" (seen counts the ids of one walk); the PSD reader keeps the
    // resources it does not use so.
    static void AddPhotoshopResource(PContainerNode resources, QHash<quint16, int>& seen, quint16 id,
                                     const QByteArray& record);
    // The guides resource (0x0408, a whole record) of the guides in "/QORVA"
    // ("GuidelinesHorz", "GuidelinesVert": pixel positions joined by ';'),
    // which the PSD, JPEG and TIFF saves write; empty without guides.
    static QByteArray GuidesResource(const shared_ptr<MetaData>& metadata);
    // The records of "/PhotoshopResources" one after another, and the guides
    // resource of "/QORVA" where they hold none.
    static QByteArray PhotoshopResources(const shared_ptr<MetaData>& metadata);
    // The IPTC digest resource (0x0425) of the IIM bytes a save writes: their
    // MD5, as XMP-aware readers compute it over the IIM they find, so they
    // can tell the IIM was written with the XMP and not edited behind it.
    static QByteArray IptcDigestResource(const QByteArray& iim);
    // The datasets of the section "IPTC"; the number of bytes written, 0 for
    // nothing or after an error.
    int WriteIPTC(const shared_ptr<MetaData>& metadata);

    // Metadata to tag nodes and directories. Stateless; every stream is passed in.
    static bool ValueToTag(const PDataNode& source, PDataNode target, TAG* table, unsigned rows);
    static bool ValueToTag(const MetaDataSection::Entry& source, PDataNode target, TAG* table, unsigned rows);
    // The tag that SaveTiffIfd writes for a value of an IFD0 or EXIF
    // directory in byte order `order` (0x4949 or 0x4D4D); false for a value
    // it leaves out.
    static bool ValueToDirectoryTag(const PDataNode& source, PDataNode target, quint16 order);
    // Whether a row of the tables that SaveTiffIfd searches (in a GPS
    // directory the GPS table alone) takes a value of this name. The maker
    // note, kept or left out by its layout, has no row.
    static bool HasWritableRow(const QByteArray& name, bool gps);
    // The ExifVersion an EXIF directory of these values declares: "0220",
    // or the later version that added a tag among them.
    static QByteArray ExifVersionFor(const PContainerNode& exif);
    static QByteArray ExifVersionFor(const MetaDataSection& exif);
    static int SaveTiffIfd(const PContainerNode& directory, BaseReadWrite& out,
                           std::vector<unsigned>& offsets, unsigned nextIfd);
    static int SaveTiffIfd(const shared_ptr<MetaDataSection>& section, BaseReadWrite& out,
                           std::vector<unsigned>& offsets, unsigned nextIfd);
    // The TIFF structure that an EXIF block holds (a JPEG's APP1 segment, a
    // PNG's eXIf chunk, a PSD's resource): a big-endian header and the tree's
    // directories; empty when the tree has no value to write, as a header
    // pointing at no directory is no EXIF block.
    static QByteArray SaveTiffBlock(const PContainerNode& ifd0);
    // The "/GPS" section as a GPS directory, whose tags count from 0 again.
    static int SaveGpsIfd(const shared_ptr<MetaDataSection>& section, BaseReadWrite& out,
                          std::vector<unsigned>& offsets);
    static unsigned WriteTag(PDataNode tag, BaseReadWrite& entries, BaseReadWrite& data);
    static unsigned WriteIfdTag(const QByteArray& name, BaseReadWrite& sub, std::vector<unsigned>& subOffsets,
                                BaseReadWrite& entries, BaseReadWrite& data,
                                std::vector<unsigned>& dataOffsets);

    // The bounds on pointer nesting: directories reached through pointers
    // below IFD0 (or below the chain a caller starts), and directories one
    // top-level read may visit in all. Files hold a few, a pyramid or a
    // scanned book some hundreds; each directory's container is found among
    // its siblings by name, here and in the metadata it becomes.
    static constexpr int MaxNesting = 8;
    static constexpr int MaxDirectories = 1024;
    // The most entries one directory may declare, and one container may
    // gather from a chain. Cameras write a few dozen, raw converters about a
    // hundred; every entry added to a container and every value made of it
    // looks its name up among those before it.
    static constexpr int MaxDirectoryEntries = 1000;
    // What one top-level read may decode: entries and their out-of-line
    // values charged by their bytes against twice the stream (a maker note
    // or IPTC block is read as a value and parsed again) and a little more,
    // and numbers against a count of their own, as each becomes a value of
    // its own. Entries that point at the same bytes would otherwise give
    // the stream's worth once per entry.
    static constexpr qint64 BlockSlack = ReadBudget::Slack;
    static constexpr qint64 MaxBlockNumbers = qint64(1) << 21;

private:
    class DirectoryScope;
    // Walks the chain of directories that starts at base + offset: entries(count,
    // offset) reads each directory's count entries from the stream position
    // after its count, and the next-directory field follows them. Stops at an
    // offset below 8, one seen before, one the nesting bounds refuse or a
    // directory of more than MaxDirectoryEntries entries. The stream position
    // is restored; false when the stream failed.
    template <class Entries> bool ReadDirectoryChain(unsigned offset, qint64 base, Entries&& entries);
    // Whether a directory of count entries may go into container; logs why not.
    bool TakesEntries(const PContainerNode& container, quint16 count);
    // Charges bytes and numbers to the read's budget; false (logged) once it
    // is spent. ChargeEntry adds the entry's own 12 bytes and throws "Bad
    // TIFF tag!" instead.
    bool ChargeBlock(quint64 bytes, quint64 numbers = 0);
    void ChargeEntry(quint64 bytes, quint64 numbers);
    // Logs a bound once per top-level read.
    void WarnOnce(unsigned kind, const char* message);
    // Lists an entry whose values could not be read; the outermost reader
    // that was handed the root adds the list to its "TMP" (RecordUnreadable).
    void NoteUnreadable(const QByteArray& name);
    void RecordUnreadable(PContainerNode root);
    bool ReadExifDirectory(PContainerNode root, unsigned offset);
    // Stream positions of the directories the current top-level read has
    // read: each is read once, whatever number of pointers name it.
    QSet<quint64> m_readDirectories;
    int m_nesting = 0;
    int m_directoriesLeft = MaxDirectories;
    // Started by the outermost directory read and stopped when it ends.
    ReadBudget m_budget;
    unsigned m_warned = 0;
    QByteArrayList m_unreadable;
};

// The dataset id of an entry's key, or false for a key that the IPTC writer
// does not write.
bool GetIPTCId(const MetaDataSection::Entry& entry, unsigned& id);

// The entries of the section "IPTC" that WriteIPTC leaves out, as
// "IPTC:" + key: names it has no dataset for, and datasets read without a
// value (an empty dataset would be invalid data).
QByteArrayList UnwrittenIptcDatasets(const shared_ptr<MetaData>& metadata);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
