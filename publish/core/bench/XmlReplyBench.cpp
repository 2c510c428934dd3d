// The reading of a service's XML reply on the window's thread: a small
// valid reply, the largest valid ones the bounds let through (an album feed
// of 4 MB, and 4 MB of elements of the most attributes), and crafted replies
// that are refused (a document type declaration chaining 30,000 entities,
// 200,000 attributes on one element, 8 MB). LARKFEN_BENCH_SMOKE shrinks the
// large ones by ten.
#include "publish/core/XmlReply.h"

#include <QDomDocument>

#include <benchmark/benchmark.h>

#include <cstdlib>

using Qorva::Publish::MaxXmlReplyAttributes;
using Qorva::Publish::MaxXmlReplyBytes;
using Qorva::Publish::parseXmlReply;

namespace {

int scaled(int n)
{
    return std::getenv("LARKFEN_BENCH_SMOKE") ? n / 10 : n;
}

QByteArray albumFeed(int bytes)
{
    QByteArray feed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><feed xmlns=\"http://www.w3.org/2005/Atom\" "
                      "xmlns:gphoto=\"http://schemas.google.com/photos/2007\">";
    for (int i = 0;; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray entry =
            "<entry><id>https://example.com/data/entry/api/user/1234567890/albumid/" + n +
            "</id><title type=\"text\">Album " + n +
            "</title><link rel=\"http://schemas.google.com/g/2005#feed\" "
            "type=\"application/atom+xml\" href=\"https://example.com/data/feed/api/user/"
            "1234567890/albumid/" +
            n + "\"/><gphoto:id>" + n + "</gphoto:id><gphoto:numphotos>12</gphoto:numphotos></entry>";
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
        return albumFeed(scaled(MaxXmlReplyBytes));
    case 2: {
        const QByteArray e = attributes(MaxXmlReplyAttributes);
        return "<rsp>" + e.repeated((scaled(MaxXmlReplyBytes) - 11) / e.size()) + "</rsp>";
    }
    case 3: {
        QByteArray chain = "<?xml version=\"1.0\"?>\n<!DOCTYPE rsp [\n<!ENTITY e0 \"x\">\n";
        for (int i = 1; i < scaled(30000); ++i)
            chain += "<!ENTITY e" + QByteArray::number(i) + " \"&e" + QByteArray::number(i - 1) + ";\">\n";
        return chain + "]>\n<rsp stat=\"ok\"/>";
    }
    case 4:
        return "<rsp stat=\"ok\">" + attributes(scaled(200000)) + "</rsp>";
    default:
        return "<rsp>" + QByteArray(2 * MaxXmlReplyBytes, ' ') + "</rsp>";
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
    if (parsed != (state.range(0) <= 2)) state.SkipWithError("the reply did not end as expected");
    state.counters["reply_KiB"] = double(body.size()) / 1024.0;
}

} // namespace

BENCHMARK(ParseReply)
    ->ArgName("small_feed_attributes_entities_oneelement_large")
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

BENCHMARK_MAIN();
