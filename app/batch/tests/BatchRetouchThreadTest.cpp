// The retouching batch: reading the strokes file, stretching the marks to
// each image, and the job's failures and cancels around the filter's Run.
#include "app/batch/BatchRetouchThread.h"
#include "app/batch/tests/BatchTestSupport.h"

#include "color/planes/PixelPlane.h"
#include "formats/png/FileFormatPNG.h"
#include "pixels/core/ChannelTypes.h"
#include "pixels/store/ChannelOperations.h"
#include "raster/qt/QImageBridge.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

namespace {

using namespace BatchTest;
using Qorva::BatchRetouchThread;
using Qorva::RectT;
using Qorva::SizeT;
using Qorva::DataStorage::DataChannel;
using Qorva::DataStorage::PixelPlane;
using Qorva::DataStorage::ProgressData;
using Qorva::Document::FileFormat::FileFormatPNG;
using Qorva::Document::Filters::StrokeSelected;

std::vector<unsigned char> samples(const DataChannel& channel)
{
    std::vector<unsigned char> out(size_t(channel.width()) * channel.height());
    Qorva::DataStorage::getData(channel, channel.bounds(), out.data(), unsigned(channel.width()));
    return out;
}

// The bounding box of the samples equal to 1, and their count.
QRect markedBox(const DataChannel& channel, int& count)
{
    const std::vector<unsigned char> s = samples(channel);
    QRect box;
    count = 0;
    for (int y = 0; y < channel.height(); ++y)
        for (int x = 0; x < channel.width(); ++x)
            if (s[size_t(y) * channel.width() + x] == StrokeSelected) {
                box |= QRect(x, y, 1, 1);
                ++count;
            }
    return box;
}

TEST(StrokesFile, IndicesOfAnIndexedPngBecomeTheMask)
{
    QTemporaryDir tmp;
    QImage image(5, 3, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0)});
    const unsigned char rows[3][5] = {{0, 1, 2, 0, 1}, {1, 1, 1, 0, 0}, {2, 2, 0, 0, 1}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, rows[y][x]);
    const QString path = tmp.filePath("marks.larkfen");
    ASSERT_TRUE(image.save(path, "PNG"));

    DataChannel mask;
    ASSERT_TRUE(BatchRetouchThread::readMask(path, mask));
    EXPECT_EQ(mask.size(), SizeT<int>(5, 3));
    EXPECT_EQ(mask.type(), int(Qorva::DataStorage::ChannelTypeUInt8));
    EXPECT_EQ(samples(mask), std::vector<unsigned char>(&rows[0][0], &rows[0][0] + 15));
}

TEST(StrokesFile, AnythingButAnIndexedOrGreyPngIsRefusedAndLeavesTheMask)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(picture(4, 4).save(tmp.filePath("rgb.larkfen"), "PNG"));
    ASSERT_TRUE(
        picture(4, 4).convertToFormat(QImage::Format_Grayscale8).save(tmp.filePath("gray.larkfen"), "PNG"));
    ASSERT_TRUE(writeText(tmp.filePath("text.larkfen"), "no picture"));
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
    indexed.fill(1);
    ASSERT_TRUE(indexed.save(tmp.filePath("indexed.jpg"), "JPEG"));
    for (const char* name : {"rgb.larkfen", "text.larkfen", "missing.larkfen", "indexed.jpg"}) {
        DataChannel mask(SizeT<int>(2, 2), Qorva::DataStorage::ChannelTypeUInt8);
        EXPECT_FALSE(BatchRetouchThread::readMask(tmp.filePath(name), mask)) << name;
        EXPECT_EQ(mask.size(), SizeT<int>(2, 2)) << name;
    }
    // This toolkit reads 8-bit grey files as grey, where others read them
    // as indexed: their bytes are a map all the same.
    DataChannel mask;
    EXPECT_TRUE(BatchRetouchThread::readMask(tmp.filePath("gray.larkfen"), mask));
    EXPECT_EQ(mask.size(), SizeT<int>(4, 4));
}

// The map a strokes file declares is weighed against its compressed rows
// before the toolkit makes it, by the PNG format's own weighing: deflate
// makes at most 1,032 bytes of one, and the toolkit's decoder allocates the
// whole map and inflates every row it has before it finds the rest missing.
TEST(StrokesFile, AMapItsRowsCannotHoldIsRefusedBeforeDecoding)
{
    QTemporaryDir tmp;
    struct Case
    {
        const char* name;
        int width, height, rowsHeld;
        bool read;
    } const cases[] = {
        {"one row of 4000 x 4000 held: 16 MB from a few dozen bytes", 4000, 4000, 1, false},
        {"no row held", 300, 300, 0, false},
        {"every row held at deflate's best: a valid file near the bound", 4000, 4000, 4000, true},
        {"small and whole", 65, 63, 63, true},
    };
    for (const Case& c : cases) {
        const QString path = tmp.filePath("claim.larkfen");
        ASSERT_TRUE(writeText(path, strokesClaiming(c.width, c.height, c.rowsHeld))) << c.name;
        DataChannel mask(SizeT<int>(2, 2), Qorva::DataStorage::ChannelTypeUInt8);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(FileFormatPNG::ImageDataHoldsDeclaredSize(&file), c.read) << c.name;
        EXPECT_EQ(file.pos(), 0) << c.name;
        EXPECT_EQ(BatchRetouchThread::readMask(path, mask), c.read) << c.name;
        EXPECT_EQ(mask.size(), c.read ? SizeT<int>(c.width, c.height) : SizeT<int>(2, 2)) << c.name;
    }
}

// The peak resident memory of the process since the last reset, in bytes.
qint64 residentPeakSinceReset()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    return -1;
}

bool resetResidentPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// A map with more elements than the photo it is read for comes at the
// photo's size, the same map as the whole one stretched to it: every kind
// of file the toolkit reads as a map (indices and grey of 2, 4 and 8 bits,
// with and without interlace), stretched down, across and up in one side. A map no larger than the photo, or
// read without one, comes whole; what is refused whole is refused at any size.
TEST(StrokesFile, AMapLargerThanItsPhotoIsReadAtThePhotosSize)
{
    QTemporaryDir tmp;
    const int width = 301, height = 203;
    std::vector<unsigned char> indices(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indices[std::size_t(y) * width + std::size_t(x)] =
                (unsigned char)((x * 7 + y * 3 + (x * y) % 11) & 0xff);
    struct Kind
    {
        const char* name;
        QByteArray file;
        bool read;
    };
    // What the toolkit makes of each: 1-bit files and 16-bit grey come out
    // in formats a map refuses.
    const Kind kinds[] = {
        {"1-bit indices", samplePng(indices, width, height, 3, 1, false), false},
        {"2-bit indices", samplePng(indices, width, height, 3, 2, false), true},
        {"4-bit indices", samplePng(indices, width, height, 3, 4, false), true},
        {"8-bit indices", samplePng(indices, width, height, 3, 8, false), true},
        {"8-bit indices, interlaced", samplePng(indices, width, height, 3, 8, true), true},
        {"2-bit indices, interlaced", samplePng(indices, width, height, 3, 2, true), true},
        {"1-bit grey", samplePng(indices, width, height, 0, 1, false), false},
        {"2-bit grey", samplePng(indices, width, height, 0, 2, false), true},
        {"4-bit grey, interlaced", samplePng(indices, width, height, 0, 4, true), true},
        {"8-bit grey", samplePng(indices, width, height, 0, 8, false), true},
        {"RGB",
         [] {
             QByteArray bytes;
             QBuffer buffer(&bytes);
             buffer.open(QIODevice::WriteOnly);
             picture(301, 203).save(&buffer, "PNG");
             return bytes;
         }(),
         false},
    };
    const SizeT<int> photos[] = {{64, 50}, {300, 202}, {500, 20}, {1, 1}, {301, 202}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QString path = tmp.filePath("map.larkfen");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(kind.file), kind.file.size());
        }
        DataChannel whole;
        ASSERT_EQ(BatchRetouchThread::readMask(path, whole), kind.read);
        for (const SizeT<int>& photo : photos) {
            SCOPED_TRACE(testing::Message() << photo.width << " x " << photo.height);
            DataChannel fitted(SizeT<int>(2, 2), Qorva::DataStorage::ChannelTypeUInt8);
            ASSERT_EQ(BatchRetouchThread::readMask(path, fitted, photo), kind.read);
            if (!kind.read) {
                EXPECT_EQ(fitted.size(), SizeT<int>(2, 2));
                continue;
            }
            ASSERT_EQ(fitted.size(), photo);
            EXPECT_EQ(samples(fitted), samples(BatchRetouchThread::strokeMapFor(whole, photo)));
        }
        if (!kind.read) continue;
        for (const SizeT<int>& photo :
             {SizeT<int>(width, height), SizeT<int>(400, 300), SizeT<int>(302, 203)}) {
            DataChannel fitted;
            ASSERT_TRUE(BatchRetouchThread::readMask(path, fitted, photo));
            EXPECT_EQ(fitted.size(), SizeT<int>(width, height));
            EXPECT_EQ(samples(fitted), samples(whole));
        }
    }
}

// A flat 16,000 x 16,000 map of a few hundred kilobytes read for a photo of
// 640 x 480 holds the photo's map and a row of the file: the toolkit would
// have made the map's 256 MB first, and the whole map as much again.
TEST(StrokesFile, ALargeMapForASmallPhotoDoesNotCostTheMapsPicture)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("large.larkfen");
    ASSERT_TRUE(writeText(path, strokesClaiming(16000, 16000, 16000)));
    ASSERT_TRUE(resetResidentPeak());
    const qint64 before = residentPeakSinceReset();
    DataChannel mask;
    ASSERT_TRUE(BatchRetouchThread::readMask(path, mask, SizeT<int>(640, 480)));
    const qint64 peak = residentPeakSinceReset();
    EXPECT_EQ(mask.size(), SizeT<int>(640, 480));
    EXPECT_EQ(samples(mask), std::vector<unsigned char>(640 * 480, 0));
    EXPECT_LT(peak - before, qint64(64) << 20);
}

// What the toolkit makes of a strokes file, read whole as the reader did
// before it decoded maps by rows: the same checks, then the toolkit's picture.
bool readMaskThroughTheToolkit(const QString& path, DataChannel& out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !FileFormatPNG::ImageDataHoldsDeclaredSize(&file)) return false;
    QImageReader reader(&file, "png");
    const QSize claimed = reader.size();
    if (claimed.isValid() && !BatchRetouchThread::maskSizeAllowed(claimed.width(), claimed.height()))
        return false;
    return BatchRetouchThread::maskFromImage(reader.read(), out);
}

// The file with the chunk of that type changed by edit, its CRC made right
// again unless keepCrc.
QByteArray withChunk(QByteArray file, const char* type, const std::function<void(QByteArray&)>& edit,
                     bool keepCrc = false)
{
    const int at = file.indexOf(type) - 4;
    const int length = int(qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(file.constData() + at)));
    QByteArray data = file.mid(at + 8, length);
    const QByteArray crc = file.mid(at + 8 + length, 4);
    edit(data);
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), reinterpret_cast<uchar*>(chunk.data()));
    chunk += QByteArray(type, 4) + data;
    QByteArray sum(4, '\0');
    qToBigEndian(
        quint32(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData() + 4), uInt(chunk.size() - 4))),
        reinterpret_cast<uchar*>(sum.data()));
    return file.left(at) + chunk + (keepCrc ? crc : sum) + file.mid(at + 12 + length);
}

// A map decoded by rows into the channel is the map the toolkit's whole
// picture gave, and a file the toolkit refused is refused: every kind of
// file (indices and grey of 1 to 8 bits, 16-bit grey, colour, with and
// without interlace), sides that end inside a tile or on its edge and
// pictures too small for some passes, and damage inside and after the
// image data.
TEST(StrokesFile, AMapReadByRowsIsTheMapOfTheToolkitsPicture)
{
    QTemporaryDir tmp;
    struct Kind
    {
        const char* name;
        int colourType, bitDepth;
        bool interlaced;
    };
    const Kind kinds[] = {
        {"1-bit indices", 3, 1, false},
        {"2-bit indices", 3, 2, false},
        {"4-bit indices", 3, 4, true},
        {"8-bit indices", 3, 8, false},
        {"8-bit indices, interlaced", 3, 8, true},
        {"2-bit indices, interlaced", 3, 2, true},
        {"1-bit grey", 0, 1, false},
        {"2-bit grey, interlaced", 0, 2, true},
        {"4-bit grey", 0, 4, false},
        {"8-bit grey", 0, 8, false},
        {"8-bit grey, interlaced", 0, 8, true},
    };
    const SizeT<int> sides[] = {{65, 65}, {64, 64}, {1, 1}, {3, 2}, {129, 1}, {1, 130}, {200, 67}};
    std::vector<std::pair<std::string, QByteArray>> files;
    for (const SizeT<int>& side : sides) {
        std::vector<unsigned char> values(std::size_t(side.width) * side.height);
        for (int y = 0; y < side.height; ++y)
            for (int x = 0; x < side.width; ++x)
                // Runs of one value across whole tiles, and tiles of many.
                values[std::size_t(y) * side.width + x] =
                    (unsigned char)(x < 64 && y < 64 ? 1 : (x * 7 + y * 3 + (x * y) % 11));
        for (const Kind& kind : kinds)
            files.emplace_back(
                std::string(kind.name) + ", " + std::to_string(side.width) + " x " +
                    std::to_string(side.height),
                samplePng(values, side.width, side.height, kind.colourType, kind.bitDepth, kind.interlaced));
    }
    for (QImage::Format format : {QImage::Format_Grayscale16, QImage::Format_RGB32}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture(65, 65).convertToFormat(format).save(&buffer, "PNG");
        files.emplace_back(format == QImage::Format_RGB32 ? "RGB" : "16-bit grey", bytes);
    }
    files.emplace_back("flat 1 over 130 x 130, interlaced", flatPng(130, 130, 3, 8, 1, true));
    // Damage: the toolkit refuses a file whose image data is cut short or
    // fails its CRC, and one that lacks its end.
    // An accepted file: 8-bit indices of 65 x 65.
    const QByteArray good = files[3].second;
    files.emplace_back("image data cut",
                       withChunk(good, "IDAT", [](QByteArray& d) { d.chop(d.size() / 2); }));
    {
        QByteArray bad = good;
        const int at = bad.indexOf("IDAT");
        const int length =
            int(qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bad.constData() + at - 4)));
        bad[at + 4 + length] = char(bad[at + 4 + length] ^ 1);
        files.emplace_back("image data fails its CRC", bad);
    }
    files.emplace_back("a byte of the stream changed", withChunk(good, "IDAT", [](QByteArray& d) {
                           d[d.size() / 2] = char(d[d.size() / 2] ^ 0x10);
                       }));
    files.emplace_back("the stream's check changed", withChunk(good, "IDAT", [](QByteArray& d) {
                           d[d.size() - 1] = char(d[d.size() - 1] ^ 1);
                       }));
    files.emplace_back("no end", good.left(good.size() - 12));
    files.emplace_back("a palette of 257",
                       withChunk(good, "PLTE", [](QByteArray& d) { d = QByteArray(771, '\1'); }));
    ASSERT_EQ(files[3].first, "8-bit indices, 65 x 65");
    for (const auto& named : files) {
        SCOPED_TRACE(named.first);
        const QString path = tmp.filePath("map.larkfen");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(named.second), named.second.size());
        }
        DataChannel before(SizeT<int>(2, 2), Qorva::DataStorage::ChannelTypeUInt8), now = before;
        const bool read = readMaskThroughTheToolkit(path, before);
        ASSERT_EQ(BatchRetouchThread::readMask(path, now), read);
        ASSERT_EQ(now.size(), before.size());
        EXPECT_EQ(samples(now), samples(before));
    }
}

// One chunk of a PNG file: length, type, data and CRC, the CRC made wrong
// when asked.
QByteArray pngChunk(const char* type, const QByteArray& data, bool wrongCrc = false)
{
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), reinterpret_cast<uchar*>(chunk.data()));
    chunk += QByteArray(type, 4) + data;
    quint32 crc =
        quint32(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData() + 4), uInt(chunk.size() - 4)));
    if (wrongCrc) crc ^= 1;
    QByteArray sum(4, '\0');
    qToBigEndian(crc, reinterpret_cast<uchar*>(sum.data()));
    return chunk + sum;
}

// The toolkit's whole read goes on after the rows to the end of the
// compressed stream and through the chunks to IEND, and refuses the file
// for what it meets there as it would in the header: a file it refuses is
// refused by the rows too, read at the map's size and for a smaller photo,
// and a file it takes gives its map, also stretched to the photo.
TEST(StrokesFile, AMapReadByRowsIsRefusedForWhatTheToolkitMeetsAfterTheRows)
{
    QTemporaryDir tmp;
    const int width = 7, height = 5;
    QByteArray raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        for (int x = 0; x < width; ++x)
            raw += char((x + y) % 3);
    }
    const QByteArray stream = qCompress(raw).mid(4); // the zlib stream without Qt's size
    QByteArray header(13, '\0');
    qToBigEndian(quint32(width), reinterpret_cast<uchar*>(header.data()));
    qToBigEndian(quint32(height), reinterpret_cast<uchar*>(header.data() + 4));
    header[8] = 8;
    auto start = [&](int colourType) {
        QByteArray h = header;
        h[9] = char(colourType);
        return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", h);
    };
    const QByteArray plte = pngChunk("PLTE", QByteArray::fromHex("000000ff000000ff00"));
    const QByteArray indexed = start(3) + plte;
    const QByteArray grey = start(0);
    const QByteArray idat = pngChunk("IDAT", stream);
    const QByteArray iend = pngChunk("IEND", QByteArray());
    const QByteArray text = pngChunk("tEXt", QByteArray("a\0b", 3));
    QByteArray badCheck = stream;
    badCheck[badCheck.size() - 1] = char(badCheck[badCheck.size() - 1] ^ 1);
    struct Case
    {
        const char* name;
        QByteArray file;
        bool taken;
    };
    const Case cases[] = {
        {"sound", indexed + idat + iend, true},
        {"IEND fails its CRC", indexed + idat + pngChunk("IEND", {}, true), false},
        {"IEND fails its CRC, bytes after it", indexed + idat + pngChunk("IEND", {}, true) + "IHDR", false},
        {"IEND of a byte fails its CRC", indexed + idat + pngChunk("IEND", "x", true), false},
        {"IEND of a byte", indexed + idat + pngChunk("IEND", "x"), true},
        {"an empty IDAT after the image data fails its CRC",
         indexed + idat + pngChunk("IDAT", {}, true) + iend, false},
        {"an IDAT after a text fails its CRC", indexed + idat + text + pngChunk("IDAT", "xx", true) + iend,
         false},
        {"an IDAT after a text", indexed + idat + text + pngChunk("IDAT", "xx") + iend, true},
        {"a palette after the image data of a grey file fails its CRC",
         grey + idat + pngChunk("PLTE", QByteArray(9, '\1'), true) + iend, false},
        {"a palette after the image data of a grey file", grey + idat + plte + iend, true},
        {"a second palette after the image data", indexed + idat + plte + iend, false},
        {"a second palette after the image data of a grey file", grey + plte + idat + plte + iend, false},
        {"a palette of 10 bytes in a grey file", grey + pngChunk("PLTE", QByteArray(10, 'x')) + idat + iend,
         true},
        {"a palette of 900 bytes in a grey file", grey + pngChunk("PLTE", QByteArray(900, 'x')) + idat + iend,
         true},
        {"a palette of 900 bytes after the image data of a grey file",
         grey + idat + pngChunk("PLTE", QByteArray(900, 'x')) + iend, true},
        {"a palette in a grey file fails its CRC",
         grey + pngChunk("PLTE", QByteArray(9, 'x'), true) + idat + iend, false},
        {"indices with their palette after the image data", start(3) + idat + plte + iend, false},
        {"IHDR after the image data", indexed + idat + pngChunk("IHDR", header) + iend, false},
        {"an unknown critical chunk after the image data", indexed + idat + pngChunk("ZzZz", "abc") + iend,
         false},
        {"an unknown ancillary chunk after the image data", indexed + idat + pngChunk("zzZz", "abc") + iend,
         true},
        {"a text after the image data fails its CRC", indexed + idat + pngChunk("tEXt", "a", true) + iend,
         true},
        {"a type of a digit after the image data", indexed + idat + pngChunk("tE1t", "a") + iend, false},
        {"a length past 2^31 - 1 after the image data",
         indexed + idat + QByteArray::fromHex("80000000") + "tEXt" + iend, false},
        {"cut after a text before IEND", indexed + idat + text, false},
        {"cut inside a text", indexed + idat + text.left(10), false},
        {"cut inside the CRC of a text", indexed + idat + text.left(text.size() - 2), false},
        {"cut inside the CRC of IEND", indexed + idat + iend.left(iend.size() - 2), true},
        {"cut before the CRC of IEND", indexed + idat + iend.left(iend.size() - 4), true},
        {"bytes after IEND", indexed + idat + iend + "trailing bytes", true},
        {"a second IEND after IEND fails its CRC", indexed + idat + iend + pngChunk("IEND", {}, true), true},
        {"the image data split by a text",
         indexed + pngChunk("IDAT", stream.left(5)) + text + pngChunk("IDAT", stream.mid(5)) + iend, false},
        {"the image data in two IDAT chunks",
         indexed + pngChunk("IDAT", stream.left(5)) + pngChunk("IDAT", stream.mid(5)) + iend, true},
        {"the stream without its check", indexed + pngChunk("IDAT", stream.left(stream.size() - 4)) + iend,
         false},
        {"the stream's check wrong", indexed + pngChunk("IDAT", badCheck) + iend, false},
        {"bytes after the stream", indexed + pngChunk("IDAT", stream + "junk") + iend, true},
        {"an IDAT of bytes after the stream", indexed + idat + pngChunk("IDAT", "junk") + iend, true},
    };
    const SizeT<int> photo(4, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tmp.filePath("map.larkfen");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(c.file), c.file.size());
        }
        DataChannel toolkits(SizeT<int>(2, 2), Qorva::DataStorage::ChannelTypeUInt8);
        const bool read = readMaskThroughTheToolkit(path, toolkits);
        EXPECT_EQ(read, c.taken);
        DataChannel whole(SizeT<int>(2, 2), Qorva::DataStorage::ChannelTypeUInt8), fitted = whole;
        ASSERT_EQ(BatchRetouchThread::readMask(path, whole), read);
        ASSERT_EQ(BatchRetouchThread::readMask(path, fitted, photo), read);
        if (!read) continue;
        ASSERT_EQ(whole.size(), SizeT<int>(width, height));
        EXPECT_EQ(samples(whole), samples(toolkits));
        ASSERT_EQ(fitted.size(), photo);
        EXPECT_EQ(samples(fitted), samples(BatchRetouchThread::strokeMapFor(toolkits, photo)));
    }
}

// A flat 16,000 x 16,000 map of a few hundred kilobytes read for the batch,
// which knows no photo yet, holds its one-value tiles and a band of rows:
// the toolkit made the map's 256 MB, and the channel as much again. The same
// with interlace, whose passes must not leave tiles of two values on the way.
TEST(StrokesFile, AFlatLargeMapReadWholeDoesNotCostItsPicture)
{
    QTemporaryDir tmp;
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "rows in order");
        const QString path = tmp.filePath("large.larkfen");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const QByteArray bytes = flatPng(16000, 16000, 0, 8, 2, interlaced);
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
        ASSERT_TRUE(resetResidentPeak());
        const qint64 before = residentPeakSinceReset();
        DataChannel mask;
        ASSERT_TRUE(BatchRetouchThread::readMask(path, mask));
        const qint64 peak = residentPeakSinceReset();
        ASSERT_EQ(mask.size(), SizeT<int>(16000, 16000));
        unsigned char value = 0;
        EXPECT_TRUE(mask.isMonotone(&value));
        EXPECT_EQ(value, 2);
        EXPECT_LT(peak - before, qint64(64) << 20);
    }
}

// The batch stretches the whole map onto each photo: a map of 46,340 x
// 46,340 (of one value but for a few marks) laid over a photo costs the
// photo's map, not the map's picture.
TEST(StrokeMap, AHugeMaskStretchedToAPhotoCostsThePhotosMap)
{
    DataChannel mask(SizeT<int>(46340, 46340), Qorva::DataStorage::ChannelTypeUInt8);
    const unsigned char marked = StrokeSelected;
    mask.fillRect(RectT<int>(23000, 23000, 23340, 23340), &marked);
    ASSERT_TRUE(resetResidentPeak());
    const qint64 before = residentPeakSinceReset();
    const DataChannel laid = BatchRetouchThread::strokeMapFor(mask, SizeT<int>(2000, 1500));
    const qint64 peak = residentPeakSinceReset();
    ASSERT_EQ(laid.size(), SizeT<int>(2000, 1500));
    int count = 0;
    const QRect box = markedBox(laid, count);
    // The marks' place, scaled: 23,000 to 23,340 of 46,340.
    EXPECT_NEAR(box.left(), 992.7, 1.0);
    EXPECT_NEAR(box.right() + 1, 1007.3, 1.0);
    EXPECT_NEAR(box.top(), 744.5, 1.0);
    EXPECT_NEAR(box.bottom() + 1, 755.5, 1.0);
    EXPECT_LT(peak - before, qint64(32) << 20);
}

TEST(StrokeMap, AMaskOfTheImageSizeIsUsedAsItIs)
{
    DataChannel mask(SizeT<int>(300, 200), Qorva::DataStorage::ChannelTypeUInt8);
    const unsigned char one = StrokeSelected;
    mask.fillRect(RectT<int>(60, 50, 120, 100), &one);
    EXPECT_TRUE(BatchRetouchThread::strokeMapFor(mask, SizeT<int>(300, 200)).fastIsClone(mask));
}

TEST(StrokeMap, AnotherSizeStretchesTheMarksToTheSameRelativePlaces)
{
    // Marked: x 60 to 119, y 50 to 99 of 300 x 200.
    DataChannel mask(SizeT<int>(300, 200), Qorva::DataStorage::ChannelTypeUInt8);
    const unsigned char one = StrokeSelected;
    mask.fillRect(RectT<int>(60, 50, 120, 100), &one);
    const struct
    {
        SizeT<int> size;
        QRect box;
    } cases[] = {{SizeT<int>(150, 100), QRect(QPoint(30, 25), QPoint(59, 49))},
                 {SizeT<int>(200, 300), QRect(QPoint(40, 75), QPoint(79, 149))},
                 {SizeT<int>(600, 400), QRect(QPoint(120, 100), QPoint(239, 199))}};
    for (const auto& c : cases) {
        const DataChannel map = BatchRetouchThread::strokeMapFor(mask, c.size);
        ASSERT_EQ(map.size(), c.size);
        int count = 0;
        EXPECT_EQ(markedBox(map, count), c.box) << c.size.width << "x" << c.size.height;
        EXPECT_EQ(count, c.box.width() * c.box.height());
    }
}

// Lets a test call the job directly.
class OpenRetouch : public BatchRetouchThread
{
public:
    using BatchRetouchThread::makeImage;
};

TEST(RetouchJob, AStopFlagBeforeTheCallLeavesTheFilterAlone)
{
    OpenRetouch thread;
    thread.mask = DataChannel(SizeT<int>(10, 10), Qorva::DataStorage::ChannelTypeUInt8);
    thread.filter.errorText = "earlier";
    PixelPlane plane;
    Qorva::DataStorage::QImage2DataStorage(plane, picture(10, 10), false, false);
    ProgressData progress;
    progress.stop = true;
    QString error = "kept";
    EXPECT_FALSE(thread.makeImage(plane, progress, error));
    EXPECT_EQ(error, "kept");
    EXPECT_EQ(thread.filter.errorText, "earlier");
    EXPECT_EQ(thread.filter.workPlane.width(), 0);
    EXPECT_EQ(thread.filter.strokeMap.width(), 0);
}

class RetouchBatch : public testing::Test
{
protected:
    void SetUp() override
    {
        source = tmp.filePath("src");
        target = tmp.filePath("dst");
        QDir().mkpath(source);
        QDir().mkpath(target);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(writeImage(source + QString("/p%1.png").arg(i), picture(120, 80, false, i)));
    }

    void run(BatchRetouchThread& thread)
    {
        thread.sourceDir = source;
        thread.targetDir = target;
        thread.saveMode = 5;
        runToEnd(thread);
    }

    QTemporaryDir tmp;
    QString source;
    QString target;
};

TEST_F(RetouchBatch, AnEmptyMaskFailsTheFirstImageAndSavesNothing)
{
    BatchRetouchThread thread;
    thread.mask = DataChannel(SizeT<int>(300, 200), Qorva::DataStorage::ChannelTypeUInt8);
    run(thread);
    EXPECT_FALSE(thread.result);
    // The filter's text, naming the image it failed on.
    EXPECT_EQ(thread.errorText, "No selection, please check the area for retouching '" +
                                    QFileInfo(source + "/p0.png").canonicalFilePath() + "'");
    EXPECT_TRUE(thread.progress.stop);
    EXPECT_TRUE(allFiles(target).isEmpty());
}

// Raises the batch's stop flag after the Run has reported some of its work.
class CancelInRun : public BatchRetouchThread
{
public:
    struct Progress : ProgressData
    {
        ProgressData* outer = nullptr;
        int steps = 0;
        void addStep(int n) override
        {
            ProgressData::addStep(n);
            if (++steps == 3) {
                stop = true;
                outer->stop = true;
            }
        }
    };
    int stepsSeen = 0;

protected:
    bool makeImage(PixelPlane& plane, ProgressData& progress, QString& error) override
    {
        Progress inner;
        inner.outer = &progress;
        const bool ok = BatchRetouchThread::makeImage(plane, inner, error);
        stepsSeen = inner.steps;
        return ok;
    }
};

TEST_F(RetouchBatch, CancelDuringRunWritesNothingMore)
{
    CancelInRun thread;
    thread.mask = DataChannel(SizeT<int>(120, 80), Qorva::DataStorage::ChannelTypeUInt8);
    const unsigned char one = StrokeSelected;
    thread.mask.fillRect(RectT<int>(30, 20, 70, 50), &one);
    run(thread);
    EXPECT_GE(thread.stepsSeen, 3);
    EXPECT_FALSE(thread.result);
    EXPECT_TRUE(thread.errorText.isEmpty()) << qPrintable(thread.errorText);
    EXPECT_TRUE(allFiles(target).isEmpty());
}

} // namespace
