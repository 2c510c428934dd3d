// The tag engine's per-file costs: reading an EXIF block of every writable
// IFD0 and EXIF tag, writing it, parsing and writing an IPTC block of many
// keywords, and the rational conversion. Beside the valid block, small
// crafted ones that once cost seconds and gigabytes are read into metadata
// as a file's open does: their cost should stay near the valid one's.
#include "document/metadata/NodeTreeBridge.h"
#include "formats/tags/Rational.h"
#include "formats/tags/TAG.h"
#include "formats/tags/TagsFileStruct.h"
#include "formats/tags/tests/TagTestSupport.h"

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

// Whether the environment names the smoke run; even an empty value counts. The answer is read
// while the benchmarks are registered, before main, so the variable has to be set before the
// process starts.
bool Smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

// A sample value for a tag table row. The row's types are a bit mask, so the order of the tests
// decides for a row that allows several: a date wins over text, text over rationals, rationals
// over integers.
QVariant Value(const TAG& row)
{
    if (row.types & TagDate) return QDateTime(QDate(2012, 3, 4), QTime(5, 6, 7), Qt::UTC);
    if (row.types & (TagAscii | TagUndefined | TagByte)) return QByteArray("value of a text tag");
    // A count of 0 takes all three numbers, a count of 2 gives 1.5 and 2.25, and a count above 3
    // still gives three, since mid() stops at the list's end.
    if (row.types & (TagRational | TagSRational))
        return QVariantList{1.5, 2.25, 300.0}.mid(0, row.count ? row.count : 3);
    return QVariantList{1, 2, 3}.mid(0, row.count ? int(row.count) : 3);
}

// The tree that both the read and the write benchmark use. The pointer rows (34665, 34853, 40965)
// are left out because they hold offsets rather than values; the EXIF directory goes in as a child
// node instead.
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
    // A little-endian TIFF header whose first directory is at offset 8. The length is passed
    // because the literal holds zero bytes, at which a plain C string would end.
    QByteArray bytes("II\x2A\0\x08\0\0\0", 8);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    // The directory must begin where the header says it does, so writing starts just behind the
    // eight header bytes.
    buffer.seek(8);
    TagsFileStruct out(&buffer, 0x4949);
    std::vector<unsigned> offsets;
    TagsFileStruct::SaveTiffIfd(Directory(), out, offsets, 0);
    return bytes;
}

// Only the number of keywords varies with `count`; the caption and date are a fixed share of the
// block.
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
    // Built once outside the loop, so that writing the block is not timed.
    QByteArray bytes = ExifBlock();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&buffer, 0x4949);
    for (auto _ : state) {
        // A new tree each pass; a reused one would carry the nodes of earlier passes into the
        // measurement.
        PContainerNode root;
        benchmark::DoNotOptimize(tags.ReadMetaData(root));
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadExifBlock);

// IFD0 whose SubIFDs list names one directory of 200 entries 5,000 times.
QByteArray SharedSubDirectory()
{
    // The header (8) and a one-entry directory (2 + 12 + 4 = 18) put the offset list at 26; its
    // 5,000 four-byte offsets end at 20,026, where the shared directory starts.
    TagTest::Builder b(TagTest::II);
    const quint32 directory = 8 + 18 + 4 * 5000;
    b.Header(8).Directory(8, 1).Entry(330, 4, 5000, 26).U32(0);
    for (int i = 0; i < 5000; ++i)
        b.U32(directory);
    b.Directory(int(directory), 200);
    for (int i = 0; i < 200; ++i)
        b.EntryShort(quint16(40000 + i), 1);
    b.U32(0);
    return b.data();
}

// 1,000 entries that all point at the same 10,000 SHORT values.
QByteArray OverlappingValues()
{
    // The values start at 8 + 2 + 12,000 + 4 = 12,014 and take 20,000 bytes. A block of 32,014
    // bytes thus claims 20 million bytes of values.
    TagTest::Builder b(TagTest::II);
    b.Header(8).Directory(8, 1000);
    for (int i = 0; i < 1000; ++i)
        b.Entry(quint16(40000 + i), 3, 10000, 8 + 2 + 12 * 1000 + 4);
    b.U32(0);
    for (int i = 0; i < 10000; ++i)
        b.U16(quint16(i));
    return b.data();
}

// An EXIF directory of `count` entries of distinct tags that no table names.
QByteArray ExifEntries(int count)
{
    // The first directory ends at 26, where its one entry points. Tags run from 1000 on, so they
    // stay distinct only while 1000 + count - 1 fits in 16 bits.
    TagTest::Builder b(TagTest::II);
    b.Header(8).Directory(8, 1).Entry(34665, 4, 1, 26).U32(0).Directory(26, quint16(count));
    for (int i = 0; i < count; ++i)
        b.EntryShort(quint16(1000 + i), 1);
    b.U32(0);
    return b.data();
}

// A wrapper without arguments, as the benchmark takes a plain function pointer that has none.
QByteArray ManyEntries()
{
    return ExifEntries(5000);
}

// Takes its size from the reader's own constant, so it stays at the bound when that changes.
QByteArray EntriesAtTheBound()
{
    return ExifEntries(TagsFileStruct::MaxDirectoryEntries);
}

// Photoshop's resources (tag 34377): 2,000 of one id.
QByteArray RepeatedResources()
{
    // The resources are empty, so the cost comes from their number and not from their data.
    QByteArray resources;
    for (int i = 0; i < 2000; ++i)
        resources += TagTest::ImageResourceBytes(1000, QByteArray());
    TagTest::Builder b(TagTest::II);
    b.Header(8).Directory(8, 1).Entry(34377, 7, quint32(resources.size()), 26).U32(0).Raw(resources);
    return b.data();
}

// 900 IPTC-NAA entries naming the same 200 keywords.
QByteArray SharedIptc()
{
    // One keyword dataset is nine bytes, so every entry names the same 1,800 bytes at 10,814. Read
    // entry by entry, that makes 180,000 keywords out of a block of 12,614 bytes.
    TagTest::Builder b(TagTest::MM);
    b.Header(8).Directory(8, 900);
    for (int i = 0; i < 900; ++i)
        b.Entry(33723, 7, 200 * 9, 8 + 2 + 12 * 900 + 4);
    b.U32(0);
    for (int i = 0; i < 200; ++i)
        b.Raw(TagTest::Hex("1c0219000474657374"));
    return b.data();
}

// A chain of 5,000 one-entry directories, more than a block may visit.
QByteArray LongChain()
{
    // Each directory takes 18 bytes and links to the one right behind it: the first, at 8, names
    // 26. The last one's link is 0, so the chain is long but has no loop.
    TagTest::Builder b(TagTest::II);
    b.Header(8);
    for (int i = 0; i < 5000; ++i)
        b.Directory(8 + 18 * i, 1).EntryShort(256, 1).U32(i + 1 < 5000 ? quint32(8 + 18 * (i + 1)) : 0);
    return b.data();
}

// An IPTC block (tag 33723) of 20,000 empty datasets over every dataset number of records 1 and 2.
QByteArray ManyDatasets()
{
    // The low bit of i picks the record and the next eight bits the dataset: i = 5 gives record 2,
    // dataset 2. The pairs repeat every 512 steps, so each occurs 39 or 40 times.
    QByteArray records;
    for (int i = 0; i < 20000; ++i)
        records += TagTest::IptcDatasetBytes(1 + (i & 1), (i >> 1) & 0xFF, QByteArray());
    TagTest::Builder b(TagTest::II);
    b.Header(8).Directory(8, 1).Entry(33723, 7, quint32(records.size()), 26).U32(0).Raw(records);
    return b.data();
}

// The block read into a tree and the tree into metadata, as an open does.
void BM_ReadBlockIntoMetaData(benchmark::State& state, QByteArray (*make)())
{
    QByteArray bytes = make();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&buffer, 0x4949);
    for (auto _ : state) {
        PContainerNode root;
        tags.ReadMetaData(root);
        shared_ptr<MetaData> metadata(new MetaData);
        NodeContainerToMetaData(metadata, root);
        benchmark::DoNotOptimize(metadata);
    }
    // Reported beside the time, so that a slow block can be judged against its size.
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK_CAPTURE(BM_ReadBlockIntoMetaData, valid, ExifBlock)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadBlockIntoMetaData, shared_sub_directory, SharedSubDirectory)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadBlockIntoMetaData, overlapping_values, OverlappingValues)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadBlockIntoMetaData, many_entries, ManyEntries)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadBlockIntoMetaData, entries_at_the_bound, EntriesAtTheBound)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadBlockIntoMetaData, repeated_resources, RepeatedResources)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadBlockIntoMetaData, shared_iptc, SharedIptc)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadBlockIntoMetaData, long_chain, LongChain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadBlockIntoMetaData, many_datasets, ManyDatasets)->Unit(benchmark::kMillisecond);

void BM_WriteExifBlock(benchmark::State& state)
{
    const PContainerNode directory = Directory();
    for (auto _ : state) {
        // A fresh header and buffer each pass keep the output at the same offset and size; their
        // allocation is part of the time measured.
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
        // The size returned is the length the parser is given, counted from offset 0, so both
        // halves work on exactly the bytes of this pass.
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
        // The input changes each pass, so the conversion cannot be folded into a constant and is
        // timed over many magnitudes: 0.0001, 0.001137, 0.00255769 and on past a million, then
        // from the start again.
        x = x * 1.37 + 0.001;
        if (x > 1e6) x = 0.0001;
    }
}
BENCHMARK(BM_FloatToRational);

} // namespace

BENCHMARK_MAIN();
