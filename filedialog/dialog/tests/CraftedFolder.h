// A folder of small files that once cost the thumbnail loaders minutes and
// gigabytes each, beside the valid files of an ordinary folder: for the
// provider's test and the benchmark that measures the same folder.
#pragma once

#include "formats/dng/tests/DngWriter.h"
#include "formats/jpeg/tests/CraftedJpegs.h"
#include "formats/jpeg/tests/JpegTestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <zlib.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace CraftedFolder {

// A little-endian TIFF built front to back: data first, then each
// directory with the arrays it names, chained in the order given.
struct Entry
{
    quint16 tag;
    quint16 type; // 3 SHORT, 4 LONG
    std::vector<quint32> values;
};

class TinyTiff
{
public:
    quint32 append(const QByteArray& block)
    {
        if (m_out.size() % 2) m_out.append('\0');
        const quint32 at = quint32(m_out.size());
        m_out += block;
        return at;
    }

    QByteArray finish(std::vector<std::vector<Entry>> directories)
    {
        quint32 nextAt = 4;
        for (std::vector<Entry>& entries : directories) {
            std::sort(entries.begin(), entries.end(),
                      [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
            std::vector<quint32> external(entries.size(), 0);
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const Entry& e = entries[i];
                const int width = e.type == 3 ? 2 : 4;
                if (e.values.size() * std::size_t(width) <= 4) continue;
                QByteArray array;
                for (const quint32 v : e.values)
                    array += number(v, width);
                external[i] = append(array);
            }
            const quint32 at = append(QByteArray());
            patch(nextAt, at);
            QByteArray ifd = number(quint32(entries.size()), 2);
            for (std::size_t i = 0; i < entries.size(); ++i) {
                const Entry& e = entries[i];
                const int width = e.type == 3 ? 2 : 4;
                ifd += number(e.tag, 2) + number(e.type, 2) + number(quint32(e.values.size()), 4);
                QByteArray value;
                if (external[i])
                    value = number(external[i], 4);
                else
                    for (const quint32 v : e.values)
                        value += number(v, width);
                ifd += value.leftJustified(4, '\0');
            }
            nextAt = at + quint32(ifd.size());
            append(ifd + number(0, 4));
        }
        return m_out;
    }

private:
    static QByteArray number(quint32 value, int width)
    {
        QByteArray bytes;
        for (int i = 0; i < width; ++i)
            bytes.append(char(value >> (8 * i)));
        return bytes;
    }
    void patch(quint32 at, quint32 value)
    {
        for (int i = 0; i < 4; ++i)
            m_out[int(at) + i] = char(value >> (8 * i));
    }
    QByteArray m_out{"II*\0\0\0\0\0", 8};
};

inline QByteArray deflated(const QByteArray& bytes)
{
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
              uLong(bytes.size()), 9);
    out.resize(int(size));
    return out;
}

// A flat grey arithmetic-coded picture declaring side x side.
inline QByteArray flatDeclaring(quint16 side)
{
    return jpegcrafted::declaringSize(
        jpegtest::encode(8, 8, 1, JCS_GRAYSCALE, QByteArray(64, char(200)),
                         [](jpeg_compress_struct& info) { info.arith_code = TRUE; }),
        side);
}

// A 46,340² RGB deflate page of 725 strips of 64 rows that all name the
// stream of one strip of zeros, and after it a directory holding a JPEG
// that declares the page's sides: a preview weighed against a page of
// 6.4 GB declared that holds one strip.
inline QByteArray pageOfOneStripWithPreview()
{
    const quint32 side = 46340, rows = 64, strips = (side + rows - 1) / rows;
    TinyTiff tiff;
    const QByteArray strip = deflated(QByteArray(int(rows * side * 3), '\0'));
    const quint32 at = tiff.append(strip);
    const QByteArray preview = flatDeclaring(quint16(side));
    const quint32 previewAt = tiff.append(preview);
    return tiff.finish({{{256, 4, {side}},
                         {257, 4, {side}},
                         {258, 3, {8, 8, 8}},
                         {259, 3, {8}},
                         {262, 3, {2}},
                         {273, 4, std::vector<quint32>(strips, at)},
                         {277, 3, {3}},
                         {278, 4, {rows}},
                         {279, 4, std::vector<quint32>(strips, quint32(strip.size()))},
                         {284, 3, {1}}},
                        {{254, 4, {1}}, {513, 4, {previewAt}}, {514, 4, {quint32(preview.size())}}}});
}

// A 1 x 131,072 grey page in 65,536 x 16 deflate tiles that all name one
// stream of a tile of zeros: 8,192 tiles of 1 MiB each inflated for a
// column of one pixel.
inline QByteArray columnOfWideTiles()
{
    const quint32 height = 131072, tileWidth = 65536, tileLength = 16, tiles = height / tileLength;
    TinyTiff tiff;
    const QByteArray stream = deflated(QByteArray(int(tileWidth * tileLength), '\0'));
    const quint32 at = tiff.append(stream);
    return tiff.finish({{{256, 4, {1}},
                         {257, 4, {height}},
                         {258, 3, {8}},
                         {259, 3, {8}},
                         {262, 3, {1}},
                         {277, 3, {1}},
                         {322, 4, {tileWidth}},
                         {323, 4, {tileLength}},
                         {324, 4, std::vector<quint32>(tiles, at)},
                         {325, 4, std::vector<quint32>(tiles, quint32(stream.size()))}}});
}

// A 16,384² lossy DNG of 256² tiles, each naming one JPEG tile of a pattern.
inline QByteArray lossyDngOfOneTile()
{
    DngTestFiles::DngSpec spec;
    spec.width = spec.height = 16384;
    spec.spp = 3;
    spec.linear = true;
    spec.bits = 8;
    spec.compression = 34892;
    spec.tileWidth = spec.tileLength = 256;
    spec.segments = {jpegtest::encode(256, 256, 3, JCS_RGB, jpegtest::pattern(256, 256, 3))};
    spec.oneSegmentForAll = true;
    return DngTestFiles::MakeDng(spec);
}

// A 2560 x 1600 RGB TIFF of a gradient in deflate strips of 64 rows.
inline QByteArray validTiff()
{
    const quint32 width = 2560, height = 1600, rows = 64, strips = height / rows;
    TinyTiff tiff;
    std::vector<quint32> offsets, counts;
    QByteArray strip(int(width * rows * 3), '\0');
    for (quint32 s = 0; s < strips; ++s) {
        for (quint32 y = 0; y < rows; ++y)
            for (quint32 x = 0; x < width; ++x) {
                char* p = strip.data() + (y * width + x) * 3;
                p[0] = char(x), p[1] = char(s * rows + y), p[2] = char(x + s * rows + y);
            }
        const QByteArray stored = deflated(strip);
        offsets.push_back(tiff.append(stored));
        counts.push_back(quint32(stored.size()));
    }
    return tiff.finish({{{256, 4, {width}},
                         {257, 4, {height}},
                         {258, 3, {8, 8, 8}},
                         {259, 3, {8}},
                         {262, 3, {2}},
                         {273, 4, offsets},
                         {277, 3, {3}},
                         {278, 4, {rows}},
                         {279, 4, counts},
                         {284, 3, {1}}}});
}

struct File
{
    QString name;
    bool valid;
};

// Writes the folder into dir: the four valid files (a small JPEG and PNG, a
// 6000 x 4000 progressive JPEG, a 2560 x 1600 TIFF) and the crafted ones
// (four copies of the DNG). False when a file could not be written.
inline bool write(const QDir& dir, std::vector<File>& files)
{
    std::vector<std::pair<File, QByteArray>> made;
    made.push_back(
        {{"small.jpg", true}, jpegtest::encode(640, 480, 3, JCS_RGB, jpegtest::pattern(640, 480, 3))});
    made.push_back({{"large-progressive.jpg", true},
                    jpegtest::encode(6000, 4000, 3, JCS_RGB, jpegtest::pattern(6000, 4000, 3),
                                     [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); })});
    made.push_back({{"progressive-46340-arithmetic.jpg", false},
                    jpegcrafted::progressiveDeclaring(46340, 46340, 98, /*arithmetic=*/true)});
    made.push_back({{"flat-46340-thumbnail-23000.jpg", false},
                    jpegcrafted::withExifThumbnail(
                        flatDeclaring(46340), jpegcrafted::progressiveDeclaring(23000, 23000, 98, true))});
    made.push_back({{"one-strip-with-preview.tif", false}, pageOfOneStripWithPreview()});
    made.push_back({{"column-of-wide-tiles.tif", false}, columnOfWideTiles()});
    made.push_back({{"gradient.tif", true}, validTiff()});
    const QByteArray dng = lossyDngOfOneTile();
    for (int i = 0; i < 4; ++i)
        made.push_back({{QStringLiteral("lossy-%1.dng").arg(i), false}, dng});
    for (const auto& file : made) {
        QFile out(dir.filePath(file.first.name));
        if (!out.open(QIODevice::WriteOnly) || out.write(file.second) != file.second.size()) return false;
        files.push_back(file.first);
    }
    QImage png(800, 600, QImage::Format_RGB32);
    png.fill(QColor(30, 120, 200));
    if (!png.save(dir.filePath("small.png"), "PNG")) return false;
    files.push_back({"small.png", true});
    return true;
}

} // namespace CraftedFolder
