// Files made and read back through libtiff's own writer and reader, as
// bytes, for the tests and benchmarks that need pages as a real writer lays
// them out.
#pragma once

#include <tiffio.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace Qorva {
namespace Document {
namespace FileFormat {
namespace LibtiffBytes {

// What `write` makes through the library's own writer, as bytes; a mode of
// "w8" makes a big file.
inline QByteArray Written(const std::function<void(TIFF*)>& write, const char* mode = "w")
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("page.tif"));
    TIFF* tiff = TIFFOpen(path.constData(), mode);
    if (!tiff) return {};
    write(tiff);
    TIFFClose(tiff);
    QFile file(dir.filePath("page.tif"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first strip of a file as stored.
inline QByteArray RawStrip(const QByteArray& bytes)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("strip.tif"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    file.close();
    TIFF* tiff = TIFFOpen(QFile::encodeName(file.fileName()).constData(), "r");
    if (!tiff) return {};
    QByteArray strip(int(TIFFRawStripSize(tiff, 0)), '\0');
    TIFFReadRawStrip(tiff, 0, strip.data(), strip.size());
    TIFFClose(tiff);
    return strip;
}

// Every chunk of every page of `file` made to name the first chunk's bytes
// of its page, as a writer that stores one chunk for many would; with
// `count`, every chunk's byte count made that.
inline void NameTheFirstChunk(QByteArray& file, quint16 offsetsTag, quint16 countsTag, qint64 count = -1)
{
    auto u16 = [&](quint32 at) {
        return quint32(quint8(file[int(at)])) | quint32(quint8(file[int(at) + 1])) << 8;
    };
    auto u32 = [&](quint32 at) { return u16(at) | u16(at + 2) << 16; };
    for (quint32 ifd = u32(4); ifd != 0; ifd = u32(ifd + 2 + 12 * u16(ifd))) {
        for (quint32 i = 0, n = u16(ifd); i < n; ++i) {
            const quint32 entry = ifd + 2 + 12 * i;
            const quint32 tag = u16(entry);
            if (tag != offsetsTag && tag != countsTag) continue;
            const quint32 values = u32(entry + 8);
            for (quint32 s = 0, chunks = u32(entry + 4); chunks > 1 && s < chunks; ++s)
                for (quint32 b = 0; b < 4; ++b)
                    file[int(values + 4 * s + b)] = tag == countsTag && count >= 0
                                                        ? char(quint32(count) >> (8 * b))
                                                        : file[int(values + b)];
        }
    }
}

// Pages of `side` x `side` RGB in JPEG tiles of 256 x 256 (YCbCr 2 x 2, as
// the library's converter writes them), every tile of a page naming its
// first tile's stream: a flat grey one, or a gradient.
inline QByteArray PagesOfOneJpegTile(int pages, quint32 side, bool flat)
{
    const quint32 tile = 256;
    std::vector<quint8> pixels(size_t(tile) * tile * 3);
    for (quint32 y = 0; y < tile; ++y)
        for (quint32 x = 0; x < tile; ++x) {
            quint8* p = &pixels[(size_t(y) * tile + x) * 3];
            p[0] = flat ? 128 : quint8(x);
            p[1] = flat ? 128 : quint8(y);
            p[2] = flat ? 128 : quint8((x + y) / 2);
        }
    QByteArray file = Written([&](TIFF* tiff) {
        for (int page = 0; page < pages; ++page) {
            TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
            TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, side);
            TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, side);
            TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
            TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
            TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tile);
            TIFFSetField(tiff, TIFFTAG_TILELENGTH, tile);
            TIFFWriteEncodedTile(tiff, 0, pixels.data(), tmsize_t(pixels.size()));
            // The other tiles get a byte of their own, aimed at the first
            // tile's stream afterwards.
            char byte = 0;
            for (quint32 t = 1; t < TIFFNumberOfTiles(tiff); ++t)
                TIFFWriteRawTile(tiff, t, &byte, 1);
            TIFFWriteDirectory(tiff);
        }
    });
    NameTheFirstChunk(file, TIFFTAG_TILEOFFSETS, TIFFTAG_TILEBYTECOUNTS);
    return file;
}

} // namespace LibtiffBytes
} // namespace FileFormat
} // namespace Document
} // namespace Qorva
