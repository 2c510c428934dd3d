// XMP packets longer than one JPEG marker segment: the standard packet that
// names its extension by a GUID, the extended serialisation that follows in
// segments of its own, and the two joined back into one packet on reading;
// two standard packets of one file combined into one; and the document's
// own properties set or left out in place.
#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <cstddef>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {

// One extension segment as read: the GUID of its packet, the length of the
// whole extended serialisation and where in it these bytes stand.
struct ExtendedXmpPart
{
    QByteArray guid;
    quint32 fullLength = 0;
    quint32 offset = 0;
    QByteArray bytes;
};

// A packet split for writing: `standard` (which carries
// xmpNote:HasExtendedXMP) goes whole into the standard segment, `extended`
// in parts into extension segments that carry `guid`, the MD5 digest of
// `extended` in 32 upper-case hexadecimal digits.
struct SplitXmpPacket
{
    QByteArray standard;
    QByteArray extended;
    QByteArray guid;
};

// Moves the packet's largest properties into an extended serialisation
// until the rest, with the note that names it, is at most maxStandard bytes
// long. False when no split gets there: text that is no well-formed RDF/XML
// packet, or one whose frame alone is too long.
bool SplitXmp(const QByteArray& packet, int maxStandard, SplitXmpPacket& split);

// The part of the packet that a JPEG's standard segment keeps where the
// whole cannot be written: the packet less its properties, those of other
// than the standard schemas first and the largest first, until the rest is
// at most maxStandard bytes long, with no note of an extension; nothing
// where no such part is an RDF/XML packet. The packet need not be one that
// Qt's reader takes whole (its attributes past the reader's bound, say):
// only the part is read so.
QByteArray StandardXmpPart(const QByteArray& packet, int maxStandard);

// Whether the packet is read whole as the edits read it: well-formed XML
// within the reader's bounds (one without RDF holds nothing they change).
bool XmpReadableWhole(const QByteArray& packet);

// The GUID that a standard packet names as its extension's, or nothing.
QByteArray ExtendedXmpGuid(const QByteArray& standard);

// The extended serialisation of that GUID from the parts read, or nothing
// when a part is missing, overlaps another or the parts disagree on the
// length. Nothing is allocated from the length fields: the result is made
// of the bytes read.
QByteArray JoinExtendedXmp(const std::vector<ExtendedXmpPart>& parts, const QByteArray& guid);

// The standard packet without its note, with the extended serialisation's
// descriptions added to its own; nothing when either is no RDF/XML packet
// or holds more markup than a packet is read with.
QByteArray MergeXmp(const QByteArray& standard, const QByteArray& extended);

// Two packets of one file as one: the later packet's descriptions added to
// the earlier's, whose properties that the later one gives again go, so that
// the later packet's values stand where both have one. Nothing when either
// is no RDF/XML packet.
QByteArray CombineXmp(const QByteArray& earlier, const QByteArray& later);

// The standard packets of one file, in file order, as one, as the pairwise
// combination would make them, each packet read once. A packet that adds
// nothing (an empty rdf:RDF) leaves the others as they are; one that cannot
// be combined (no RDF/XML packet, or copies grown past the bound) is left
// out and its index goes to leftOut, in order, as do those past the markup
// all packets are read with together. Nothing when no packet is RDF/XML.
QByteArray CombineXmp(const std::vector<QByteArray>& packets, std::vector<std::size_t>* leftOut);

// A property of the document, by its namespace and local name, and the
// value it is to take, as XML text; or, with drop, that it is to go in
// whatever form it stands, a structure with all its fields; or, with items,
// that it is an ordered array (rdf:Seq) of these values, as XML text.
struct XmpPropertySetting
{
    QByteArray uri;
    QByteArray local;
    QByteArray value;
    bool drop = false;
    QByteArrayList items = {};
};

// The packet with each of these properties it holds set to its value: an
// attribute or a text-only element of a description about the document (a
// child of rdf:RDF); an array property's element gets a sequence of its
// items in place of what it held, and its attribute the items' text.
// Properties of nested resources (the fields of a structure, an
// ingredient's facts) and names whose prefix is bound to another namespace
// where they stand are left, a property the packet lacks is not added, and
// the rest stays byte for byte; the packet as it is when it is no RDF/XML
// packet.
QByteArray WithXmpPropertiesSet(const QByteArray& packet, const std::vector<XmpPropertySetting>& settings);

// The value of a simple property of the document (an attribute or a
// text-only element of a description about it), as XML text; empty where the
// packet holds none or is no RDF/XML packet.
QByteArray XmpDocumentValue(const QByteArray& packet, const QByteArray& uri, const QByteArray& local);

// A property to add to the document where the packet lacks it: its namespace
// and local name, and the element that states it, as XML text whose prefixes
// the declarations bind.
struct XmpPropertyAddition
{
    QByteArray uri;
    QByteArray local;
    QByteArray element;
    QByteArray declarations;
};

// The packet with the additions it lacks in a description of the document of
// their own, the last child of rdf:RDF; the rest stays byte for byte. The
// packet as it is when it lacks none of them or is no RDF/XML packet.
QByteArray WithXmpPropertiesAdded(const QByteArray& packet,
                                  const std::vector<XmpPropertyAddition>& additions);

// The packet without the notes that name an extension; the packet as it is
// when it has none or is no RDF/XML packet.
QByteArray WithoutExtendedXmpNote(const QByteArray& packet);

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
