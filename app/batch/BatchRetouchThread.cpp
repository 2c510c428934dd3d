#include "app/batch/BatchRetouchThread.h"

#include "color/planes/PixelPlane.h"
#include "formats/png/FileFormatPNG.h"
#include "pixels/core/ChannelTypes.h"
#include "pixels/scale/ScaleData.h"
#include "pixels/store/ChannelOperations.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <limits>

namespace Qorva {

using namespace DataStorage;
using Document::FileFormat::FileFormatPNG;

BatchRetouchThread::BatchRetouchThread(QObject* parent) : BatchThread(parent) {}

BatchRetouchThread::~BatchRetouchThread() = default;

bool BatchRetouchThread::readMask(const QString& path, DataChannel& out)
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
    return maskFromImage(reader.read(), out);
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
