// A nested progress range split into weighted shares, for readers whose
// parts take known fractions of the whole.
#pragma once

#include "pixels/core/ProgressData.h"

namespace Qorva {
namespace Document {
namespace FileFormat {

// Opens a nested range on a progress object that may be null and closes it on
// every way out; with null every call does nothing.
class ProgressShares
{
public:
    explicit ProgressShares(DataStorage::ProgressData* progress) : m_progress(progress)
    {
        if (m_progress) m_progress->startIsolation();
    }
    ~ProgressShares()
    {
        if (m_progress) m_progress->endIsolation();
    }
    ProgressShares(const ProgressShares&) = delete;
    ProgressShares& operator=(const ProgressShares&) = delete;

    // The fraction of the range that the next part of the work takes.
    void Share(double share)
    {
        if (m_progress) m_progress->setComplexity(share);
    }

private:
    DataStorage::ProgressData* const m_progress;
};

} // namespace FileFormat
} // namespace Document
} // namespace Qorva
