// Reading the XML replies of the photo services: the body taken as text the
// way the publishers take it, and parsed into a DOM only once a scan that
// does not recurse has read it to its end.
#pragma once

#include <QByteArray>
#include <QString>

class QDomDocument;

namespace Qorva {
namespace Publish {

// A reply body as the publishers read it: one character per byte, up to the
// first zero byte.
QString bodyText(const QByteArray& body);

// The deepest element nesting a reply may have. Replies nest under ten deep;
// Qt's DOM recurses once a level while it builds and frees its tree, so a
// reply some ten thousand levels deep would exhaust the stack.
constexpr int MaxXmlReplyDepth = 256;

// The largest reply body, in bytes, up to its first zero byte. The services
// answer in a few KB but for the album feed, the largest reply: an album
// takes 2.3 to 2.5 KB in the feed's entry form, so a user's 20,000 albums
// make 50 MB, and 64 MiB leaves a third more for long titles and places
// (3.3 KB an album). With the document type declaration refused and the
// attributes bounded, the parse is linear in the bytes; the DOM of a reply is
// built on the window's thread.
constexpr int MaxXmlReplyBytes = 64 * 1024 * 1024;

// The most nodes (elements, attributes, texts, comments, character data
// sections and processing instructions) a reply may make in the DOM, which
// spends 200 to 450 bytes on each whatever its text, so the size bound alone
// let through ten times the feed's nodes (64 MiB of empty elements), and
// 64 MiB of elements of the most attributes took 4.3 GB and 14 s. The album
// feed makes 88 an album in the service's entry form, so a user's 20,000
// albums make 1,760,000 nodes and 850 MB; 2 Mi leaves a fifth more (104 an
// album, for albums whose summary, description and keywords hold text). The
// costliest reply both bounds admit, elements of the most attributes up to
// this bound and character data up to the size, takes 1.4 GB and twice the
// feed's time.
constexpr int MaxXmlReplyNodes = 2 * 1024 * 1024;

// The most attributes one element of a reply may carry. Replies carry fewer
// than twenty; the stream reader compares each attribute with every one
// before it, so 200,000 on one element would hold the window for a minute.
constexpr int MaxXmlReplyAttributes = 256;

// A reply body, read as bodyText reads it, parsed into document. False with
// error "XML Syntax error line %1, column %2:\n" followed by the parser's
// message when the reply is not well-formed, or by a message of its own at
// the place where it first passes MaxXmlReplyBytes, MaxXmlReplyNodes,
// MaxXmlReplyAttributes or MaxXmlReplyDepth, or where it holds a document
// type declaration: the services send none, and the DOM's reading of the
// entities one declares grows with the square of their number. The size is
// weighed before any parse, the nodes and attributes by a scan of the text
// that does not parse it; then Qt's stream reader, which does not recurse,
// reads the reply to its end, and a reply it refuses anywhere is refused with
// its message and never given to the DOM, which would read on past the fault.
bool parseXmlReply(const QByteArray& body, QDomDocument& document, QString& error);

} // namespace Publish
} // namespace Qorva
