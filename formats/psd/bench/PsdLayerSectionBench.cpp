// Opening PSD files through the format object, as File > Open does: a small
// valid file of one 64 x 64 gray layer beside a PSB of one layer of the
// largest raster whose sixty channel entries hold no data, which is refused
// before any channel of that raster is made, and beside files of many
// masked layers on large documents, opened alone and composited.
#include "document/compositing/cSceneGraph.h"
#include "document/model/DocumentData.h"
#include "formats/psd/FileFormatPSD.h"
#include "formats/psd/tests/DeflatedMergedImage.h"
#include "pixels/testsupport/ResidentMemory.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <algorithm>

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

// A gray 30,000-pixel square document of `layers` 1 x 1 layers, each with a
// mask entry whose 1 x 1 rectangle holds no rows: the layers share one mask
// raster of the whole document. No merged image follows.
QByteArray MaskedLayers(int layers)
{
    const quint32 docSide = 30000;
    Writer record;
    record.u32(0).u32(0).u32(1).u32(1).u16(3);
    for (const int id : {-1, 0, -2})
        record.u16(quint16(id)).u32(2);
    Writer extra;
    extra.u32(20).u32(0).u32(0).u32(1).u32(1).u8(255).u8(0).u16(0).u32(0).u8(0).u8(0).u8(0).u8(0);
    record.raw("8BIMnorm").u8(255).u8(0).u8(0).u8(0).u32(quint32(extra.bytes.size())).raw(extra.bytes);
    Writer body;
    body.u16(quint16(layers));
    for (int i = 0; i < layers; ++i)
        body.raw(record.bytes);
    for (int i = 0; i < layers * 3; ++i)
        body.u16(0);
    Writer info;
    info.u32(quint32(body.bytes.size())).raw(body.bytes).u32(0);
    Writer file;
    file.raw("8BPS").u16(1).u32(0).u16(0).u16(1).u32(docSide).u32(docSide).u16(8).u16(1);
    file.u32(0).u32(0).u32(quint32(info.bytes.size())).raw(info.bytes);
    return file.bytes;
}

// A gray 16,384-pixel square document of `layers` layers without pixels,
// each with a mask: without content, a mask without a rectangle whose colour
// reveals all; with content, a mask of one pixel of its own, each at another
// place. The merged image follows, deflated (about 260 KB).
QByteArray DocumentMasks(int layers, bool content)
{
    const quint32 docSide = 16384;
    Writer body;
    body.u16(quint16(layers));
    for (int i = 0; i < layers; ++i) {
        const quint32 x = quint32(i % 128) * 128, y = quint32(i / 128) * 128;
        Writer record;
        record.u32(0).u32(0).u32(0).u32(0).u16(3);
        record.u16(quint16(-1)).u32(2).u16(0).u32(2).u16(quint16(-2)).u32(content ? 3 : 2);
        Writer extra;
        extra.u32(20);
        if (content)
            extra.u32(y).u32(x).u32(y + 1).u32(x + 1);
        else
            extra.u32(0).u32(0).u32(0).u32(0);
        extra.u8(255).u8(0).u16(0).u32(0).u32(0);
        record.raw("8BIMnorm").u8(255).u8(0).u8(0).u8(0).u32(quint32(extra.bytes.size())).raw(extra.bytes);
        body.raw(record.bytes);
    }
    for (int i = 0; i < layers; ++i) {
        body.u16(0).u16(0).u16(0);
        if (content) body.u8(0x80);
    }
    if (body.bytes.size() % 2) body.u8(0);
    Writer info;
    info.u32(quint32(body.bytes.size())).raw(body.bytes).u32(0);
    Writer file;
    file.raw("8BPS").u16(1).u32(0).u16(0).u16(1).u32(docSide).u32(docSide).u16(8).u16(1);
    file.u32(0).u32(0).u32(quint32(info.bytes.size())).raw(info.bytes);
    file.raw(PsdTest::DeflatedMergedImage(int(docSide)));
    return file.bytes;
}

// Argument 0: the small valid file; 1: 200 masked layers on a large document
// (17 KB); 2 and 3: 64 and 65 masks that reveal all on a 16,384-pixel
// square (267 KB, valid files); 4: 65 masks of a pixel each there. peak_MB
// is the resident growth of one open.
void BM_OpenMaskedLayers(benchmark::State& state)
{
    qInstallMessageHandler(&Silent);
    const int kind = int(state.range(0));
    QByteArray bytes = kind == 0   ? Gray(1, 64, 64, 2, true)
                       : kind == 1 ? MaskedLayers(200)
                       : kind == 2 ? DocumentMasks(64, false)
                       : kind == 3 ? DocumentMasks(65, false)
                                   : DocumentMasks(65, true);
    const FileFormatPSD format;
    long peak = 0;
    bool opened = false;
    for (auto _ : state) {
        TestSupport::resetPeak();
        const long before = TestSupport::currentKiB();
        {
            QBuffer device(&bytes);
            device.open(QIODevice::ReadOnly);
            snapshots_t snapshots;
            opened = format.LoadData(&device, snapshots, nullptr);
        }
        peak = std::max(peak, TestSupport::peakKiB() - before);
    }
    state.counters["file_bytes"] = double(bytes.size());
    state.counters["peak_MB"] = double(peak) / 1024.0;
    state.counters["opened"] = opened ? 1 : 0;
}
BENCHMARK(BM_OpenMaskedLayers)->ArgName("crafted")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Opened and composited as the window shows a document. Argument 0: the
// small valid file; 1: 2,000 layers of a pixel on a 30,000-pixel square
// under masks that reveal all (166 KB); 2: 1,024 layers without pixels under
// masks that reveal all on a 16,384-pixel square; 3: 1,024 masks of a pixel
// each there; 4: 4,096 of those, refused as too large; 5: 4,097 masks that
// reveal all there. peak_MB is the resident growth of one open and composite.
void BM_OpenAndComposite(benchmark::State& state)
{
    qInstallMessageHandler(&Silent);
    const int kind = int(state.range(0));
    QByteArray bytes = kind == 0   ? Gray(1, 64, 64, 2, true)
                       : kind == 1 ? MaskedLayers(2000)
                       : kind == 4 ? DocumentMasks(4096, true)
                       : kind == 5 ? DocumentMasks(4097, false)
                                   : DocumentMasks(1024, kind == 3);
    const FileFormatPSD format;
    long peak = 0;
    bool opened = false;
    for (auto _ : state) {
        TestSupport::resetPeak();
        const long before = TestSupport::currentKiB();
        {
            QBuffer device(&bytes);
            device.open(QIODevice::ReadOnly);
            snapshots_t snapshots;
            opened = format.LoadData(&device, snapshots, nullptr);
            if (opened) {
                Qorva::Document::Detail::cSceneGraph graph;
                const shared_ptr<DocumentData>& document = snapshots.snapshots.front().document;
                graph.BuildTree(document, 0, document->activeLayers());
                graph.UpdateInitLayerPtr();
                graph.Validate();
                benchmark::DoNotOptimize(graph.result);
            }
        }
        peak = std::max(peak, TestSupport::peakKiB() - before);
    }
    state.counters["file_bytes"] = double(bytes.size());
    state.counters["peak_MB"] = double(peak) / 1024.0;
    state.counters["opened"] = opened ? 1 : 0;
}
BENCHMARK(BM_OpenAndComposite)->ArgName("crafted")->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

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
