// The reading of a service's JSON reply on the window's thread: the blog
// service's user information listing 1,000 blogs, the largest text the value
// bound admits (empty items), and a crafted reply of 64 MB of them, which is
// refused where it passes the bound. LARKFEN_BENCH_SMOKE shrinks the large
// ones by ten.
#include "publish/core/JsonItem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using Qorva::Publish::JsonItem;

namespace {

int scaled(int n)
{
    return std::getenv("LARKFEN_BENCH_SMOKE") ? n / 10 : n;
}

// A blog as the user information lists it, its address escaped as the
// service writes it.
QString blog(int i)
{
    const QString n = QString::number(i);
    return R"({"name":"cal-)" + n + R"(","title":"Harbour photographs )" + n + R"(","url":"https:\/\/cal-)" +
           n + R"(.example.com\/","uuid":"t:Xq2mTz7kPqEXuXr8b2lNfI)" + n +
           R"(","type":"public","tweet":"N","facebook":"N","primary":)" + (i == 0 ? "true" : "false") +
           R"(,"admin":true,"ask":false,"ask_anon":false,"ask_page_title":"Ask me anything","can_send_fan_mail":)"
           R"(true,"can_submit":false,"description":"Old prints, restored.","drafts":0,"followers":1204,)"
           R"("is_nsfw":false,"messages":0,"posts":318,"queue":0,"share_likes":false,"submission_page_title":)"
           R"("Submit a post","subscribed":false,"total_posts":318,"updated":1592126467})";
}

QString reply(int kind)
{
    switch (kind) {
    case 0: {
        QString blogs;
        for (int i = 0; i < 1000; ++i)
            blogs += (i ? "," : "") + blog(i);
        return R"({"meta":{"status":200,"msg":"OK"},"response":{"user":{"following":263,)"
               R"("default_post_format":"html","name":"cal","likes":606,"blogs":[)" +
               blogs + "]}}}";
    }
    case 1:
        return "[" + QStringLiteral("0,").repeated(scaled(JsonItem::MaxValues) - 1) + "]";
    default:
        return "[" + QStringLiteral("0,").repeated(scaled(32 * 1024 * 1024)) + "]";
    }
}

void ParseJsonReply(benchmark::State& state)
{
    const QString text = reply(int(state.range(0)));
    bool parsed = false;
    for (auto _ : state) {
        JsonItem item;
        parsed = item.Parse(text);
    }
    const bool crafted = state.range(0) == 2;
    if (parsed == crafted)
        state.SkipWithError(crafted ? "the crafted reply parsed" : "the reply did not parse");
    state.counters["reply_kchars"] = double(text.size()) / 1000.0;
}

} // namespace

// Two iterations: a large reply takes seconds.
BENCHMARK(ParseJsonReply)
    ->ArgName("blogs1000_largest_crafted")
    ->DenseRange(0, 2)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
