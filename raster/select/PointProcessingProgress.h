// The progress policies of the point-processing walks: what a walk does with
// its progress object before the first tile, after each tile and at the end.
// Each is an empty class reached by static dispatch.
#pragma once

#include "pixels/base/Geometry.h"

namespace Qorva {
namespace DataStorage {

class ProgressData;

// Counts nothing. The walks still read the stop flag after each tile.
struct ProgressNoOp
{
    static void progressInit(ProgressData*, const RectT<int>&) {}
    static void progressStep(ProgressData*) {}
    static void progressDone(ProgressData*) {}
};

// One step per tile in the caller's own range.
struct ProgressOnlyStep
{
    static void progressInit(ProgressData*, const RectT<int>&) {}
    static void progressStep(ProgressData* progress);
    static void progressDone(ProgressData*) {}
};

// A nested progress range of one step per tile of the rectangle.
struct ProgressIsolation
{
    // Opens the range (unless the object is disabled) and sets the estimate to
    // the rectangle's tile count, whether disabled or not.
    static void progressInit(ProgressData* progress, const RectT<int>& rect);
    static void progressStep(ProgressData* progress);
    // Closes the range unless the object is disabled.
    static void progressDone(ProgressData* progress);
};

} // namespace DataStorage
} // namespace Qorva
