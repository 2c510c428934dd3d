// Opens a nested progress range for the lifetime of one raster operation and
// closes it on every way out, exceptions included. A null progress object
// makes it do nothing.
#pragma once

#include "pixels/core/ProgressData.h"

namespace Qorva {
namespace DataStorage {

class ProgressRangeGuard
{
public:
    explicit ProgressRangeGuard(ProgressData* progress) : m_progress(progress)
    {
        if (m_progress) m_progress->startIsolation();
    }
    ~ProgressRangeGuard()
    {
        if (m_progress) m_progress->endIsolation();
    }
    ProgressRangeGuard(const ProgressRangeGuard&) = delete;
    ProgressRangeGuard& operator=(const ProgressRangeGuard&) = delete;

private:
    ProgressData* m_progress;
};

} // namespace DataStorage
} // namespace Qorva
