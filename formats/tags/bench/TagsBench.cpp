// The tag engine's per-file costs: reading an EXIF block of every writable
// IFD0 and EXIF tag, writing it, parsing and writing an IPTC block of many
// keywords, and the rational conversion.
#include "formats/tags/Rational.h"
#include "formats/tags/TAG.h"
#include "formats/tags/TagsFileStruct.h"

#include <QBuffer>
#include <QDateTime>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace Qorva::Document::FileFormat;
using Qorva::Document::MetaData;
using Qorva::Document::MetaDataSection;
using Qorva::Document::shared_ptr;

namespace {

bool Smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

QVariant Value(const TAG& row)
{
    if (row.types & TagDate) return QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7), Qt::UTC);
    if (row.types & (TagAscii | TagUndefined | TagByte)) return QByteArray("value of a text tag");
    if (row.types & (TagRational | TagSRational))
        return QVariantList{1.5, 2.25, 300.0}.mid(0, row.count ? row.count : 3);
    return QVariantList{1, 2, 3}.mid(0, row.count ? int(row.count) : 3);
}

PContainerNode Directory()
{
    PContainerNode ifd0("IFD0");
    for (const TAG& row : Ifd0TagTable)
        if (row.tag != 34665 && row.tag != 34853) ifd0.AddNode(PDataNode(row.name, Value(row)));
    PContainerNode exif("EXIF");
    for (const TAG& row : ExifTagTable)
        if (row.tag != 40965) exif.AddNode(PDataNode(row.name, Value(row)));
    ifd0.AddNode(exif);
    return ifd0;
}

QByteArray ExifBlock()
{
    QByteArray bytes("II\x2A\0\x08\0\0\0", 8);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    buffer.seek(8);
    TagsFileStruct out(&buffer, 0x4949);
    std::vector<unsigned> offsets;
    TagsFileStruct::SaveTiffIfd(Directory(), out, offsets, 0);
    return bytes;
}

shared_ptr<MetaData> Keywords(int count)
{
    shared_ptr<MetaData> metadata(new MetaData);
    QVariantList keywords;
    for (int i = 0; i < count; ++i)
        keywords << QString("keyword %1").arg(i);
    MetaDataSection* iptc = metadata.data()->rwGetSection("IPTC").data();
    iptc->SetValue("Keywords", keywords);
    iptc->SetValue("Caption", QString(200, 'c'));
    iptc->SetValue("DateCreated", QDate(2012, 3, 4));
    return metadata;
}

void BM_ReadExifBlock(benchmark::State& state)
{
    QByteArray bytes = ExifBlock();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&buffer, 0x4949);
    for (auto _ : state) {
        PContainerNode root;
        benchmark::DoNotOptimize(tags.ReadMetaData(root));
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadExifBlock);

void BM_WriteExifBlock(benchmark::State& state)
{
    const PContainerNode directory = Directory();
    for (auto _ : state) {
        QByteArray bytes("II\x2A\0\x08\0\0\0", 8);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        buffer.seek(8);
        TagsFileStruct out(&buffer, 0x4949);
        std::vector<unsigned> offsets;
        benchmark::DoNotOptimize(TagsFileStruct::SaveTiffIfd(directory, out, offsets, 0));
    }
}
BENCHMARK(BM_WriteExifBlock);

void BM_IptcWriteAndParse(benchmark::State& state)
{
    const shared_ptr<MetaData> metadata = Keywords(int(state.range(0)));
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        TagsFileStruct tags(&buffer, 0x4D4D);
        const int size = tags.WriteIPTC(metadata);
        PContainerNode root;
        benchmark::DoNotOptimize(tags.ParseIPTC(root, 0, unsigned(size)));
    }
}
BENCHMARK(BM_IptcWriteAndParse)->Arg(Smoke() ? 4 : 500);

void BM_FloatToRational(benchmark::State& state)
{
    double x = 0.0001;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToRational(x));
        x = x * 1.37 + 0.001;
        if (x > 1e6) x = 0.0001;
    }
}
BENCHMARK(BM_FloatToRational);

} // namespace

BENCHMARK_MAIN();
