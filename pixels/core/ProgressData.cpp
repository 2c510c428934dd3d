// Folding the steps of nested segments and ranges into one overall progress.
#include "pixels/core/ProgressData.h"

#include <algorithm>
#include <cmath>

namespace Qorva {
namespace DataStorage {

ProgressData::~ProgressData() = default;

// May exceed 1 when more steps arrive than were estimated; callers clamp it. The mutex is
// recursive because they already hold it here.
double ProgressData::fraction() const
{
    std::lock_guard<std::recursive_mutex> locker(mutex);
    return estimate >= 1 ? double(steps.load()) / double(estimate) : 0.0;
}

void ProgressData::recompute()
{
    std::lock_guard<std::recursive_mutex> locker(mutex);
    // With rangeBase 0.2, rangeScale 0.5, segmentOffset 0.4, segmentWeight 0.6 and 5 of 10 steps,
    // this is 0.5 x 0.7 + 0.2 = 0.55.
    progress = rangeScale * std::min(1.0, segmentOffset + segmentWeight * fraction()) + rangeBase;
}

void ProgressData::incStep()
{
    steps.fetch_add(1);
    if (!disabled) recompute();
}

void ProgressData::addStep(int n)
{
    steps.fetch_add(n);
    if (!disabled) recompute();
}

void ProgressData::setComplexity(double weight)
{
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> locker(mutex);
    // Banks what the previous segment achieved before its weight is replaced; a segment without
    // steps adds nothing.
    if (steps.load() > 0 && estimate > 0) {
        segmentOffset += segmentWeight * std::min(1.0, fraction());
        steps.store(0);
    }
    segmentWeight = weight;
    // Keeps the segments within their range: after 0.6 is done, a weight of 0.5 is cut to 0.4.
    if (weight + segmentOffset > 1) segmentWeight = 1 - segmentOffset;
}

void ProgressData::startIsolation()
{
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> locker(mutex);
    if (steps.load() >= 1 && estimate >= 1) segmentOffset += segmentWeight * std::min(1.0, fraction());
    // Saved before the fields below are overwritten, since endIsolation() restores from this
    // entry. The nested range is then as wide as the parent's current segment and starts at the
    // progress last computed.
    isolationStack.append(sIsolationInfo{estimate, rangeBase, segmentOffset, segmentWeight, rangeScale});
    rangeScale *= segmentWeight;
    steps.store(0);
    rangeBase = progress;
    segmentOffset = 0;
    segmentWeight = 1;
}

void ProgressData::endIsolation()
{
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> locker(mutex);
    // An unpaired call has no enclosing range to return to.
    if (isolationStack.isEmpty()) return;
    const sIsolationInfo r = isolationStack.takeLast();
    steps.store(0);
    estimate = r.estimate;
    rangeBase = r.rangeBase;
    // The parent's segment counts as wholly done, however many steps the nested range made: offset
    // 0.2 and weight 0.3 give 0.5. The progress value itself moves only at the next recompute().
    segmentOffset = r.segmentOffset + r.segmentWeight;
    segmentWeight = r.segmentWeight;
    rangeScale = r.rangeScale;
    // A range that filled its whole parent leaves the parent ready for a fresh segment.
    if (segmentOffset == 1 && segmentWeight == 1) segmentOffset = 0;
}

// Also lowers the stop flag and drops open ranges; the display settings are kept.
void ProgressData::reset()
{
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> locker(mutex);
    estimate = 0;
    steps.store(0);
    stop.store(false);
    secondFlag = false;
    progress = 0;
    rangeBase = 0;
    segmentOffset = 0;
    segmentWeight = 1;
    rangeScale = 1;
    isolationStack.clear();
}

int ProgressData::displayValue() const
{
    std::lock_guard<std::recursive_mutex> locker(mutex);
    return displayOffset + int(std::lround(progress * displayRange));
}

} // namespace DataStorage
} // namespace Qorva
