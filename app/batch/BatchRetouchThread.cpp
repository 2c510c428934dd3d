#include "app/batch/BatchRetouchThread.h"

#include "pixels/core/ChannelTypes.h"
#include "pixels/planes/PixelPlane.h"
#include "pixels/store/ChannelOperations.h"
#include "raster/scale/ScaleData.h"

#include <QImage>
#include <QImageReader>

namespace Qorva {

using namespace DataStorage;

BatchRetouchThread::BatchRetouchThread(QObject* parent) : BatchThread(parent) {}

BatchRetouchThread::~BatchRetouchThread() = default;

bool BatchRetouchThread::readMask(const QString& path, DataChannel& out)
{
    QImageReader reader(path, "png");
    const QImage image = reader.read();
    if (image.isNull() || image.width() < 1 || image.height() < 1 ||
        image.format() != QImage::Format_Indexed8)
        return false;
    DataChannel map(SizeT<int>(image.width(), image.height()), ChannelTypeUInt8);
    for (int y = 0; y < image.height(); ++y)
        setData(map, RectT<int>(0, y, image.width(), y + 1), image.constScanLine(y), unsigned(image.width()));
    out = map;
    return true;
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
