// formats_jpeg_bench: the JPEG format against the reference tools of the same
// library on a 6000 x 4000 photograph-like image (a photograph of the
// mate-backgrounds set tiled, else a smooth synthetic field) saved at quality
// 90, 4:4:4, optimised, and the split and merge of a long XMP packet.
// Beside them, small crafted files whose metadata, header or scans once
// cost the reader far more than their size, against a small valid file,
// with the peak resident growth of each. Medians of 5 repetitions.
// LARKFEN_BENCH_SMOKE shrinks the image to 600 x 400 and the packet to a
// tenth, and runs each case once.
#include "color/planes/InterleavedAccess.h"
#include "color/planes/PixelPlane.h"
#include "document/metadata/MetaData.h"
#include "formats/jpeg/ExtendedXmp.h"
#include "formats/jpeg/FileFormatJpeg.h"
#include "formats/jpeg/JpegFileStruct.h"
#include "formats/jpeg/tests/CraftedJpegs.h"
#include "formats/jpeg/tests/JpegTestSupport.h"
#include "formats/options/FileSaveOptionsJpeg.h"
#include "pixels/core/ChannelSet.h"
#include "pixels/core/PixelFormat.h"
#include "pixels/testsupport/ResidentMemory.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document::FileFormat;
using Qorva::TestSupport::peakKiB;
using Qorva::TestSupport::resetPeak;

namespace {

bool smoke()
{
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

int benchWidth()
{
    return smoke() ? 600 : 6000;
}

int benchHeight()
{
    return smoke() ? 400 : 4000;
}

// The interleaved RGB samples of the test image.
std::vector<unsigned char> makeSamples(int width, int height)
{
    std::vector<unsigned char> samples(size_t(width) * height * 3);
    const QStringList photos =
        QDir("/usr/share/backgrounds/mate/nature").entryList({"*.jpg"}, QDir::Files, QDir::Name);
    PixelPlane photo;
    if (!photos.isEmpty()) {
        QFile file("/usr/share/backgrounds/mate/nature/" + photos.front());
        file.open(QIODevice::ReadOnly);
        try {
            JpegFileStruct jpeg(&file, false);
            jpeg.ReadHeader(true, false);
            jpeg.ReadScaledImage(photo, 1, false, 1, nullptr);
        } catch (...) {
            photo = PixelPlane();
        }
    }
    if (photo.width() > 0 && photo.channelSet(ChannelFilterColor).colorSpace() == ColorSpaceRGB) {
        const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8);
        std::vector<unsigned char> row(size_t(photo.width()) * 3);
        for (int y = 0; y < height; ++y) {
            const int sy = y % photo.height();
            getData(photo, RectT<int>(0, sy, photo.width(), sy + 1), row.data(), unsigned(row.size()),
                    format);
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    samples[(size_t(y) * width + x) * 3 + c] = row[size_t(x % photo.width()) * 3 + c];
        }
        return samples;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                samples[(size_t(y) * width + x) * 3 + c] =
                    static_cast<unsigned char>(128 + 100 * std::sin(x / 97.0 + c) * std::cos(y / 61.0 - c));
    return samples;
}

// The files every case works on, made once.
struct Files
{
    Files()
    {
        const int width = benchWidth();
        const int height = benchHeight();
        samples = makeSamples(width, height);
        ppm = dir.path() + "/image.ppm";
        QFile raw(ppm);
        raw.open(QIODevice::WriteOnly);
        raw.write(QString("P6\n%1 %2\n255\n").arg(width).arg(height).toLatin1());
        raw.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size()));
        raw.close();
        plane = PixelPlane(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8,
                           SizeT<int>(width, height));
        const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8);
        setData(plane, RectT<int>(0, 0, width, height), samples.data(), unsigned(width * 3), format);
        jpeg = dir.path() + "/image.jpg";
        QFile out(jpeg);
        out.open(QIODevice::WriteOnly);
        Save(out);
    }

    bool Save(QIODevice& device) const
    {
        FileFormatJpeg format;
        FileFormatBase::OptionsPtr options = format.CreateNativeSaveOptions(
            ColorSpaceRGB, ChannelTypeUInt8, SizeT<int>(plane.width(), plane.height()),
            CapSave | CapProfile | CapMetadata, LostFeaturesFlags());
        static_cast<FileSaveOptionsJpeg*>(options.get())->quality = 90;
        options->SetTargetDevice(&device);
        options->SetPlane(plane);
        return format.Save(options, nullptr);
    }

    QTemporaryDir dir;
    std::vector<unsigned char> samples;
    PixelPlane plane;
    QString ppm;
    QString jpeg;
};

Files& files()
{
    static Files instance;
    return instance;
}

void runTool(benchmark::State& state, const QString& command)
{
    if (std::system(command.toLocal8Bit().constData()) != 0) state.SkipWithError("reference tool failed");
}

void BM_LoadPlane(benchmark::State& state)
{
    FileFormatJpeg format;
    for (auto _ : state) {
        QFile file(files().jpeg);
        PixelPlane plane;
        SmartPtr<CMM::cProfile> profile;
        FileFormatBase::MetaDataPtr metadata;
        if (!format.LoadPlane(&file, plane, profile, metadata, nullptr, nullptr))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(plane);
    }
}

void BM_Djpeg(benchmark::State& state)
{
    for (auto _ : state)
        runTool(state, "djpeg -outfile /dev/null " + files().jpeg);
}

void BM_LoadPlaneWithPreview(benchmark::State& state)
{
    FileFormatJpeg format;
    for (auto _ : state) {
        QFile file(files().jpeg);
        PixelPlane plane;
        SmartPtr<CMM::cProfile> profile;
        FileFormatBase::MetaDataPtr metadata;
        QImage preview;
        if (!format.LoadPlane(&file, plane, profile, metadata, &preview, nullptr))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(preview);
    }
}

void BM_DjpegPlusEighth(benchmark::State& state)
{
    for (auto _ : state) {
        runTool(state, "djpeg -outfile /dev/null " + files().jpeg);
        runTool(state, "djpeg -scale 1/8 -outfile /dev/null " + files().jpeg);
    }
}

void BM_LoadThumbnail(benchmark::State& state)
{
    FileFormatJpeg format;
    for (auto _ : state) {
        QFile file(files().jpeg);
        QImage thumbnail;
        if (!format.LoadThumbnail(&file, thumbnail, 256, nullptr)) state.SkipWithError("thumbnail failed");
        benchmark::DoNotOptimize(thumbnail);
    }
}

void BM_DjpegEighth(benchmark::State& state)
{
    for (auto _ : state)
        runTool(state, "djpeg -scale 1/8 -outfile /dev/null " + files().jpeg);
}

void BM_Save(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(files().dir.path() + "/saved.jpg");
        file.open(QIODevice::WriteOnly);
        if (!files().Save(file)) state.SkipWithError("save failed");
    }
}

void BM_Cjpeg(benchmark::State& state)
{
    for (auto _ : state)
        runTool(state, "cjpeg -quality 90 -optimize -sample 1x1 -outfile " + files().dir.path() +
                           "/cjpeg.jpg " + files().ppm);
}

// The store's share of a full-size load: one setData per row.
void BM_RowsIntoPlane(benchmark::State& state)
{
    const int width = benchWidth();
    const int height = benchHeight();
    const PixelFormat format(ChannelSet::standardChannels(ColorSpaceRGB, false), ChannelTypeUInt8);
    for (auto _ : state) {
        PixelPlane plane(ChannelSet::standardChannels(ColorSpaceRGB, true), ChannelTypeUInt8,
                         SizeT<int>(width, height));
        for (int y = 0; y < height; ++y)
            setData(plane, RectT<int>(0, y, width, y + 1), files().samples.data() + size_t(y) * width * 3,
                    unsigned(width * 3), format);
        benchmark::DoNotOptimize(plane);
    }
}

// A 4 MB packet of 8,000 properties in two descriptions, split into a
// standard part and its extension and merged back: what a save and a load
// of a file with that much XMP add.
QByteArray bigXmpPacket()
{
    const int count = smoke() ? 800 : 8000;
    QByteArray packet =
        "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta "
        "xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">";
    for (int d = 0; d < 2; ++d) {
        packet += "<rdf:Description rdf:about=\"\" xmlns:p=\"http://example.org/p/\">";
        for (int i = 0; i < count / 2; ++i)
            packet += "<p:n" + QByteArray::number(i) + ">" + QByteArray(500, char('a' + i % 26)) + "</p:n" +
                      QByteArray::number(i) + ">";
        packet += "</rdf:Description>";
    }
    return packet + "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

void BM_SplitAndMergeXmp(benchmark::State& state)
{
    const QByteArray packet = bigXmpPacket();
    for (auto _ : state) {
        SplitXmpPacket split;
        if (!SplitXmp(packet, 65501, split)) {
            state.SkipWithError("the packet did not split");
            return;
        }
        benchmark::DoNotOptimize(MergeXmp(split.standard, split.extended));
    }
}

// A small valid file and the crafted files whose reading once cost far more
// than their size, each loaded as File > Open does; refused counts as done.
QByteArray smallValid(bool arithmetic)
{
    const int w = 64, h = 48;
    QByteArray samples(w * h * 3, '\0');
    for (int i = 0; i < samples.size(); ++i)
        samples[i] = char((i * 7) & 0xFF);
    return jpegtest::encode(w, h, 3, JCS_RGB, samples,
                            [&](jpeg_compress_struct& info) { info.arith_code = arithmetic ? TRUE : FALSE; });
}

// A flat grey picture of side x side declared by the frame of one
// arithmetic-coded block: a couple of hundred bytes.
QByteArray declaredFlat(int side)
{
    return jpegcrafted::declaringSize(
        jpegtest::encode(8, 8, 1, JCS_GRAYSCALE, QByteArray(64, char(200)),
                         [](jpeg_compress_struct& info) { info.arith_code = TRUE; }),
        quint16(side));
}

// The photograph coded by cjpeg at quality 50 in a script of a hundred
// scans, as its tools write the longest; empty without the photograph.
QByteArray hundredScans(const QStringList& coding)
{
    const QByteArray photo = jpegtest::smoothPhotograph(smoke() ? "1/4" : "1/1");
    if (photo.isEmpty()) return QByteArray();
    const bool grey = coding.contains("-grayscale");
    QTemporaryDir dir;
    const QString script = dir.path() + "/scans.txt";
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    file.write(jpegtest::hundredScanScript(grey));
    file.close();
    return jpegtest::runTool("cjpeg", QStringList{"-quality", "50", "-scans", script} + coding, photo);
}

QByteArray makeCraftedFile(int kind)
{
    using namespace jpegcrafted;
    switch (kind) {
    case 1:
        return manyXmpPackets(smallValid(false), 200);
    case 2:
        return manyComments(smallValid(false), 100000);
    case 3:
        return jpegtest::encode(2592, 1944, 3, JCS_RGB, QByteArray(2592 * 1944 * 3, char(90)),
                                [](jpeg_compress_struct& info) { info.arith_code = TRUE; });
    case 4:
        return extendedXmpScopes(smallValid(false), 1000, 5000);
    case 5:
        return extendedXmpTags(smallValid(false), 1000000);
    case 6:
        return repeatedAcScans(smoke() ? 1024 : 8192, 5000);
    case 7:
        return extendedXmpAttributes(smallValid(false), 50000);
    case 8:
        return extendedXmpAttributes(smallValid(false), 150000);
    case 9:
        return extendedXmpNestedScopes(smallValid(false), 25000, 150000);
    case 10:
        return withExifThumbnail(jpegtest::encode(640, 480, 3, JCS_RGB, jpegtest::pattern(640, 480, 3)),
                                 repeatedAcScans(smoke() ? 1024 : 8192, 1000, true));
    case 11:
        return repeatedAcScans(smoke() ? 1024 : 8192, 1000, true);
    case 12:
        return hundredScans({"-grayscale"});
    case 13:
        return hundredScans({"-sample", "4x2", "-arithmetic"});
    case 14:
        return bitByBitScans(smoke() ? 1024 : 8192, 200, true);
        return withExifThumbnail(
            declaredFlat(smoke() ? 1024 : 16384),
            progressiveDeclaring(smoke() ? 1024 : 16384, smoke() ? 1024 : 16384, 0, true));
    case 16:
        return withExifThumbnail(declaredFlat(smoke() ? 1024 : 8192),
                                 repeatedAcScans(smoke() ? 1024 : 8192, 64, true));
    default:
        return smallValid(false);
    }
}

// Made once for the load and the thumbnail: some take seconds to code.
QByteArray craftedFile(int kind)
{
    static std::map<int, QByteArray> made;
    const auto found = made.find(kind);
    return found != made.end() ? found->second : made[kind] = makeCraftedFile(kind);
}

void BM_LoadCrafted(benchmark::State& state)
{
    QByteArray bytes = craftedFile(int(state.range(0)));
    if (bytes.isEmpty()) state.SkipWithError("no photograph of the mate-backgrounds package installed");
    FileFormatJpeg format;
    long growth = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = peakKiB();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PixelPlane plane;
        SmartPtr<CMM::cProfile> profile;
        FileFormatBase::MetaDataPtr metadata(new Qorva::Document::MetaData);
        benchmark::DoNotOptimize(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr));
        growth = std::max(growth, peakKiB() - before);
    }
    state.counters["file_KiB"] = bytes.size() / 1024.0;
    state.counters["peak_growth_MiB"] = growth / 1024.0;
}

// The same files as the file dialog's thumbnail of 256.
void BM_ThumbnailCrafted(benchmark::State& state)
{
    QByteArray bytes = craftedFile(int(state.range(0)));
    if (bytes.isEmpty()) state.SkipWithError("no photograph of the mate-backgrounds package installed");
    FileFormatJpeg format;
    long growth = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = peakKiB();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImage thumbnail;
        benchmark::DoNotOptimize(format.LoadThumbnail(&buffer, thumbnail, 256, nullptr));
        growth = std::max(growth, peakKiB() - before);
    }
    state.counters["file_KiB"] = bytes.size() / 1024.0;
    state.counters["peak_growth_MiB"] = growth / 1024.0;
}

void configure(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    if (smoke())
        b->Iterations(1);
    else
        b->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_LoadPlane)->Apply(configure);
BENCHMARK(BM_Djpeg)->Apply(configure);
BENCHMARK(BM_LoadPlaneWithPreview)->Apply(configure);
BENCHMARK(BM_DjpegPlusEighth)->Apply(configure);
BENCHMARK(BM_LoadThumbnail)->Apply(configure);
BENCHMARK(BM_DjpegEighth)->Apply(configure);
BENCHMARK(BM_Save)->Apply(configure);
BENCHMARK(BM_Cjpeg)->Apply(configure);
BENCHMARK(BM_RowsIntoPlane)->Apply(configure);
BENCHMARK(BM_SplitAndMergeXmp)->Apply(configure);
// 0: a small valid file; 1: 200 XMP packets; 2: 100,000 empty comments; 3: a
// flat arithmetic-coded 5 MP colour picture, a few hundred bytes, which
// costs what any picture of its size costs; 4: an extension binding 1,000
// prefixes around 5,000 empty frames; 5: an extension of a million empty
// tags; 6: a progressive 8192 x 8192 grey picture (1024 x 1024 in the smoke
// run) whose AC scan is repeated to 5,000 scans; 7 and 8: an extension of
// one tag of 50,000 and of 150,000 attributes; 9: an extension nesting
// 25,000 namespace declarations around 150,000 empty elements of no prefix;
// 10: a 640 x 480 picture whose EXIF thumbnail is a flat arithmetic-coded
// progressive 8192 x 8192 one of 1,000 scans; 11: that thumbnail on its own
// (1024 x 1024 in the smoke run); 12: a 1920 x 1280 grey photograph in a
// script of 100 scans (a quarter of its sides in the smoke run); 13: the
// same in colour, sampled 4x2 and arithmetic-coded; 14: a flat
// arithmetic-coded 8192 x 8192 grey picture (1024 x 1024 in the smoke run)
// in the first 200 scans of libjpeg's bit-by-bit progression, every one a
// step of it; 15: a flat 16384 x 16384 picture whose EXIF thumbnail is a
// progressive one of its sides, 97 bytes; 16: a flat 8192 x 8192 picture
// whose EXIF thumbnail is one of its sides in 64 scans (both 1024 x 1024 in
// the smoke run).
BENCHMARK(BM_LoadCrafted)->DenseRange(0, 16)->Apply(configure);
BENCHMARK(BM_ThumbnailCrafted)
    ->Arg(0)
    ->Arg(10)
    ->Arg(11)
    ->Arg(12)
    ->Arg(13)
    ->Arg(14)
    ->Arg(15)
    ->Arg(16)
    ->Apply(configure);

} // namespace

BENCHMARK_MAIN();
