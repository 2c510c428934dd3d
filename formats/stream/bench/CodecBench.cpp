// Row codecs against the libraries' own one-call paths, on the rows of a
// 24-megapixel RGB image tiled from photographs: PngZipCodec and ZipCodec
// against zlib's deflate/inflate of the same bytes, PackBitsCodec against
// libtiff's PackBits, and "MM" 16-bit rows through ReadDecoded against
// QFile::read plus a byte swap. LARKFEN_BENCH_SMOKE shrinks the image.
#include "formats/stream/BaseReadWrite.h"
#include "formats/stream/PackBitsCodec.h"
#include "formats/stream/PngZipCodec.h"
#include "formats/stream/ZipCodec.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using Qorva::Document::FileFormat::BaseReadWrite;
using namespace Qorva::Document::FileFormat::Codecs;

namespace {

bool Smoke()
{
    // Only the variable's presence counts, so setting it to an empty value or to 0 still selects
    // the small image.
    return std::getenv("LARKFEN_BENCH_SMOKE") != nullptr;
}

// The test image: photographs of the desktop background set, tiled.
struct Image
{
    int width = 0, height = 0;
    QByteArray rgb; // rows of width x 3 bytes
    // The rows are packed without padding: 6,000 pixels give 18,000 bytes, and row r starts at r x
    // 18,000.
    int RowBytes() const { return width * 3; }
};

// The image is built on the first call and kept for the whole run. Every benchmark that uses it
// calls this before its timed loop, so loading and scaling photographs is never measured.
const Image& Photo()
{
    static const Image image = [] {
        Image im;
        im.width = Smoke() ? 600 : 6000;
        im.height = Smoke() ? 400 : 4000;
        QImage canvas(im.width, im.height, QImage::Format_RGB888);
        // Gray remains wherever no photograph lands. With no photographs found the loop below is
        // skipped and the whole image is one colour, which packs far better than real pictures, so
        // such figures can't be compared with others.
        canvas.fill(Qt::gray);
        // Sorting by name gives the same tiling on every run over the same directory. entryList
        // returns bare file names, which is why the directory is put in front again when a tile is
        // loaded.
        const QStringList photos = QDir(QStringLiteral("/usr/share/backgrounds/mate/nature"))
                                       .entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
        QPainter painter(&canvas);
        int x = 0, y = 0, k = 0, rowHeight = 0;
        while (!photos.isEmpty() && y < im.height) {
            QImage tile(QStringLiteral("/usr/share/backgrounds/mate/nature/") + photos[k++ % photos.size()]);
            if (tile.isNull()) continue;
            // Tiles are shrunk to at most half the image height, 2,000 rows at full size, and
            // never enlarged. The width follows in proportion.
            tile = tile.scaledToHeight(std::min(tile.height(), im.height / 2), Qt::SmoothTransformation);
            painter.drawImage(x, y, tile);
            rowHeight = std::max(rowHeight, tile.height());
            x += tile.width();
            // A tile crossing the right edge is clipped, and the next band starts below the
            // tallest tile of this one. With 3,000 x 2,000 tiles, x goes 3,000 then 6,000 and
            // wraps; after two bands y is 4,000 and the loop ends.
            if (x >= im.width) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
        }
        // Painting has to be finished before the pixels are read out below.
        painter.end();
        im.rgb.resize(im.width * im.height * 3);
        // Copied line by line because QImage may pad its scan lines to 4 bytes, while rgb must
        // stay packed for Row and for the one-call zlib paths.
        for (int r = 0; r < im.height; ++r)
            std::memcpy(im.rgb.data() + r * im.RowBytes(), canvas.constScanLine(r),
                        std::size_t(im.RowBytes()));
        return im;
    }();
    return image;
}

const quint8* Row(const Image& im, int r)
{
    return reinterpret_cast<const quint8*>(im.rgb.constData()) + r * im.RowBytes();
}

// Counts uncompressed bytes for encoding and decoding alike, so the rates of a codec and its
// library counterpart compare directly whatever size either compresses to.
void SetBytes(benchmark::State& state, const Image& im)
{
    state.SetBytesProcessed(qint64(state.iterations()) * im.rgb.size());
}

// Encodes the whole image through a fresh stream and codec. make receives the stream and returns a
// codec created with new, which the shared pointer then owns.
template <typename Make> QByteArray EncodeAll(const Image& im, Make make)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    BaseReadWrite s(&buffer, 0x4D4D);
    s.SetCodec(boost::shared_ptr<BaseCodec>(make(&s)));
    for (int r = 0; r < im.height; ++r)
        s.WriteEncoded(Row(im, r), quint32(im.RowBytes()));
    // Installing the plain codec makes the previous one finish and write what it still holds. This
    // must come before buffer.data() is taken, or the end of a deflate stream would be missing.
    s.SetCodec(boost::shared_ptr<BaseCodec>(new BaseCodec(&s)));
    return buffer.data();
}

// Mirror of EncodeAll. out must already hold RowBytes x height bytes, since rows are written
// straight into it; the counts returned are not looked at here, so callers compare out with the
// source.
template <typename Make> void DecodeAll(const Image& im, const QByteArray& data, Make make, QByteArray& out)
{
    QBuffer buffer;
    // The data has to be set before opening, because QBuffer ignores setData while it is open.
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite s(&buffer, 0x4D4D);
    s.SetCodec(boost::shared_ptr<BaseCodec>(make(&s)));
    for (int r = 0; r < im.height; ++r)
        s.ReadDecoded(reinterpret_cast<quint8*>(out.data()) + r * im.RowBytes(), quint32(im.RowBytes()));
}

BaseCodec* MakePng(BaseReadWrite* s)
{
    // No raw-deflate flag, and level 6 to match the level given to compress2 in the one-call
    // benchmarks.
    return new PngZipCodec(s, false, 6);
}
BaseCodec* MakeZip(BaseReadWrite* s)
{
    return new ZipCodec(s);
} // zlib's default level, 6

void BM_PngZipCodecEncode(benchmark::State& state)
{
    const Image& im = Photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeAll(im, MakePng));
    SetBytes(state, im);
}

void BM_ZipCodecEncode(benchmark::State& state)
{
    const Image& im = Photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeAll(im, MakeZip));
    SetBytes(state, im);
}

void BM_ZlibDeflateOneCall(benchmark::State& state)
{
    const Image& im = Photo();
    // compressBound is the worst-case size, so compress2 cannot run out of room even on
    // incompressible pixels.
    std::vector<Bytef> out(compressBound(uLong(im.rgb.size())));
    for (auto _ : state) {
        // compress2 takes the capacity in size and leaves the compressed length there, so it is
        // set anew in each iteration.
        uLongf size = uLongf(out.size());
        compress2(out.data(), &size, reinterpret_cast<const Bytef*>(im.rgb.constData()), uLong(im.rgb.size()),
                  6);
        benchmark::DoNotOptimize(size);
    }
    SetBytes(state, im);
}

void BM_PngZipCodecDecode(benchmark::State& state)
{
    const Image& im = Photo();
    const QByteArray data = EncodeAll(im, MakePng);
    QByteArray out(im.rgb.size(), '\0');
    for (auto _ : state)
        DecodeAll(im, data, MakePng, out);
    // Compared after the loop, so the check costs no measured time. Each iteration overwrites out,
    // so this sees the result of the last one.
    if (out != im.rgb) state.SkipWithError("PngZipCodec did not round-trip");
    SetBytes(state, im);
}

void BM_ZipCodecDecode(benchmark::State& state)
{
    const Image& im = Photo();
    const QByteArray data = EncodeAll(im, MakeZip);
    QByteArray out(im.rgb.size(), '\0');
    for (auto _ : state)
        DecodeAll(im, data, MakeZip, out);
    if (out != im.rgb) state.SkipWithError("ZipCodec did not round-trip");
    SetBytes(state, im);
}

void BM_ZlibInflateOneCall(benchmark::State& state)
{
    const Image& im = Photo();
    std::vector<Bytef> packed(compressBound(uLong(im.rgb.size())));
    // Starts as the capacity; after compress2 it holds the true stream length, which the loop
    // passes on as input.
    uLongf packedSize = uLongf(packed.size());
    compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(im.rgb.constData()),
              uLong(im.rgb.size()), 6);
    // uncompress needs room for the entire output, so this is exactly the size of the image.
    std::vector<Bytef> out(std::size_t(im.rgb.size()));
    for (auto _ : state) {
        uLongf size = uLongf(out.size());
        uncompress(out.data(), &size, packed.data(), packedSize);
        benchmark::DoNotOptimize(size);
    }
    SetBytes(state, im);
}

BaseCodec* MakePackBits(BaseReadWrite* s)
{
    return new PackBitsCodec(s);
}

void BM_PackBitsCodecEncode(benchmark::State& state)
{
    const Image& im = Photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeAll(im, MakePackBits));
    SetBytes(state, im);
}

void BM_PackBitsCodecDecode(benchmark::State& state)
{
    const Image& im = Photo();
    const QByteArray data = EncodeAll(im, MakePackBits);
    QByteArray out(im.rgb.size(), '\0');
    for (auto _ : state)
        DecodeAll(im, data, MakePackBits, out);
    if (out != im.rgb) state.SkipWithError("PackBitsCodec did not round-trip");
    SetBytes(state, im);
}

// libtiff's PackBits through a TIFF of 64-row strips kept in memory.
struct MemoryTiff
{
    // The complete TIFF file. Closing leaves it in place, so a file written through one Open can
    // be read through the next.
    std::vector<char> data;
    toff_t pos = 0;

    static tsize_t Read(thandle_t h, tdata_t buf, tsize_t size)
    {
        auto* m = static_cast<MemoryTiff*>(h);
        // Clamped to what is left: at position 90 of 100 bytes, a request for 20 gives 10.
        const tsize_t n =
            std::max<tsize_t>(0, std::min<tsize_t>(size, tsize_t(m->data.size()) - tsize_t(m->pos)));
        std::memcpy(buf, m->data.data() + m->pos, std::size_t(n));
        m->pos += toff_t(n);
        return n;
    }
    static tsize_t Write(thandle_t h, tdata_t buf, tsize_t size)
    {
        auto* m = static_cast<MemoryTiff*>(h);
        // Grows only when the write passes the end. libtiff goes back to patch offsets it wrote
        // earlier, and those writes must leave the size alone.
        if (m->pos + toff_t(size) > m->data.size()) m->data.resize(std::size_t(m->pos + toff_t(size)));
        std::memcpy(m->data.data() + m->pos, buf, std::size_t(size));
        m->pos += toff_t(size);
        return size;
    }
    static toff_t Seek(thandle_t h, toff_t off, int whence)
    {
        auto* m = static_cast<MemoryTiff*>(h);
        m->pos = whence == SEEK_SET ? off : whence == SEEK_CUR ? m->pos + off : m->data.size() + off;
        return m->pos;
    }
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t h) { return static_cast<MemoryTiff*>(h)->data.size(); }
    // Returning 0 tells libtiff that the file can't be mapped, so it goes through Read and Seek
    // instead.
    static int Map(thandle_t, tdata_t*, toff_t*) { return 0; }
    static void Unmap(thandle_t, tdata_t, toff_t) {}

    // Hands this object to libtiff as the callbacks' handle, so it must neither move nor be
    // destroyed before TIFFClose.
    TIFF* Open(const char* mode)
    {
        pos = 0;
        return TIFFClientOpen("memory", mode, this, Read, Write, Seek, Close, Size, Map, Unmap);
    }
};

constexpr int kStripRows = 64;

void WriteLibtiff(const Image& im, MemoryTiff& m)
{
    // Drops the previous iteration's file but keeps the vector's capacity, so later iterations
    // seldom allocate.
    m.data.clear();
    TIFF* t = m.Open("w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, im.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, im.height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, kStripRows);
    // Strip s starts at row 64 x s. With 4,000 rows there are 63 strips, the last starting at row
    // 3,968 and holding only 32.
    for (int r = 0, s = 0; r < im.height; r += kStripRows, ++s) {
        const int rows = std::min(kStripRows, im.height - r);
        TIFFWriteEncodedStrip(t, tstrip_t(s), const_cast<quint8*>(Row(im, r)),
                              tmsize_t(rows) * im.RowBytes());
    }
    // Closing also writes the directory, without which the data can't be opened again.
    TIFFClose(t);
}

void BM_LibtiffPackBitsEncode(benchmark::State& state)
{
    const Image& im = Photo();
    MemoryTiff m;
    for (auto _ : state) {
        WriteLibtiff(im, m);
        benchmark::DoNotOptimize(m.data.data());
    }
    SetBytes(state, im);
}

void BM_LibtiffPackBitsDecode(benchmark::State& state)
{
    const Image& im = Photo();
    MemoryTiff m;
    WriteLibtiff(im, m);
    QByteArray out(im.rgb.size(), '\0');
    for (auto _ : state) {
        TIFF* t = m.Open("r");
        // A size of -1 asks for the whole strip. libtiff knows that the last one is shorter, so it
        // does not write past the end of out.
        for (int r = 0, s = 0; r < im.height; r += kStripRows, ++s)
            TIFFReadEncodedStrip(t, tstrip_t(s), out.data() + r * im.RowBytes(), -1);
        TIFFClose(t);
    }
    if (out != im.rgb) state.SkipWithError("libtiff did not round-trip");
    SetBytes(state, im);
}

// 24 M big-endian 16-bit samples in a file: rows of 6,000 samples.
struct WordFile
{
    QTemporaryFile file;
    int width = 0, height = 0;
    WordFile()
    {
        width = 6000;
        height = Smoke() ? 40 : 4000;
        file.open();
        std::vector<quint8> row(std::size_t(width) * 2);
        for (int r = 0; r < height; ++r) {
            // The byte value wraps at 256: i = 40 in row 0 gives 280, stored as 24. Adding r makes
            // neighbouring rows differ.
            for (int i = 0; i < 2 * width; ++i)
                row[std::size_t(i)] = quint8(i * 7 + r);
            file.write(reinterpret_cast<const char*>(row.data()), qint64(row.size()));
        }
        file.flush();
    }
};

WordFile& Words()
{
    static WordFile w;
    return w;
}

void BM_ReadDecodedMmWords(benchmark::State& state)
{
    WordFile& w = Words();
    std::vector<quint16> row(std::size_t(w.width));
    for (auto _ : state) {
        // Both word benchmarks share one file and leave its position at the end, so each pass
        // rewinds first.
        w.file.seek(0);
        // No codec is installed, so this measures the stream's own path. ReadDecoded counts
        // samples, 6,000 a row, where QFile::read below counts 12,000 bytes.
        BaseReadWrite s(&w.file, 0x4D4D);
        for (int r = 0; r < w.height; ++r)
            s.ReadDecoded(row.data(), quint32(w.width));
        benchmark::DoNotOptimize(row.data());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * w.width * w.height * 2);
}

void BM_QFileReadAndSwapWords(benchmark::State& state)
{
    WordFile& w = Words();
    std::vector<quint16> row(std::size_t(w.width));
    for (auto _ : state) {
        w.file.seek(0);
        for (int r = 0; r < w.height; ++r) {
            w.file.read(reinterpret_cast<char*>(row.data()), qint64(row.size() * 2));
            // The cast drops the bits shifted above 16: 0x0102 becomes 0x010201, then 0x0201.
            for (quint16& v : row)
                v = quint16(v << 8 | v >> 8);
        }
        benchmark::DoNotOptimize(row.data());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * w.width * w.height * 2);
}

} // namespace

BENCHMARK(BM_PngZipCodecEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipCodecEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDeflateOneCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngZipCodecDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipCodecDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflateOneCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackBitsCodecEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibtiffPackBitsEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackBitsCodecDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibtiffPackBitsDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDecodedMmWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QFileReadAndSwapWords)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
