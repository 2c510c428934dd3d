// Opening PSD files through the format object, as File > Open does: a small
// valid file of one 64 x 64 gray layer beside a PSB of one layer of the
// largest raster whose sixty channel entries hold no data, which is refused
// before any channel of that raster is made.
#include "document/model/DocumentData.h"
#include "formats/psd/FileFormatPSD.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

using namespace Qorva;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

void Silent(QtMsgType, const QMessageLogContext&, const QString&) {}

class Writer
{
public:
    Writer& u8(quint8 v)
    {
        bytes.append(char(v));
        return *this;
    }
    Writer& u16(quint16 v) { return u8(quint8(v >> 8)).u8(quint8(v)); }
    Writer& u32(quint32 v) { return u16(quint16(v >> 16)).u16(quint16(v)); }
    Writer& wide(quint16 version, quint64 v)
    {
        return version == 2 ? u32(quint32(v >> 32)).u32(quint32(v)) : u32(quint32(v));
    }
    Writer& raw(const QByteArray& b)
    {
        bytes.append(b);
        return *this;
    }
    QByteArray bytes;
};

// A gray file of one layer of side x side pixels: its entries carry a
// raw row of data each when withData, nothing otherwise.
QByteArray Gray(quint16 version, quint32 docSide, quint32 side, int entries, bool withData)
{
    const QByteArray rows(int(side * side), char(0x80));
    Writer record;
    record.u32(0).u32(0).u32(side).u32(side).u16(quint16(entries));
    for (int i = 0; i < entries; ++i)
        record.u16(quint16(i == 0 ? -1 : 0)).wide(version, withData ? quint64(2 + rows.size()) : 0);
    Writer extra;
    extra.u32(0).u32(0).u8(0).u8(0).u8(0).u8(0);
    record.raw("8BIMnorm").u8(255).u8(0).u8(0).u8(0).u32(quint32(extra.bytes.size())).raw(extra.bytes);
    Writer body;
    body.u16(1).raw(record.bytes);
    if (withData)
        for (int i = 0; i < entries; ++i)
            body.u16(0).raw(rows);
    if (body.bytes.size() % 2) body.u8(0);
    Writer info;
    info.wide(version, quint64(body.bytes.size())).raw(body.bytes).u32(0);
    Writer file;
    file.raw("8BPS").u16(version).u32(0).u16(0).u16(1).u32(docSide).u32(docSide).u16(8).u16(1);
    file.u32(0).u32(0).wide(version, quint64(info.bytes.size())).raw(info.bytes);
    file.u16(0).raw(QByteArray(int(docSide * docSide), char(0x40)));
    return file.bytes;
}

void BM_OpenLayeredPsd(benchmark::State& state)
{
    qInstallMessageHandler(&Silent);
    const bool crafted = state.range(0) == 1;
    QByteArray bytes = crafted ? Gray(2, 1, 300000, 60, false) : Gray(1, 64, 64, 2, true);
    const FileFormatPSD format;
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        snapshots_t snapshots;
        const bool ok = format.LoadData(&device, snapshots, nullptr);
        if (ok == crafted) state.SkipWithError(crafted ? "the crafted file opened" : "the valid file failed");
        benchmark::DoNotOptimize(snapshots);
    }
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_OpenLayeredPsd)->ArgName("crafted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
