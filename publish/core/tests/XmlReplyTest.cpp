// The services' XML replies: a reply is parsed only when the stream reader
// has read it to its end within the nesting bound; whatever it refuses is
// refused with its own message and never reaches the DOM.
#include "publish/core/XmlReply.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using Qorva::Publish::MaxXmlReplyDepth;
using Qorva::Publish::parseXmlReply;

namespace {

QByteArray nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

} // namespace

TEST(XmlReply, ReplyWithinTheBoundIsParsed)
{
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp stat=\"ok\"><frob>F</frob>" +
                            nested(MaxXmlReplyDepth - 1) + "</rsp>";
    QDomDocument document;
    QString error;
    ASSERT_TRUE(parseXmlReply(body, document, error)) << error.toStdString();
    EXPECT_EQ(document.documentElement().attribute("stat"), "ok");
    EXPECT_EQ(document.documentElement().firstChildElement("frob").text(), "F");
}

TEST(XmlReply, FaultTheStreamReaderRefusesBeforeDeepNestingIsRefusedWithItsMessage)
{
    // Each fault is one the DOM reads on past: were the reply handed to it,
    // it would recurse 30,000 levels deep and exhaust the stack.
    struct Case
    {
        const char* name;
        QByteArray head;
        const char* message;
    };
    const Case cases[] = {
        {"XML 1.1 declaration", "<?xml version=\"1.1\"?><r>", "Unsupported XML version"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-unknown\"?><r>", "x-unknown"},
        {"undefined entity", "<r>&undefined;", "'undefined'"},
        {"repeated attribute", "<r a=\"1\" a=\"2\">", "'a'"},
        {"control character", "<r>\x01", ""},
        {"undeclared prefix closes late", "<r><a></b>", ""},
    };
    for (const Case& c : cases) {
        QDomDocument document;
        QString error;
        EXPECT_FALSE(parseXmlReply(c.head + nested(30000) + "</r>", document, error)) << c.name;
        EXPECT_TRUE(error.startsWith("XML Syntax error line 1, column "))
            << c.name << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(":\n")) << c.name;
        EXPECT_GT(error.size(), error.indexOf(":\n") + 2) << c.name << ": the reader's message is given";
        EXPECT_TRUE(error.contains(c.message)) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(document.documentElement().isNull()) << c.name;
    }
}

TEST(XmlReply, NestingPastTheBoundIsRefusedWhereItFirstIs)
{
    QDomDocument document;
    QString error;
    EXPECT_FALSE(parseXmlReply("<rsp>" + nested(MaxXmlReplyDepth) + "</rsp>", document, error));
    EXPECT_EQ(error, QStringLiteral("XML Syntax error line 1, column %1:\nreply nested too deeply: more than "
                                    "256 levels of elements")
                         .arg(5 + 3 * MaxXmlReplyDepth));
}

TEST(XmlReply, BodyIsReadUpToItsFirstZeroByte)
{
    QDomDocument document;
    QString error;
    ASSERT_TRUE(parseXmlReply(QByteArray("<rsp stat=\"ok\"/>\0<<<", 20), document, error))
        << error.toStdString();
    EXPECT_EQ(document.documentElement().tagName(), "rsp");
}
