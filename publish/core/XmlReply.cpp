// The photo services' XML replies: the scan before the DOM and the parse.
#include "publish/core/XmlReply.h"

#include <QDomDocument>
#include <QXmlStreamReader>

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

// Reads text to its end with the stream reader, which keeps its open
// elements in a list, not on the stack. False where the elements first nest
// deeper than MaxXmlReplyDepth, or where the reader meets a fault: the DOM
// accepts some of what the stream reader refuses (an XML 1.1 declaration, an
// undeclared entity, a repeated attribute) and goes on to recurse once a
// level, so a reply this scan has not read to its end never reaches it.
// line, column and message tell the place and the fault.
bool readableWithinBound(const QString& text, int& line, int& column, QString& message)
{
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) --depth;
        if (token == QXmlStreamReader::StartElement && ++depth > MaxXmlReplyDepth) {
            line = int(reader.lineNumber());
            column = int(reader.columnNumber());
            message = QStringLiteral("reply nested too deeply: more than %1 levels of elements")
                          .arg(MaxXmlReplyDepth);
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
    const QString text = bodyText(body);
    QString message;
    int line = 0, column = 0;
    if (!readableWithinBound(text, line, column, message) ||
        !document.setContent(text, false, &message, &line, &column)) {
        error = xmlErrorAt(line, column, message);
        return false;
    }
    return true;
}

} // namespace Publish
} // namespace Qorva
