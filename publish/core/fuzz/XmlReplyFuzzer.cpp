// Fuzz target of the services' XML replies: any bytes must be refused with a
// message or parsed into a tree, and the tree walked as the publishers walk
// it (elements, their attributes and the text of the innermost), without a
// crash, a hang or recursion as deep as the reply, at a cost that grows with
// the reply's size.
#include "publish/core/XmlReply.h"

#include <QDomDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), int(size));
    QDomDocument document;
    QString error;
    if (!Qorva::Publish::parseXmlReply(body, document, error)) {
        if (error.isEmpty()) __builtin_trap();
        return 0;
    }
    // Depth first without recursion: the next sibling, else the nearest
    // ancestor's next sibling.
    QDomElement element = document.documentElement();
    while (!element.isNull()) {
        (void)element.attribute(QStringLiteral("stat"));
        const QDomNamedNodeMap attributes = element.attributes();
        for (int i = 0; i < attributes.count(); ++i)
            (void)attributes.item(i).nodeValue();
        QDomElement next = element.firstChildElement();
        // The publishers take the text of elements that hold no others; the
        // text of every level would cost the depth times the reply.
        if (next.isNull()) (void)element.text();
        while (next.isNull() && !element.isNull()) {
            next = element.nextSiblingElement();
            if (next.isNull()) element = element.parentNode().toElement();
        }
        element = next;
    }
    return 0;
}
