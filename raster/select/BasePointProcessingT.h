// The common base of the point-processing walks: a point processor (a class
// that does the work for one element and holds the cursors it needs) derives
// from one of the walks, instantiated on itself, and the walk carries it over
// a rectangle tile by tile. The walks reach the processor's hooks by static
// dispatch, so that per-element work can be inlined into the element loops.
#pragma once

#include "pixels/base/Flags.h"
#include "pixels/base/Geometry.h"
#include "pixels/core/ProgressData.h"
#include "raster/select/PointProcessingProgress.h"
#include "raster/select/TileGridRect.h"

#include <algorithm>
#include <atomic>
#include <type_traits>

namespace Qorva {
namespace DataStorage {

// For an element: on which sides of its tile's processed block it lies. For a
// tile: on which sides of the area's tile range it lies.
// Scoped: Left and Right are too common to occupy the namespace.
enum class PositionOnBorder : int
{
    Top = 1,
    Bottom = 2,
    Left = 4,
    Right = 8
};

// A point processor's decision for one tile.
enum TileProcessing : int
{
    SkipTile = 0,     // visit no element of the tile
    ProcessAll = 1,   // visit every element of the block
    ProcessNeeded = 2 // visit the elements for which needProcessPoint is true
};

// PP is the point processor (derived from a walk instantiated on PP), Progress
// one of ProgressNoOp, ProgressOnlyStep, ProgressIsolation. The walk a run
// uses is PP::iterate, which the walks forward to their tile walk; a processor
// that coarsens declares its own iterate forwarding to iterateCoarsening.
template <class PP, class Progress> class BasePointProcessingT
{
public:
    // Column (x) and row (y) of the tile being processed; written before the
    // processor prepares the tile.
    PointT<int> m_tile;
    // The area, half-open in element coordinates.
    RectT<int> m_rect;
    // tileGridRect of m_rect.
    RectT<int> m_tileRect;
    // May be null; not owned.
    ProgressData* m_progress = nullptr;

    void process(const RectT<int>& rect) { processRectImpl(rect, nullptr); }
    void process(const RectT<int>& rect, ProgressData* progress) { processRectImpl(rect, progress); }

    void processRectImpl(RectT<int> rect, ProgressData* progress)
    {
        m_rect = rect;
        m_tileRect = tileGridRect(rect);
        m_progress = progress;
        Progress::progressInit(progress, rect);
        static_cast<PP*>(this)->iterate(rect);
        // Also after a cancellation: the range opened above must be closed.
        Progress::progressDone(progress);
    }

    // The element filter under ProcessNeeded; a processor that filters hides it with its own.
    bool needProcessPoint(unsigned int) const { return true; }

    static void progressInit(ProgressData* progress, const RectT<int>& rect)
    {
        Progress::progressInit(progress, rect);
    }
    static void progressStep(ProgressData* progress) { Progress::progressStep(progress); }
    static void progressDone(ProgressData* progress) { Progress::progressDone(progress); }

protected:
    BasePointProcessingT() = default;

    bool stopRequested() const { return m_progress && m_progress->stop.load(std::memory_order_relaxed); }
    PP& self() { return *static_cast<PP*>(this); }

    // The tile loop of every walk: the tiles of rect's grid row by row, each
    // with its block (its part of rect). prepare(tx, ty, left, top, right,
    // bottom) may narrow the block or return false to pass the tile over
    // unseen; then come the progress step, m_tile, the processor's decision,
    // visit(needed, block) for ProcessAll (needed false) and ProcessNeeded
    // (needed true), and the stop flag, which a skipped tile also obeys.
    template <class Prepare, class Visit> void walkTiles(const RectT<int>& rect, Prepare prepare, Visit visit)
    {
        const RectT<int> grid = tileGridRect(rect);
        for (int ty = grid.top; ty < grid.bottom; ++ty) {
            for (int tx = grid.left; tx < grid.right; ++tx) {
                int left = std::max(tx * 64, rect.left), right = std::min(tx * 64 + 64, rect.right);
                int top = std::max(ty * 64, rect.top), bottom = std::min(ty * 64 + 64, rect.bottom);
                if (!prepare(tx, ty, left, top, right, bottom)) continue;
                Progress::progressStep(m_progress);
                m_tile = PointT<int>(tx, ty);
                const TileProcessing d = self().prepareForProcessing(m_tile);
                if (d == ProcessAll)
                    visit(std::false_type(), left, top, right, bottom);
                else if (d == ProcessNeeded)
                    visit(std::true_type(), left, top, right, bottom);
                if (stopRequested()) return;
            }
        }
    }
};

using BorderFlags = Flags<PositionOnBorder>;

} // namespace DataStorage
} // namespace Qorva
