// The progress and cancel channel of a long operation: steps counted against
// an expected number of steps, and a stop flag that the owner of the job sets
// to cancel it. Passed down by pointer; a null pointer means nobody listens.
#pragma once

#include <atomic>
#include <mutex>

namespace Qorva {
namespace DataStorage {

// `steps` is only ever changed by atomic additions (several threads may count
// at once) and reset under `mutex`; `estimate` is written under `mutex`.
// `stop` is read by the running operation after each unit of work while the
// owner sets it from another thread, so it is an atomic byte rather than a
// plain one.
class BaseProgressData
{
public:
    int estimate = 0;
    std::atomic<int> steps{0};
    // Recursive: a derived class recomputes its progress under the mutex and
    // takes it again while reading the step count. A standard mutex rather than
    // a QMutex, whose lock the race detector cannot see in an uninstrumented Qt.
    mutable std::recursive_mutex mutex;
    std::atomic<bool> stop{false};
    // Cleared at construction and by a reset; kept for the owner's use, read nowhere here.
    bool secondFlag = false;

    BaseProgressData() = default;
    BaseProgressData(const BaseProgressData&) = delete;
    BaseProgressData& operator=(const BaseProgressData&) = delete;

    virtual void incStep();
    virtual void addStep(int n);
    virtual ~BaseProgressData();

    // Starts a new segment of n expected steps: estimate = n and steps = 0, under the mutex.
    void setEstimate(int n);
};

} // namespace DataStorage
} // namespace Qorva
