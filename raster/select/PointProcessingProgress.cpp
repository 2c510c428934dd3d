// The progress policies of the point-processing walks.
#include "raster/select/PointProcessingProgress.h"

#include "pixels/core/ProgressData.h"
#include "raster/select/TileGridRect.h"

namespace Qorva {
namespace DataStorage {

void ProgressOnlyStep::progressStep(ProgressData* progress)
{
    if (progress) progress->incStep();
}

void ProgressIsolation::progressInit(ProgressData* progress, const RectT<int>& rect)
{
    if (!progress) return;
    // startIsolation itself does nothing on a disabled object.
    progress->startIsolation();
    const RectT<int> tiles = tileGridRect(rect);
    progress->setEstimate((tiles.right - tiles.left) * (tiles.bottom - tiles.top));
}

void ProgressIsolation::progressStep(ProgressData* progress)
{
    if (progress) progress->incStep();
}

void ProgressIsolation::progressDone(ProgressData* progress)
{
    if (progress && !progress->disabled) progress->endIsolation();
}

} // namespace DataStorage
} // namespace Qorva
