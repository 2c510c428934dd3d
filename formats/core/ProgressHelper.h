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
    // before the step is counted; otherwise counts one step.
    void NextStep();

private:
    DataStorage::ProgressData* const m_progress;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
