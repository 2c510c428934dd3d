// Each raw decoder over a whole image of 24 million samples (6006 x 3996),
// made by the tests' encoders from a smooth 12-bit picture, next to a plain
// unpack of 12-bit samples from the same number of bytes that 12-bit packing
// needs: the floor of reading that many bits. One core; "per_sample" (the time
// per sample) is the figure to compare. LARKFEN_BENCH_SMOKE shrinks the image
// to 602 x 40.
#include "formats/rawdecode/FujiCodec.h"
#include "formats/rawdecode/NikonHuffmanCodec.h"
#include "formats/rawdecode/OlympusHuffmanCodec.h"
#include "formats/rawdecode/PanasonicCodec.h"
#include "formats/rawdecode/PanasonicUnpacked.h"
#include "formats/rawdecode/PentaxHuffmanCodec.h"
#include "formats/rawdecode/SamsungCodec.h"
#include "formats/rawdecode/Sony8Bit.h"
#include "formats/rawdecode/SonyHuffmanCodec.h"
#include "formats/rawdecode/tests/RawEncoders.h"
#include "formats/stream/BaseReadWrite.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace RawTest;
using Qorva::Document::FileFormat::BaseReadWrite;
using namespace Qorva::Document::FileFormat::Codecs;

namespace {

// The variable is looked up once and only its presence counts, so setting it to 0 shrinks the
// image too. The size therefore can't change between encoding a stream and decoding it.
bool Smoke()
{
    static const bool smoke = std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
    return smoke;
}

// A multiple of 14 (the Panasonic block) and of 2; 24 million samples in all.
int Width()
{
    return Smoke() ? 602 : 6006;
}
int Height()
{
    return Smoke() ? 40 : 3996;
}

// A smooth 12-bit picture: a slow triangle wave per colour plus 4 bits of noise.
std::vector<quint16> PictureRow(int r)
{
    std::vector<quint16> row(static_cast<std::size_t>(Width()));
    // Seeding from the row number makes a row the same whenever it is asked for, whatever came
    // before it. Unsigned arithmetic wraps, which the generator relies on.
    quint32 noise = quint32(r) * 2654435761u + 1;
    for (int x = 0; x < Width(); ++x) {
        noise = noise * 1664525u + 1013904223u;
        const int t = (x + 3 * r) % 2000;
        // The sum lies between 1000 and 1000 + 1000 + 500 + 15 = 2515, so it stays within 12 bits.
        // Odd columns sit 500 higher. The noise comes from the top 4 bits because the low bits of
        // such a generator repeat quickly.
        row[std::size_t(x)] = quint16(1000 + std::abs(t - 1000) + (x & 1) * 500 + int(noise >> 28));
    }
    return row;
}

std::vector<quint16> IdentityCurve()
{
    std::vector<quint16> curve(4096);
    for (int i = 0; i < 4096; ++i)
        curve[std::size_t(i)] = quint16(i);
    return curve;
}

// The counts add up to 14, the size of kNikonValues, and the two must change together. They also
// have to describe the table the codec picks for index 0 in BM_NikonHuffman.
const quint8 kNikonCounts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0};
const quint8 kNikonValues[14] = {0x05, 0x04, 0x03, 0x06, 0x02, 0x07, 0x01,
                                 0x00, 0x08, 0x09, 0x0B, 0x0A, 0x0C, 0x00};
// Given to both the encoder and the codec. A mismatch would go unreported, since DecodeImage
// compares sample counts and not values.
const quint16 kPredictors[4] = {1500, 1500, 1500, 1500};
// The lengths must leave room for a prefix code: 1/4 + 5/8 + 1/16 down to 1/1024 gives 1023/1024,
// so they fit.
const std::vector<int> kPentaxLengths = {3, 2, 3, 3, 3, 3, 4, 5, 6, 7, 8, 9, 10};

QByteArray NikonStream()
{
    NikonEncoder encoder(CanonicalCodes(kNikonCounts, kNikonValues), {}, 0, kPredictors);
    for (int r = 0; r < Height(); ++r)
        encoder.EncodeRow(PictureRow(r));
    return encoder.bits.Bytes();
}

// One running sum over the image, each row's even positions before its odd.
QByteArray SonyHuffmanStream()
{
    MsbBitWriter bits;
    // The sum is not reset at a row start: a row's first sample is coded against the last
    // odd-position sample of the row above. Only the very first difference is taken from 0.
    int sum = 0;
    for (int r = 0; r < Height(); ++r) {
        const auto row = PictureRow(r);
        // A row of 6 would be written in the order 0, 2, 4, 1, 3, 5.
        for (int start = 0; start < 2; ++start)
            for (int x = start; x < Width(); x += 2) {
                PutSonyDifference(bits, row[std::size_t(x)] - sum);
                sum = row[std::size_t(x)];
            }
    }
    return bits.Bytes();
}

// Blocks of 16 samples of one colour within a range of 127 (shift 0).
QByteArray Sony8BitStream()
{
    LsbBitWriter bits;
    quint32 noise = 1;
    const int blocks = Width() / 16 * Height();
    for (int b = 0; b < blocks; ++b) {
        noise = noise * 1664525u + 1013904223u;
        // The top 10 bits give a minimum of 0 to 1023, so the maximum passed below is at most
        // 1150.
        const int min = int(noise >> 22) % 1900;
        std::vector<int> offsets(14);
        for (auto& v : offsets) {
            noise = noise * 1664525u + 1013904223u;
            // The top 7 bits give 0 to 127, exactly the block's range. These 14 offsets and the
            // two extremes make up the 16 samples.
            v = int(noise >> 25);
        }
        PutSony8BitBlock(bits, min + 127, min, 0, 15, offsets);
    }
    return bits.Bytes();
}

QByteArray OlympusStream()
{
    OlympusEncoder encoder(static_cast<std::size_t>(Width()));
    for (int r = 0; r < Height(); ++r)
        encoder.EncodeRow(PictureRow(r));
    return encoder.bits.Bytes();
}

QByteArray PentaxStream()
{
    PentaxEncoder encoder(PentaxDescription(kPentaxLengths).codes);
    for (int r = 0; r < Height(); ++r)
        encoder.EncodeRow(PictureRow(r));
    return encoder.bits.Bytes();
}

QByteArray PanasonicStream()
{
    // The split must equal the one BM_Panasonic gives its codec.
    PanasonicWriter writer(8200);
    for (int r = 0; r < Height(); ++r)
        writer.EncodeRow(PictureRow(r));
    return writer.Bytes();
}

// Little-endian 16-bit words of the picture shifted into the high bits; twice
// for the Fujifilm rows, each output row summing two stored ones.
QByteArray WordStream(int copies, int shift)
{
    QByteArray bytes;
    bytes.reserve(2 * copies * Width() * Height());
    for (int r = 0; r < Height(); ++r) {
        const auto row = PictureRow(r);
        for (int c = 0; c < copies; ++c)
            for (quint16 v : row) {
                // With shift 4 the largest sample, 2515 (0x9D3), becomes 0x9D30, still within 16
                // bits, and is stored as 0x30, 0x9D.
                const quint16 w = quint16(v << shift);
                bytes.append(char(w & 0xFF));
                bytes.append(char(w >> 8));
            }
    }
    return bytes;
}

QByteArray SamsungStream()
{
    SamsungEncoder encoder(false);
    for (int r = 0; r < Height(); ++r)
        encoder.EncodeRow(PictureRow(r));
    return encoder.Bytes();
}

// Streams are made once per run, on first use.
const QByteArray& Stream(const std::string& name, const std::function<QByteArray()>& make)
{
    // Map nodes don't move, so a returned reference stays valid while later streams are added. The
    // name alone is the key: two benchmarks sharing one would both get the stream made first.
    static std::map<std::string, QByteArray> streams;
    auto it = streams.find(name);
    if (it == streams.end()) it = streams.emplace(name, make()).first;
    return it->second;
}

void ReportPerSample(benchmark::State& state, const QByteArray& data)
{
    // The rate counts samples over all iterations and is then inverted: 240 ms for one full image
    // shows as about 10 ns.
    const double samples = double(Width()) * double(Height());
    // Printed as the time per sample ("12.3ns").
    state.counters["per_sample"] = benchmark::Counter(samples, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
    state.counters["bytes"] = double(data.size());
}

// Decodes the whole image through a fresh stream and codec per iteration.
void DecodeImage(benchmark::State& state, const QByteArray& data,
                 const std::function<BaseCodec*(BaseReadWrite*)>& make)
{
    std::vector<quint16> row(static_cast<std::size_t>(Width()));
    for (auto _ : state) {
        // Decoding moves the stream and may advance codec state, so neither can be reused. This
        // set-up is timed, which weighs more on the small smoke image.
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        BaseReadWrite stream(&buffer, 0x4949);
        // The stream shares ownership of the codec, which holds a plain pointer back to it, so the
        // codec must not be kept beyond the stream.
        stream.SetCodec(boost::shared_ptr<BaseCodec>(make(&stream)));
        qint64 total = 0;
        for (int r = 0; r < Height(); ++r)
            total += stream.ReadDecoded(row.data(), quint32(Width()));
        // A decoder that stops early would otherwise look fast.
        if (total != qint64(Width()) * Height()) state.SkipWithError("short decode");
        benchmark::DoNotOptimize(row.data());
    }
    ReportPerSample(state, data);
}

void BM_Unpack12BitFloor(benchmark::State& state)
{
    // Two samples take 3 bytes, so the full image needs 35,999,964. The loop has no branch on the
    // data, so a constant fill serves.
    const QByteArray& data = Stream("unpack", [] { return QByteArray(Width() * Height() / 2 * 3, '\x5A'); });
    std::vector<quint16> row(static_cast<std::size_t>(Width()));
    for (auto _ : state) {
        const auto* p = reinterpret_cast<const quint8*>(data.constData());
        for (int r = 0; r < Height(); ++r) {
            for (int x = 0; x < Width(); x += 2, p += 3) {
                // Bytes 5A 5A 5A give 0x5A5 and then 0xA5A. Writing in pairs needs an even width.
                row[std::size_t(x)] = quint16(p[0] << 4 | p[1] >> 4);
                row[std::size_t(x) + 1] = quint16((p[1] & 15) << 8 | p[2]);
            }
            // Without this the compiler could drop rows that the next one overwrites.
            benchmark::DoNotOptimize(row.data());
        }
    }
    ReportPerSample(state, data);
}

void BM_NikonHuffman(benchmark::State& state)
{
    DecodeImage(state, Stream("nikon", NikonStream), [](BaseReadWrite* s) {
        return new NikonHuffmanCodec(s, 0, 0, kPredictors, IdentityCurve());
    });
}

void BM_SonyHuffman(benchmark::State& state)
{
    DecodeImage(state, Stream("sony", SonyHuffmanStream),
                [](BaseReadWrite* s) { return new SonyHuffmanCodec(s); });
}

void BM_Sony8Bit(benchmark::State& state)
{
    DecodeImage(state, Stream("sony8", Sony8BitStream), [](BaseReadWrite* s) {
        return new Sony8Bit(s, {0, 1000, 2000, 3000, 3500, 4095});
    });
}

void BM_OlympusHuffman(benchmark::State& state)
{
    DecodeImage(state, Stream("olympus", OlympusStream),
                [](BaseReadWrite* s) { return new OlympusHuffmanCodec(s, quint32(Width())); });
}

void BM_PentaxHuffman(benchmark::State& state)
{
    DecodeImage(state, Stream("pentax", PentaxStream), [](BaseReadWrite* s) {
        // The description comes from the same lengths as the encoder's codes, so the two sides
        // agree.
        return new PentaxHuffmanCodec(s, PentaxDescription(kPentaxLengths).bytes);
    });
}

void BM_Panasonic(benchmark::State& state)
{
    DecodeImage(state, Stream("panasonic", PanasonicStream),
                [](BaseReadWrite* s) { return new PanasonicCodec(s, 8200); });
}

void BM_PanasonicUnpacked(benchmark::State& state)
{
    // The shift and the bits per sample must add up to 16.
    DecodeImage(state, Stream("unpacked", [] { return WordStream(1, 4); }),
                [](BaseReadWrite* s) { return new PanasonicUnpacked(s, 12); });
}

void BM_Fuji(benchmark::State& state)
{
    // Two stored rows are read per output row, so a sample costs 4 bytes here; the sums reach
    // 5030.
    DecodeImage(state, Stream("fuji", [] { return WordStream(2, 0); }),
                [](BaseReadWrite* s) { return new FujiCodec(s); });
}

void BM_Samsung(benchmark::State& state)
{
    DecodeImage(state, Stream("samsung", SamsungStream),
                [](BaseReadWrite* s) { return new SamsungCodec(s); });
}

} // namespace

// The unit affects only the printed time per iteration, not per_sample.
BENCHMARK(BM_Unpack12BitFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NikonHuffman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SonyHuffman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sony8Bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OlympusHuffman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PentaxHuffman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Panasonic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanasonicUnpacked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fuji)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Samsung)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
