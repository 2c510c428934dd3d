#include "app/batch/BatchRetouchThread.h"

#include "color/planes/PixelPlane.h"
#include "formats/png/FileFormatPNG.h"
#include "formats/png/PngFileStruct.h"
#include "formats/stream/FileFormatError.h"
#include "pixels/core/ChannelTypes.h"
#include "pixels/scale/ScaleData.h"
#include "pixels/store/ChannelOperations.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace Qorva {

using namespace DataStorage;
using Document::FileFormat::FileFormatPNG;
using Document::FileFormat::PngFileStruct;

BatchRetouchThread::BatchRetouchThread(QObject* parent) : BatchThread(parent) {}

BatchRetouchThread::~BatchRetouchThread() = default;

namespace {

// The source index of destination index i when n sources stretch over m
// destinations: the nearest-neighbour rule of scaleData, so that a map read
// at a size is the map read whole and stretched to it.
int nearestSource(int i, int n, int m)
{
    const float v = (float(i) + 0.5f) * (float(n) / float(m)) - 0.5f;
    const int k = v < 0.f ? int(v - 0.5f) : int(v + 0.5f);
    return std::min(std::max(k, 0), n - 1);
}

// Whether the toolkit decodes the file's samples into a picture maskFromImage
// takes, their values unchanged: palette indices and grey levels of 2, 4 and
// 8 bits (1-bit files and 16-bit grey come out of the toolkit in formats the
// map refuses).
bool samplesMakeAMap(const PngFileStruct& png)
{
    return (png.colorType == 0 || png.colorType == 3) && png.bitDepth >= 2 && png.bitDepth <= 8;
}

// The map of the file at `size`, decoded row by row: only the rows and
// columns the stretched map takes are kept, so that a map far larger than
// its photo costs the photo's map and a row of the file, not its picture.
// Takes what the toolkit's reader and maskFromImage take.
bool readMaskAt(QFile& file, const SizeT<int>& size, DataChannel& out)
{
    try {
        PngFileStruct png(&file);
        png.paletteChunkOfGreyOrColourOnlyChecked = true;
        png.ReadHeader();
        if (!samplesMakeAMap(png)) return false;
        const int width = int(png.width), height = int(png.height);
        std::vector<int> columns(std::size_t(size.width)), rows(std::size_t(size.height));
        for (int x = 0; x < size.width; ++x)
            columns[std::size_t(x)] = nearestSource(x, width, size.width);
        for (int y = 0; y < size.height; ++y)
            rows[std::size_t(y)] = nearestSource(y, height, size.height);
        std::vector<std::uint8_t> map(std::size_t(size.width) * std::size_t(size.height), 0);
        // The destination rows a source row gives, found from where the
        // last row of the pass left off: source rows come in order.
        int next = 0;
        quint32 lastPass = 0xFFFFFFFFu;
        png.ReadSampleRows([&](quint32 y, quint32 first, quint32 step, const quint8* samples, quint32 count) {
            const quint32 pass = first * 8 + step; // tells the passes apart
            if (pass != lastPass || (next > 0 && rows[std::size_t(next - 1)] > int(y))) next = 0;
            lastPass = pass;
            while (next < size.height && rows[std::size_t(next)] < int(y))
                ++next;
            for (int r = next; r < size.height && rows[std::size_t(r)] == int(y); ++r) {
                std::uint8_t* line = map.data() + std::size_t(r) * std::size_t(size.width);
                for (int x = 0; x < size.width; ++x) {
                    const quint32 c = quint32(columns[std::size_t(x)]);
                    if (c < first || (c - first) % step != 0) continue;
                    const quint32 i = (c - first) / step;
                    if (i < count) line[x] = samples[i];
                }
            }
        });
        DataChannel channel(size, ChannelTypeUInt8);
        setData(channel, channel.bounds(), map.data(), unsigned(size.width));
        out = channel;
        return true;
    } catch (const Document::FileFormat::FileFormatError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The map of the file at its own size, decoded row by row into the channel a
// band of one tile row at a time: tiles of one value are shared as the store
// makes them, so that the map costs its tiles that hold more than one value
// and a band of the file, never a buffer of its picture. The passes of an
// interlaced file each write their elements over the block of the elements
// still to come (the blocks of a progressive display, inside one tile): a
// tile then holds only values of its own final elements, and one that ends
// with one value never holds two on the way.
bool readMaskWhole(QFile& file, DataChannel& out)
{
    constexpr int Side = DataChannel::TileSide;
    // The blocks of the seven passes, told apart by their first column and
    // column step; a file without interlace is one pass of single elements.
    struct Block
    {
        quint32 firstColumn, columnStep;
        int width, height;
    };
    static const Block kAdam7[] = {{0, 8, 8, 8}, {4, 8, 4, 8}, {0, 4, 4, 4}, {2, 4, 2, 4},
                                   {0, 2, 2, 2}, {1, 2, 1, 2}, {0, 1, 1, 1}};
    try {
        PngFileStruct png(&file);
        png.paletteChunkOfGreyOrColourOnlyChecked = true;
        png.ReadHeader();
        if (!samplesMakeAMap(png)) return false;
        const int width = int(png.width), height = int(png.height);
        const bool interlaced = png.interlaceMethod != 0;
        DataChannel channel(SizeT<int>(width, height), ChannelTypeUInt8);
        std::vector<std::uint8_t> band(std::size_t(width) * Side, 0);
        int bandTop = -1, bandPass = -1;
        auto bandRect = [&] { return RectT<int>(0, bandTop, width, std::min(bandTop + Side, height)); };
        auto flush = [&] {
            if (bandTop >= 0) setData(channel, bandRect(), band.data(), unsigned(width));
        };
        png.ReadSampleRows([&](quint32 y, quint32 first, quint32 step, const quint8* samples, quint32 count) {
            int pass = 0;
            if (interlaced)
                while (pass < 6 && (kAdam7[pass].firstColumn != first || kAdam7[pass].columnStep != step))
                    ++pass;
            const Block block = interlaced ? kAdam7[pass] : Block{0, 1, 1, 1};
            const int top = int(y) / Side * Side;
            if (top != bandTop || pass != bandPass) {
                flush();
                bandTop = top;
                bandPass = pass;
                // The first pass covers its band whole; later ones write
                // over what the passes before left.
                if (pass > 0) getData(channel, bandRect(), band.data(), unsigned(width));
            }
            const int bottom = std::min(int(y) + block.height, std::min(top + Side, height));
            for (int row = int(y); row < bottom; ++row) {
                std::uint8_t* line = band.data() + std::size_t(row - top) * std::size_t(width);
                if (step == 1) {
                    std::memcpy(line + first, samples,
                                std::min<std::size_t>(count, std::size_t(width) - first));
                    continue;
                }
                for (quint32 i = 0; i < count; ++i) {
                    const std::size_t at = first + std::size_t(i) * step;
                    if (at >= std::size_t(width)) break;
                    std::memset(line + at, samples[i],
                                std::min<std::size_t>(std::size_t(block.width), std::size_t(width) - at));
                }
            }
        });
        flush();
        out = channel;
        return true;
    } catch (const Document::FileFormat::FileFormatError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

bool BatchRetouchThread::readMask(const QString& path, DataChannel& out, const SizeT<int>& fit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // The header's size is checked before decoding, against the sides the
    // store takes and against what the file's compressed rows can hold: the
    // toolkit allocates whatever a damaged or hostile file claims.
    if (!FileFormatPNG::ImageDataHoldsDeclaredSize(&file)) return false;
    QImageReader reader(&file, "png");
    const QSize claimed = reader.size();
    if (claimed.isValid() && !maskSizeAllowed(claimed.width(), claimed.height())) return false;
    // A map of more elements than the photo it is stretched to is read at
    // the photo's size: the toolkit would decode it whole first.
    if (claimed.isValid() && fit.width > 0 && fit.height > 0 &&
        std::int64_t(claimed.width()) * claimed.height() > std::int64_t(fit.width) * fit.height) {
        file.seek(0);
        return readMaskAt(file, fit, out);
    }
    // The toolkit's header read stays the judge of the header; the picture
    // is decoded by rows, not made whole by the toolkit.
    if (!claimed.isValid()) return false;
    file.seek(0);
    return readMaskWhole(file, out);
}

bool BatchRetouchThread::maskFromImage(const QImage& image, DataChannel& out)
{
    // Grey files come out of this toolkit as Grayscale8 where other toolkits
    // give an indexed image: their bytes are the same map.
    if (image.isNull() || image.width() < 1 || image.height() < 1 ||
        (image.format() != QImage::Format_Indexed8 && image.format() != QImage::Format_Grayscale8))
        return false;
    DataChannel map(SizeT<int>(image.width(), image.height()), ChannelTypeUInt8);
    setData(map, map.bounds(), image.constBits(), unsigned(image.bytesPerLine()));
    out = map;
    return true;
}

bool BatchRetouchThread::maskSizeAllowed(int width, int height)
{
    if (width < 1 || height < 1) return false;
    // One byte per element, addressed with int rows and strides in the
    // store and in the decoded image alike.
    const std::int64_t stride = (std::int64_t(width) + 3) & ~std::int64_t(3);
    return stride * height <= std::numeric_limits<int>::max();
}

DataChannel BatchRetouchThread::strokeMapFor(const DataChannel& mask, const SizeT<int>& size)
{
    if (mask.size() == size) return mask;
    // Width and height stretch independently: marks made on one photograph
    // land on the same relative places of any other.
    DataChannel map(size, ChannelTypeUInt8);
    if (mask.width() > 0 && mask.height() > 0) scaleData<Nearest>(&map, &mask, map.bounds(), mask.bounds());
    return map;
}

bool BatchRetouchThread::makeImage(PixelPlane& plane, ProgressData& progress, QString& error)
{
    if (progress.stop.load()) return false;

    filter.workPlane = plane;
    filter.strokeMap = strokeMapFor(mask, SizeT<int>(plane.width(), plane.height()));
    // A text left by an earlier image must not stand for a cancelled Run.
    filter.errorText.clear();
    const bool ok = filter.taskRun(/*batch=*/true, &progress);
    if (ok) plane = filter.workPlane;
    // The next image brings its own; the filter keeps no photograph alive.
    filter.workPlane = PixelPlane();
    filter.strokeMap = DataChannel();
    if (ok) return true;
    if (!filter.errorText.isEmpty()) error = filter.errorText;
    progress.stop.store(true);
    return false;
}

} // namespace Qorva
