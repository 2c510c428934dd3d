// The progress helper of the formats' loops: one nested progress range per
// helper, and the cancellation point of every long read or write.
#pragma once

namespace Qorva {
namespace DataStorage {
class ProgressData;
}

namespace Document {
namespace FileFormat {

// Holds a progress object that may be null; with null every call does nothing.
class ProgressHelper
{
public:
    // Opens a nested range on the progress object and sets its step estimate.
    ProgressHelper(DataStorage::ProgressData* progress, int steps);
    ~ProgressHelper();
    ProgressHelper(const ProgressHelper&) = delete;
    ProgressHelper& operator=(const ProgressHelper&) = delete;

    // Throws FileFormatError "Canceled by user" when the stop flag is set,
    // before the step is counted; otherwise counts one step. Beyond 65,536
    // steps they reach the progress object a 1/1024 of the estimate at a
    // time: a picture of millions of rows then takes the object's lock a
    // thousand times, not once a row.
    void NextStep();
    // The same as `steps` calls of NextStep, the flag looked at once a
    // stride: a count of many rows (a picture of one column) then costs no
    // call a row where no progress object or a stride of many steps takes it.
    void NextSteps(int steps);

private:
    DataStorage::ProgressData* const m_progress;
    int m_stride = 1;
    int m_pending = 0;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
