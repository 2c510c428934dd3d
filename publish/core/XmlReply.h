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

// A reply body, read as bodyText reads it, parsed into document. False with
// error "XML Syntax error line %1, column %2:\n" followed by the parser's
// message when the reply is not well-formed, or by a message of its own when
// its elements nest deeper than MaxXmlReplyDepth. The reply is first read to
// its end by Qt's stream reader, which does not recurse; a reply it refuses
// anywhere is refused with its message and never given to the DOM, which
// would read on past the fault.
bool parseXmlReply(const QByteArray& body, QDomDocument& document, QString& error);

} // namespace Publish
} // namespace Qorva
