// Progress of nested sub-operations as one overall fraction from 0 to 1.
// A sub-operation sets its own estimate and counts its own steps; its caller
// places it in a share of the whole with isolation ranges (startIsolation /
// endIsolation) and complexity weights (setComplexity).
#pragma once

#include "pixels/core/BaseProgressData.h"

#include <QList>

namespace Qorva {
namespace DataStorage {

// Every field below is read and written under `mutex` (inherited).
class ProgressData : public BaseProgressData
{
public:
    // The state of an enclosing range, saved while a nested one is open.
    struct sIsolationInfo
    {
        int estimate;
        double rangeBase;
        double segmentOffset;
        double segmentWeight;
        double rangeScale;
    };

    double progress = 0;      // the overall fraction shown to the user
    double rangeBase = 0;     // overall value where the current range starts
    double segmentOffset = 0; // part of the current range done by earlier segments
    double segmentWeight = 1; // part of the current range given to the current segment
    double rangeScale = 1;    // overall width of the current range
    QList<sIsolationInfo> isolationStack;
    int displayOffset = 0;
    int displayRange = 100;
    // Steps are still counted, but progress, ranges and weights are left alone.
    bool disabled = false;

    ProgressData() = default;

    void incStep() override;
    void addStep(int n) override;
    ~ProgressData() override;

    void startIsolation();
    void endIsolation();
    void setComplexity(double weight);
    void reset();

    // What a progress bar shows: displayOffset + progress x displayRange, rounded half away from zero.
    int displayValue() const;

private:
    // steps / estimate, or 0 without an estimate.
    double fraction() const;
    void recompute();
};

} // namespace DataStorage
} // namespace Qorva
