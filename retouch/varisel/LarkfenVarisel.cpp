// The Varisel Brush's blend run: the mask of the painted pixels and one
// Poisson solve per colour channel of the clone data.
#include "retouch/varisel/LarkfenVarisel.h"

#include "pixels/core/ProgressData.h"
#include "pixels/processing/DataProcessing.h"
#include "pixels/store/DataChannel.h"
#include "retouch/varisel/IncludeMask_DP.h"
#include "retouch/varisel/PoissonMultigrid.h"

#include <algorithm>
#include <cstring>

namespace Qorva {
namespace Document {
namespace Filters {

using namespace DataStorage;

namespace {

bool stopRequested(const ProgressData* progress)
{
    return progress && progress->stop.load(std::memory_order_relaxed);
}

// Tile by tile: a uniform tile is refilled with its clamped value, any other
// clamped element by element.
void clampToUnit(DataChannel& values)
{
    for (int t = 0; t < values.tileCount(); ++t) {
        if (values.isTileMonotone(t)) {
            float v = 0.f;
            values.getTileMonotoneValue(t, &v);
            const float c = std::min(std::max(v, 0.f), 1.f);
            if (std::memcmp(&c, &v, sizeof v) != 0) values.tileFill(t, &c);
            continue;
        }
        DataChannel::TileReadWrite w(&values, t);
        float* d = reinterpret_cast<float*>(w.data());
        for (int i = 0; i < 64 * 64; ++i)
            d[i] = d[i] < 0.f ? 0.f : (d[i] > 1.f ? 1.f : d[i]);
    }
}

// The run's isolation range, closed on every return.
struct Isolation
{
    explicit Isolation(ProgressData* p) : progress(p)
    {
        if (progress) progress->startIsolation();
    }
    ~Isolation()
    {
        if (progress && !progress->disabled) progress->endIsolation();
    }
    ProgressData* progress;
};

} // namespace

LarkfenVarisel::LarkfenVarisel() = default;

LarkfenVarisel::~LarkfenVarisel() = default;

bool LarkfenVarisel::variselRun()
{
    const RectT<int> b = paintedRegion.BoundsBox();
    const RectT<int> r(std::max(0, b.left - 2), std::max(0, b.top - 2),
                       std::min(brushMask.width(), b.right + 2), std::min(brushMask.height(), b.bottom + 2));

    DataChannel mask(SizeT<int>(std::max(0, r.right - r.left), std::max(0, r.bottom - r.top)),
                     ChannelTypeUInt8);
    const unsigned char one = 1;
    mask.fillRect(mask.bounds(), &one);
    {
        IncludeMask_DP<-1, -1> include;
        DataProcessingResult result;
        result.channel = &mask;
        result.region.Include(mask.bounds());
        DataProcessingArgument self, painted;
        self.channel = &mask;
        painted.channel = &brushMask;
        painted.offset = PointT<int>(-r.left, -r.top);
        DataProcessing(include, result, self, painted, nullptr);
    }

    dirtyRegion.SetEmpty();
    for (const RectT<int>& p : paintedRegion.rects) {
        const int left = p.left >= 0 ? p.left / 64 * 64 : -((-p.left + 63) / 64) * 64;
        const int top = p.top >= 0 ? p.top / 64 * 64 : -((-p.top + 63) / 64) * 64;
        dirtyRegion.Include(RectT<int>(left, top, (p.right + 63) / 64 * 64, (p.bottom + 63) / 64 * 64));
    }

    return SolveFMG(mask, r);
}

bool LarkfenVarisel::SolveFMG(DataChannel& mask, RectT<int> rect)
{
    ProgressData* const progress = jobProgress;
    const ChannelSet colours = workingChannels.filter(ChannelFilterColor);
    const int n = colours.count;

    Isolation isolation(progress);
    const SizeT<int> size(rect.right - rect.left, rect.bottom - rect.top);
    PoissonMultigrid<float> solver;
    solver.levels = PoissonMultigrid<float>::buildLevels(size);
    // A stop requested before this point is honoured too: the flag is not
    // cleared here, so that a cancel made while the job was being set up
    // does not get lost.
    mask.swap(solver.levels[0].mask);
    solver.zero = 0.f;
    solver.progress = progress;

    DataChannel& values = solver.levels[0].values;
    for (const Channel c : colours) {
        const DataChannel* source = cloneData.channelReadOnly(c);
        if (!source) continue;
        values.copy(*source, rect, PointT<int>(0, 0));
        if (stopRequested(progress)) return false;
        if (progress) progress->setComplexity(static_cast<double>(1.0f / static_cast<float>(n)));
        solver.solveFMG(nullptr);
        if (stopRequested(progress)) return false;
        clampToUnit(values);
        if (DataChannel* target = cloneData.channelReadWrite(rect, c))
            target->copy(values, RectT<int>(0, 0, size.width, size.height), rect.topLeft());
        if (stopRequested(progress)) return false;
    }
    return true;
}

} // namespace Filters
} // namespace Document
} // namespace Qorva
