// The photo services' XML replies: the bounds and the scan before the DOM,
// and the parse.
#include "publish/core/XmlReply.h"

#include <QDomDocument>
#include <QXmlStreamReader>

#include <algorithm>

namespace Qorva {
namespace Publish {

QString bodyText(const QByteArray& body)
{
    const int zero = body.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? body : body.left(zero));
}

namespace {

QString xmlErrorAt(int line, int column, const QString& message)
{
    return QStringLiteral("XML Syntax error line %1, column %2:\n").arg(line).arg(column) + message;
}

// The line and column of the character at index `at` of text, both counted
// from 1 as the parsers count them, so every message places a fault alike.
template <typename Text> void placeOf(const Text& text, int at, int& line, int& column)
{
    line = 1;
    int start = 0;
    for (int i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    column = at - start + 1;
}

// Where the text ends the construct that starts at `from` with `close`, just
// past it; the text's length when it does not.
int pastClose(const QString& text, int from, const QString& close)
{
    const int at = text.indexOf(close, from);
    return at < 0 ? text.size() : at + close.size();
}

bool isXmlSpace(QChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Weighs what the DOM will build from text, in one pass that does not parse:
// a node for each element, attribute (a sign that joins a name to its value,
// outside quoted values, in a start tag), comment, character data section,
// processing instruction and run of character data that is not all white
// space (the DOM drops those). A node costs the DOM some 200 to 450 bytes
// whatever its text, so the bytes alone do not bound the tree: 64 MiB of
// elements of the most attributes made 4.3 GB. False with the place where
// the reply first passes MaxXmlReplyNodes, or the tag of an element that
// carries more than MaxXmlReplyAttributes. A document type declaration ends
// the scan, as the stream reader refuses it before reading on; a text that
// is not well-formed goes to the reader, which refuses it.
bool nodesWithinBound(const QString& text, int& line, int& column, QString& message)
{
    int nodes = 0;
    // Counts the node that starts at `at`; false, with its place, when it is
    // one past the bound.
    const auto count = [&](int at) {
        if (++nodes <= MaxXmlReplyNodes) return true;
        placeOf(text, at, line, column);
        message = QStringLiteral("reply too large: more than %1 nodes").arg(MaxXmlReplyNodes);
        return false;
    };
    const int size = text.size();
    for (int i = 0; i < size;) {
        if (text[i] != '<') {
            const int next = text.indexOf('<', i);
            const int end = next < 0 ? size : next;
            const bool blank = std::all_of(text.cbegin() + i, text.cbegin() + end, isXmlSpace);
            if (!blank && !count(i)) return false;
            i = end;
            continue;
        }
        const QStringRef rest = text.midRef(i);
        if (rest.startsWith(QLatin1String("<!--"))) {
            if (!count(i)) return false;
            i = pastClose(text, i + 4, QStringLiteral("-->"));
        } else if (rest.startsWith(QLatin1String("<![CDATA["))) {
            if (!count(i)) return false;
            i = pastClose(text, i + 9, QStringLiteral("]]>"));
        } else if (rest.startsWith(QLatin1String("<?"))) {
            if (!count(i)) return false;
            i = pastClose(text, i + 2, QStringLiteral("?>"));
        } else if (rest.startsWith(QLatin1String("<!"))) {
            return true;
        } else {
            const bool endTag = rest.startsWith(QLatin1String("</"));
            if (!endTag && !count(i)) return false;
            int attributes = 0, j = i + 1;
            QChar quote;
            for (; j < size; ++j) {
                const QChar c = text[j];
                if (!quote.isNull()) {
                    if (c == quote) quote = QChar();
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    if (++attributes > MaxXmlReplyAttributes) {
                        placeOf(text, i, line, column);
                        message = QStringLiteral("reply element with more than %1 attributes")
                                      .arg(MaxXmlReplyAttributes);
                        return false;
                    }
                    if (!count(i)) return false;
                } else if (c == '>' || c == '<') {
                    break;
                }
            }
            // Past the tag's ">"; a "<" begins the next construct.
            i = j < size && text[j] == '>' ? j + 1 : j;
        }
    }
    return true;
}

// Reads text to its end with the stream reader, which keeps its open
// elements in a list, not on the stack. False where the elements first nest
// deeper than MaxXmlReplyDepth, at a document type declaration, or where
// the reader meets a fault: the DOM accepts some of what the stream reader
// refuses (an XML 1.1 declaration, an undeclared entity, a repeated
// attribute) and goes on to recurse once a level, so a reply this scan has
// not read to its end never reaches it. line, column and message tell the
// place and the fault.
bool readableWithinBound(const QString& text, int& line, int& column, QString& message)
{
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        const qint64 before = reader.characterOffset();
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) --depth;
        const bool tooDeep = token == QXmlStreamReader::StartElement && ++depth > MaxXmlReplyDepth;
        if (tooDeep) {
            line = int(reader.lineNumber());
            column = int(reader.columnNumber());
            message = QStringLiteral("reply nested too deeply: more than %1 levels of elements")
                          .arg(MaxXmlReplyDepth);
            return false;
        }
        if (token == QXmlStreamReader::DTD) {
            // Told where the declaration begins: the reader stands at its end.
            placeOf(text, std::max(0, text.indexOf(QLatin1String("<!DOCTYPE"), int(before))), line, column);
            message = QStringLiteral("reply with a document type declaration");
            return false;
        }
    }
    if (!reader.hasError()) return true;
    line = int(reader.lineNumber());
    column = int(reader.columnNumber());
    message = reader.errorString();
    return false;
}

} // namespace

bool parseXmlReply(const QByteArray& body, QDomDocument& document, QString& error)
{
    QString message;
    int line = 0, column = 0;
    // The text is the body up to its first zero byte.
    const int zero = body.indexOf('\0');
    if ((zero < 0 ? body.size() : zero) > MaxXmlReplyBytes) {
        placeOf(body, MaxXmlReplyBytes, line, column);
        error = xmlErrorAt(line, column,
                           QStringLiteral("reply too large: more than %1 bytes").arg(MaxXmlReplyBytes));
        return false;
    }
    const QString text = bodyText(body);
    if (!nodesWithinBound(text, line, column, message) || !readableWithinBound(text, line, column, message) ||
        !document.setContent(text, false, &message, &line, &column)) {
        error = xmlErrorAt(line, column, message);
        return false;
    }
    return true;
}

} // namespace Publish
} // namespace Qorva
