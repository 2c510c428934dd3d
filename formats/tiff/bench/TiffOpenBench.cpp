// Opening TIFF files: LoadData of a three-page LZW file (24 megapixels a page,
// 8-bit RGB, with the 256-pixel thumbnail directory the application writes;
// small under LARKFEN_BENCH_SMOKE) against a libtiff loop in this process
// that decodes the same pages strip by strip, and LoadThumbnail of a
// one-page file with a thumbnail directory against LoadPlane of it.
// BM_CraftedPage loads a crafted page beside a small valid one of the same
// compression: it must open or be refused at about the valid page's cost.
#include "color/planes/PixelPlane.h"
#include "document/model/DocumentData.h"
#include "formats/jpeg/tests/JpegTestSupport.h"
#include "formats/tiff/FileFormatTiff.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

using namespace Qorva;
using namespace Qorva::DataStorage;
using namespace Qorva::Document;
using namespace Qorva::Document::FileFormat;

namespace {

// Only the variable's presence counts, so setting it to 0 or to nothing still selects the small
// sizes.
bool Smoke()
{
    return qEnvironmentVariableIsSet("LARKFEN_BENCH_SMOKE");
}
quint32 Width()
{
    return Smoke() ? 192 : 6000;
}
// Both sizes keep a 3:2 shape, so the thumbnail height computed in Files is 170 rows in either
// mode: 256 * 4000 / 6000 and 256 * 128 / 192 both truncate to 170.
quint32 Height()
{
    return Smoke() ? 128 : 4000;
}

// Smooth shading with fine grain, different per page, like photographs.
void WritePage(TIFF* tiff, quint32 width, quint32 height, quint32 subfileType, int page)
{
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, subfileType);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // A 4000-row page becomes 200 strips; the 128-row page becomes seven, the last holding only 8
    // rows.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 20);
    std::vector<quint8> row(size_t(width) * 3);
    // The seed depends on the page number alone, so every run writes the same pixels.
    quint32 seed = 12345u + quint32(page);
    for (quint32 y = 0; y < height; ++y) {
        for (quint32 x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top three bits give 0 to 7, so the grain runs from -4 to 3.
            const int grain = int(seed >> 29) - 4;
            const double fx = double(x) / width, fy = double(y) / height;
            // Only the first channel's phase moves with the page number; the other two differ
            // between pages by their grain alone.
            const double base[3] = {128 + 100 * std::sin(6.0 * fx + 2.0 * fy + page),
                                    128 + 90 * std::cos(4.0 * fy - 3.0 * fx),
                                    128 + 80 * std::sin(9.0 * fx * fy)};
            // The widest base runs from 28 to 228, so with grain it stays within 24 to 231. The
            // clamp starts to matter if the amplitudes are raised.
            for (int c = 0; c < 3; ++c)
                row[x * 3 + c] = quint8(std::min(255, std::max(0, int(base[c]) + grain)));
        }
        TIFFWriteScanline(tiff, row.data(), y, 0);
    }
    // Ends this directory and starts an empty one, so a further call adds another page to the same
    // open file. No tags carry over, which is why each call sets them all.
    TIFFWriteDirectory(tiff);
}

// The two files live in a temporary folder that is deleted with this object, so the paths are
// valid only as long as it exists.
struct Files
{
    Files()
    {
        pages = dir.filePath("pages.tif");
        single = dir.filePath("single.tif");
        TIFF* tiff = TIFFOpen(QFile::encodeName(pages).constData(), "w");
        // The full pages become directories 0 to 2 and the thumbnail directory 3; BM_LibtiffPages
        // relies on this order.
        for (int page = 0; page < 3; ++page)
            WritePage(tiff, Width(), Height(), FILETYPE_PAGE, page);
        WritePage(tiff, 256, 256 * Height() / Width(), FILETYPE_REDUCEDIMAGE, 0);
        TIFFClose(tiff);
        tiff = TIFFOpen(QFile::encodeName(single).constData(), "w");
        WritePage(tiff, Width(), Height(), 0, 0);
        WritePage(tiff, 256, 256 * Height() / Width(), FILETYPE_REDUCEDIMAGE, 0);
        TIFFClose(tiff);
    }
    QTemporaryDir dir;
    QString pages, single;
};

// Both files are written on the first call and shared by every later one; they stay on disk until
// the static object is destroyed at exit.
const Files& TestFiles()
{
    static const Files files;
    return files;
}

void BM_LoadData(benchmark::State& state)
{
    FileFormatTiff format;
    for (auto _ : state) {
        QFile file(TestFiles().pages);
        snapshots_t snapshots;
        if (!format.LoadData(&file, snapshots, nullptr)) state.SkipWithError("LoadData failed");
        benchmark::DoNotOptimize(snapshots.snapshots.size());
    }
}

// The same full-resolution pages decoded by libtiff alone, strip by strip.
void BM_LibtiffPages(benchmark::State& state)
{
    for (auto _ : state) {
        TIFF* tiff = TIFFOpen(QFile::encodeName(TestFiles().pages).constData(), "r");
        // Sized from the first directory and reused for all three pages, which works because they
        // share width, sample layout and rows per strip: 6000 * 3 * 20 = 360000 bytes at full
        // size.
        std::vector<quint8> strip(size_t(TIFFStripSize(tiff)));
        for (int page = 0; page < 3; ++page) {
            TIFFSetDirectory(tiff, tdir_t(page));
            // A size of -1 asks for the whole strip, however many rows it holds, so a short last
            // strip needs no special case.
            for (tstrip_t s = 0; s < TIFFNumberOfStrips(tiff); ++s)
                TIFFReadEncodedStrip(tiff, s, strip.data(), tmsize_t(-1));
        }
        TIFFClose(tiff);
        benchmark::DoNotOptimize(strip.data());
    }
}

void BM_LoadThumbnail(benchmark::State& state)
{
    FileFormatTiff format;
    for (auto _ : state) {
        // This is the file BM_LoadPlane reads too, and the requested size of 256 equals the width
        // of its thumbnail directory.
        QFile file(TestFiles().single);
        QImage image;
        if (!format.LoadThumbnail(&file, image, 256, nullptr)) state.SkipWithError("LoadThumbnail failed");
        benchmark::DoNotOptimize(image.bits());
    }
}

void BM_LoadPlane(benchmark::State& state)
{
    FileFormatTiff format;
    for (auto _ : state) {
        QFile file(TestFiles().single);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata;
        if (!format.LoadPlane(&file, plane, profile, metadata, nullptr, nullptr))
            state.SkipWithError("LoadPlane failed");
        benchmark::DoNotOptimize(plane.width());
    }
}

// A 256 x 256 RGB page in JPEG strips, as the library writes it.
QByteArray SmallJpegPage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("small.tif");
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 256);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 256);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
    // JPEG codes blocks of 8 rows, so the strip height must be a multiple of 8; 16 rows give 16
    // strips.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    std::vector<quint8> row(256 * 3);
    for (quint32 y = 0; y < 256; ++y) {
        for (quint32 x = 0; x < 256 * 3; ++x)
            row[x] = quint8((x * 7 + y * 3) & 0xFF);
        TIFFWriteScanline(tiff, row.data(), y, 0);
    }
    TIFFClose(tiff);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Appends the lowest byte first, matching the II byte order of the header: value 8 in two bytes
// becomes 08 00. At most four bytes may be asked for, as the value has 32 bits.
void Put(QByteArray& out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A page of 65496 x 32768 RGB whose one JPEG strip (a 16 x 16 picture with
// the page's size in its frame header) ends right after its scan header.
QByteArray CutJpegPage()
{
    const quint32 width = 65496, height = 32768;
    QByteArray jpeg = jpegtest::encode(16, 16, 3, JCS_RGB, QByteArray(16 * 16 * 3, char(0x80)));

    // After the two marker bytes come two of length and one of precision, so height sits at +5 and
    // width at +7, high byte first: 32768 is 80 00 and 65496 is FF D8. The search needs a baseline
    // frame header.
    const int sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    const int sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    // The scan header's length counts its own two bytes but not the marker, hence the extra 2. A
    // length of 12 cuts 14 bytes after the marker starts, before any coded picture data.
    const QByteArray strip = jpeg.left(sos + 2 + (quint8(jpeg[sos + 2]) << 8 | quint8(jpeg[sos + 3])));

    QByteArray out("II*\0", 4);
    // Rounds the strip up to an even length, in step with the padding byte appended below: a
    // 301-byte strip puts the bit depths at 310 and the directory at 316.
    const quint32 bitsAt = 8 + quint32(strip.size() + 1) / 2 * 2;
    const quint32 ifdAt = bitsAt + 6;
    Put(out, ifdAt, 4);
    out += strip;
    if (out.size() % 2) out.append('\0');
    // Three 16-bit depths take six bytes, too many for an entry's four-byte value field, so entry
    // 258 points here.
    Put(out, 8, 2);
    Put(out, 8, 2);
    Put(out, 8, 2);
    // Each row is tag, type, count and value, in ascending tag order; type 3 is 16-bit and type 4
    // is 32-bit. Rows per strip (278) equals the height, which makes the page a single strip,
    // found at offset 8 right behind the header.
    const quint32 entries[][4] = {{256, 4, 1, width}, {257, 4, 1, height}, {258, 3, 3, bitsAt},
                                  {259, 3, 1, 7},     {262, 3, 1, 2},      {273, 4, 1, 8},
                                  {277, 3, 1, 3},     {278, 4, 1, height}, {279, 4, 1, quint32(strip.size())},
                                  {284, 3, 1, 1}};
    Put(out, sizeof(entries) / sizeof(entries[0]), 2);
    for (const auto& e : entries) {
        Put(out, e[0], 2);
        Put(out, e[1], 2);
        Put(out, e[2], 4);
        // A single 16-bit value fills the first half of the field and the next line pads the rest,
        // keeping every entry at 12 bytes.
        Put(out, e[3], e[1] == 3 && e[2] == 1 ? 2 : 4);
        if (e[1] == 3 && e[2] == 1) Put(out, 0, 2);
    }
    // A zero offset ends the directory chain.
    Put(out, 0, 4);
    return out;
}

// Argument 0: the small valid page; 1: the cut strip declaring a huge page.
void BM_CraftedPage(benchmark::State& state)
{
    // The bytes are built before the timed loop, so only the loading is measured.
    QByteArray bytes = state.range(0) == 0 ? SmallJpegPage() : CutJpegPage();
    FileFormatTiff format;
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        PixelPlane plane;
        FileFormatBase::ProfilePtr profile;
        FileFormatBase::MetaDataPtr metadata;
        // The result is not checked, because a refusal is an accepted outcome for the cut page.
        benchmark::DoNotOptimize(format.LoadPlane(&device, plane, profile, metadata, nullptr, nullptr));
    }
    state.counters["file_bytes"] = double(bytes.size());
}
// Wall-clock time also counts work done on other threads, which the main thread's CPU time would
// miss.
BENCHMARK(BM_CraftedPage)->ArgName("crafted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Called while the benchmarks register themselves, before main runs, so the environment variable
// must be set before the program starts.
int Repetitions()
{
    return Smoke() ? 1 : 5;
}

BENCHMARK(BM_LoadData)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions())->ReportAggregatesOnly(true);
BENCHMARK(BM_LibtiffPages)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions())
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadThumbnail)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions())
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadPlane)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(Repetitions())
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
