// Fuzz target of the strokes-file reader shared by the batch and the main
// window's import. An input that starts with the PNG signature is a whole
// file: any bytes must give a map of the size the file states or a refusal,
// without a crash or an allocation the header merely claims, the very map
// (or refusal) the toolkit's whole picture of the file gives, and read for a
// smaller photograph, that map stretched to it. Any other input
// describes a decoded image (size, format, pixels) and the size of a
// photograph, and goes to the reader's own part after the toolkit's decoder,
// which is not instrumented: the mask checks, the conversion into the map and
// the map's stretch to the photograph.
#include "app/batch/BatchRetouchThread.h"
#include "formats/png/FileFormatPNG.h"
#include "pixels/store/ChannelOperations.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryFile>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace Qorva;
using namespace Qorva::DataStorage;
using Qorva::Document::FileFormat::FileFormatPNG;

namespace {

void readFile(const std::uint8_t* data, std::size_t size)
{
    QTemporaryFile file;
    if (!file.open()) return;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    DataChannel map;
    const bool whole = BatchRetouchThread::readMask(file.fileName(), map);
    if (whole && (map.width() < 1 || map.height() < 1)) __builtin_trap();
    // The map decoded by rows is the toolkit's whole picture of the file,
    // and what the toolkit refuses is refused.
    {
        QFile again(file.fileName());
        DataChannel toolkits;
        bool read = false;
        if (again.open(QIODevice::ReadOnly) && FileFormatPNG::ImageDataHoldsDeclaredSize(&again)) {
            QImageReader reader(&again, "png");
            const QSize claimed = reader.size();
            read = (!claimed.isValid() ||
                    BatchRetouchThread::maskSizeAllowed(claimed.width(), claimed.height())) &&
                   BatchRetouchThread::maskFromImage(reader.read(), toolkits);
        }
        if (read != whole) __builtin_trap();
        if (read) {
            if (toolkits.size() != map.size()) __builtin_trap();
            std::vector<std::uint8_t> a(std::size_t(map.width()) * map.height()), b(a.size());
            getData(map, map.bounds(), a.data(), unsigned(map.width()));
            getData(toolkits, toolkits.bounds(), b.data(), unsigned(map.width()));
            if (a != b) __builtin_trap();
        }
    }
    // Read for a photograph smaller than the map, the map comes at the
    // photograph's size, the whole map stretched to it.
    if (!whole || map.width() * map.height() < 2) return;
    const SizeT<int> photo((map.width() + 1) / 2, std::max(1, map.height() / 3));
    DataChannel fitted;
    if (!BatchRetouchThread::readMask(file.fileName(), fitted, photo)) return;
    if (fitted.size() != photo) __builtin_trap();
    const DataChannel stretched = BatchRetouchThread::strokeMapFor(map, photo);
    std::vector<std::uint8_t> a(std::size_t(photo.width) * photo.height), b(a.size());
    getData(fitted, fitted.bounds(), a.data(), unsigned(photo.width));
    getData(stretched, stretched.bounds(), b.data(), unsigned(photo.width));
    if (a != b) __builtin_trap();
}

// Reads the input front to back; past its end every byte is 0.
struct Bytes
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    unsigned byte() { return at < size ? data[at++] : 0u; }
    // 1 to 384: maps and photographs that cross the store's tile edges, and
    // small enough for the fuzzer to try many.
    int side()
    {
        const unsigned low = byte();
        return int((low | byte() << 8) % 384) + 1;
    }
};

// Formats the toolkit's decoder gives: the two a strokes file may decode to
// and ones it must refuse.
const QImage::Format kFormats[] = {
    QImage::Format_Indexed8, QImage::Format_Grayscale8,  QImage::Format_Mono,   QImage::Format_RGB32,
    QImage::Format_ARGB32,   QImage::Format_Grayscale16, QImage::Format_Alpha8, QImage::Format_Invalid};

void readImage(const std::uint8_t* data, std::size_t size)
{
    Bytes in{data, size};
    const int width = in.side();
    const int height = in.side();
    const QImage::Format format = kFormats[in.byte() % (sizeof kFormats / sizeof kFormats[0])];
    const SizeT<int> photo(in.side(), in.side());
    QImage image;
    if (format != QImage::Format_Invalid) {
        image = QImage(width, height, format);
        if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono)
            image.setColorTable({0x00000000u, 0xFFFF0000u, 0xFF00FF00u});
        // The pixels repeat the rest of the input, so that a short input
        // still fills every row, padding included.
        const std::size_t rest = in.at < size ? size - in.at : 0;
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = image.scanLine(y);
            for (int x = 0; x < image.bytesPerLine(); ++x)
                row[x] = rest ? data[in.at + (std::size_t(y) * image.bytesPerLine() + x) % rest] : 0;
        }
    }
    DataChannel map;
    if (!BatchRetouchThread::maskFromImage(image, map)) {
        if (format == QImage::Format_Indexed8 || format == QImage::Format_Grayscale8) __builtin_trap();
        return;
    }
    if (format != QImage::Format_Indexed8 && format != QImage::Format_Grayscale8) __builtin_trap();
    if (map.width() != width || map.height() != height) __builtin_trap();
    // The map holds the image's indices, row by row, without its padding.
    std::vector<std::uint8_t> stored(std::size_t(width) * height);
    getData(map, map.bounds(), stored.data(), unsigned(width));
    bool present[256] = {};
    for (int y = 0; y < height; ++y) {
        if (std::memcmp(&stored[std::size_t(y) * width], image.constScanLine(y), std::size_t(width)) != 0)
            __builtin_trap();
        for (int x = 0; x < width; ++x)
            present[stored[std::size_t(y) * width + x]] = true;
    }
    // Nearest-neighbour stretching makes no value the mask does not hold.
    const DataChannel laid = BatchRetouchThread::strokeMapFor(map, photo);
    if (laid.size() != photo) __builtin_trap();
    std::vector<std::uint8_t> over(std::size_t(photo.width) * photo.height);
    getData(laid, laid.bounds(), over.data(), unsigned(photo.width));
    for (std::uint8_t value : over)
        if (!present[value]) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
        readFile(data, size);
    else
        readImage(data, size);
    return 0;
}
