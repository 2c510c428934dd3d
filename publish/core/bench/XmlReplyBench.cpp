// The reading of a service's XML reply on the window's thread: a small
// valid reply, the largest valid ones the bounds let through (an album feed
// in the service's entry form as large as the size and node bounds admit,
// and the costliest: as many elements of the most attributes as the node
// bound admits, then character data up to the size bound), a user's feed of
// 20,000 albums, and crafted replies that are refused (a document type
// declaration chaining 30,000 entities, 200,000 attributes on one element,
// twice the size bound, and as many bytes as the size bound admits of
// elements of the most attributes). LARKFEN_BENCH_SMOKE shrinks the large
// ones by ten.
#include "publish/core/XmlReply.h"
#include "publish/core/tests/AlbumFeed.h"

#include <QDomDocument>

#include <benchmark/benchmark.h>

#include <cstdlib>

using Qorva::Publish::MaxXmlReplyAttributes;
using Qorva::Publish::MaxXmlReplyBytes;
using Qorva::Publish::MaxXmlReplyNodes;
using Qorva::Publish::parseXmlReply;

namespace {

int scaled(int n)
{
    return std::getenv("LARKFEN_BENCH_SMOKE") ? n / 10 : n;
}

// The nodes below node in its DOM, attributes included.
int nodesBelow(const QDomNode& node)
{
    int count = node.attributes().count();
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        count += 1 + nodesBelow(child);
    return count;
}

int feedNodes(int albums)
{
    QDomDocument document;
    document.setContent(Qorva::Publish::TestSupport::albumFeed(albums));
    return nodesBelow(document);
}

// As many albums as fit the bytes and the nodes.
QByteArray albumFeedWithin(int bytes, int nodes)
{
    const int entryNodes = feedNodes(2) - feedNodes(1);
    const int albums = (nodes - (feedNodes(1) - entryNodes)) / entryNodes;
    QByteArray feed = Qorva::Publish::TestSupport::albumFeedHead();
    for (int i = 0; i < albums; ++i) {
        const QByteArray entry = Qorva::Publish::TestSupport::albumEntry(i);
        if (feed.size() + entry.size() + 7 > bytes) break;
        feed += entry;
    }
    return feed + "</feed>";
}

QByteArray attributes(int count)
{
    QByteArray e = "<e";
    for (int i = 0; i < count; ++i)
        e += " a" + QByteArray::number(i) + "=\"\"";
    return e + "/>";
}

QByteArray reply(int kind)
{
    switch (kind) {
    case 0:
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<rsp "
               "stat=\"ok\">\n<auth><token>45-76598454353455</token>"
               "<perms>write</perms><user nsid=\"12037949754@N01\" username=\"Bees\" fullname=\"Cal "
               "H\"/></auth>\n"
               "</rsp>";
    case 1:
        return albumFeedWithin(scaled(MaxXmlReplyBytes), scaled(MaxXmlReplyNodes));
    case 2: {
        // The root, the elements and their attributes, and one text.
        const QByteArray e = attributes(MaxXmlReplyAttributes);
        const QByteArray elements = e.repeated((scaled(MaxXmlReplyNodes) - 2) / (MaxXmlReplyAttributes + 1));
        return "<rsp>" + elements + QByteArray(scaled(MaxXmlReplyBytes) - 11 - elements.size(), 't') +
               "</rsp>";
    }
    case 3: {
        QByteArray chain = "<?xml version=\"1.0\"?>\n<!DOCTYPE rsp [\n<!ENTITY e0 \"x\">\n";
        for (int i = 1; i < scaled(30000); ++i)
            chain += "<!ENTITY e" + QByteArray::number(i) + " \"&e" + QByteArray::number(i - 1) + ";\">\n";
        return chain + "]>\n<rsp stat=\"ok\"/>";
    }
    case 4:
        return "<rsp stat=\"ok\">" + attributes(scaled(200000)) + "</rsp>";
    case 5:
        return "<rsp>" + QByteArray(2 * MaxXmlReplyBytes, ' ') + "</rsp>";
    case 6:
        return Qorva::Publish::TestSupport::albumFeed(scaled(20000));
    default: {
        const QByteArray e = attributes(MaxXmlReplyAttributes);
        return "<rsp>" + e.repeated((MaxXmlReplyBytes - 11) / e.size()) + "</rsp>";
    }
    }
}

void ParseReply(benchmark::State& state)
{
    const QByteArray body = reply(int(state.range(0)));
    bool parsed = false;
    for (auto _ : state) {
        QDomDocument document;
        QString error;
        parsed = parseXmlReply(body, document, error);
    }
    if (parsed != (state.range(0) <= 2 || state.range(0) == 6))
        state.SkipWithError("the reply did not end as expected");
    state.counters["reply_KiB"] = double(body.size()) / 1024.0;
}

} // namespace

BENCHMARK(ParseReply)
    ->ArgName("small_feed_attributes_entities_oneelement_large_albums20000_nodes")
    ->DenseRange(0, 7)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_MAIN();
