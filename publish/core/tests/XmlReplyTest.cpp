// The services' XML replies: a reply is parsed only when the stream reader
// has read it to its end within the nesting bound; whatever it refuses is
// refused with its own message and never reaches the DOM.
#include "publish/core/XmlReply.h"
#include "publish/core/tests/AlbumFeed.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using Qorva::Publish::MaxXmlReplyAttributes;
using Qorva::Publish::MaxXmlReplyBytes;
using Qorva::Publish::MaxXmlReplyDepth;
using Qorva::Publish::MaxXmlReplyNodes;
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

// The services send no document type declaration; the DOM's reading of the
// entities one declares grows with the square of their number (a chain of
// 30,000 took it two minutes). Refused where the declaration begins; the
// same words inside a comment or character data are no declaration.
TEST(XmlReply, DocumentTypeDeclarationIsRefusedWhereItBegins)
{
    QByteArray chain = "<!DOCTYPE rsp [\n<!ENTITY e0 \"x\">\n";
    for (int i = 1; i < 3000; ++i)
        chain += "<!ENTITY e" + QByteArray::number(i) + " \"&e" + QByteArray::number(i - 1) + ";\">\n";
    chain += "]>\n";
    const QByteArray cases[] = {chain, "<!DOCTYPE rsp>", "<!DOCTYPE rsp SYSTEM \"rsp.dtd\">"};
    for (const QByteArray& declaration : cases) {
        QDomDocument document;
        QString error;
        EXPECT_FALSE(
            parseXmlReply("<?xml version=\"1.0\"?>\n" + declaration + "<rsp stat=\"ok\"/>", document, error))
            << declaration.left(40).constData();
        EXPECT_EQ(error, "XML Syntax error line 2, column 1:\nreply with a document type declaration");
        EXPECT_TRUE(document.documentElement().isNull());
    }
    QDomDocument document;
    QString error;
    ASSERT_TRUE(parseXmlReply("<!-- <!DOCTYPE rsp> --><rsp stat=\"ok\"><![CDATA[<!DOCTYPE rsp>]]></rsp>",
                              document, error))
        << error.toStdString();
    EXPECT_EQ(document.documentElement().text(), "<!DOCTYPE rsp>");
}

// A reply's size is weighed before any parse: the text up to the first zero
// byte, at most MaxXmlReplyBytes. A reply of exactly that size parses; a
// byte more is refused at the place of the first byte past the bound.
TEST(XmlReply, ReplyPastTheSizeBoundIsRefusedBeforeAnyParse)
{
    const QByteArray head = "<rsp stat=\"ok\">\n<photo id=\"1\"/>\n<t>", tail = "</t></rsp>";
    const QByteArray full = head + QByteArray(MaxXmlReplyBytes - head.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(full.size(), MaxXmlReplyBytes);
    {
        QDomDocument document;
        QString error;
        ASSERT_TRUE(parseXmlReply(full, document, error)) << error.toStdString();
        EXPECT_EQ(document.documentElement().firstChildElement("photo").attribute("id"), "1");
        // What follows the first zero byte is not the reply's.
        ASSERT_TRUE(parseXmlReply(full + '\0' + QByteArray(1000, '<'), document, error))
            << error.toStdString();
    }
    QDomDocument document;
    QString error;
    EXPECT_FALSE(parseXmlReply(full + ' ', document, error));
    EXPECT_EQ(error,
              QStringLiteral("XML Syntax error line 3, column %1:\nreply too large: more than %2 bytes")
                  .arg(MaxXmlReplyBytes - head.indexOf("<t>") + 1)
                  .arg(MaxXmlReplyBytes));
    EXPECT_TRUE(document.documentElement().isNull());
}

// The stream reader compares each attribute of an element with every one
// before it: 200,000 on one element held it for more than a minute. An
// element may carry MaxXmlReplyAttributes; one more is refused at its tag,
// before the reader sees it. Signs inside quoted values, comments, character
// data and processing instructions are no attributes.
TEST(XmlReply, ElementWithMoreAttributesThanTheBoundIsRefusedAtItsTag)
{
    const auto element = [](int attributes, const QByteArray& value) {
        QByteArray e = "<photo";
        for (int i = 0; i < attributes; ++i)
            e += " a" + QByteArray::number(i) + "=\"" + value + "\"";
        return e + "/>";
    };
    const QByteArray noise = "<!-- a=b c=d --><?pi a=b?><![CDATA[ e=f ]]>";
    {
        QDomDocument document;
        QString error;
        ASSERT_TRUE(
            parseXmlReply("<rsp stat=\"ok\">" + noise + element(MaxXmlReplyAttributes, "x=y>z") + "</rsp>",
                          document, error))
            << error.toStdString();
        EXPECT_EQ(document.documentElement().firstChildElement("photo").attributes().count(),
                  MaxXmlReplyAttributes);
        EXPECT_EQ(document.documentElement().firstChildElement("photo").attribute("a0"), "x=y>z");
    }
    QDomDocument document;
    QString error;
    EXPECT_FALSE(parseXmlReply(
        "<rsp stat=\"ok\">\n" + noise + element(MaxXmlReplyAttributes + 1, "1") + "</rsp>", document, error));
    EXPECT_EQ(error, QStringLiteral(
                         "XML Syntax error line 2, column %1:\nreply element with more than %2 attributes")
                         .arg(noise.size() + 1)
                         .arg(MaxXmlReplyAttributes));
    EXPECT_TRUE(document.documentElement().isNull());
}

// The largest reply a user meets: the album feed of 20,000 albums in the
// service's entry form, about 49 MB, is read whole.
TEST(XmlReply, AlbumFeedOfTwentyThousandAlbumsIsReadWhole)
{
    const QByteArray feed = Qorva::Publish::TestSupport::albumFeed(20000);
    ASSERT_LE(feed.size(), MaxXmlReplyBytes);
    QDomDocument document;
    QString error;
    ASSERT_TRUE(parseXmlReply(feed, document, error)) << error.toStdString();
    int albums = 0;
    QDomElement last;
    for (QDomElement e = document.documentElement().firstChildElement("entry"); !e.isNull();
         e = e.nextSiblingElement("entry")) {
        ++albums;
        last = e;
    }
    EXPECT_EQ(albums, 20000);
    EXPECT_EQ(last.firstChildElement("title").text(), "Album 19999");
    EXPECT_EQ(last.firstChildElement("gphoto:id").text(), QString::number(5012345678901234567LL + 19999));
}

// The DOM spends some 200 to 450 bytes on a node whatever its text, so the
// nodes are weighed before it is built: every element, attribute, comment,
// character data section, processing instruction and text that is not all
// white space counts; end tags, white space between tags and signs inside
// quoted values, comments and character data do not. Each head below is
// followed by empty elements up to one node past the bound: the reply is
// refused at the place of the last, so a head miscounted by one would move
// the place (or let the reply through).
TEST(XmlReply, ReplyOfMoreNodesThanTheBoundIsRefusedAtTheFirstNodePastIt)
{
    struct Case
    {
        const char* head;
        int nodes;
    };
    const Case cases[] = {
        {"<rsp>", 1},
        {"<?xml version='1.0'?><rsp a='1' b=\"x=y\">", 4},
        {"<rsp>text &amp; more<t>x</t>", 4},
        {"<rsp> \t\r\n<t></t>\n ", 2},
        {"<rsp><!-- a=b --><?pi c=d?><![CDATA[ e=f <x/> ]]>", 4},
    };
    for (const Case& c : cases) {
        const QByteArray filler = QByteArray("<a/>").repeated(MaxXmlReplyNodes - c.nodes);
        QDomDocument document;
        QString error;
        EXPECT_FALSE(parseXmlReply(c.head + QByteArray("\n") + filler + "<b/></rsp>", document, error))
            << c.head;
        EXPECT_EQ(error,
                  QStringLiteral("XML Syntax error line %1, column %2:\nreply too large: more than %3 nodes")
                      .arg(QByteArray(c.head).count('\n') + 2)
                      .arg(filler.size() + 1)
                      .arg(MaxXmlReplyNodes))
            << c.head;
        EXPECT_TRUE(document.documentElement().isNull()) << c.head;
    }
}

// The reply that cost 4.3 GB and 14 s within the size bound alone: as many
// bytes as that bound admits of elements of the most attributes, 16 times
// the nodes of a feed of 20,000 albums. Refused where its nodes pass the
// bound, before the DOM holds any.
TEST(XmlReply, SizeBoundOfElementsOfTheMostAttributesIsRefusedAtTheNodeBound)
{
    QByteArray element = "<e";
    for (int i = 0; i < MaxXmlReplyAttributes; ++i)
        element += " a" + QByteArray::number(i) + "=\"\"";
    element += "/>";
    const int elements = (MaxXmlReplyBytes - 11) / element.size();
    const QByteArray body = "<rsp>" + element.repeated(elements) + "</rsp>";
    ASSERT_LE(body.size(), MaxXmlReplyBytes);
    // The root and each element with its attributes: the element that holds
    // the first node past the bound.
    const int past = (MaxXmlReplyNodes - 1) / (MaxXmlReplyAttributes + 1);
    ASSERT_LT(past, elements);
    QDomDocument document;
    QString error;
    EXPECT_FALSE(parseXmlReply(body, document, error));
    EXPECT_EQ(error,
              QStringLiteral("XML Syntax error line 1, column %1:\nreply too large: more than %2 nodes")
                  .arg(5 + past * element.size() + 1)
                  .arg(MaxXmlReplyNodes));
    EXPECT_TRUE(document.documentElement().isNull());
}
