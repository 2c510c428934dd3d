// What Qt's XML stream reader costs beyond the bytes it reads, counted
// before it reads them: the XMP packets of JPEG, TIFF, PNG and MOS files go
// through it, and a file chooses how many attributes one of their tags holds.
#pragma once

#include <QByteArray>

namespace Qorva {
namespace Document {
namespace FileFormat {

// The comparisons Qt's reader makes inside the tags of the text, counted the
// way it makes them: each attribute against every earlier one of its
// element, and the prefix of every element's name (the empty one too) and
// of every prefixed attribute against the namespace declarations in scope,
// from the innermost down to the first that binds it, or all of them. Markup
// the reader refuses anyway is counted as far as the scan can follow it.
qint64 XmlReaderComparisons(const QByteArray& text);

// Whether Qt's reader may be given the text: its comparisons stay within
// kXmlComparisonsPerByte a byte beyond a floor of kXmlComparisonsFloor, so
// that the reading costs a constant times the bytes. The floor takes one
// element of some 5,800 attributes in a packet of any length; the largest
// descriptions real packets hold (a raw converter's settings, a few hundred
// attributes) stay far below it, and lists of any length cost a few
// comparisons a byte. A document type declaration is refused as well: its
// attribute defaults are compared with every element's attributes, and no
// packet has one.
bool XmlWithinReaderBound(const QByteArray& text);

// The text without the attributes of its tags, namespace declarations
// included: the element values of a packet past the bound, for a reader
// that takes its values from elements alone and reads without namespace
// processing, which then looks nothing up among declarations.
QByteArray XmlWithoutAttributes(const QByteArray& text);

constexpr qint64 kXmlComparisonsPerByte = 16;
constexpr qint64 kXmlComparisonsFloor = qint64(1) << 24;

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
