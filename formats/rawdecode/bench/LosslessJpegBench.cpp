// The lossless JPEG strip decoder over a whole image of 24 million samples
// (two components of 3000 x 4000, predictor 1, 14 bits, made by the tests'
// encoder), next to the system's raw library unpacking the same stream
// wrapped as a one-strip DNG, in the same run and on one core; and the
// 12-bit unpacker over 24 million samples next to a flat unpack loop of the
// same bytes. "per_sample" is the figure to compare. LARKFEN_BENCH_SMOKE
// shrinks the image to 2 x 40 x 30.
#include "formats/rawdecode/Raw12Bit.h"
#include "formats/rawdecode/StripJpegCodec.h"
#include "formats/rawdecode/tests/MinimalDng.h"
#include "formats/rawdecode/tests/RawEncoders.h"
#include "formats/stream/BaseReadWrite.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libraw/libraw.h>

#include <boost/make_shared.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

using namespace RawTest;
using Qorva::Document::FileFormat::BaseReadWrite;
using namespace Qorva::Document::FileFormat::Codecs;

namespace {

bool Smoke()
{
    static const bool smoke = std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
    return smoke;
}

// Per component; the raw library takes nothing below 22 x 22.
int Width()
{
    return Smoke() ? 40 : 3000;
}
int Height()
{
    return Smoke() ? 30 : 4000;
}
qint64 Samples()
{
    return qint64(Width()) * 2 * Height();
}

// A smooth 14-bit picture: a slow wave per component plus 5 bits of noise.
const LosslessJpegFrame& Frame()
{
    static const LosslessJpegFrame frame = [] {
        LosslessJpegFrame f;
        f.width = Width();
        f.height = Height();
        f.components = 2;
        f.precision = 14;
        f.predictor = 1;
        f.samples.resize(std::size_t(Samples()));
        quint32 noise = 1;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width * 2; ++x) {
                noise = noise * 1664525u + 1013904223u;
                const int t = (x / 2 + 3 * y) % 4000;
                f.samples[std::size_t(y) * std::size_t(f.width) * 2 + std::size_t(x)] =
                    quint16(4000 + std::abs(t - 2000) + (x & 1) * 3000 + int(noise >> 27));
            }
        return f;
    }();
    return frame;
}

const QByteArray& Stream()
{
    static const QByteArray stream = Frame().Encode();
    return stream;
}

// The DNG file's bytes, written once through a temporary file.
const QByteArray& Dng()
{
    static const QByteArray dng = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath("bench.dng");
        if (!WriteDng(path, Frame(), Stream())) return QByteArray();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return dng;
}

void ReportPerSample(benchmark::State& state, qint64 bytes)
{
    state.counters["per_sample"] = benchmark::Counter(
        double(Samples()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes"] = double(bytes);
}

void BM_StripJpegCodec(benchmark::State& state)
{
    const QByteArray& data = Stream();
    const int rowLength = Width() * 2;
    std::vector<quint16> row(static_cast<std::size_t>(rowLength));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        BaseReadWrite stream(&buffer, 0x4949);
        stream.SetCodec(boost::make_shared<StripJpegCodec>(&stream, false));
        qint64 total = 0;
        for (int y = 0; y < Height(); ++y)
            total += stream.ReadDecoded(row.data(), quint32(rowLength));
        if (total != Samples()) state.SkipWithError("short decode");
        benchmark::DoNotOptimize(row.data());
    }
    ReportPerSample(state, data.size());
}

void BM_RawLibraryUnpack(benchmark::State& state)
{
    const QByteArray& dng = Dng();
    if (dng.isEmpty()) {
        state.SkipWithError("no DNG written");
        return;
    }
    for (auto _ : state) {
        LibRaw raw;
        if (raw.open_buffer(const_cast<char*>(dng.constData()), std::size_t(dng.size())) != LIBRAW_SUCCESS ||
            raw.unpack() != LIBRAW_SUCCESS) {
            state.SkipWithError("the raw library refused the file");
            break;
        }
        benchmark::DoNotOptimize(raw.imgdata.rawdata.raw_image);
    }
    ReportPerSample(state, dng.size());
}

const QByteArray& Packed12()
{
    static const QByteArray bytes = [] {
        QByteArray b(int(Samples() / 2 * 3), '\0');
        quint32 noise = 7;
        for (char& c : b) {
            noise = noise * 1664525u + 1013904223u;
            c = char(noise >> 24);
        }
        return b;
    }();
    return bytes;
}

void BM_Raw12Bit(benchmark::State& state)
{
    const QByteArray& data = Packed12();
    const int rowLength = Width() * 2;
    std::vector<quint16> row(static_cast<std::size_t>(rowLength));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        BaseReadWrite stream(&buffer, 0x4949);
        stream.SetCodec(boost::make_shared<Raw12Bit>(&stream));
        qint64 total = 0;
        for (int y = 0; y < Height(); ++y)
            total += stream.ReadDecoded(row.data(), quint32(rowLength));
        if (total != Samples()) state.SkipWithError("short decode");
        benchmark::DoNotOptimize(row.data());
    }
    ReportPerSample(state, data.size());
}

void BM_Unpack12BitFloor(benchmark::State& state)
{
    const QByteArray& data = Packed12();
    const int rowLength = Width() * 2;
    std::vector<quint16> row(static_cast<std::size_t>(rowLength));
    for (auto _ : state) {
        const auto* p = reinterpret_cast<const quint8*>(data.constData());
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < rowLength; x += 2, p += 3) {
                row[std::size_t(x)] = quint16(p[0] << 4 | p[1] >> 4);
                row[std::size_t(x) + 1] = quint16((p[1] & 15) << 8 | p[2]);
            }
            benchmark::DoNotOptimize(row.data());
        }
    }
    ReportPerSample(state, data.size());
}

} // namespace

BENCHMARK(BM_StripJpegCodec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawLibraryUnpack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Raw12Bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unpack12BitFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // One core for the raw library too, whatever its build does with threads.
    // The OpenMP runtime reads its setting when it is loaded, before main:
    // set it and start the program again.
    const char* threads = std::getenv("OMP_NUM_THREADS");
    if (!threads || std::strcmp(threads, "1") != 0) {
        setenv("OMP_NUM_THREADS", "1", 1);
        execv("/proc/self/exe", argv);
        std::perror("restarting with OMP_NUM_THREADS=1");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
